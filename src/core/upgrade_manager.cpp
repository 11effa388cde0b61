/*
 * Sells the upgrade entries and runs the box whose trigger opens their panel. A buy button calls
 * OnUpgrade directly; an advert button asks AdHandler, whose callback comes back through
 * WantRVUnlock with isRv set, so OnUpgrade takes no money. OnUpgrade changes the entry's data,
 * refreshes the buttons, hires a clerk where one is due, announces the new capacity and lastly
 * tells GameManager. The order of _Upgrades is a contract: kEntryRewards, kCheckIn and
 * kImmigration all find entries by position. Loading must precede the button choice, which depends
 * on each entry's level and price.
 */
#include "core/upgrade_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "ads/ad_handler.h"
#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/tutorial_manager.h"
#include "core/ui_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/json_helper.h"
#include "framework/sound_constants.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "stations/check_in_counter.h"
#include "stations/immigration.h"
#include "stations/pad_kinds.h"
#include "stations/pad_ring.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;
using TAVRIN::SoundConstants;

namespace {

// The advert kind of each entry, by index.
constexpr std::array<RVType, UpgradeManager::kEntries> kEntryRewards = {
    RVType::CheckInUpgrade, RVType::BusUpgrade, RVType::LuggageUpgrade, RVType::PlayerUpgrade,
    RVType::ImmigrationUpgrade};

constexpr float kLevelPunch = 1.1f;
constexpr float kLevelPunchSeconds = 0.45f;

void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void PlaySelection() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->OnVibrate(engine::HapticKind::Selection);
        audio->Play(SoundConstants::Clip_Stack);
    }
}

// The first desk without a clerk among the unlocked ones, else among the
// locked ones; it gets a clerk. None when every desk has one.
template <class Desk>
void HireFirstFree(const std::vector<Desk*>& desks) {
    // isEmployeeLock marks a desk without a clerk. The first pass takes desks whose isLock is
    // false, the second those whose isLock is true. With a locked free desk, an open staffed one
    // and an open free one, the third is hired first and the locked one waits for a later hire.
    for (bool unlocked : {true, false})
        for (Desk* desk : desks)
            if (desk && desk->isEmployeeLock && desk->isLock != unlocked) {
                // Returning here keeps it to one clerk per call.
                desk->HireClerk();
                return;
            }
}

}  // namespace

// The lists get their lengths from outside the code, so the methods compare an index with the size
// before using it.
void UpgradeManager::DeclareFields(engine::Fields<UpgradeManager>& f) {
    Singleton<UpgradeManager>::DeclareFields(f);
    f.Field("_LevelPositions", &UpgradeManager::_LevelPositions)
        .Field("upgradeBox", &UpgradeManager::upgradeBox)
        .Field("confetti", &UpgradeManager::confetti)
        .Field("_BoxCollider", &UpgradeManager::_BoxCollider)
        .Field("panelSlider", &UpgradeManager::panelSlider)
        .Field("_CheckInCounter", &UpgradeManager::_CheckInCounter)
        .Field("_Immigration", &UpgradeManager::_Immigration)
        .Field("upgradePanel", &UpgradeManager::upgradePanel)
        .Field("_Upgrades", &UpgradeManager::_Upgrades)
        .Field("lockImage", &UpgradeManager::lockImage)
        .Field("Arrow", &UpgradeManager::Arrow)
        .Field("TutorialThumb", &UpgradeManager::TutorialThumb)
        .Field("_LevelUpgrades", &UpgradeManager::_LevelUpgrades);
}

// -1 means the advert belongs to something other than an upgrade, and WantRVUnlock then ignores
// it.
int UpgradeManager::EntryOfReward(RVType type) {
    for (int i = 0; i < kEntries; ++i)
        if (kEntryRewards[static_cast<size_t>(i)] == type) return i;
    return -1;
}

// The index is not checked: it must lie within 0 to kEntries - 1, which is why BindButtons also
// stops at kEntries.
RVType UpgradeManager::RewardOfEntry(int index) {
    return kEntryRewards[static_cast<size_t>(index)];
}

// Without a game manager this reads as layout 0, which is also the layout with the first-upgrade
// scene and the arrow.
int UpgradeManager::layout() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->level : 0;
}

// Without a HUD the balance counts as 0, so an entry with a price above 0 can then be had only by
// advert.
int UpgradeManager::balance() const {
    const UIManager* ui = UIManager::Instance();
    return ui ? ui->money : 0;
}

bool UpgradeManager::IsPlayer(const engine::Collider& other) const {
    return other.object().CompareTag("Player");
}

// ---- start, load and save -------------------------------------------------

void UpgradeManager::OnStart() {
    _travellerManager = TravellerManager::Instance();
    const engine::ObjectHandle self = object().handle();
    if (AdHandler* ads = AdHandler::Instance()) {
        // A rewarded advert ends long after the click, perhaps after this object is gone, so the
        // callback checks the handle first.
        ads->_RvCallback += [this, self](RVType type, const std::string& id) {
            if (self.Alive()) WantRVUnlock(type, id);
        };
    }
    if (GameManager* gm = GameManager::Instance()) {
        gm->_SaveData += [this, self] {
            if (self.Alive()) SaveData();
        };
    }
    // A wrong count is reported, not fatal: the loops run over the entries that exist.
    if (_Upgrades.size() != kEntries)
        engine::LogError("UpgradeManager on '" + object().path() + "' has " +
                         std::to_string(_Upgrades.size()) +
                         " entries; the panel needs exactly five, in the order check-in, bus, "
                         "luggage car, player, immigration");
    for (const Upgrades& entry : _Upgrades)
        if (entry.topLevel <= 1 || entry.advertLevel < 1)
            engine::LogError("UpgradeManager: entry '" + entry.name +
                             "' needs advertLevel and topLevel (above 1) in the scene");

    const int at = layout();
    if (at >= 0 && at < static_cast<int>(_LevelUpgrades.size())) {
        const LevelUpgrades& shown = _LevelUpgrades[static_cast<size_t>(at)];
        Extentions::Show(shown._upgrades);
        // A cardHeight of 0 leaves the card where the scene put it.
        if (shown.cardHeight > 0.f && upgradePanel && upgradePanel->childCount() > 0)
            if (auto* card = upgradePanel->child(0).GetComponent<engine::RectElement>()) {
                card->SetAnchoredPosition(shown.cardPosition);
                card->SetHeight(shown.cardHeight);
            }
    } else {
        engine::LogError("UpgradeManager on '" + object().path() +
                         "' has no _LevelUpgrades entry for layout " + std::to_string(at) +
                         "; give it one per layout");
    }
    LevelPositions::Place(transform(), _LevelPositions, at);
    // With no saved record the box is locked; UnlockUpgrade is what writes the other value.
    isLock = SaveStore::GetInt(PrefsKey::UpgradeLock, 1) == 1;
    BindButtons();
    LoadData();
    ShowState();
    // Runs after LoadData because it goes by the loaded level. With advertLevel 3, an entry at
    // level 4 loses its buy button and its gain text, while one at level 3 has just its max text
    // hidden.
    for (const Upgrades& entry : _Upgrades) {
        if (entry._UpgradeData.level > entry.advertLevel) {
            if (entry.buyButton) Extentions::Hide(&entry.buyButton->object());
            Extentions::Hide(entry.to);
        } else {
            Extentions::Hide(entry.maxText);
        }
    }
    // A full ring is the resting look; OnTriggerExit restores it after the panel has emptied it.
    if (panelSlider) panelSlider->SetFillAmount(1.f);
}

// The handlers capture an index and not a reference to the entry, and OnUpgrade checks that index
// again on each press. The reward kind travels as an int and is cast back in OnClickAdUpgrade.
void UpgradeManager::BindButtons() {
    for (int i = 0; i < static_cast<int>(_Upgrades.size()) && i < kEntries; ++i) {
        Upgrades& entry = _Upgrades[static_cast<size_t>(i)];
        const engine::ObjectHandle self = object().handle();
        if (entry.buyButton)
            entry.buyButton->AddOnClick([this, self, i] {
                if (self.Alive()) OnUpgrade(i);
            });
        const int rvIndex = static_cast<int>(RewardOfEntry(i));
        if (entry.adButton)
            entry.adButton->AddOnClick([this, self, rvIndex] {
                if (self.Alive()) OnClickAdUpgrade(rvIndex);
            });
    }
}

// Sets the lock's look at start with no effects. Reveal makes the same change with sound, confetti
// and a pop, so a new lock element belongs in both.
void UpgradeManager::ShowState() {
    if (_BoxCollider) _BoxCollider->SetEnabled(!isLock);
    if (upgradeBox) upgradeBox->SetActive(!isLock);
    for (engine::SceneObject* o : lockImage)
        if (o) o->SetActive(isLock);
}

void UpgradeManager::LoadData() {
    const GameManager* gm = GameManager::Instance();
    for (Upgrades& entry : _Upgrades) {
        // The key is the prefix plus the entry's name, so names must differ or two entries would
        // share one record. With no record the scene's values stay.
        const std::string saved =
            gm ? gm->GetJson(std::string(PrefsKey::UpgradeData) + entry.name) : std::string();
        if (!saved.empty()) {
            // Copied before FromJson writes over the entry, to keep the scene's values as
            // fallbacks.
            const UpgradeData start = entry._UpgradeData;
            TAVRIN::JsonHelper::FromJson(saved, entry._UpgradeData);
            // An edited or foreign record must not pay the player for a
            // purchase, or climb past the top: below zero reads as the
            // scene's starting value.
            UpgradeData& d = entry._UpgradeData;
            const std::string key = std::string(PrefsKey::UpgradeData) + entry.name;
            // The upper end is at least 1, so a topLevel left at 0 cannot turn the range upside
            // down.
            d.level = SaveStore::InRange(key + ".level", d.level, 1, std::max(1, entry.topLevel));
            // Zero is accepted. A saved price of -50 with a scene price of 200 becomes 200 and
            // leaves a warning that names the field.
            const auto notNegative = [&key](const char* field, int& value, int fallback) {
                if (value >= 0) return;
                engine::LogWarning("the saved \"" + key + "." + field + "\" = " +
                                   std::to_string(value) + " is below 0; it reads as " +
                                   std::to_string(fallback));
                value = fallback;
            };
            notNegative("capacity", d.capacity, start.capacity);
            notNegative("price", d.price, start.price);
        }
        ShowEntry(entry);
    }
    // Waits until the whole list is loaded, since it goes through every entry.
    CheckPrice();
}

void UpgradeManager::ShowEntry(const Upgrades& entry) {
    const UpgradeData& data = entry._UpgradeData;
    SetText(entry.levelText, "LEVEL " + std::to_string(data.level));
    SetText(entry.from, std::to_string(data.capacity));
    // At the top the price and gain texts are left unwritten, because ShowTopLevel hides the gain
    // text and both buttons.
    if (entry.atTop()) {
        ShowTopLevel(entry);
        return;
    }
    SetText(entry.priceText, std::to_string(data.price));
    SetText(entry.to, "+" + std::to_string(data.inc));
}

void UpgradeManager::ShowTopLevel(const Upgrades& entry) {
    Extentions::Show(entry.maxText);
    if (entry.buyButton) Extentions::Hide(&entry.buyButton->object());
    if (entry.adButton) Extentions::Hide(&entry.adButton->object());
    Extentions::Hide(entry.to);
}

// Writes one record per entry under the same keys LoadData reads.
void UpgradeManager::SaveData() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (Upgrades& entry : _Upgrades)
        gm->SetJson(std::string(PrefsKey::UpgradeData) + entry.name,
                    TAVRIN::JsonHelper::ToJson(entry._UpgradeData, true));
}

// ---- buttons ----------------------------------------------------------------

void UpgradeManager::CheckPrice() {
    // A layout without an entry needs no unlocks, so its buttons are open from the start.
    const int at = layout();
    const int needed = at >= 0 && at < static_cast<int>(_LevelUpgrades.size())
                           ? _LevelUpgrades[static_cast<size_t>(at)].unlocksToOpen
                           : 0;
    // Leaves before any button is shown or hidden: while locked, LockAll changes only whether the
    // buy buttons respond.
    if (GameManager::totalUnlock < needed) {
        LockAll();
        return;
    }
    const int money = balance();
    for (const Upgrades& entry : _Upgrades) {
        engine::SceneObject* buy = entry.buyButton ? &entry.buyButton->object() : nullptr;
        engine::SceneObject* ad = entry.adButton ? &entry.adButton->object() : nullptr;
        // A balance equal to the price is enough.
        const bool affordable = money >= entry._UpgradeData.price;
        SetInteractable(entry.buyButton, affordable);
        if (affordable) {
            Extentions::Show(buy);
            Extentions::Hide(ad);
        } else {
            Extentions::Hide(buy);
            Extentions::Show(ad);
        }
        // Entries 0 to 3 take only adverts from level 3, entry 4 from level 4
        // (its level-3 price is paid in money), as the scene's advertLevel says.
        if (entry._UpgradeData.level >= entry.advertLevel) {
            Extentions::Hide(buy);
            Extentions::Show(ad);
        }
        // Has to come last: the steps above have just shown one of the two buttons, and a finished
        // entry must end with neither.
        if (entry.atTop()) ShowTopLevel(entry);
    }
}

// Before enough unlocks, only the first and last entries can be bought, and only their first step.
// With five entries those are indexes 0 and 4, check-in and immigration; an entry at level 2 no
// longer responds whatever the balance.
void UpgradeManager::LockAll() {
    const int money = balance();
    for (size_t i = 0; i < _Upgrades.size(); ++i) {
        const Upgrades& entry = _Upgrades[i];
        const bool edge = i == 0 || i + 1 == _Upgrades.size();
        SetInteractable(entry.buyButton,
                        edge && entry._UpgradeData.level == 1 && money >= entry._UpgradeData.price);
    }
}

// ---- the panel --------------------------------------------------------------

void UpgradeManager::OnTriggerEnter(engine::Collider& other) {
    // isEnter stays set until the player leaves, so a repeated enter event cannot start a second
    // ring.
    if (!IsPlayer(other) || isEnter) return;
    isEnter = true;
    // With no ring to fill there is nothing to wait for, so the panel opens at once.
    if (!panelSlider) {
        OpenUpgradePanel();
        return;
    }
    PadRing::Start(*panelSlider, PadKinds::UpgradeHire(), kRingTag, [this] { OpenUpgradePanel(); });
}

void UpgradeManager::OpenUpgradePanel() {
    // The balance may have changed since the last check, so the buttons are settled before the
    // panel is seen.
    CheckPrice();
    if (upgradePanel) {
        Extentions::Show(upgradePanel);
        // Starts from nothing on each opening; otherwise the pop would begin at the size the last
        // one left.
        upgradePanel->transform().SetLocalScale(engine::Vec3(0.f));
        Tweens::Scale(upgradePanel->transform(), 1.f, kPopSeconds)
            .SetEase(engine::Ease::OutBack)
            .SetTarget(*upgradePanel);
    }
    if (panelSlider) panelSlider->SetFillAmount(0.f);
    Extentions::Hide(Arrow);
}

void UpgradeManager::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other) || !isEnter) return;
    isEnter = false;
    // Uses the same pad kind and tag as Start, so leaving early stops this ring before it opens
    // the panel. The fill is then put back to full for the next visit.
    PadRing::Cancel(panelSlider, PadKinds::UpgradeHire(), kRingTag);
    if (panelSlider) panelSlider->SetFillAmount(1.f);
    Extentions::Hide(upgradePanel);
}

// ---- buying -----------------------------------------------------------------

void UpgradeManager::OnClickAdUpgrade(int rvIndex) {
    // Nothing is granted here. The entry changes when AdHandler's callback reaches WantRVUnlock.
    const auto type = static_cast<RVType>(rvIndex);
    if (AdHandler* ads = AdHandler::Instance())
        ads->ShowRewardedAd(std::string(RVTypeName(type)), type);
    else
        engine::LogError(
            "UpgradeManager: no AdHandler in the scene, so no upgrade advert can be asked for; "
            "add the AdHandler to the level scene");
}

void UpgradeManager::WantRVUnlock(RVType _rvType, const std::string&) {
    const int index = EntryOfReward(_rvType);
    if (index < 0) return;
    // Tells OnUpgrade to skip both the balance test and the charge.
    isRv = true;
    OnUpgrade(index);
}

// One purchase, by money or advert. From level 1, capacity 4, inc 2, price 100 and levelPrices
// 250, 500: the level becomes 2, the capacity 6, 100 is paid and the next price is 250. By advert
// the same happens without the payment.
void UpgradeManager::OnUpgrade(int index) {
    if (index < 0 || index >= static_cast<int>(_Upgrades.size())) return;
    Upgrades& entry = _Upgrades[static_cast<size_t>(index)];
    UpgradeData& data = entry._UpgradeData;
    // The buttons already keep these out; a stray call changes nothing.
    if (entry.atTop() || (!isRv && balance() < data.price)) {
        // Lowered on refusal too, or the next money purchase would be free.
        isRv = false;
        return;
    }

    GameManager* gm = GameManager::Instance();
    // On layout 0 the first purchase, of whichever entry, also plays the clerk scene. That method
    // writes FirstScannerUnlock, so it does not play again.
    if (layout() == 0 && SaveStore::GetInt(PrefsKey::FirstScannerUnlock, 0) != 1)
        FirstUpgradeOfLevel();
    if (_travellerManager) _travellerManager->upgradeTutorial = false;
    Extentions::Hide(TutorialThumb);
    Extentions::Hide(Arrow);

    // Kept because the closing report names the level the purchase started from.
    const int levelBefore = data.level;
    data.level += 1;
    SetText(entry.levelText, "LEVEL " + std::to_string(data.level));
    if (entry.levelText)
        Tweens::PunchScale(entry.levelText->transform(), engine::Vec3(kLevelPunch),
                           kLevelPunchSeconds)
            .SetTarget(entry.levelText->object());

    // Added in 64 bits and held between 0 and the largest int, so a huge capacity stays at the top
    // instead of turning negative.
    data.capacity = static_cast<int>(std::clamp<int64_t>(
        int64_t{data.capacity} + data.inc, 0, std::numeric_limits<int>::max()));
    SetText(entry.from, std::to_string(data.capacity));
    SetText(entry.to, "+" + std::to_string(data.inc));

    // The charge has to come before the price is replaced below, or the player would pay the next
    // level's price.
    if (!isRv)
        if (UIManager* ui = UIManager::Instance()) ui->Upgrage(data.price);

    // The list starts with the price asked at level 2: new level 2 reads levelPrices[0], level 3
    // reads levelPrices[1]. Past its end the old price stays.
    const size_t step = static_cast<size_t>(data.level - 2);
    if (step < entry.levelPrices.size()) data.price = entry.levelPrices[step];
    SetText(entry.priceText, std::to_string(data.price));

    PlaySelection();
    // Needs the lowered balance, the new level and the new price, so it follows all three.
    CheckPrice();
    // Repeated here because CheckPrice returns early while the layout is short of unlocks, and an
    // entry that has just reached its advert level or its top must still change its buttons.
    if (data.level >= entry.advertLevel) {
        if (entry.buyButton) Extentions::Hide(&entry.buyButton->object());
        if (entry.adButton) Extentions::Show(&entry.adButton->object());
    }
    if (entry.atTop()) ShowTopLevel(entry);

    // Reads the level already raised above. If the first-upgrade scene has just run, it has
    // cleared the first counter's isEmployeeLock, so the search passes over that desk.
    Hire(index);
    // Listeners get the new total and not the increase: 6 in the example above, not 2.
    OnCapacityChange.Invoke(index, data.capacity);
    isRv = false;
    // Reported with the level it had, and saved only now that level,
    // capacity, price, balance and hire are all changed: a save before them
    // would lose the purchase if the game died before the next one.
    if (gm) gm->OnUpgrade(entry.name + "_" + std::to_string(levelBefore));
}

// Goes by the level just reached: from level 1, immigration hires on its first purchase and
// check-in on its second. Further purchases each try for one more desk until none is free.
void UpgradeManager::Hire(int index) {
    const int level = _Upgrades[static_cast<size_t>(index)]._UpgradeData.level;
    if (index == kImmigration && level >= 2) HireFirstFree(_Immigration);
    if (index == kCheckIn && level >= 3) HireFirstFree(_CheckInCounter);
}

void UpgradeManager::FirstUpgradeOfLevel() {
    Extentions::Hide(upgradePanel);
    MainCamera::SetJoystickShown(false);
    // Written before the counter is looked up, so a scene without counters logs its error once and
    // later purchases go on normally.
    SaveStore::SetBool(PrefsKey::FirstScannerUnlock, true);
    CheckInCounter* counter = _CheckInCounter.empty() ? nullptr : _CheckInCounter.front();
    if (!counter) {
        engine::LogError(
            "UpgradeManager: the first upgrade of the level hires the first check-in counter's "
            "clerk, but _CheckInCounter is empty; list the counters in the scene");
        return;
    }
    // The clerk is hired at once so the save that ends this purchase keeps
    // the hire; the camera shows it happening.
    counter->isEmployeeLock = false;
    MainCamera* camera = MainCamera::Instance();
    const engine::ObjectHandle desk = counter->object().handle();
    const engine::ObjectHandle self = object().handle();
    // Runs when the camera has turned, or at once without a camera. The desk is fetched again
    // through its handle because it may have gone during the turn; the delayed call and the
    // guide's step follow even then.
    auto hire = [this, self, desk] {
        if (!self.Alive()) return;
        engine::SceneObject* o = desk.Get();
        auto* c = o ? o->GetComponent<CheckInCounter>() : nullptr;
        if (c) {
            c->HireClerk();
            if (GameManager* gm = GameManager::Instance(); gm && gm->confetti) {
                gm->confetti->transform().SetPosition(c->transform().position());
                gm->confetti->Play();
            }
        }
        // Real time, so the unlock step still comes while the game is slowed or stopped.
        Tweens::DelayedCall(kFirstUnlockDelay,
                            [] {
                                if (GameManager* gm = GameManager::Instance())
                                    gm->UnlockingObjects("");
                            })
            .SetRealTime(true)
            .SetTarget(object());
        const GameManager* gm = GameManager::Instance();
        // isFirstUpgrade lets the guide move on once from here; a second ChangeDestination would
        // skip a target.
        if (gm && gm->customLevel == 0 && !isFirstUpgrade) {
            isFirstUpgrade = true;
            if (TutorialManager* tutorial = TutorialManager::Instance())
                tutorial->ChangeDestination();
        }
    };
    // Looks at the clerk when the counter has one set, else at the desk itself.
    engine::SceneObject* clerk =
        counter->counterEmployee ? counter->counterEmployee : &counter->object();
    // With no camera to turn, the hire and the guide's step must still happen, so they run
    // directly.
    if (!camera) {
        hire();
        return;
    }
    Tweens::LookAt(camera->transform(), clerk->transform().position(), kLookSeconds,
                   engine::AxisConstraint::X | engine::AxisConstraint::Z)
        .SetTarget(camera->object())
        .OnComplete(hire);
}

// ---- the box ------------------------------------------------------------------

void UpgradeManager::UnlockUpgrade(bool tweenCamera) {
    // A box already open ignores further calls, so the effects do not play twice.
    if (!isLock) return;
    isLock = false;
    // Recorded before the camera moves, so the box counts as unlocked even if the reveal is cut
    // short.
    SaveStore::SetBool(PrefsKey::UpgradeLock, false);
    MainCamera* camera = MainCamera::Instance();
    // The camera move needs both a camera and a box to look at; without either the box is revealed
    // on the spot.
    if (!tweenCamera || !camera || !upgradeBox) {
        Reveal();
        return;
    }
    engine::Transform& cam = camera->transform();
    Tweens::LookAt(cam, upgradeBox->transform().position(), kLookSeconds,
                   engine::AxisConstraint::X | engine::AxisConstraint::Z)
        .OnStart([] {
            if (MainCamera* c = MainCamera::Instance()) c->BeginAnimate();
        })
        .OnComplete([this, &cam] {
            // The box pops up once the camera faces it, not when the turn begins.
            Reveal();
            // The turn back aims at the camera's own resting angles. Without a MainCamera it uses
            // the present angles, so the turn changes nothing.
            const engine::Vec3 rest = MainCamera::Instance()
                                          ? MainCamera::Instance()->currentRotation
                                          : cam.eulerAngles();
            // The 2-second delay keeps the camera on the box while it pops up. EndAnimate pairs
            // with the BeginAnimate above and comes as the turn back starts, not when it ends.
            Tweens::Rotate(cam, rest, kLookSeconds)
                .SetEase(engine::Ease::Linear)
                .SetDelay(2.f)
                .OnStart([] {
                    if (MainCamera* c = MainCamera::Instance()) c->EndAnimate();
                });
        });
}

// Shared by the direct and the camera route of UnlockUpgrade. The trigger collider is switched on
// here, so the panel cannot be opened before the box is revealed.
void UpgradeManager::Reveal() {
    if (confetti) confetti->Play();
    if (_BoxCollider) _BoxCollider->SetEnabled(true);
    for (engine::SceneObject* o : lockImage) Extentions::Hide(o);
    if (upgradeBox) {
        Extentions::Show(upgradeBox);
        upgradeBox->transform().SetLocalScale(engine::Vec3(0));
        Tweens::Scale(upgradeBox->transform(), 1.f, kPopSeconds)
            .SetEase(engine::Ease::OutBack)
            .SetTarget(*upgradeBox);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->OnVibrate(engine::HapticKind::Selection);
        audio->Play(SoundConstants::Clip_Unlock);
    }
    // Only layout 0 points the player to the box. OpenUpgradePanel hides the arrow again, and a
    // purchase hides both arrow and thumb.
    if (layout() == 0) {
        Extentions::Show(Arrow);
        Extentions::Show(TutorialThumb);
    }
}
