/*
 * Exercises the two pooling functions with a hidden Money template in a headless world. Pool hands
 * back the first element whose object is inactive and otherwise makes one from the template and
 * appends it to the caller's vector. TravellerPool reuses in the same way but leaves the appending
 * to its caller. An element is free once its object is switched off with SetActive(false), so the
 * tests steer the outcome through that call.
 */
#include <gtest/gtest.h>

#include "framework/pool.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "player/money.h"

namespace {

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        auto& o = host.world().CreateObject("GoldTemplate");
        // With the template hidden, an element made from it can show only if the pool switches it
        // on.
        o.SetActive(false);
        templ = &o.AddComponent<Money>();
        templ->isGold = true;
    }
    engine::HeadlessHost host;
    Money* templ = nullptr;
    std::vector<Money*> pool;
    const engine::Quat quarterTurn = engine::QuatFromEuler({0.f, 90.f, 0.f});
};

TEST_F(PoolTest, BusyElementsGrowThePoolAndAHiddenOneIsReusedFirst) {
    Money* a =
        TAVRIN::Pool(pool, static_cast<const Money*>(templ), {1, 0, 0}, engine::kIdentityQuat);
    Money* b =
        TAVRIN::Pool(pool, static_cast<const Money*>(templ), {2, 0, 0}, engine::kIdentityQuat);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, templ);
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_TRUE(a->object().activeInHierarchy()) << "a new element comes out shown";
    EXPECT_TRUE(a->isGold) << "made from the template";

    a->object().SetActive(false);
    // Index 0 is hidden and index 1 busy, so a is moved from (1, 0, 0) to (5, 0, 7) and the size
    // stays 2.
    Money* again =
        TAVRIN::Pool(pool, static_cast<const Money*>(templ), {5, 0, 7}, engine::kIdentityQuat);
    EXPECT_EQ(again, a);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_TRUE(a->object().activeInHierarchy());
    EXPECT_NEAR(glm::distance(a->transform().position(), engine::Vec3(5, 0, 7)), 0.f, 1e-5f);

    // With both hidden the scan starts at index 0.
    a->object().SetActive(false);
    b->object().SetActive(false);
    EXPECT_EQ(TAVRIN::Pool(pool, static_cast<const Money*>(templ), {}, engine::kIdentityQuat), a);
}

TEST_F(PoolTest, ANewGoldItemIsUnrotatedWhileAReusedOneTakesTheTurn) {
    // The 90 degree turn passed in is ignored for a new element and takes effect only in the
    // second call, which reuses it.
    Money* made = TAVRIN::Pool(pool, static_cast<const Money*>(templ), {0, 2, 0}, quarterTurn);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(engine::AngleBetween(made->transform().rotation(), engine::kIdentityQuat), 0.f,
                1e-3f);

    made->object().SetActive(false);
    Money* reused = TAVRIN::Pool(pool, static_cast<const Money*>(templ), {0, 2, 0}, quarterTurn);
    ASSERT_EQ(reused, made);
    EXPECT_NEAR(engine::AngleBetween(reused->transform().rotation(), quarterTurn), 0.f, 1e-3f);
}

TEST_F(PoolTest, TravellerPoolHandsOutANewObjectWithoutAddingIt) {
    std::vector<Money*> list;
    Money* made =
        TAVRIN::TravellerPool(list, static_cast<const Money*>(templ), {3, 0, 0}, quarterTurn);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(list.empty()) << "the spawner appends it to its own lists";
    // This is the caller's part: without it the next call would have nothing to reuse and would
    // make a second object.
    list.push_back(made);
    made->object().SetActive(false);
    EXPECT_EQ(TAVRIN::TravellerPool(list, static_cast<const Money*>(templ), {}, quarterTurn), made);
}

}  // namespace
