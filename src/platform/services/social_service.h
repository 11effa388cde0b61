#pragma once
// SocialService: the social platform as the game sees it: started once
// (with a completion callback and a callback telling when the platform
// covers or uncovers the game), told when the app is activated, and asked
// to share a text or open the game's store page.

#include <functional>
#include <string_view>

namespace engine {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool initialised() const = 0;
    // `onHideApp(shown)` runs when the platform covers (false) or uncovers
    // (true) the game.
    virtual void Initialise(std::function<void()> onComplete,
                            std::function<void(bool shown)> onHideApp) = 0;
    virtual void ActivateApp() = 0;
    virtual void Share(std::string_view text) = 0;
    virtual bool OpenStorePage(std::string_view url) = 0;
};

}  // namespace engine
