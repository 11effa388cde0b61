/*
 * Builds the rating dialog as a scene tree, hands it to the world and keeps its visibility equal
 * to the prompt's dialogOpen(). A tap goes to the prompt's Answer, and the next Refresh hides the
 * dialog. OnWake finds the dialog and its buttons by the names Create gave them, so the two must
 * change together.
 */
#include "platform/services/review_dialog_view.h"

#include <string>

#include "platform/core/world.h"
#include "platform/services/local_review_prompt.h"
#include "platform/services/view_parts.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace engine {

using namespace view_parts;

ReviewDialogView& ReviewDialogView::Create(World& world, LocalReviewPrompt& review) {
    auto root = std::make_unique<SceneObject>("ReviewDialog");
    root->AddComponent<Canvas>().SetSortOrder(kSortOrder);
    auto& view = root->AddComponent<ReviewDialogView>(&review);

    SceneObject& dialog = Fill(*root, "Dialog", {0, 0, 0, 0.6f}, true);
    SceneObject& panel = Box(dialog, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 640});
    Paint(panel, {0.97f, 0.97f, 1.f, 1}, "roundedRect");
    Label(Box(panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -50}, {860, 110}), "Enjoying the game?", 72,
          {0.15f, 0.17f, 0.25f, 1});
    Label(Box(panel, "Prompt", {0.5f, 1}, {0.5f, 1}, {0, -170}, {860, 80}),
          "Tap a rating to tell the store", 44, {0.35f, 0.38f, 0.48f, 1});
    // Offsets are centred on star 3: star 1 sits at (1 - 3) * 165 = -330 and star 5 at 330, which
    // leaves 25 units between circles 140 wide.
    for (int star = 1; star <= 5; ++star)
        ButtonBox(panel, "Star" + std::to_string(star), {0.5f, 0.5f}, {0.5f, 0.5f},
                  {(star - 3) * 165.f, -20}, {140, 140}, {1.f, 0.76f, 0.15f, 1}, "circle",
                  std::to_string(star), 64);
    ButtonBox(panel, "NotNow", {0.5f, 0}, {0.5f, 0}, {0, 50}, {420, 120}, {0.45f, 0.48f, 0.56f, 1},
              "roundedRect", "Not now", 52);

    // The tree is complete before adoption because OnWake looks up its children by name.
    SceneObject& adopted = world.Adopt(std::move(root));
    world.MarkPersistent(adopted);
    return view;
}

SceneObject* ReviewDialogView::button(std::string_view name) const {
    return dialog_ ? dialog_->FindChild("Panel/" + std::string(name)) : nullptr;
}

void ReviewDialogView::OnWake() {
    dialog_ = object().FindChild("Dialog");
    // Index 0 stands for NotNow, so the loop value is also the answer: Star4 sends 4, NotNow sends
    // 0.
    for (int star = 0; star <= 5; ++star) {
        SceneObject* b = button(star == 0 ? "NotNow" : "Star" + std::to_string(star));
        if (auto* button = b ? b->GetComponent<Button>() : nullptr)
            button->AddOnClick([this, star] {
                if (review_) review_->Answer(star);
            });
    }
    Refresh();
}

void ReviewDialogView::OnLateUpdate() {
    Refresh();
}

void ReviewDialogView::Refresh() {
    if (!review_ || !dialog_) return;
    const bool open = review_->dialogOpen();
    // This runs each late update, so SetActive is called only when the state differs.
    if (dialog_->activeSelf() != open) dialog_->SetActive(open);
}

}  // namespace engine
