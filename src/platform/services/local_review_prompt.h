#pragma once
// LocalReviewPrompt: the review prompt's stand-in. A request yields a
// ticket in the next pump; launching it opens a small rating dialog in a
// window (a view draws it from dialogOpen() and answers with Answer) and
// completes once answered. Headless, the launch is recorded and completes
// in the next pump. A test hook makes requests fail.

#include <functional>
#include <optional>
#include <vector>

#include "platform/services/review_prompt.h"

namespace engine {

class LocalReviewPrompt : public ReviewPrompt {
public:
    explicit LocalReviewPrompt(bool showDialog) : showDialog_(showDialog) {}

    void RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) override;
    void LaunchReviewFlow(ReviewTicket ticket, std::function<void()> done) override;
    void Update();

    bool dialogOpen() const { return dialogOpen_; }
    // The dialog's answer: 1..5 stars, 0 for "not now".
    void Answer(int stars);

    void SetRequestFails(bool fails) { requestFails_ = fails; }
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    // Stars given in answered dialogs (0 for "not now").
    const std::vector<int>& answers() const { return answers_; }

private:
    bool showDialog_;
    bool requestFails_ = false;
    bool dialogOpen_ = false;
    int requests_ = 0, launches_ = 0, nextTicket_ = 1;
    std::vector<int> answers_;
    std::vector<std::function<void()>> raised_;
    std::function<void()> onAnswered_;
};

}  // namespace engine
