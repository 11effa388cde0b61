#pragma once
// GameManager: where the game's own logic begins when a level scene starts.
// On wake-up it reads the saved progress, picks the layout and the ground
// colours and reveals every unlock group earlier unlocks opened; from then on
// every station reports its unlock through UnlockingObjects, which counts,
// saves, reports analytics and flies the camera to show what opened. It is
// also the save hub (`_SaveData`, fired on unlocks, focus changes and quit),
// routes station records through SetJson/GetJson, and holds the level-wide
// numbers stations read.
//
// A scene singleton: one per level scene, gone with it. It refers to scene
// objects (unlock groups, surfaces, helpers) the scene owns; `totalUnlock`,
// `starterMoneyCount` and `moneyCounter` are process-wide and reloaded from
// the save store at every level start.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/rv_type.h"
#include "core/level_unlock_objects.h"
#include "framework/game_event.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

class BusDriver;
class LuggageHelper;
class SecurityScanner;
class TutorialManager;

class GameManager : public engine::ComponentOf<GameManager, Singleton<GameManager>> {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    using Data = TAVRIN::GameEvent<>;
    // Set (1) by LevelComplete in the same save as the next level; the next
    // loader start clears the store, and the marker with it (see Cutscene).
    static constexpr const char* kLevelClearPending = "LevelClearPending";
    // Levels 0..3, played in turn.
    static constexpr int kLevels = 4;

    // The save event: stations add their SaveData at their start.
    Data _SaveData;
    // One entry per layout (0 departures, 1 arrivals).
    std::vector<LevelUnlockObjects> _LevelUnlockObjects;

    static inline int totalUnlock = 0;
    static inline int starterMoneyCount = 0;
    static inline int moneyCounter = 0;

    engine::ParticleSystem* confetti = nullptr;
    bool showArea = false;
    bool isUpgradeBoxUnlock = false;
    BusDriver* _busDriver = nullptr;
    LuggageHelper* _luggageHelper = nullptr;
    int loungeCount = 0, parkingCount = 0, cafeCount = 0;
    int checkInCounts = 0;
    int securityCounts = 0, luggageCounts = 0;
    bool encryptMode = false;
    // The saved level (0..3) during wake-up, the layout index after it.
    int level = 0;
    int customLevel = 0;
    int levelCount = 1;
    int moneyMultiplier = 1;
    int moneyPrice = 0, goldPrice = 0;
    // Ground and side-road colours by level (used on levels 0 and 1).
    std::vector<engine::Color> _Colors;
    std::vector<engine::Color> sideRoadColor;
    engine::MeshRenderer* _MeshRenderer = nullptr;
    std::vector<engine::MeshRenderer*> sideRoad;
    TutorialManager* _TutorialManager = nullptr;
    int travellerCounter = 0;
    int maxTravellerCounter = 0;

    // Counts one unlock, saves, reports and reveals; an empty name is
    // counted without analytics.
    void UnlockingObjects(const std::string& UnlockItemName);
    // Shows the groups up to the counter and runs the layout's reveals.
    void ShowNextUnlock(const LevelUnlockObjects& luo);
    void RebuildNavigation();
    void SaveData();
    void OnUpgrade(const std::string& upgradeName);

    // Unlocks counted later. A station saves itself open as soon as it
    // unlocks but is counted a second later; a save in between (focus lost,
    // quit) would keep it open with the old count, so the station owes its
    // report here from the moment it unlocks, and the focus and quit saves
    // make every owed report first. `name` is read when the report is made.
    int OweUnlockReport(const engine::SceneObject& station, std::function<std::string()> name);
    // Reports an owed unlock now, unless a save already did.
    void PayUnlockReport(int id);
    // Reports every owed unlock, in the order they were owed.
    void PayOwedUnlockReports();

    void SetJson(std::string_view prefsKey, std::string_view json);
    std::string GetJson(std::string_view prefsKey) const;

    void RVEvents(RVType rvType);
    void UnlockItemEvent(const std::string& name);
    void TotalUnlockEvent(int count);
    void UpgradeEvent(const std::string& name);
    void SeprateAnalytics(const std::string& UnlockItemName) { UnlockItemEvent(UnlockItemName); }

    // Level flow, for interface buttons.
    void LevelComplete();
    void ChangeLevel(int levelNo);
    void RestartGame(int sceneIndex);
    // Deletes every saved key; the running scene goes on.
    void ClearPrefs();
    void ChangeTimeScale(float time);
    void PlayerOUt();

    // The analytics label of a reward kind: Immigration folds into
    // CheckInTable, Parking into Taxi, ImmigrationUpgrade into CheckInUpgrade.
    static std::string_view RewardLabel(RVType rvType);
    // The scene index a level plays in: 2 and 3 their own, 0 and 1 scene 1.
    static int SceneOfLevel(int level) { return level == 2 || level == 3 ? level : 1; }

    void OnStart() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    static void DeclareFields(engine::Fields<GameManager>& f);

protected:
    void OnAwake() override;

private:
    struct OwedUnlock {
        int id;
        engine::ObjectHandle station;
        std::function<std::string()> name;
    };

    // The first scanner of the traveller manager's list, or null.
    SecurityScanner* FirstScanner() const;
    void EnableFirstScannerTrigger() const;
    void ShowHelpers() const;
    void ShowBusDriver() const;
    // `luo` is copied into the tween callbacks: they outlive this call.
    void LookAtReveal(const LevelUnlockObjects& luo);
    void BaggageReveal(const LevelUnlockObjects& luo);
    void CafeReveal(const LevelUnlockObjects& luo);
    // A delayed call in real time, dying with this manager's object.
    void AfterRealSeconds(float seconds, std::function<void()> fn) const;
    void LoadScene(int index) const;

    std::vector<OwedUnlock> owedUnlocks_;
    int nextOwedUnlock_ = 0;
};
