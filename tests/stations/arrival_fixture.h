#pragma once
// A small arrival level for the immigration, cafe and claim tests:
// tests/fixtures/arrivals.json (the shipped immigration booth, cafe area and
// carousel templates on one walkable floor, with the managers, a player, the
// traveller templates and pools) loaded as level 1 into a headless world
// with physics and navigation, on a save store in a temporary folder. Both
// desks start open and unstaffed, seating area Cafe_1 open and Cafe_2
// locked; the claim starts locked behind its pad (ClaimPad); the player
// stands away from all. Every log line is kept in `lines`, errors also in
// `errors`.
// The onward stations of the claim are TestOnward doubles.

#include <functional>
#include <vector>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/ui_manager.h"
#include "framework/pool.h"
#include "luggage/baggage.h"
#include "luggage/claim_onward.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "player/player.h"
#include "player/pool_manager.h"
#include "stations/cafe.h"
#include "stations/cafe_manager.h"
#include "stations/immigration.h"
#include "stations/immigration_manager.h"
#include "support/save_folder_fixture.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

// An onward station of the claim: takes whoever it is given while it has room.
class TestOnward : public ClaimOnward {
public:
    int room = 100;
    std::vector<Traveller*> received;
    bool HasRoom() const override { return static_cast<int>(received.size()) < room; }
    void Receive(Traveller& t) override { received.push_back(&t); }
};

class ArrivalFixture : public SaveFolderFixture {
public:
    void Load(int level = 1, uint64_t seed = 1) {
        DropHost();
        SaveStore::SetInt(PrefsKey::Level, level);
        SaveStore::SetBool(PrefsKey::TutorialComplete, true);
        if (before) before();
        NewHost(seed);
        engine::World& w = world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        navigation = &w.AddSubsystem(std::make_unique<engine::Navigation>());
        AdoptFixture("arrivals.json");
        ASSERT_TRUE(navigation->Build(w)) << navigation->lastError();
        Step();
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        tm = TravellerManager::Instance();
        player = Player::Instance();
        manager = ImmigrationManager::Instance();
        cafe = CafeManager::Instance();
        claim = Baggage::Instance();
        desk1 = Find<Immigration>("Immigration_1");
        desk2 = Find<Immigration>("Immigration_2");
        ASSERT_TRUE(gm && ui && tm && player && manager && cafe && claim && desk1 && desk2)
            << "the arrival fixture lacks one of its objects";
        claim->SetDutyFree(&dutyFree);
        claim->SetTaxi(&taxi);
        // The desks' service spots open 0.1 s after the desks do.
        StepSeconds(0.2f);
    }

    void PlayerAt(const engine::Vec3& at) {
        player->transform().SetPosition(at);
        Step(2);
    }
    void PlayerAway() { PlayerAt({30.f, 0.f, -30.f}); }
    // On the desk's service spot.
    void PlayerAtDesk(const Immigration& desk) { PlayerAt(desk.transform().position()); }

    // An arriving traveller, made the way the aeroplane makes them, at `at`.
    Traveller& Arrival(const engine::Vec3& at) {
        Traveller* t = tm->CreateTraveller(tm->travellers.at(0));
        EXPECT_NE(t, nullptr);
        t->agent->Warp(at);
        return *t;
    }
    // A suitcase from the pool, lying at `at` with its volume off.
    engine::SceneObject& Suitcase(const engine::Vec3& at) {
        PoolManager* pools = PoolManager::Instance();
        engine::SceneObject* l =
            TAVRIN::Pool(pools->lauggage, pools->lauggageTemplate, at, engine::kIdentityQuat);
        EXPECT_NE(l, nullptr);
        return *l;
    }

    std::function<void()> before;
    engine::Navigation* navigation = nullptr;
    TestOnward dutyFree, taxi;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    TravellerManager* tm = nullptr;
    Player* player = nullptr;
    ImmigrationManager* manager = nullptr;
    CafeManager* cafe = nullptr;
    Baggage* claim = nullptr;
    Immigration* desk1 = nullptr;
    Immigration* desk2 = nullptr;
};
