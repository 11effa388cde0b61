#pragma once
// UpgradeManager: the upgrade box. Locked at the start of a level, it is
// revealed during progression (UnlockUpgrade: the fourth check-in of the
// departures, the baggage reveal of the arrivals); standing on it for one
// second opens the upgrade panel. The panel lists the entries of the
// layout; each raises one capacity of the airport level by level, bought
// with money or, for the top levels, with a rewarded advert. A purchase
// announces the new capacity through OnCapacityChange (the player, the
// luggage car and the bus relabel themselves and read `capacity` afresh),
// and the check-in and immigration entries hire clerks at some levels.
// Every entry is saved as an UpgradeData record under "UpgradeData" + name.
//
// Prices after the first, the level from which an entry only offers the
// advert and its top level are the entry's own scene values, as are the
// unlock count that opens the panel and the card's placement per layout.
//
// A scene singleton referring to scene objects: the box, the ring, the
// overlay panel and its entry rows, the stations whose clerks it hires.

#include <string>
#include <string_view>
#include <vector>

#include "ads/rv_type.h"
#include "core/level_unlock_objects.h"
#include "core/save_records.h"
#include "framework/game_event.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/tween.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
class CheckInCounter;
class Immigration;
class StaffedDesk;
class TravellerManager;

// One entry of the panel: its save suffix and analytics name, its record,
// its row's texts and buttons, and how its levels go.
struct Upgrades {
    static constexpr std::string_view kTypeName = "Upgrades";
    std::string name;
    UpgradeData _UpgradeData;
    engine::Text* levelText = nullptr;
    engine::Text* priceText = nullptr;
    // The current capacity, and "+" the next step.
    engine::Text* from = nullptr;
    engine::Text* to = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Button* adButton = nullptr;
    // Shown at the top level instead of the buttons.
    engine::SceneObject* maxText = nullptr;
    // The price of the next level once level 2, 3, ... is reached; past the
    // end of the list the price stays.
    std::vector<int> levelPrices;
    // From this level on only the advert buys the next one.
    int advertLevel = 0;
    // The last level.
    int topLevel = 0;

    bool atTop() const { return _UpgradeData.level >= topLevel; }

    static void DeclareFields(engine::Fields<Upgrades>& f) {
        f.Field("name", &Upgrades::name)
            .Field("_UpgradeData", &Upgrades::_UpgradeData)
            .Field("levelText", &Upgrades::levelText)
            .Field("priceText", &Upgrades::priceText)
            .Field("from", &Upgrades::from)
            .Field("to", &Upgrades::to)
            .Field("buyButton", &Upgrades::buyButton)
            .Field("adButton", &Upgrades::adButton)
            .Field("maxText", &Upgrades::maxText)
            .Field("levelPrices", &Upgrades::levelPrices)
            .Field("advertLevel", &Upgrades::advertLevel)
            .Field("topLevel", &Upgrades::topLevel);
    }
};

// What one layout shows of the panel.
struct LevelUpgrades {
    static constexpr std::string_view kTypeName = "LevelUpgrades";
    // The entry rows shown in this layout.
    std::vector<engine::SceneObject*> _upgrades;
    // Purchases open once this many unlocks are done (before that only the
    // first and the last entry may be bought, at their first level).
    int unlocksToOpen = 0;
    // The panel's first child (the card) is placed here with this height;
    // a height of 0 keeps the card as the scene has it.
    engine::Vec2 cardPosition{0};
    float cardHeight = 0;

    static void DeclareFields(engine::Fields<LevelUpgrades>& f) {
        f.Field("_upgrades", &LevelUpgrades::_upgrades)
            .Field("unlocksToOpen", &LevelUpgrades::unlocksToOpen)
            .Field("cardPosition", &LevelUpgrades::cardPosition)
            .Field("cardHeight", &LevelUpgrades::cardHeight);
    }
};

class UpgradeManager : public engine::ComponentOf<UpgradeManager, Singleton<UpgradeManager>> {
public:
    static constexpr std::string_view kTypeName = "UpgradeManager";
    // The entries by what they drive.
    static constexpr int kCheckIn = 0;
    static constexpr int kBus = 1;
    static constexpr int kLuggage = 2;
    static constexpr int kPlayer = 3;
    static constexpr int kImmigration = 4;
    static constexpr int kEntries = 5;
    // The box's ring runs as PadKinds::UpgradeHire says, by its own image.
    static constexpr const char* kRingTag = "UpgradeRing";
    static constexpr float kPopSeconds = 0.75f;
    static constexpr float kLookSeconds = 1.f;
    // Real seconds from the first clerk's hire to counting the unlock.
    static constexpr float kFirstUnlockDelay = 1.2f;

    std::vector<LevelPositions> _LevelPositions;
    // (entry index, new capacity), after every purchase.
    TAVRIN::GameEvent<int, int> OnCapacityChange;
    bool isLock = true;
    engine::SceneObject* upgradeBox = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Collider* _BoxCollider = nullptr;
    // The ring that empties while the player waits on the box.
    engine::Image* panelSlider = nullptr;
    bool isEnter = false;
    std::vector<CheckInCounter*> _CheckInCounter;
    std::vector<Immigration*> _Immigration;
    engine::SceneObject* upgradePanel = nullptr;
    std::vector<Upgrades> _Upgrades;
    std::vector<engine::SceneObject*> lockImage;
    engine::SceneObject* Arrow = nullptr;
    engine::SceneObject* TutorialThumb = nullptr;
    TravellerManager* _travellerManager = nullptr;
    std::vector<LevelUpgrades> _LevelUpgrades;
    bool isFirstUpgrade = false;
    // The purchase in progress was paid by a rewarded advert.
    bool isRv = false;

    // Buys the next level of entry `index` (money, or free while isRv).
    void OnUpgrade(int index);
    // An entry's advert button: asks for a rewarded advert of that kind,
    // with the kind's name as id.
    void OnClickAdUpgrade(int rvIndex);
    // The rewarded-advert handler: the five upgrade kinds buy their entry
    // (whatever the id); every other kind is left alone.
    void WantRVUnlock(RVType _rvType, const std::string& rvID);
    // Reveals the box; with tweenCamera the camera first turns to it.
    void UnlockUpgrade(bool tweenCamera);
    // Refreshes every entry's buttons against the balance.
    void CheckPrice();
    // Before the panel opens for purchases: only the first and the last
    // entry, at level 1 and affordable, keep an interactive buy button.
    void LockAll();
    void OpenUpgradePanel();
    void SaveData();
    void LoadData();

    // The entry an advert kind buys, or -1 for the other kinds.
    static int EntryOfReward(RVType type);
    // The advert kind of an entry.
    static RVType RewardOfEntry(int index);

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<UpgradeManager>& f);

private:
    void Reveal();
    // Locked or unlocked look without animation, for the start.
    void ShowState();
    void BindButtons();
    void ShowEntry(const Upgrades& entry);
    void ShowTopLevel(const Upgrades& entry);
    // Who is hired by entry `index` at its new level, if anyone.
    void Hire(int index);
    // The first purchase of a departures level: the camera turns to the
    // first counter's clerk, who is hired, and the unlock is counted.
    void FirstUpgradeOfLevel();
    int layout() const;
    int balance() const;
    bool IsPlayer(const engine::Collider& other) const;
};
