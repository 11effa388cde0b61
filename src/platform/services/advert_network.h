#pragma once
// AdvertNetwork: the advert mediation service as the game sees it. Three
// kinds of advert (rewarded, interstitial, banner) are each loaded, checked
// for readiness and shown under a placement name. Results come back through
// AdvertListener callbacks, always on the game thread and always on a later
// frame than the call that caused them, never inside Load or Show.
//
// A listener is registered by pointer and must remove itself before it goes
// away; the network owns no listener.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdFormat { Rewarded, Interstitial, Banner };

// The ad unit names the network is initialised with: "rewardedvideo",
// "interstitial", "banner".
std::string_view AdUnitName(AdFormat format);

enum class AdErrorCode { NotInitialised, NoFill, NotReady, AlreadyShowing, ShowFailed };

struct AdError {
    AdErrorCode code;
    std::string message;
};

class AdvertListener {
public:
    virtual ~AdvertListener() = default;
    virtual void OnInitialised() {}
    virtual void OnLoaded(AdFormat) {}
    virtual void OnLoadFailed(AdFormat, const AdError&) {}
    virtual void OnOpened(AdFormat, const std::string& /*placement*/) {}
    virtual void OnClosed(AdFormat, const std::string& /*placement*/) {}
    // The viewer watched a rewarded advert to its end.
    virtual void OnRewarded(const std::string& /*placement*/) {}
    virtual void OnShowFailed(AdFormat, const std::string& /*placement*/, const AdError&) {}
    virtual void OnClicked(AdFormat, const std::string& /*placement*/) {}
};

class AdvertNetwork {
public:
    virtual ~AdvertNetwork() = default;

    // Starts the network for these ad units; OnInitialised follows.
    virtual void Initialise(std::string appKey, std::vector<AdFormat> units) = 0;
    virtual bool initialised() const = 0;
    // Logs what the integration is missing (app key, ad units, start-up);
    // a diagnostic only.
    virtual void ValidateIntegration() const = 0;
    // Name reported with analytics advert events.
    virtual std::string_view networkName() const = 0;

    virtual void AddListener(AdvertListener* listener) = 0;
    virtual void RemoveListener(AdvertListener* listener) = 0;

    // Fetches an advert; OnLoaded or OnLoadFailed follows. A banner shows
    // itself once loaded.
    virtual void Load(AdFormat format) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    // Shows a loaded advert; OnOpened, then OnRewarded (rewarded, watched to
    // the end) and OnClosed follow, or OnShowFailed.
    virtual void Show(AdFormat format, std::string placement) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace engine
