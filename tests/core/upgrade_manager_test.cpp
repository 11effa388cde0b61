// The upgrade box and its panel on the shipped level scene: prices and
// levels, the advert-only and top levels, the rule that keeps purchases shut
// until enough unlocks are done, adverts, taps on the real overlay, saving
// across a crash, and the clerks the check-in and immigration entries hire.

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_handler.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/shipped_level.h"
#include "core/tutorial_manager.h"
#include "framework/json_helper.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player.h"
#include "stations/check_in_counter.h"
#include "stations/immigration.h"
#include "travellers/traveller_manager.h"

namespace {

// Far above what a climb costs, so affordability decides nothing: the dearest climb pays the start
// price, then 3000 and 5000.
constexpr int kRich = 100000;

class UpgradeTest : public ShippedLevel {
protected:
    // A level with the box open, `unlocks` done and `money` in hand; the
    // tutorial's first purchase already made unless `firstPurchaseDone` is false.
    void Open(int level, int unlocks, int money, bool firstPurchaseDone = true) {
        // The store is filled before Launch so that the level starts from these values. A test
        // that wants a special entry calls Save first, for the same reason.
        SaveStore::SetInt(PrefsKey::TotalUnlock, unlocks);
        SaveStore::SetInt(PrefsKey::Money, money);
        SaveStore::SetBool(PrefsKey::UpgradeLock, false);
        // With false the key is left as it is, not cleared, so that case relies on nothing having
        // set it earlier in the test.
        if (firstPurchaseDone) SaveStore::SetBool(PrefsKey::FirstScannerUnlock, true);
        Launch(level);
    }
    // An entry's saved record before launch.
    static void Save(const char* name, int capacity, int level, int price, int inc) {
        UpgradeData d{capacity, level, price, inc};
        // The key is the shared prefix followed directly by the entry's own name, so a misspelt
        // name would leave the entry on its scene values and not raise an error here.
        SaveStore::SetString(std::string(PrefsKey::UpgradeData) + name,
                             TAVRIN::JsonHelper::ToJson(d, true));
    }
    // The index picks the entry: 0 check-in, 1 bus, 2 luggage car, 3 player, 4 immigration. The
    // reference points into the current manager's list, so fetch it again after Open or Kill.
    Upgrades& Entry(int index) { return upgrades->_Upgrades[static_cast<size_t>(index)]; }
    // A null component or object counts as not shown. Only the object's own flag is read, so an
    // inactive parent has to be checked separately, as the arrivals card test does.
    static bool Shown(const engine::Component* c) { return c && c->object().activeSelf(); }
    static bool Shown(const engine::SceneObject* o) { return o && o->activeSelf(); }
    void Reward(RVType type, const std::string& id) {
        // Reports the reward straight to the handler without playing an advert. The handler takes
        // the id first and the type second, the reverse of this helper.
        AdHandler::Instance()->OnRewardedAdReceivedRewardEvent(id, type);
    }
    // Stands the player on the box until the panel has opened.
    void OpenPanel() {
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on
        // with the panel shut.
        ASSERT_TRUE(WalkTo(upgrades->transform().position(), 0.3f));
        // The opening ring needs more than 0.6 seconds on the box, and 1.9 is known to be enough:
        // the box test below checks both moments.
        StepSeconds(1.9f);
        ASSERT_TRUE(Shown(upgrades->upgradePanel));
    }
};

// ---- prices and levels --------------------------------------------------------

TEST_F(UpgradeTest, ASavedRecordOutOfRangeNeitherPaysThePlayerNorClimbsPastTheTop) {
    // Every field but the increment is out of range. Level 99 has to come back as the top level,
    // and neither the capacity nor the price may stay negative.
    Save("PlayerUpgrade", -4, 99, -500, 1);
    Open(1, 6, 1000);
    const Upgrades& e = Entry(3);
    EXPECT_EQ(e._UpgradeData.level, e.topLevel);
    EXPECT_GE(e._UpgradeData.capacity, 0);
    EXPECT_GE(e._UpgradeData.price, 0);
    EXPECT_TRUE(Shown(e.maxText));
    // Called directly because the top level hides the buy button, so the refusal has to come from
    // the purchase code itself.
    upgrades->OnUpgrade(3);
    EXPECT_EQ(ui->money, 1000) << "nothing bought at the top";

    // The level is now valid and the price alone is bad, so the entry can still be bought. A price
    // of -500 taken as it stands would turn 1000 into 1500.
    Save("PlayerUpgrade", 2, 1, -500, 1);
    Open(1, 6, 1000);
    EXPECT_GT(Entry(3)._UpgradeData.price, 0) << "the scene's own first price";
    upgrades->OnUpgrade(3);
    EXPECT_LE(ui->money, 1000) << "a purchase never adds money";
}


// One entry's whole climb. The list needs topLevel - 1 prices, since the test reads prices[level -
// 1] for each level it leaves. With {3000, 2000, 2000} and adverts from level 3, the player pays
// the start price and then 3000; the two prices of 2000 are shown but not paid.
struct Climb {
    const char* name;
    int level;  // the custom level played
    int entry;
    // The price shown after reaching levels 2, 3, 4 (and 5).
    std::vector<int> prices;
    // The level from which only the advert button is offered, and the top.
    int advertLevel, topLevel;
};

// GoogleTest finds this overload by argument type and prints the case by name; without it a
// failure would dump the struct's raw bytes.
void PrintTo(const Climb& c, std::ostream* os) {
    *os << c.name;
}

class PriceTableTest : public UpgradeTest, public ::testing::WithParamInterface<Climb> {};

// Climbs one entry from level 1 to its top, taking at each level the route that should be on
// offer, and compares money, capacity and labels with totals kept separately in the test.
TEST_P(PriceTableTest, EachLevelCostsItsPriceAndTheTopLevelsTakeAdverts) {
    const Climb& c = GetParam();
    Open(c.level, 6, kRich);
    Upgrades& e = Entry(c.entry);
    // A copy, because the entry's own record changes with each purchase while the start price and
    // increment are still needed.
    const UpgradeData start = e._UpgradeData;
    ASSERT_EQ(start.level, 1);
    ASSERT_GT(start.price, 0) << "the editor price";
    EXPECT_EQ(e.priceText->text(), std::to_string(start.price));

    int spent = 0;
    int capacity = start.capacity;
    int lastPrice = start.price;
    int capacityEvents = 0;
    // The handler compares against the live record, so the capacity must already be updated when
    // the event is raised. Other entries' events are ignored.
    upgrades->OnCapacityChange += [&](int index, int value) {
        if (index == c.entry) {
            ++capacityEvents;
            EXPECT_EQ(value, e._UpgradeData.capacity);
        }
    };
    for (int level = 1; level < c.topLevel; ++level) {
        SCOPED_TRACE("from level " + std::to_string(level));
        // With advertLevel 3, levels 1 and 2 are bought with money and level 3 with an advert.
        const bool advertOnly = level >= c.advertLevel;
        EXPECT_EQ(Shown(e.buyButton), !advertOnly);
        EXPECT_EQ(Shown(e.adButton), advertOnly);
        EXPECT_FALSE(Shown(e.maxText));
        const int moneyBefore = ui->money;
        // The reward's type alone selects the entry, which is why an arbitrary id must work.
        if (advertOnly)
            Reward(UpgradeManager::RewardOfEntry(c.entry), "any id");
        else
            e.buyButton->Click();
        const int paid = moneyBefore - ui->money;
        // lastPrice still holds the price shown before this purchase; it is refreshed further
        // down, once the payment has been checked.
        EXPECT_EQ(paid, advertOnly ? 0 : lastPrice);
        spent += paid;
        // Advert purchases raise the capacity by the same step as paid ones.
        capacity += start.inc;
        EXPECT_EQ(e._UpgradeData.level, level + 1);
        EXPECT_EQ(e._UpgradeData.capacity, capacity);
        EXPECT_EQ(e.levelText->text(), "LEVEL " + std::to_string(level + 1));
        EXPECT_EQ(e.from->text(), std::to_string(capacity));
        lastPrice = e._UpgradeData.price;
        EXPECT_EQ(lastPrice, c.prices[static_cast<size_t>(level - 1)]);
    }
    // One event per purchase: a climb from level 1 to 4 raises three.
    EXPECT_EQ(capacityEvents, c.topLevel - 1);
    EXPECT_TRUE(Shown(e.maxText)) << "the top level";
    EXPECT_FALSE(Shown(e.buyButton));
    EXPECT_FALSE(Shown(e.adButton));
    EXPECT_FALSE(Shown(e.to));
    EXPECT_EQ(ui->money, kRich - spent);

    const int atTop = e._UpgradeData.level;
    // Both routes are tried at the top, although neither button is shown there any more.
    Reward(UpgradeManager::RewardOfEntry(c.entry), "any id");
    e.buyButton->Click();
    EXPECT_EQ(e._UpgradeData.level, atTop) << "nothing is sold past the top";
    // front() on an empty list is not reached: GoogleTest evaluates the streamed message only when
    // the check fails, and then the list has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Entries, PriceTableTest,
    ::testing::Values(Climb{"CheckIn", 0, 0, {3000, 2000, 2000}, 3, 4},
                      Climb{"Bus", 0, 1, {3000, 2000, 2000}, 3, 4},
                      Climb{"LuggageCar", 0, 2, {3000, 2000, 2000}, 3, 4},
                      Climb{"Player", 0, 3, {3000, 2000, 2000}, 3, 4},
                      // Its level-3 price is paid in money; adverts only from level 4.
                      Climb{"Immigration", 1, 4, {3000, 5000, 5000, 5000}, 4, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// What a loaded entry offers, by level and balance, once purchases are open.
struct Offer {
    const char* name;
    // The money is measured against the saved price of 900: 900 is just enough to buy, while 899
    // brings up the advert button instead.
    int entry, level, money;
    bool buy, advert, max;
};

void PrintTo(const Offer& o, std::ostream* os) {
    *os << o.name;
}

class OfferTest : public UpgradeTest, public ::testing::WithParamInterface<Offer> {};

TEST_P(OfferTest, ALoadedEntryShowsTheButtonsOfItsLevel) {
    const Offer& o = GetParam();
    // Ordered by entry index; a change in the order of the manager's entries has to be made here
    // too.
    const char* names[] = {"CheckInUpgrade", "BusUpgrade", "LuggageUpgrade", "PlayerUpgrade",
                           "ImmigrationUpgrade"};
    Save(names[o.entry], 5, o.level, 900, 1);
    // Six unlocks satisfy the arrivals rule, so the level and the balance alone decide the offer.
    Open(1, 6, o.money);
    const Upgrades& e = Entry(o.entry);
    EXPECT_EQ(e._UpgradeData.level, o.level);
    EXPECT_EQ(Shown(e.buyButton), o.buy);
    EXPECT_EQ(Shown(e.adButton), o.advert);
    EXPECT_EQ(Shown(e.maxText), o.max);
    EXPECT_EQ(e.levelText->text(), "LEVEL " + std::to_string(o.level));
    EXPECT_EQ(e.from->text(), "5");
}

// Exactly one of the three flags is set in each case. Immigration runs one level behind the
// others: money still buys at 3, adverts start at 4 and the top is 5.
INSTANTIATE_TEST_SUITE_P(
    Levels, OfferTest,
    ::testing::Values(Offer{"Affordable", 3, 1, 900, true, false, false},
                      Offer{"TooDear", 3, 1, 899, false, true, false},
                      Offer{"AdvertOnlyAtThree", 3, 3, kRich, false, true, false},
                      Offer{"ImmigrationBuysAtThree", 4, 3, kRich, true, false, false},
                      Offer{"ImmigrationAdvertAtFour", 4, 4, kRich, false, true, false},
                      Offer{"TopAtFour", 3, 4, kRich, false, false, true},
                      Offer{"ImmigrationTopAtFive", 4, 5, kRich, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the gate from both sides: just below the threshold, where level 1 check-in and
// immigration are exempt, and exactly on it.
TEST_F(UpgradeTest, PurchasesOpenAfterFiveUnlocksOnDeparturesAndSixOnArrivals) {
    Open(0, 4, 1000);
    std::vector<bool> interactive;
    for (const Upgrades& e : upgrades->_Upgrades)
        interactive.push_back(e.buyButton->interactable());
    EXPECT_EQ(interactive, (std::vector<bool>{true, false, false, false, true}))
        << "only the first and the last entry at level 1";

    // Each exempt entry now fails for its own reason: the first has left level 1, the last is one
    // coin short. The fields are set directly, so CheckPrice has to run before the buttons show
    // it.
    Entry(0)._UpgradeData.level = 2;
    ui->money = Entry(4)._UpgradeData.price - 1;
    upgrades->CheckPrice();
    EXPECT_FALSE(Entry(0).buyButton->interactable()) << "past level 1";
    EXPECT_FALSE(Entry(4).buyButton->interactable()) << "not affordable";

    GameManager::totalUnlock = 5;
    ui->money = 1000;
    upgrades->CheckPrice();
    // Entries 1 to 3 were shut at four unlocks; the fifth opens them on departures.
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Entry(i).buyButton->interactable()) << i;

    Relaunch();
    Launch(1);
    GameManager::totalUnlock = 5;
    upgrades->CheckPrice();
    EXPECT_FALSE(Entry(1).buyButton->interactable()) << "arrivals need six";
    // Only the unlock count changes between the two checks, so the money cannot be what kept the
    // button shut at five.
    GameManager::totalUnlock = 6;
    upgrades->CheckPrice();
    EXPECT_TRUE(Entry(1).buyButton->interactable());
}

// ---- adverts ------------------------------------------------------------------

TEST_F(UpgradeTest, TheAdvertButtonAsksForItsKindAndOnlyUpgradeRewardsAreFree) {
    // One step below the top: an advert takes the bus from level 3 to 4 and its capacity from 8 to
    // 8 + 2 = 10.
    Save("BusUpgrade", 8, 3, 2000, 2);
    Open(0, 6, 5000);
    Upgrades& bus = Entry(1);
    ASSERT_TRUE(Shown(bus.adButton));
    bus.adButton->Click();
    StepSeconds(6.f);  // the stand-in's advert and its callbacks
    EXPECT_EQ(bus._UpgradeData.level, 4);
    EXPECT_EQ(bus._UpgradeData.capacity, 10);
    EXPECT_EQ(ui->money, 5000) << "an advert purchase is free";
    EXPECT_TRUE(Shown(bus.maxText));

    // If this reward left isRv set, the next money purchase would be treated as an advert one and
    // cost nothing.
    Reward(RVType::CheckInTable, "CheckIn_1");
    EXPECT_FALSE(upgrades->isRv) << "a station's reward is not an upgrade's";
    // Read before the click, because buying replaces the price with the next level's.
    const int price = Entry(3)._UpgradeData.price;
    Entry(3).buyButton->Click();
    EXPECT_EQ(ui->money, 5000 - price) << "the next purchase is paid";
}

// ---- the box and the panel ----------------------------------------------------

TEST_F(UpgradeTest, StandingOnTheBoxForASecondOpensThePanelAndATapBuys) {
    Open(0, 6, kRich);
    ASSERT_TRUE(Shown(upgrades->upgradeBox));
    ASSERT_TRUE(WalkTo(upgrades->transform().position(), 0.3f));
    // Stops part-way, then adds 1.3 seconds for a total of 1.9, so the opening is pinned between
    // the two moments.
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown(upgrades->upgradePanel)) << "the ring is still running";
    EXPECT_GT(upgrades->panelSlider->fillAmount(), 0.f);
    StepSeconds(1.3f);
    ASSERT_TRUE(Shown(upgrades->upgradePanel));
    EXPECT_FLOAT_EQ(upgrades->panelSlider->fillAmount(), 0.f);

    Upgrades& carry = Entry(3);
    // Tap goes through the overlay where Click calls the button directly, so a button that input
    // cannot reach would fail here.
    Tap(carry.buyButton);
    Step();
    EXPECT_EQ(carry._UpgradeData.level, 2) << "a tap on the money button buys";
    const auto* p = Player::Instance();
    // The purchase has to reach the live player and the label over the load at once, without a
    // relaunch.
    EXPECT_EQ(p->capacity(), carry._UpgradeData.capacity);
    EXPECT_EQ(p->capacityText->text(), "0/" + std::to_string(carry._UpgradeData.capacity));

    ASSERT_TRUE(WalkTo(upgrades->transform().position() + engine::Vec3(0.f, 0.f, 4.f)));
    EXPECT_FALSE(Shown(upgrades->upgradePanel)) << "leaving the box closes it";
    // The ring fills up again on leaving, so the next visit has to wait through it from the start.
    EXPECT_FLOAT_EQ(upgrades->panelSlider->fillAmount(), 1.f);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(UpgradeTest, TheArrivalsCardIsShorterAndShowsItsOwnEntries) {
    Open(1, 6, kRich);
    auto* card = upgrades->upgradePanel->child(0).GetComponent<engine::RectElement>();
    EXPECT_FLOAT_EQ(card->sizeDelta().y, 800.f);
    EXPECT_EQ(card->anchoredPosition(), engine::Vec2(0.f, 140.f));
    // An entry is hidden through its parent row. The button's own flag may stay on, so the parent
    // is what has to be checked.
    EXPECT_FALSE(Entry(0).buyButton->object().parent()->activeSelf()) << "no check-in on arrivals";
    EXPECT_TRUE(Entry(4).buyButton->object().parent()->activeSelf());
}

// ---- saving ---------------------------------------------------------------------

TEST_F(UpgradeTest, APurchaseSurvivesAKillRightAfterIt) {
    Open(0, 6, 10000);
    Upgrades& carry = Entry(3);
    // Copied by value because the comparison happens after Kill, when the old entry can no longer
    // be relied on.
    const UpgradeData before = carry._UpgradeData;
    OpenPanel();
    Tap(carry.buyButton);
    Step();
    ASSERT_EQ(carry._UpgradeData.level, 2);

    // Nothing but a single frame runs between the tap and the kill, so the purchase must already
    // be stored by then, both the entry's record and the money paid.
    Kill();
    const Upgrades& reloaded = Entry(3);
    EXPECT_EQ(reloaded._UpgradeData.level, 2);
    EXPECT_EQ(reloaded._UpgradeData.capacity, before.capacity + before.inc);
    EXPECT_EQ(reloaded._UpgradeData.price, 3000);
    EXPECT_EQ(ui->money, 10000 - before.price);
    EXPECT_EQ(reloaded.levelText->text(), "LEVEL 2");
}

// ---- hiring ---------------------------------------------------------------------

TEST_F(UpgradeTest, TheFirstDeparturesPurchaseHiresTheFirstClerkAndCountsAnUnlock) {
    // An open desk without a clerk gives the purchase somebody to hire. The key is the counter's
    // prefix followed by its name.
    SaveStore::SetString(
        "CheckInCounterCheckIn_1",
        R"({"Items": {"unlockMoney": 0, "isLock": false, "isEmployeeLock": true}})");
    // One unlock is far below the gate, but check-in at level 1 is exempt from it, so the first
    // purchase is possible.
    Open(0, 1, 1000, false);
    auto* counter = upgrades->_CheckInCounter.front();
    ASSERT_FALSE(counter->isLock);
    // Stands for the guide waiting on this purchase; buying has to clear it.
    TravellerManager::Instance()->upgradeTutorial = true;
    const int step = TutorialManager::Instance()->destinationCount;
    OpenPanel();

    Tap(Entry(0).buyButton);
    Step();
    EXPECT_FALSE(Shown(upgrades->upgradePanel));
    EXPECT_FALSE(Shown(ui->joyStick));
    EXPECT_FALSE(TravellerManager::Instance()->upgradeTutorial) << "spawning goes on";
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::FirstScannerUnlock, 0), 1);
    EXPECT_FALSE(Shown(counter->counterEmployee)) << "the camera first turns to the desk";

    // The hire comes in stages after the tap: by 1.1 seconds the clerk is there but the count is
    // still 1, by 2.4 the count and the guide have moved on, and by 7.4 the joystick is back.
    StepSeconds(1.1f);
    EXPECT_TRUE(Shown(counter->counterEmployee));
    EXPECT_EQ(GameManager::totalUnlock, 1);
    StepSeconds(1.3f);
    EXPECT_EQ(GameManager::totalUnlock, 2) << "the purchase counts as an unnamed unlock";
    EXPECT_EQ(TutorialManager::Instance()->destinationCount, step + 1)
        << "the level's first purchase advances the guide";
    StepSeconds(5.f);
    EXPECT_TRUE(Shown(ui->joyStick)) << "the reveal gives the joystick back";

    Kill();
    // Reached through the manager again, as the counter pointer taken earlier belongs to the level
    // before the kill.
    EXPECT_FALSE(upgrades->_CheckInCounter.front()->isEmployeeLock) << "the hire was saved";
    EXPECT_EQ(Entry(0)._UpgradeData.level, 2);
}

TEST_F(UpgradeTest, ClerksGoToOpenDesksFirstThenToLockedOnes) {
    Open(1, 6, kRich);
    // Three more desks beside the scene's: locked, staffed, and two open ones.
    auto desk = [&](const char* name, bool locked, bool staffed) {
        auto& o = world().CreateObject(name);
        // The object stays inactive until its fields are set, so the desk starts up with its
        // complete record.
        o.SetActive(false);
        auto& d = o.AddComponent<Immigration>();
        d.prefsName = name;
        // The last field means that no clerk is hired yet, hence the negation.
        d._ImmigrationData = {0, locked, !staffed};
        d.counterEmployee = &world().CreateObject("Clerk", &o);
        d.counterEmployee->SetActive(false);
        o.SetActive(true);
        return &d;
    };
    Immigration* locked = desk("Locked", true, false);
    Immigration* staffed = desk("Staffed", false, true);
    Immigration* open1 = desk("Open1", false, false);
    Immigration* open2 = desk("Open2", false, false);
    Step();
    // The locked desk stands first on purpose: a plain first-in-list choice would take it at level
    // 2. The expected order is open1, open2, locked, and then nobody.
    upgrades->_Immigration = {locked, staffed, open1, open2};

    Upgrades& officers = Entry(4);
    officers.buyButton->Click();  // level 2
    EXPECT_FALSE(open1->isEmployeeLock);
    EXPECT_TRUE(Shown(open1->counterEmployee));
    EXPECT_TRUE(open2->isEmployeeLock);
    officers.buyButton->Click();  // level 3
    EXPECT_FALSE(open2->isEmployeeLock);
    EXPECT_TRUE(locked->isEmployeeLock);
    Reward(RVType::ImmigrationUpgrade, "ImmigrationUpgrade");  // level 4
    EXPECT_FALSE(locked->isEmployeeLock) << "no open desk left: the locked one";
    EXPECT_FALSE(Shown(locked->counterEmployee)) << "its clerk shows when the desk opens";
    Reward(RVType::ImmigrationUpgrade, "ImmigrationUpgrade");  // level 5, nobody left
    // With no desk left to staff, the purchase still raises the level and the capacity.
    EXPECT_EQ(officers._UpgradeData.level, 5);
    EXPECT_EQ(officers._UpgradeData.capacity, 4);
    EXPECT_FALSE(staffed->isEmployeeLock);
}

TEST_F(UpgradeTest, CheckInClerksAreHiredFromLevelThree) {
    SaveStore::SetString(
        "CheckInCounterCheckIn_1",
        R"({"Items": {"unlockMoney": 0, "isLock": false, "isEmployeeLock": true}})");
    Open(0, 6, kRich);
    CheckInCounter* counter = upgrades->_CheckInCounter.front();
    // The first purchase is already recorded as done, so the guide's special hire at level 2 does
    // not apply and the clerk has to wait for level 3.
    Entry(0).buyButton->Click();
    EXPECT_TRUE(counter->isEmployeeLock) << "level 2 hires nobody";
    Entry(0).buyButton->Click();
    EXPECT_FALSE(counter->isEmployeeLock) << "level 3";
    EXPECT_TRUE(Shown(counter->counterEmployee));
}

}  // namespace
