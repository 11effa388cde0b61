#pragma once
// TravellerManager: the hub of the traveller population. It holds the six
// traveller templates (0-3 ordinary, 4-5 VIP), the helicopter VIP and its
// bodyguard, the spawn area and the parent of every spawned traveller, the
// luggage colours, the check-in counters and security scanners in service
// (each registers itself), the level's passenger counts and the trip's
// direction (`returnFare`).
//
// The steps every spawner shares live here: which template the n-th
// traveller is made from, creating it in the spawn area, giving it a
// suitcase, lining it up at a counter, the upgrade-tutorial pause, and the
// helicopter VIP with its escort. The check-in counters spawn their own
// queues with them; the manager's own spawner (OnSpawnTraveller) runs only
// when a scene event starts it.
//
// A scene singleton. Templates are hidden objects of the scene; spawned
// travellers are objects of the scene under `travellerParent`; the manager
// refers to all of them and owns none.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "stations/security_scanner.h"
#include "travellers/bodyguard.h"
#include "travellers/traveller.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine
class CheckInCounter;
class PoolManager;
class UpgradeManager;

class TravellerManager : public engine::ComponentOf<TravellerManager, Singleton<TravellerManager>> {
public:
    static constexpr std::string_view kTypeName = "TravellerManager";
    static constexpr int kOrdinaryTemplates = 4;
    static constexpr int kTemplates = 6;
    // Every tenth count from 10 on is a VIP.
    static constexpr int kVipEvery = 10;
    // The spawn whose count was this one pauses for the upgrade tutorial.
    static constexpr int kTutorialSpawn = 3;
    static constexpr float kSpawnGap = 0.3f;
    static constexpr int kBodyguards = 4;

    // Indices 0-3 ordinary, 4-5 VIP.
    std::vector<Traveller*> travellers;
    Traveller* helicopterVIP = nullptr;
    Bodyguard* bodyguard = nullptr;
    engine::SceneObject* travellerParent = nullptr;
    engine::BoxCollider* boxCollider = nullptr;
    // Filled at run time, in unlock order (a scene may list ones open from the start).
    std::vector<CheckInCounter*> _CheckInCounter;
    std::vector<SecurityScanner*> _SecurityScanner;
    bool wait = false;
    bool returnFare = false;
    // Holds all spawning while the upgrade tutorial runs; the first upgrade
    // of the level clears it.
    bool upgradeTutorial = false;
    int count = 0;
    std::vector<engine::Color> luggageColors;
    int totalPassenger = 0;
    int totalSpawnPassenger = 0;
    int spawnCount = 0;
    PoolManager* _poolManager = nullptr;
    UpgradeManager* _upgradeManager = nullptr;

    // Starts the manager's own spawner.
    void OnSpawnTraveller();
    engine::Routine SpawnTraveller();
    engine::Routine SpawnHelicopterVIP();
    bool CheckSpawn() const;

    // The template index for the traveller counted `n` (from 0): 4 or 5 for
    // n = 10, 20, ..., otherwise 0 to 3.
    static int TemplateFor(int n);
    // The upgrade-tutorial pause, for the spawn counted `n`: on the level's
    // first such spawn (TutorialComplete not saved yet) it saves the flag
    // and holds all spawning until an upgrade is bought. True when it did.
    bool PauseForTutorial(int n);
    // A traveller from template `index`, at a random point of the spawn
    // area, unrotated, walking nowhere yet, under `travellerParent`.
    Traveller* CreateTraveller(const Traveller* templ);
    // A pooled suitcase in the traveller's hands, in one of the luggage colours.
    void GiveLauggage(Traveller& t);
    // Lines `t` up at the end of the counter's queue.
    void SendToQueue(Traveller& t, CheckInCounter& counter);
    // The helicopter VIP and its four bodyguards, lined up at `counter`.
    Traveller* CreateHelicopterVip(CheckInCounter& counter);
    // A random counter in service, or null.
    CheckInCounter* RandomCounter() const;
    // Adds the scanner once.
    void AddScanner(SecurityScanner& scanner);

    void OnStart() override;

    static void DeclareFields(engine::Fields<TravellerManager>& f);

    TravellerManager() = default;
    // A copy starts with no stations registered and nobody spawned.
    TravellerManager(const TravellerManager& other);
};
