#pragma once
// A small arrival level for the duty-free, taxi and car park tests:
// tests/fixtures/arrival.json (the shipped duty-free area, taxi manager,
// taxi area and car park area where the level scenes put them, the traveller
// manager and pool templates, the managers, a player body and one walkable
// floor) loaded into a headless world with physics and navigation on level 1
// (the arrivals layout), on a plain and a sealed save store in a temporary
// folder. Load() again on the same store is a relaunch.

#include <string>

#include "ads/ad_handler.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/ui_manager.h"
#include "luggage/baggage.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/services/services.h"
#include "support/save_folder_fixture.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

class ArrivalRoadFixture : public SaveFolderFixture {
protected:
    ArrivalRoadFixture() : SaveFolderFixture(true) {}

    // Starts level 1 on the current save.
    void Load(uint64_t seed = 1) {
        DropHost();
        SaveStore::SetInt(PrefsKey::Level, 1);
        NewHost(seed);
        engine::World& w = world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        services = &w.AddSubsystem(std::make_unique<engine::Services>(dir, false));
        navigation = &w.AddSubsystem(std::make_unique<engine::Navigation>());
        AdoptFixture("arrival.json");
        ASSERT_TRUE(navigation->Build(w)) << navigation->lastError();
        Step();
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        tm = TravellerManager::Instance();
        ads = AdHandler::Instance();
        baggage = Baggage::Instance();
        player = world().FindByPath("Player");
        ASSERT_TRUE(gm && ui && tm && ads && baggage && player)
            << "the arrival fixture lacks one of its objects";
        tm->returnFare = true;
    }
    // A relaunch on the same save: the app saves on quit.
    void Restart() {
        world().DispatchQuit();
        SaveStore::Flush();
        Load();
    }

    void PlayerAt(const engine::Vec3& at) {
        player->transform().SetPosition(at);
        Step(2);
    }
    void PlayerAway() { PlayerAt({-30.f, 0.f, 100.f}); }
    // An arriving traveller with its suitcase, standing at `at`.
    Traveller& Make(const engine::Vec3& at, int index = 0) {
        Traveller* t = tm->CreateTraveller(tm->travellers.at(static_cast<size_t>(index)));
        EXPECT_NE(t, nullptr);
        t->agent->Warp(at);
        t->transform().SetPosition(at);
        tm->GiveLauggage(*t);
        t->isLauggageTaken = true;
        return *t;
    }
    // The reward a rewarded advert for (type, id) brings.
    void Reward(RVType type, const std::string& id) { ads->_RvCallback.Invoke(type, id); }

    engine::Services* services = nullptr;
    engine::Navigation* navigation = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    TravellerManager* tm = nullptr;
    AdHandler* ads = nullptr;
    Baggage* baggage = nullptr;
    engine::SceneObject* player = nullptr;
};
