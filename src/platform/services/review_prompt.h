#pragma once
// ReviewPrompt: the in-app store review as the game sees it: request a
// review flow (later: a ticket, or nothing on error), then launch it with
// the ticket (later: done). Both answers arrive from the per-frame pump,
// never inside the call.

#include <functional>
#include <optional>

namespace engine {

struct ReviewTicket {
    int id = 0;
};

class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    virtual void RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) = 0;
    virtual void LaunchReviewFlow(ReviewTicket ticket, std::function<void()> done) = 0;
};

}  // namespace engine
