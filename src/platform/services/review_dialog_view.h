#pragma once
// ReviewDialogView: draws the stand-in review prompt's dialog on the
// overlay in a window: a title, five rating buttons and "Not now". It reads
// whether the dialog is open and forwards the answer; the prompt keeps the
// logic. Create builds its own canvas tree in the persistent scene; the
// view refers to the prompt, which the Services holder owns.

#include <string_view>

#include "platform/core/behaviour.h"

namespace engine {

class LocalReviewPrompt;
class SceneObject;
class World;

class ReviewDialogView : public ComponentOf<ReviewDialogView, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "ReviewDialogView";
    static constexpr int kSortOrder = 1001;

    static ReviewDialogView& Create(World& world, LocalReviewPrompt& review);

    explicit ReviewDialogView(LocalReviewPrompt* review = nullptr) : review_(review) {}
    ReviewDialogView(const ReviewDialogView& other) : ComponentOf(other), review_(other.review_) {}

    void OnWake() override;
    void OnLateUpdate() override;
    void Refresh();

    SceneObject* dialog() const { return dialog_; }
    // "Star1".."Star5" and "NotNow" under the dialog's panel.
    SceneObject* button(std::string_view name) const;

private:
    LocalReviewPrompt* review_;
    SceneObject* dialog_ = nullptr;
};

}  // namespace engine
