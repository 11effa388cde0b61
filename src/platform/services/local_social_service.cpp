/*
 * Finishes start-up in the Update after Initialise, with pending_ carrying the request between the
 * two calls. Shared text is recorded before the clipboard is tried.
 */
#include "platform/services/local_social_service.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/services/link_opener.h"

namespace engine {

LocalSocialService::LocalSocialService(LinkOpener& links, bool useClipboard)
    : links_(&links), useClipboard_(useClipboard) {}

void LocalSocialService::Initialise(std::function<void()> onComplete,
                                    std::function<void(bool)> onHideApp) {
    if (initialised_ || pending_) {
        LogWarning("Social: already initialised; check initialised() before calling Initialise");
        return;
    }
    onComplete_ = std::move(onComplete);
    onHideApp_ = std::move(onHideApp);
    pending_ = true;
}

void LocalSocialService::Update() {
    if (!pending_) return;
    // Both flags change before the callback, so code inside it sees the service as initialised.
    pending_ = false;
    initialised_ = true;
    if (onComplete_) onComplete_();
}

void LocalSocialService::CoverGame(bool covered) {
    // The callback takes "shown", the opposite of covered: CoverGame(true) passes false.
    if (onHideApp_) onHideApp_(!covered);
}

void LocalSocialService::Share(std::string_view text) {
    shared_.emplace_back(text);
    // SDL's clipboard needs the video subsystem; without it, or when the copy returns nonzero, the
    // text is logged instead.
    if (useClipboard_ && SDL_WasInit(SDL_INIT_VIDEO) &&
        SDL_SetClipboardText(shared_.back().c_str()) == 0) {
        LogInfo("Social: share text copied to the clipboard");
        return;
    }
    LogInfo("Social: share \"" + shared_.back() + "\"");
}

bool LocalSocialService::OpenStorePage(std::string_view url) {
    return links_->Open(url);
}

}  // namespace engine
