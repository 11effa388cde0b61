// The autopilot and a dialog over the game: the review prompt opens in a
// window whatever the bot is doing, and a bot that played on behind it
// would steer a game the player cannot see.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/autopilot.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/services/local_review_prompt.h"
#include "platform/services/review_dialog_view.h"
#include "platform/ui/overlay.h"

namespace {

TEST(AutopilotDialog, AnswersTheReviewPromptNotNowAndLeavesItClosed) {
    engine::HeadlessHost host;
    engine::World& world = host.world();
    auto& overlay = world.AddSubsystem(std::make_unique<engine::Overlay>(world));
    world.AddSubsystem(std::make_unique<engine::Input>(world, &overlay));
    engine::LocalReviewPrompt review{true};
    engine::ReviewDialogView& view = engine::ReviewDialogView::Create(world, review);
    app::Autopilot bot(world, {});
    auto frame = [&] {
        host.StepFrame();
        review.Update();
        bot.AfterFrame();
    };
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(review.answers().empty()) << "nothing to answer before the prompt opens";

    bool done = false;
    review.LaunchReviewFlow({1}, [&] { done = true; });
    for (int i = 0; i < 120 && !done; ++i) frame();
    EXPECT_TRUE(done) << "the bot never answered the open review prompt";
    EXPECT_EQ(review.answers(), std::vector<int>{0}) << "the bot rates nothing: it says not now";
    EXPECT_FALSE(view.dialog()->activeSelf());
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(review.answers().size(), 1u) << "a closed prompt is not answered again";
}

}  // namespace
