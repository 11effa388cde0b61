#pragma once
// LocalAdvertNetwork: the advert network's stand-in. Loads succeed a frame
// later (unless a test hook forces no fill); a shown rewarded or
// interstitial advert is "playing" for a fixed number of seconds, with a
// countdown and a close button that a view draws from this object's state.
// A rewarded advert earns its reward only when the countdown ends; closing
// it early earns nothing. A loaded banner stays visible until hidden.
//
// Callbacks are queued and delivered by Update, the per-frame pump: an
// event raised during frame N (by a call or by the countdown) reaches the
// listeners in the pump of frame N + 1. The countdown runs on real time in
// a window (an advert keeps playing while the game's time scale is 0) and
// on game time headless, so a fast-forwarded run finishes adverts in the
// same game seconds.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/advert_network.h"

namespace engine {

enum class AdClock { RealTime, GameTime };

struct LocalAdvertSettings {
    AdClock clock = AdClock::GameTime;
    float rewardedSeconds = 5;
    float interstitialSeconds = 3;
    // A rewarded advert loads again by itself after it was shown or failed,
    // as mediation networks do.
    bool autoLoadRewarded = true;
};

class LocalAdvertNetwork : public AdvertNetwork {
public:
    explicit LocalAdvertNetwork(LocalAdvertSettings settings = {});

    void Initialise(std::string appKey, std::vector<AdFormat> units) override;
    bool initialised() const override { return initialised_; }
    void ValidateIntegration() const override;
    std::string_view networkName() const override { return "local"; }
    void AddListener(AdvertListener* listener) override;
    void RemoveListener(AdvertListener* listener) override;
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format, std::string placement) override;
    void HideBanner() override;

    // The per-frame pump: counts down the showing advert, then delivers the
    // events raised before this frame.
    void Update(float gameSeconds, float realSeconds);

    // What a view draws.
    struct Showing {
        AdFormat format;
        std::string placement;
        float duration;
        float secondsLeft;
    };
    const std::optional<Showing>& showing() const { return showing_; }
    bool bannerVisible() const { return bannerVisible_; }
    // The close button: a rewarded advert closed before its end earns nothing.
    void PressClose();
    // A tap on the advert itself.
    void PressAdvert();

    // Test hooks: loads of a format find no fill; shows of a format fail;
    // every rewarded advert is closed by the viewer half-way through.
    void SetNoFill(AdFormat format, bool noFill) { hooks_[Index(format)].noFill = noFill; }
    void SetShowFailure(AdFormat format, bool fail) { hooks_[Index(format)].showFails = fail; }
    void SetEarlyClose(bool earlyClose) { earlyClose_ = earlyClose; }

    int rewardsEarned() const { return rewardsEarned_; }
    int showsStarted(AdFormat format) const { return shows_[Index(format)]; }
    const std::string& appKey() const { return appKey_; }

private:
    enum class State { Empty, Loading, Ready, Showing };
    struct Hooks {
        bool noFill = false;
        bool showFails = false;
    };
    static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
    void Raise(std::function<void(AdvertListener&)> event);
    void Finish(bool watchedToEnd);
    void FinishLoad(AdFormat format);

    LocalAdvertSettings settings_;
    bool initialised_ = false;
    bool initialising_ = false;
    std::string appKey_;
    std::vector<AdFormat> units_;
    std::array<State, 3> state_{State::Empty, State::Empty, State::Empty};
    std::array<Hooks, 3> hooks_{};
    std::array<int, 3> shows_{};
    std::array<bool, 3> reloadAfterShow_{};
    std::optional<Showing> showing_;
    bool bannerVisible_ = false;
    bool earlyClose_ = false;
    int rewardsEarned_ = 0;
    std::vector<AdvertListener*> listeners_;
    // Raised this frame / due in the next pump.
    std::vector<std::function<void(AdvertListener&)>> raised_, due_;
};

}  // namespace engine
