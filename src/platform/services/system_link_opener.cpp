/*
 * Checks a link's length, scheme and characters, then records it and, when launching is on, passes
 * it to SDL. IsAcceptable decides and words the reason for a refusal, which Open logs. A link that
 * passes enters opened_ before the launch, so it stays there even if SDL fails.
 */
#include "platform/services/system_link_opener.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/log.h"

namespace engine {

bool LinkOpener::IsAcceptable(std::string_view url, std::string* why) {
    auto refuse = [&](std::string message) {
        if (why) *why = std::move(message);
        return false;
    };
    static constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "market",
                                                                 "itms-apps"};
    constexpr size_t kMaxLength = 2048;
    if (url.size() > kMaxLength) return refuse("the link is longer than 2048 characters");
    // A match at position 0 means an empty scheme, so "://x" is refused just like a link with no
    // separator.
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return refuse("the link has no scheme; write it as https://... or market://...");
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end())
        return refuse("the scheme '" + scheme +
                      "' is not allowed; use http, https, market or itms-apps");
    const std::string_view rest = url.substr(colon + 3);
    if (rest.empty()) return refuse("the link has nothing after '" + scheme + "://'");
    // The unsigned type keeps UTF-8 bytes from 0x80 up from comparing as negative and being
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return refuse("the link holds a space or control character; percent-encode it");
    return true;
}

bool SystemLinkOpener::Open(std::string_view url) {
    std::string why;
    if (!IsAcceptable(url, &why)) {
        LogError("Links: refused '" + std::string(url) + "': " + why);
        return false;
    }
    opened_.emplace_back(url);
    if (!launch_) {
        LogInfo("Links: would open " + std::string(url));
        return true;
    }
    // The stored string supplies the terminating null that a string_view does not promise.
    if (SDL_OpenURL(opened_.back().c_str()) != 0) {
        LogWarning("Links: the system could not open " + std::string(url) + " (" + SDL_GetError() +
                   "); open it by hand");
        return false;
    }
    return true;
}

}  // namespace engine
