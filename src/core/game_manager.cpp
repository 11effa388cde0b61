/*
 * Turns the saved unlock count into what a level scene shows, and each new unlock into a save and
 * a camera reveal. Waking loads and clamps the counters, picks one of two layouts and shows the
 * groups already open. Later an unlock raises totalUnlock, is saved at once, and then one of the
 * reveal methods moves the camera and calls ShowNextUnlock from a tween callback. The save
 * therefore never waits for the animation, and an interrupted reveal is made good at the next
 * start. Reports still owed by stations are paid before focus and quit saves, so the saved count
 * includes them.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <limits>

#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/tutorial_manager.h"
#include "core/upgrade_manager.h"
#include "framework/extentions.h"
#include "framework/tavrin_analytics.h"
#include "luggage/luggage_helper.h"
#include "platform/core/log.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/navigation/navigation.h"
#include "player/player.h"
#include "stations/security_scanner.h"
#include "travellers/bus_driver.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {

void SetGroup(const UnlockObjects& group, bool shown) {
    for (engine::SceneObject* o : group.objects)
        if (o) o->SetActive(shown);
}

// Shows groups 0..count-1 and hides their lock images.
void RevealUpTo(const LevelUnlockObjects& luo, int count) {
    // Starts from group 0 each time, so calling it again is harmless and also shows a group whose
    // own reveal never ran. The two lists are bounded separately, as a layout may have fewer lock
    // images than groups.
    for (int j = 0; j < count; ++j) {
        const auto i = static_cast<size_t>(j);
        if (i < luo._UnlockObjects.size()) SetGroup(luo._UnlockObjects[i], true);
        if (i < luo._lockImage.size()) SetGroup(luo._lockImage[i], false);
    }
}

// Gives a pointer into the list, or null for an index out of range. The pointer holds only while
// the list is neither resized nor destroyed.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)]
                                                               : nullptr;
}

}  // namespace

void GameManager::DeclareFields(engine::Fields<GameManager>& f) {
    Singleton<GameManager>::DeclareFields(f);
    f.Field("_LevelUnlockObjects", &GameManager::_LevelUnlockObjects)
        .Field("confetti", &GameManager::confetti)
        .Field("showArea", &GameManager::showArea)
        .Field("_busDriver", &GameManager::_busDriver)
        .Field("_luggageHelper", &GameManager::_luggageHelper)
        .Field("loungeCount", &GameManager::loungeCount)
        .Field("parkingCount", &GameManager::parkingCount)
        .Field("cafeCount", &GameManager::cafeCount)
        .Field("checkInCounts", &GameManager::checkInCounts)
        .Field("securityCounts", &GameManager::securityCounts)
        .Field("luggageCounts", &GameManager::luggageCounts)
        .Field("encryptMode", &GameManager::encryptMode)
        .Field("moneyPrice", &GameManager::moneyPrice)
        .Field("goldPrice", &GameManager::goldPrice)
        .Field("_Colors", &GameManager::_Colors)
        .Field("sideRoadColor", &GameManager::sideRoadColor)
        .Field("_MeshRenderer", &GameManager::_MeshRenderer)
        .Field("sideRoad", &GameManager::sideRoad)
        .Field("travellerCounter", &GameManager::travellerCounter)
        .Field("maxTravellerCounter", &GameManager::maxTravellerCounter);
}

void GameManager::OnAwake() {
    Singleton<GameManager>::OnAwake();
    // Saved counts are brought into the range this scene can use (an edited
    // or foreign save must not index past a list or overflow a sum).
    level = SaveStore::GetIntInRange(PrefsKey::Level, 0, 0, kLevels - 1);
    levelCount = SaveStore::GetInt(PrefsKey::LevelCount, 1);
    // Uses level % 2 directly because level still holds the saved level here; it becomes the
    // layout index further down.
    const LevelUnlockObjects* layout = At(_LevelUnlockObjects, level % 2);
    const int groups = layout ? static_cast<int>(layout->_UnlockObjects.size()) : 0;
    // The upper bound is the number of groups, so a saved 9 in a layout of 6 groups cannot make
    // later code index past the list. With no layout entry the range shrinks to 0.
    totalUnlock = SaveStore::GetIntInRange(PrefsKey::TotalUnlock, 0, 0, groups);
    const int piles = layout && layout->startMoney ? layout->startMoney->childCount()
                                                   : std::numeric_limits<int>::max();
    // The default must lie inside the range too: a layout with 6 piles starts with 6 rather than
    // 10. Without a startMoney object there is nothing to index, so the upper limit is left open.
    starterMoneyCount =
        SaveStore::GetIntInRange(PrefsKey::StarterMoney, std::min(10, piles), 0, piles);

    // customLevel keeps the real level for colours, analytics and level flow after level is
    // reduced to a layout index.
    customLevel = level;
    moneyMultiplier = level + 1;

    // Levels 0 and 1 share scene 1 and differ by colour; 2 and 3 keep their scene's.
    if (customLevel == 0 || customLevel == 1) {
        const engine::Color* ground = At(_Colors, customLevel);
        const engine::Color* side = At(sideRoadColor, customLevel);
        if (!ground || !side)
            engine::LogError("GameManager on '" + object().path() +
                             "': _Colors and sideRoadColor need an entry for level " +
                             std::to_string(customLevel) + "; add one to each list in the scene");
        if (ground && _MeshRenderer) _MeshRenderer->SetColor(*ground);
        if (side)
            for (engine::MeshRenderer* road : sideRoad)
                if (road) road->SetColor(*side);
    }

    // Levels 0 and 2 use layout 0, levels 1 and 3 use layout 1. From here on, code that needs the
    // real level must read customLevel.
    level = customLevel % 2;
    const LevelUnlockObjects* luo = At(_LevelUnlockObjects, level);
    if (!luo) {
        engine::LogError("GameManager on '" + object().path() +
                         "' has no _LevelUnlockObjects entry for layout " + std::to_string(level) +
                         "; the scene needs one entry per layout (0 and 1)");
        return;
    }

    // Both layouts stand in every level scene: the other layout's starter
    // cash is not this level's to pick up (it would also count down this
    // level's saved piles).
    for (const LevelUnlockObjects& other : _LevelUnlockObjects)
        if (&other != luo && other.startMoney && other.startMoney != luo->startMoney)
            for (int i = 0; i < other.startMoney->childCount(); ++i)
                other.startMoney->child(i).SetActive(false);
    // Shows the first starterMoneyCount piles and hides the rest: with 4 saved, children 0 to 3
    // are active.
    if (luo->startMoney) {
        for (int i = 0; i < luo->startMoney->childCount(); ++i)
            luo->startMoney->child(i).SetActive(i < starterMoneyCount);
    }
    // Opens the groups at once, without camera moves or analytics, since these unlocks were
    // reported when they happened.
    RevealUpTo(*luo, totalUnlock);

    if (level == 0) {
        if (totalUnlock == 2) AfterRealSeconds(1.f, [this] { EnableFirstScannerTrigger(); });
        if (totalUnlock >= 4) ShowHelpers();
    } else if (totalUnlock >= 3) {
        ShowBusDriver();
    }
}

void GameManager::OnStart() {
    _TutorialManager = TutorialManager::Instance();
}

// The order matters: the counter is raised first, then the tutorial and analytics read it, then it
// is clamped and saved, and only then does a reveal start. Reveals run over several seconds, so
// saving after them would lose the unlock if the game closed in between.
void GameManager::UnlockingObjects(const std::string& UnlockItemName) {
    const LevelUnlockObjects* found = At(_LevelUnlockObjects, level);
    if (!found) {
        engine::LogError("GameManager: an unlock arrived for layout " + std::to_string(level) +
                         " but the scene has no _LevelUnlockObjects entry for it");
        return;
    }
    const LevelUnlockObjects luo = *found;
    totalUnlock += 1;

    // Level 1 moves the tutorial on at every unlock, level 0 only from the third, and levels 2 and
    // 3 not at all.
    if (customLevel == 1 || (customLevel == 0 && totalUnlock >= 3)) {
        if (_TutorialManager) _TutorialManager->ChangeDestination();
    }
    if (!UnlockItemName.empty()) {
        UnlockItemEvent(UnlockItemName);
        // Sends the count before it is clamped. With 5 groups, a sixth unlock is reported as 6
        // while 5 is saved.
        TotalUnlockEvent(totalUnlock);
    }
    const int groups = static_cast<int>(luo._UnlockObjects.size());
    const bool clamped = totalUnlock > groups;
    if (clamped) totalUnlock = groups;
    SaveData();
    if (clamped) {
        // No group left to show, but the station itself may have brought
        // walls (a shop), which must not stay walkable.
        RebuildNavigation();
        return;
    }

    if (level == 0) {
        // The first unlock of layout 0 has no reveal of its own. Group 0 appears together with
        // group 1 at the second unlock, because RevealUpTo starts from 0.
        if (totalUnlock == 1) return;
        // Enables the trigger right away, so the scanner does not have to wait for the camera move
        // that follows.
        if (totalUnlock == 2) EnableFirstScannerTrigger();
        LookAtReveal(luo);
    } else if (totalUnlock == 2) {
        BaggageReveal(luo);
    } else if (totalUnlock == 4) {
        CafeReveal(luo);
    } else {
        LookAtReveal(luo);
    }
}

// Turns the camera towards the first object of the newest group, shows the group, then turns back.
// Count n belongs to group n - 1, so the third unlock looks at group 2. The turn starts after 1 s
// and takes 1 s; the group appears, and 1.75 s later the camera begins to rotate back.
void GameManager::LookAtReveal(const LevelUnlockObjects& luo) {
    MainCamera* camera = MainCamera::Instance();
    const UnlockObjects* group = At(luo._UnlockObjects, totalUnlock - 1);
    if (!camera || !group || group->objects.empty() || !group->objects[0]) {
        // Nothing to look at: reveal without the camera move.
        ShowNextUnlock(luo);
        return;
    }
    engine::Transform& cam = camera->transform();
    // Capturing cam by reference in the callbacks is valid after this method returns, because it
    // refers to the camera's own transform and not to a local.
    Tweens::LookAt(cam, group->objects[0]->transform().position(), 1.f,
                   engine::AxisConstraint::X | engine::AxisConstraint::Z)
        .SetDelay(1.f)
        .OnStart([camera] { camera->BeginAnimate(); })
        .OnComplete([this, luo, camera, &cam] {
            // ShowNextUnlock reads totalUnlock when the callback runs, so an unlock that arrived
            // during the turn is shown as well.
            ShowNextUnlock(luo);
            Tweens::Rotate(cam, camera->currentRotation, 1.f)
                .SetEase(engine::Ease::Linear)
                .SetDelay(1.75f)
                .OnStart([camera] { camera->EndAnimate(); });
        });
}

// Moves the camera to two places in turn and back, opening the upgrade between them. The whole run
// takes 0.2 + 1 + 2.5 + 1 + 2 + 1 = 7.7 s of tween time. Each leg is created in the OnComplete of
// the one before, so killing the current tween also stops all later steps.
void GameManager::BaggageReveal(const LevelUnlockObjects& luo) {
    MainCamera* camera = MainCamera::Instance();
    if (!camera || !camera->BaggageCamPos || !camera->DutyFreeCamPos) {
        engine::LogWarning(
            "GameManager: the baggage reveal needs MainCamera with BaggageCamPos and "
            "DutyFreeCamPos set in the scene; revealing without the camera move");
        ShowNextUnlock(luo);
        // The fallback must unlock the upgrade too, otherwise a scene without camera points would
        // never get past this step.
        if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->UnlockUpgrade(false);
        return;
    }
    engine::Transform& cam = camera->transform();
    // The start position is taken before any tween moves the camera; it is where the last leg
    // returns to.
    const engine::Vec3 pos = cam.position();
    Tweens::Move(cam, camera->BaggageCamPos->position(), 1.f)
        .SetDelay(0.2f)
        .OnStart([camera] { camera->BeginAnimate(); })
        .OnComplete([this, luo, camera, &cam, pos] {
            ShowNextUnlock(luo);
            Tweens::Move(cam, camera->DutyFreeCamPos->position(), 1.f)
                .SetDelay(2.5f)
                .OnComplete([camera, &cam, pos] {
                    if (UpgradeManager* upgrades = UpgradeManager::Instance())
                        upgrades->UnlockUpgrade(false);
                    Tweens::Move(cam, pos, 1.f).SetDelay(2.f).OnComplete([camera] {
                        // The animation ends only after the camera is back, so BeginAnimate and
                        // EndAnimate bracket all three moves.
                        camera->EndAnimate();
                    });
                });
        });
}

// The one-stop form of the baggage reveal: 0.2 s delay, 1 s out, a 1.75 s hold on the opened group
// and 1 s back, 3.95 s in all.
void GameManager::CafeReveal(const LevelUnlockObjects& luo) {
    MainCamera* camera = MainCamera::Instance();
    if (!camera || !camera->cafeSitPos) {
        engine::LogWarning(
            "GameManager: the cafe reveal needs MainCamera with cafeSitPos set in "
            "the scene; revealing without the camera move");
        ShowNextUnlock(luo);
        return;
    }
    engine::Transform& cam = camera->transform();
    const engine::Vec3 pos = cam.position();
    Tweens::Move(cam, camera->cafeSitPos->position(), 1.f)
        .SetDelay(0.2f)
        .OnStart([camera] { camera->BeginAnimate(); })
        .OnComplete([this, luo, camera, &cam, pos] {
            ShowNextUnlock(luo);
            Tweens::Move(cam, pos, 1.f).SetDelay(1.75f).OnComplete([camera] {
                camera->EndAnimate();
            });
        });
}

void GameManager::RebuildNavigation() {
    // What a group or a station brings (desks, scanners, walls) is carved
    // into the walkable ground only while shown.
    if (auto* navigation = world()->GetSubsystem<engine::Navigation>()) navigation->Build(*world());
}

// Run by the reveals once the camera has arrived, or directly when there is no camera move.
// Navigation is rebuilt after the groups are shown, because only shown objects are carved into the
// walkable ground.
void GameManager::ShowNextUnlock(const LevelUnlockObjects& luo) {
    RevealUpTo(luo, totalUnlock);
    RebuildNavigation();
    if (level == 0) {
        if (totalUnlock == 2) {
            EnableFirstScannerTrigger();
            if (SecurityScanner* scanner = FirstScanner();
                scanner && scanner->object().childCount() > 1)
                scanner->object().child(1).SetActive(true);
        }
        // The flag keeps a second call at the same count from scheduling the helpers again.
        if (totalUnlock == 5 && !isUpgradeBoxUnlock) {
            isUpgradeBoxUnlock = true;
            AfterRealSeconds(1.f, [this] { ShowHelpers(); });
        }
    } else if (totalUnlock == 4) {
        AfterRealSeconds(1.f, [this] { ShowBusDriver(); });
    }
}

SecurityScanner* GameManager::FirstScanner() const {
    TravellerManager* travellers = TravellerManager::Instance();
    if (!travellers || travellers->_SecurityScanner.empty()) return nullptr;
    return travellers->_SecurityScanner.front();
}

// Does nothing while the traveller manager, its first scanner or the trigger is absent.
void GameManager::EnableFirstScannerTrigger() const {
    if (SecurityScanner* scanner = FirstScanner(); scanner && scanner->trigger)
        scanner->trigger->SetEnabled(true);
}

void GameManager::ShowHelpers() const {
    Extentions::Show(_luggageHelper);
    ShowBusDriver();
}

void GameManager::ShowBusDriver() const {
    Extentions::Show(_busDriver);
}

// Real time keeps the delay the same whatever ChangeTimeScale has set. Binding the call to this
// object is what lets callers capture this.
void GameManager::AfterRealSeconds(float seconds, std::function<void()> fn) const {
    Tweens::DelayedCall(seconds, std::move(fn)).SetRealTime(true).SetTarget(object());
}

void GameManager::SaveData() {
    SaveStore::SetBool(PrefsKey::GameFirstStart, true);
    // The stations' handlers run before the flush, so their records and the unlock count reach the
    // store in the same commit.
    if (!_SaveData.empty()) _SaveData.Invoke();
    SaveStore::SetInt(PrefsKey::TotalUnlock, totalUnlock);
    SaveStore::Flush();
}

// Ids come from a counter that only goes up, so an id that was already paid matches nothing later
// on.
int GameManager::OweUnlockReport(const engine::SceneObject& station,
                                 std::function<std::string()> name) {
    owedUnlocks_.push_back({++nextOwedUnlock_, station.handle(), std::move(name)});
    return nextOwedUnlock_;
}

// A second payment of the same id finds nothing and returns, so the station's own delayed call and
// an early save cannot both count one unlock.
void GameManager::PayUnlockReport(int id) {
    auto it = std::find_if(owedUnlocks_.begin(), owedUnlocks_.end(),
                           [id](const OwedUnlock& o) { return o.id == id; });
    if (it == owedUnlocks_.end()) return;
    // The entry is taken out before it is reported. UnlockingObjects runs outside handlers that
    // may change the list, which would invalidate the iterator or let the same report be paid
    // twice.
    OwedUnlock owed = std::move(*it);
    owedUnlocks_.erase(it);
    // A station destroyed in the meantime is dropped uncounted, and its name function is not
    // called.
    if (owed.station.Alive()) UnlockingObjects(owed.name());
}

// Takes the front entry until the list is empty instead of iterating, since each payment erases
// from it. The loop ends because PayUnlockReport removes the entry even when its station is gone.
void GameManager::PayOwedUnlockReports() {
    while (!owedUnlocks_.empty()) PayUnlockReport(owedUnlocks_.front().id);
}

// Ignores the argument, so gaining focus saves just as losing it does. Owed reports come first so
// that the stations' open state and the count are saved together.
void GameManager::OnApplicationFocus(bool) {
    PayOwedUnlockReports();
    SaveData();
    _SaveData.Invoke();
    SaveStore::SetBool(PrefsKey::GameFirstStart, true);
    SaveStore::Flush();
}

void GameManager::OnApplicationQuit() {
    PayOwedUnlockReports();
    SaveData();
    _SaveData.Invoke();
    SaveStore::Flush();
}

void GameManager::OnUpgrade(const std::string& upgradeName) {
    UpgradeEvent(upgradeName);
    SaveData();
}

// The same encryptMode must be set when a record is read back, because GetJson picks the store by
// this flag as well.
void GameManager::SetJson(std::string_view prefsKey, std::string_view json) {
    (encryptMode ? SaveStore::Secure() : SaveStore::Plain()).SetString(prefsKey, json);
}

std::string GameManager::GetJson(std::string_view prefsKey) const {
    return (encryptMode ? SaveStore::Secure() : SaveStore::Plain()).GetString(prefsKey);
}

std::string_view GameManager::RewardLabel(RVType rvType) {
    switch (rvType) {
        case RVType::Immigration:
            return RVTypeName(RVType::CheckInTable);
        case RVType::Parking:
            return RVTypeName(RVType::Taxi);
        case RVType::ImmigrationUpgrade:
            return RVTypeName(RVType::CheckInUpgrade);
        default:
            return RVTypeName(rvType);
    }
}

void GameManager::RVEvents(RVType rvType) {
    TAVRIN::TavrinAnalytics::LogRewardType(RewardLabel(rvType));
}

// The level in the analytics label counts from 1: an item "Desk" opened on level 0 is sent as
// "1_Desk". The log line carries the name alone.
void GameManager::UnlockItemEvent(const std::string& name) {
    engine::LogInfo("UnlockItem_" + name);
    TAVRIN::TavrinAnalytics::LogUnlockItemEvent(std::to_string(customLevel + 1) + "_" + name);
}

void GameManager::TotalUnlockEvent(int count) {
    engine::LogInfo("TotalUnlocks_" + std::to_string(count));
    TAVRIN::TavrinAnalytics::LogTotalUnlockEvent(std::to_string(customLevel + 1) + "_" +
                                                 std::to_string(count));
}

void GameManager::UpgradeEvent(const std::string& name) {
    engine::LogInfo("Upgrade_" + name);
    TAVRIN::TavrinAnalytics::LogUpgradeEvent(name);
}

// Advances from customLevel, as level holds only the layout by now. The last level wraps round: (3
// + 1) % 4 = 0.
void GameManager::LevelComplete() {
    const int next = (customLevel + 1) % kLevels;
    SaveStore::SetInt(PrefsKey::Level, next);
    SaveStore::SetBool(PrefsKey::GameFirstStart, false);
    // Lands in the same commit as the level: the loader clears for exactly
    // the level that was completed.
    SaveStore::SetBool(kLevelClearPending, true);
    SaveStore::Flush();
    // Pending reveals hold pointers to this scene's camera and manager, so they are stopped before
    // the scene is replaced.
    Tweens::KillAll();
    LoadScene(0);
}

// The level is written after the wipe, which would otherwise delete it, and flushed before loading
// because the next scene's manager reads it on waking. Unlike LevelComplete, this goes straight to
// the level's scene and leaves no clear pending.
void GameManager::ChangeLevel(int levelNo) {
    Tweens::KillAll();
    SaveStore::DeleteAll();
    SaveStore::SetInt(PrefsKey::Level, levelNo);
    SaveStore::Flush();
    LoadScene(SceneOfLevel(levelNo));
}

void GameManager::RestartGame(int sceneIndex) {
    LoadScene(sceneIndex);
}

// Clears the store but not the counters in memory, so the next SaveData writes the current
// totalUnlock again.
void GameManager::ClearPrefs() {
    Tweens::KillAll();
    SaveStore::DeleteAll();
    SaveStore::Flush();
}

void GameManager::ChangeTimeScale(float time) {
    world()->clock().SetTimeScale(time);
}

void GameManager::PlayerOUt() {
    if (Player* p = Player::Instance()) p->OnGetOut();
}

// Without a SceneManager the current scene simply stays. By then LevelComplete and ChangeLevel
// have already written the save and stopped the tweens.
void GameManager::LoadScene(int index) const {
    auto* scenes = world()->GetSubsystem<engine::SceneManager>();
    if (!scenes) {
        engine::LogError(
            "GameManager: cannot load scene " + std::to_string(index) +
            ": the world has no SceneManager; add engine::SceneManager as a subsystem");
        return;
    }
    scenes->LoadScene(index);
}
