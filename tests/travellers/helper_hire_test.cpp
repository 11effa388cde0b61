// Hiring the two helpers on the shipped levels, the bus driver (on both
// layouts) and the luggage helper alike: standing in the hire area fills the 1 s ring;
// the first hire of the installation is free and stays spent through a
// kill right after it; every later hire costs a rewarded advert, and only
// the helper's own reward hires; stepping off before the ring is round
// hires nobody and spends nothing.

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_handler.h"
#include "flight_fixture.h"
#include "luggage/luggage_helper.h"
#include "platform/ui/image.h"
#include "travellers/bus_driver.h"

namespace {

struct HireCase {
    const char* name;
    int level;
    const char* path;
    const char* freeKey;
    RVType type;
    const char* id;
    // A reward of the right type meant for someone else.
    const char* otherId;
};

// What the tests look at, whichever helper it is.
struct Hireable {
    engine::SceneObject* object = nullptr;
    bool* isUnlock = nullptr;
    engine::Image* ring = nullptr;
    engine::SceneObject* freeText = nullptr;
    engine::SceneObject* adFreeText = nullptr;
    engine::SceneObject* stand = nullptr;
};

Hireable Of(engine::SceneObject& o) {
    if (auto* d = o.GetComponent<BusDriver>())
        return {&o, &d->isUnlock, d->adTimer, d->freeText, d->adFreeText, d->stand};
    if (auto* h = o.GetComponent<LuggageHelper>())
        return {&o, &h->isUnlock, h->adTimer, h->freeText, h->adFreeText, h->stand};
    return {};
}

class HelperHire : public FlightFixture, public ::testing::WithParamInterface<HireCase> {
protected:
    void Start() {
        if (GetParam().level % 2 == 0)
            SaveStationsOpen();
        else
            SaveVehiclesBought(4);
        Launch(GetParam().level);
        Take();
        Find();
        StepSeconds(0.5f);
    }
    void Find() {
        engine::SceneObject* o = world().FindByPath(GetParam().path);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeSelf()) << "shown by then";
        h = Of(*o);
        ASSERT_TRUE(h.isUnlock && h.ring && h.freeText && h.adFreeText && h.stand);
    }
    int advertsAsked() { return services->localAdverts().showsStarted(engine::AdFormat::Rewarded); }
    bool Spent() const { return SaveStore::GetBool(GetParam().freeKey, false); }
    // The player walks up to it, into its hire area in front of it.
    void StandBeside() {
        const engine::Transform& t = h.object->transform();
        PutPlayer(t.position() + t.forward() * 3.f);
        ASSERT_TRUE(WalkTo(t.position() + t.forward() * 1.2f, 0.3f));
    }
    void StepAway() {
        const engine::Transform& t = h.object->transform();
        ASSERT_TRUE(WalkTo(t.position() + t.forward() * 4.f, 0.5f));
    }

    Hireable h;
};

TEST_P(HelperHire, TheFirstHireIsFreeOnceAndStaysSpentThroughAKillThenOnlyItsAdvertHires) {
    Start();
    EXPECT_TRUE(h.freeText->activeInHierarchy());
    EXPECT_FALSE(h.adFreeText->activeInHierarchy());
    StandBeside();
    StepSeconds(1.2f);
    ASSERT_TRUE(*h.isUnlock) << "the ring got round";
    EXPECT_EQ(advertsAsked(), 0) << "the first hire is free";
    EXPECT_FALSE(h.stand->activeSelf());

    // The game dies a frame later, before any save of its own.
    Step();
    Kill();
    Take();
    Find();
    StepSeconds(0.5f);
    EXPECT_TRUE(Spent());
    EXPECT_FALSE(*h.isUnlock);
    EXPECT_FALSE(h.freeText->activeInHierarchy());
    EXPECT_TRUE(h.adFreeText->activeInHierarchy());

    StandBeside();
    StepSeconds(1.2f);
    EXPECT_FALSE(*h.isUnlock) << "no second free hire";
    ASSERT_EQ(advertsAsked(), 1);
    AdHandler::Instance()->_RvCallback.Invoke(GetParam().type, GetParam().otherId);
    EXPECT_FALSE(*h.isUnlock) << "another's reward";
    // The stand-in advert plays to its end and earns the reward.
    ASSERT_TRUE(Until([&] { return *h.isUnlock; }, 15.f));
    EXPECT_EQ(advertsAsked(), 1);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_P(HelperHire, SteppingOffBeforeTheRingIsRoundHiresNobodyAndSpendsNothing) {
    Start();
    StandBeside();
    StepSeconds(0.6f);
    EXPECT_GT(h.ring->fillAmount(), 0.3f);
    StepAway();
    Step(2);
    EXPECT_EQ(h.ring->fillAmount(), 0.f) << "the ring empties when it stops";
    StepSeconds(2.f);
    EXPECT_FALSE(*h.isUnlock);
    EXPECT_EQ(advertsAsked(), 0);
    EXPECT_FALSE(Spent()) << "the free hire is still there";
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, HelperHire,
    ::testing::Values(HireCase{"Driver", 0, "BusDriver", PrefsKey::IsFreeDriver, RVType::Driver,
                               "Driver", "LuggageHelper"},
                      HireCase{"DriverOnArrivals", 1, "BusDriver", PrefsKey::IsFreeDriver,
                               RVType::Driver, "Driver", "LuggageHelper"},
                      HireCase{"LuggageHelper", 0, "LuggageHelper", PrefsKey::IsFreeHelper,
                               RVType::LuggageHelper, "LuggageHelper", "Driver"},
                      HireCase{"LuggageHelperOnLevelTwo", 2, "LuggageHelper",
                               PrefsKey::IsFreeHelper, RVType::LuggageHelper, "LuggageHelper",
                               "Driver"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
