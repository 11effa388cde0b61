/*
 * Queues every completion in raised_ and runs it from Update, so a callback never fires inside the
 * call that caused it. A launch either opens the dialog and parks its callback in onAnswered_
 * until Answer, or, when no dialog may open, queues it at once.
 */
#include "platform/services/local_review_prompt.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace engine {

void LocalReviewPrompt::RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) {
    ++requests_;
    std::optional<ReviewTicket> ticket;
    if (!requestFails_) ticket = ReviewTicket{nextTicket_++};
    raised_.push_back([done = std::move(done), ticket] {
        if (done) done(ticket);
    });
}

void LocalReviewPrompt::LaunchReviewFlow(ReviewTicket ticket, std::function<void()> done) {
    ++launches_;
    LogInfo("Review: prompt launched with ticket " + std::to_string(ticket.id));
    if (!showDialog_ || dialogOpen_) {
        raised_.push_back([done = std::move(done)] {
            if (done) done();
        });
        return;
    }
    dialogOpen_ = true;
    onAnswered_ = std::move(done);
}

void LocalReviewPrompt::Answer(int stars) {
    if (!dialogOpen_) return;
    dialogOpen_ = false;
    answers_.push_back(std::clamp(stars, 0, 5));
    raised_.push_back([done = std::move(onAnswered_)] {
        if (done) done();
    });
    onAnswered_ = nullptr;
}

void LocalReviewPrompt::Update() {
    // Emptying the queue first lets a callback request or launch again: the new event waits for
    // the next Update and cannot disturb this loop.
    auto now = std::move(raised_);
    raised_.clear();
    for (auto& event : now) event();
}

}  // namespace engine
