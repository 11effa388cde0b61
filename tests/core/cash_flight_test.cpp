// Collected cash flies to the balance without covering the character: on the
// shipped level, every frame of every icon's flight keeps the icon's
// rectangle clear of the player's figure on the portrait screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/prefs_key.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "player/pool_manager.h"
#include "shipped_level.h"

namespace {

// The corners start inverted, min at 1e9 and max at -1e9, so the first Add sets both to that point
// and later ones only widen the box. A box with no points overlaps nothing, since its min lies
// beyond the other's max.
struct ScreenBox {
    engine::Vec2 min{1e9f}, max{-1e9f};
    void Add(const engine::Vec2& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The comparisons are strict, so boxes that only share an edge do not overlap: spans 0 to 10
    // and 10 to 20 give 10 < 10, which is false.
    bool Overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class CashFlight : public ShippedLevel, public ::testing::WithParamInterface<int> {};

TEST_P(CashFlight, IconsFlyToTheBalanceClearOfThePlayer) {
    Launch(GetParam());
    StepSeconds(1.f);
    const engine::Camera* camera = engine::Camera::main(world());
    ASSERT_NE(camera, nullptr);
    PoolManager* pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);

    // The figure on screen: its feet to the top of its head, arms' width.
    auto figure = [&] {
        // Four points are projected, two heights by two sides. Add sorts them into min and max, so
        // the result does not depend on which way the screen's y runs.
        ScreenBox box;
        const engine::Vec3 at = PlayerAt();
        for (float y : {0.f, 2.f})
            for (float x : {-0.45f, 0.45f}) {
                const engine::Vec3 s = camera->WorldToScreen(at + engine::Vec3(x, y, 0));
                box.Add({s.x, s.y});
            }
        return box;
    };
    int flightsSeen = 0;
    // ASSERT_NE returns from this lambda only, so after a missing canvas the test body still goes
    // on stepping.
    auto checkIcons = [&] {
        const ScreenBox body = figure();
        for (engine::SceneObject* icon : pools->moneyImage) {
            if (!icon || !icon->activeInHierarchy()) continue;
            const auto* rect = icon->GetComponent<engine::RectElement>();
            const auto* canvas = rect->canvas();
            ASSERT_NE(canvas, nullptr);
            const engine::CanvasRect r = rect->canvasRect();
            ScreenBox box;
            box.Add(canvas->CanvasToScreen(r.min));
            box.Add(canvas->CanvasToScreen(r.max));
            // Counts icons per frame, not separate flights: three icons visible for ten frames add
            // 30.
            ++flightsSeen;
            EXPECT_FALSE(box.Overlaps(body))
                << "an icon at " << box.min.x << "," << box.min.y << " covers the player at "
                << body.min.x << "," << body.min.y;
        }
    };
    // Collect the three nearest starter piles, watching every frame.
    engine::SceneObject* piles =
        world().FindByPath(GetParam() % 2 ? "Layout1/StartMoney" : "Layout0/StartMoney");
    ASSERT_NE(piles, nullptr);
    for (int n = 0; n < 3; ++n) {
        engine::SceneObject* nearest = nullptr;
        for (int i = 0; i < piles->childCount(); ++i) {
            engine::SceneObject& p = piles->child(i);
            // A collected pile goes inactive, so skipping those makes each round pick a new one.
            if (!p.activeSelf()) continue;
            if (!nearest || glm::distance(p.transform().position(), PlayerAt()) <
                                glm::distance(nearest->transform().position(), PlayerAt()))
                nearest = &p;
        }
        ASSERT_NE(nearest, nullptr);
        const engine::Vec3 to = nearest->transform().position();
        // Walks until the pile is taken; the 600 frames keep an unreachable pile from hanging the
        // test.
        for (int frame = 0; frame < 600 && nearest->activeSelf(); ++frame) {
            engine::Vec3 d = to - PlayerAt();
            d.y = 0;
            // The floor on the length avoids a division by zero when the player stands right on
            // the pile; the stick then gets nearly zero.
            const float len = std::max(glm::length(d), 1e-3f);
            Stick(d.x / len, d.z / len);
            Step();
            checkIcons();
        }
        Stick(0, 0);
        // Icons may still be in the air once the pile is gone, so watching goes on for 70 frames
        // with the stick released.
        for (int frame = 0; frame < 70; ++frame) {
            Step();
            checkIcons();
        }
    }
    // Without this the test would pass when no icon was ever active, because the overlap check
    // would not run at all.
    EXPECT_GT(flightsSeen, 20) << "the icons were seen flying";
}

INSTANTIATE_TEST_SUITE_P(Layouts, CashFlight, ::testing::Values(0, 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
