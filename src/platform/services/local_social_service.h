#pragma once
// LocalSocialService: the social platform's stand-in. Initialisation
// completes in the next pump (Update). Sharing records the text and, in a
// window, puts it on the clipboard for the player to paste; the store page
// opens through the link opener, which this service refers to but does not
// own. CoverGame lets a test play the platform covering the game.

#include <functional>
#include <string>
#include <vector>

#include "platform/services/social_service.h"

namespace engine {

class LinkOpener;

class LocalSocialService : public SocialService {
public:
    LocalSocialService(LinkOpener& links, bool useClipboard);

    bool initialised() const override { return initialised_; }
    void Initialise(std::function<void()> onComplete,
                    std::function<void(bool shown)> onHideApp) override;
    void ActivateApp() override { ++activations_; }
    void Share(std::string_view text) override;
    bool OpenStorePage(std::string_view url) override;

    void Update();
    // Runs the hide-app callback as the platform would: covered hides the game.
    void CoverGame(bool covered);

    int activations() const { return activations_; }
    const std::vector<std::string>& shared() const { return shared_; }

private:
    LinkOpener* links_;
    bool useClipboard_;
    bool initialised_ = false;
    bool pending_ = false;
    std::function<void()> onComplete_;
    std::function<void(bool)> onHideApp_;
    int activations_ = 0;
    std::vector<std::string> shared_;
};

}  // namespace engine
