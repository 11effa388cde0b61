/*
 * Checks that the advert and review views follow their services and pass taps back to them. The
 * world, the advert network and the review prompt are stepped together by the fixture's Frame,
 * since this world has no services subsystem to pump them. A test creates a view, changes the
 * service's state, runs frames and then looks at which objects are active.
 */
#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/services/advert_overlay_view.h"
#include "platform/services/local_advert_network.h"
#include "platform/services/local_review_prompt.h"
#include "platform/services/review_dialog_view.h"
#include "platform/ui/button.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

class ServiceViewsTest : public ::testing::Test {
protected:
    // The overlay is added before a test creates its view, and the hit test below looks it up in
    // the world.
    ServiceViewsTest() { world.AddSubsystem(std::make_unique<Overlay>(world)); }
    void Frame() {
        // The world steps before the services are pumped, so what it updates sees the state the
        // frame before left. Some checks therefore wait one frame more.
        host.StepFrame();
        adverts.Update(host.frameDelta(), host.frameDelta());
        review.Update();
    }
    // Clicks the button directly, without looking for what lies under a point, so whether a tap
    // would reach it needs a check of its own.
    void Tap(SceneObject& o) { o.GetComponent<Button>()->Click(); }

    HeadlessHost host;
    // A reference into the host, so the host must stay declared above it.
    World& world = host.world();
    LocalAdvertNetwork adverts;
    LocalReviewPrompt review{true};
};

TEST_F(ServiceViewsTest, TheAdvertScreenCountsDownAndItsCloseButtonEndsTheAdvertEarly) {
    AdvertOverlayView& view = AdvertOverlayView::Create(world, adverts);
    adverts.Initialise("key", {AdFormat::Rewarded});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(view.screen()->activeSelf());
    adverts.Show(AdFormat::Rewarded, "RewardedVideo");
    Frame();
    Frame();
    ASSERT_TRUE(view.screen()->activeSelf());
    EXPECT_EQ(view.countdown()->text(), "5");
    // At 60 frames a second this is 1.5 s, leaving about 3.5 of the 5 seconds, which the label
    // shows as 4.
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(view.countdown()->text(), "4");
    // The close button is on top of the screen, so a tap there reaches it.
    auto* overlay = world.GetSubsystem<Overlay>();
    const Vec2 at = view.closeButton()->GetComponent<RectElement>()->screenPosition();
    EXPECT_EQ(overlay->HitTest(at), view.closeButton()->GetComponent<RectElement>());
    Tap(*view.closeButton());
    Frame();
    EXPECT_FALSE(view.screen()->activeSelf());
    EXPECT_EQ(adverts.rewardsEarned(), 0);
}

TEST_F(ServiceViewsTest, TheBannerStripShowsWhileABannerIsLoaded) {
    AdvertOverlayView& view = AdvertOverlayView::Create(world, adverts);
    adverts.Initialise("key", {AdFormat::Banner});
    // Lets the network initialise first; a load asked for earlier would fail.
    Frame();
    adverts.Load(AdFormat::Banner);
    Frame();
    Frame();
    EXPECT_TRUE(view.banner()->activeSelf());
    adverts.HideBanner();
    Frame();
    EXPECT_FALSE(view.banner()->activeSelf());
}

TEST_F(ServiceViewsTest, TheReviewDialogOpensOnLaunchAndRecordsTheRating) {
    ReviewDialogView& view = ReviewDialogView::Create(world, review);
    Frame();
    EXPECT_FALSE(view.dialog()->activeSelf());
    bool done = false;
    // The callback writes to done by reference, so the flow must finish within this test.
    review.LaunchReviewFlow({1}, [&] { done = true; });
    Frame();
    ASSERT_TRUE(view.dialog()->activeSelf());
    EXPECT_FALSE(done) << "the flow ends only when the player answers";
    // The answer recorded is the number of the star tapped, here 4.
    Tap(*view.button("Star4"));
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(review.answers(), std::vector<int>{4});
    EXPECT_FALSE(view.dialog()->activeSelf());
}

}  // namespace
}  // namespace engine
