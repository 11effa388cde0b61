// The helicopter VIP's escort on the departure fixture: four bodyguards in
// a square around the VIP as it walks to its queue, a corner off the
// walkable ground sending its guard to the VIP itself, and the helicopter
// taking the VIP away and coming back to its pad.

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/core/tweens.h"
#include "travellers/bodyguard.h"
#include "travellers/departure_fixture.h"
#include "travellers/helicopter.h"

namespace {

TEST_F(DepartureFixture, BodyguardsKeepTheirCornersAroundTheVip) {
    Load();
    NoSpawns();
    Traveller* vip = tm->CreateHelicopterVip(*counter);
    ASSERT_NE(vip, nullptr);
    EXPECT_TRUE(vip->isHelicopterVip);
    EXPECT_EQ(vip->lauggage, nullptr) << "the VIP carries no suitcase";
    EXPECT_EQ(counter->_Traveller.back(), vip);
    EXPECT_EQ(tm->count, 0) << "the VIP and its escort are not counted";
    EXPECT_EQ(counter->queueCount, 0);
    ASSERT_EQ(vip->_Bodyguards.size(), 4u);
    const float corners[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vip->_Bodyguards[i]->vip, vip);
        EXPECT_EQ(vip->_Bodyguards[i]->sideDistance, corners[i][0]);
        EXPECT_EQ(vip->_Bodyguards[i]->upDistance, corners[i][1]);
    }

    // Walking to its queue place and standing there, the escort follows.
    ASSERT_TRUE(StepUntil([&] { return vip->isPlayingPs; }, 15.f));
    StepSeconds(2.f);
    for (Bodyguard* guard : vip->_Bodyguards) {
        SCOPED_TRACE(guard->sideDistance * 10 + guard->upDistance);
        // Its corner, moved onto the walkable ground (the front ones stand
        // short of the desk).
        const auto spot = navigation->SamplePosition(guard->FormationSpot(), 1.f);
        ASSERT_TRUE(spot.has_value());
        EXPECT_LT(Flat(guard->transform().position(), *spot), 0.4f);
        EXPECT_FALSE(guard->anim->GetBool("Walk")) << "at its corner it stands";
    }
}

TEST_F(DepartureFixture, ABodyguardWhoseCornerIsOffTheGroundHeadsForTheVip) {
    Load();
    NoSpawns();
    Traveller* vip = tm->CreateHelicopterVip(*counter);
    ASSERT_NE(vip, nullptr);
    StepSeconds(0.5f);
    // At the walkable ground's north-east corner, facing north: the
    // front-right corner of the square lies 1.3 off the ground, the
    // back-left one on it.
    vip->agent->ResetPath();
    vip->agent->Warp({39.f, 0.f, 39.f});
    vip->transform().SetPosition({39.f, 0.f, 39.f});
    vip->transform().SetEulerAngles({0.f, 0.f, 0.f});
    Step(2);
    const Bodyguard* frontRight = vip->_Bodyguards[0];
    const Bodyguard* backLeft = vip->_Bodyguards[3];
    const engine::Vec3 at = vip->transform().position();
    EXPECT_LT(Flat(frontRight->agent->destination(), at), 0.05f);
    EXPECT_LT(Flat(backLeft->agent->destination(), backLeft->FormationSpot()), 0.05f);
}

TEST_F(DepartureFixture, TheHelicopterTakesTheVipAwayAndComesBackToItsPad) {
    Load();
    NoSpawns();
    auto& pad = world().CreateObject("Helipad");
    pad.transform().SetPosition({-20.f, 0.f, 20.f});
    auto& heli = world().CreateObject("Helicopter", &pad);
    Helicopter& helicopter = heli.AddComponent<Helicopter>();
    Step();
    Traveller* vip = tm->CreateHelicopterVip(*counter);
    ASSERT_NE(vip, nullptr);
    Step();
    helicopter.FlyAway(*vip);
    EXPECT_FALSE(vip->object().activeSelf());
    for (Bodyguard* guard : vip->_Bodyguards) EXPECT_FALSE(guard->object().activeSelf());
    EXPECT_EQ(vip->object().parent(), &heli);
    StepSeconds(2.05f);
    EXPECT_NEAR(heli.transform().position().y, 5.f, 0.05f) << "risen 5 in 2 s";
    StepSeconds(6.35f);
    EXPECT_NEAR(heli.transform().position().z, 70.f, 0.5f) << "flown 50 along +z in 6.5 s";
    StepSeconds(0.2f);
    EXPECT_LT(glm::distance(heli.transform().position(),
                            helicopter.initialPosition + engine::Vec3(0, 20, 0)),
              1e-3f)
        << "back above its pad";
    EXPECT_TRUE(helicopter.flying());
    StepSeconds(8.1f);
    EXPECT_LT(glm::distance(heli.transform().position(), helicopter.initialPosition), 1e-3f);
    EXPECT_FALSE(helicopter.flying());
}

}  // namespace
