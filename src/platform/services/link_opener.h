#pragma once
// LinkOpener: opens a web or store link outside the game (the system
// browser, the store app). Only links of the schemes http, https, market
// and itms-apps are accepted, written as "scheme://rest" without spaces or
// control characters; anything else is refused with a message, so a link
// from data can never run a program.

#include <string>
#include <string_view>

namespace engine {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // True when the link was accepted and handed on.
    virtual bool Open(std::string_view url) = 0;

    // Whether `url` may be opened; when not, `why` says what to fix.
    static bool IsAcceptable(std::string_view url, std::string* why = nullptr);
};

}  // namespace engine
