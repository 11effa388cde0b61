#pragma once
// SystemLinkOpener: the link opener of the desktop build. Accepted links are
// recorded and, when launching is on (a window run), handed to the system
// through SDL_OpenURL, which starts the desktop's URL handler directly, not
// through a shell. Headless runs record only.

#include <string>
#include <vector>

#include "platform/services/link_opener.h"

namespace engine {

class SystemLinkOpener : public LinkOpener {
public:
    explicit SystemLinkOpener(bool launch) : launch_(launch) {}

    bool Open(std::string_view url) override;
    // Every accepted link, in order.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    bool launch_;
    std::vector<std::string> opened_;
};

}  // namespace engine
