// The baggage claim on an arrival level: suitcases ride the carousel eight
// at a time, put on one second apart, the rest waiting and taking the places
// of those taken; a traveller at a place takes the first suitcase that
// touches it and pays at that place's pile; each place is a fixed slot, so a
// traveller leaving never moves another's place or pile; the send-on picks
// the duty-free or the taxi queue by the draw and room; a locked claim keeps
// arrivals in its waiting area until it opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "luggage/baggage_unlock.h"
#include "platform/physics/box_collider.h"
#include "stations/arrival_fixture.h"

namespace {

// The enabled box collider is what marks a suitcase as being on the loop; one that is still
// waiting its turn, or has no collider, counts as not riding.
bool Riding(const engine::SceneObject* l) {
    const auto* box = l->GetComponent<engine::BoxCollider>();
    return box && box->enabled();
}

class BaggageTest : public ArrivalFixture {
protected:
    // Travellers sent to the claim, standing at their places.
    std::vector<Traveller*> AtPlaces(int n) {
        // Returned in order of arrival, which need not be the order of places; PlaceOf gives the
        // place. The claim must be open, since a locked one keeps arrivals waiting and gives out
        // no places.
        std::vector<Traveller*> out;
        for (int i = 0; i < n; ++i) {
            // Spreads the starting points half a unit apart so that they do not overlap: the first
            // stands at x -2 from the claim and the ninth at x +2.
            Traveller& t = Arrival(claim->transform().position() +
                                   engine::Vec3(-2.f + 0.5f * static_cast<float>(i), 0, -8.f));
            claim->OnArrvingTraveller(t);
            out.push_back(&t);
        }
        EXPECT_TRUE(StepUntil(
            [&] {
                return std::all_of(out.begin(), out.end(), [&](Traveller* t) {
                    const auto place = std::find(claim->activeTravellers.begin(),
                                                 claim->activeTravellers.end(), t);
                    // One without a place counts as done, so more travellers can be sent than
                    // there are places; waiting for that one to reach a place would run into the
                    // time limit.
                    if (place == claim->activeTravellers.end()) return true;
                    const auto i = static_cast<size_t>(place - claim->activeTravellers.begin());
                    return Flat(t->transform().position(), claim->travellerPos[i]->position()) <
                           0.3f;
                });
            },
            20.f))
            << "the travellers never reached their places";
        return out;
    }
    // Gives the index of the traveller's place, or -1 when it holds none. A free place is a null
    // entry, so the other indices do not shift when somebody leaves.
    int PlaceOf(const Traveller* t) const {
        const auto at =
            std::find(claim->activeTravellers.begin(), claim->activeTravellers.end(), t);
        return at == claim->activeTravellers.end()
                   ? -1
                   : static_cast<int>(at - claim->activeTravellers.begin());
    }
};

TEST_F(BaggageTest, TenSuitcasesEightRideTwoWaitAndReplaceTheFirstTaken) {
    Load();
    const engine::Vec3 intake = claim->transform().position() + engine::Vec3(-5, 1, -1);
    std::vector<engine::SceneObject*> cases;
    for (int i = 0; i < 10; ++i) {
        cases.push_back(&Suitcase(intake));
        claim->OnPuttingLauggage(*cases.back());
    }
    // The count covers riding and waiting suitcases together: 10 in all, of which 8 have places
    // and cases[8] and cases[9] wait in the order they landed.
    EXPECT_EQ(claim->lauggageCount, 10);
    ASSERT_EQ(claim->activeLauggages.size(), 8u);
    EXPECT_EQ(claim->lauggages, (std::vector<engine::SceneObject*>{cases[8], cases[9]}));
    // The n-th is put on the loop n seconds after it landed.
    for (int n = 1; n <= 8; ++n) {
        // The first round checks at 0.95 s and 1.05 s. Each later round adds 0.9 and 0.1, so
        // suitcase n is checked at n - 0.05 and n + 0.05 seconds, for example at 7.95 and 8.05 for
        // the eighth.
        StepSeconds(n == 1 ? 0.95f : 0.9f);
        EXPECT_FALSE(Riding(cases[static_cast<size_t>(n - 1)])) << "suitcase " << n << " early";
        StepSeconds(0.1f);
        EXPECT_TRUE(Riding(cases[static_cast<size_t>(n - 1)])) << "suitcase " << n << " late";
    }
    const engine::Vec3 before = cases[0]->transform().position();
    Step(10);
    EXPECT_GT(glm::distance(before, cases[0]->transform().position()), 0.2f) << "it rides";

    Traveller& a = Arrival(intake);
    Traveller& b = Arrival(intake);
    Traveller& c = Arrival(intake);
    // Taken: the newest waiting one takes the place on the loop.
    claim->LauggageTakken(*cases[2], a);
    EXPECT_EQ(claim->activeLauggages[2], cases[9]);
    // A replacement rides at once, without the one-second wait that the first eight went through.
    EXPECT_TRUE(Riding(cases[9]));
    claim->LauggageTakken(*cases[5], b);
    // The waiting list is used from its back: cases[9] went to index 2 and now cases[8] goes to
    // index 5, which leaves the list empty.
    EXPECT_EQ(claim->activeLauggages[5], cases[8]);
    EXPECT_TRUE(claim->lauggages.empty());
    claim->LauggageTakken(*cases[0], c);
    // With none waiting, the entry is removed and the list shrinks from 8 to 7. This differs from
    // activeTravellers, where a freed place stays as a null entry.
    EXPECT_EQ(claim->activeLauggages.size(), 7u);
    EXPECT_EQ(std::count(claim->activeLauggages.begin(), claim->activeLauggages.end(), cases[0]),
              0);
    const engine::Vec3 taken = cases[2]->transform().position();
    Step(10);
    EXPECT_EQ(cases[2]->transform().position(), taken) << "a taken suitcase rides no more";
}

TEST_F(BaggageTest, TheFirstSuitcaseThatTouchesATravellerIsItsAndItPaysAtItsPlace) {
    Load();
    // Opens the claim directly, without the pad or a payment, so that arrivals are given places.
    claim->BaggageUnlock();
    const std::vector<Traveller*> at = AtPlaces(2);
    const engine::Vec3 intake = claim->transform().position() + engine::Vec3(-5, 1, -1);
    engine::SceneObject& first = Suitcase(intake);
    claim->OnPuttingLauggage(first);
    ASSERT_TRUE(
        StepUntil([&] { return at[0]->isLauggageRecieve || at[1]->isLauggageRecieve; }, 20.f))
        << "the suitcase went round without touching anyone";
    // Which of the two is touched first depends on the ride, so the test accepts either and works
    // out the place from the one that took it.
    Traveller& taker = at[0]->isLauggageRecieve ? *at[0] : *at[1];
    Traveller& other = &taker == at[0] ? *at[1] : *at[0];
    const int place = PlaceOf(&taker);
    EXPECT_EQ(taker.lauggage, &first) << "not matched to owners: whoever it touches first";
    EXPECT_FALSE(other.isLauggageRecieve);
    // Taking has two stages: isLauggageRecieve is set at the touch and isLauggageTaken follows a
    // little later, so the place and pile are read after the second.
    ASSERT_TRUE(StepUntil([&] { return taker.isLauggageTaken; }, 2.f));
    EXPECT_EQ(taker.luggageTakenIndex, place);
    EXPECT_EQ(taker._MoneyStacker, claim->_MoneyStackers[static_cast<size_t>(place)]);
    StepSeconds(0.5f);
    // Sent on at once (the taxi has room); its pile takes the payment.
    EXPECT_EQ(taxi.received.size() + dutyFree.received.size(), 1u);
    // The money reaches the pile over time, so the pile is given two more seconds before it is
    // counted.
    StepSeconds(2.f);
    EXPECT_GT(claim->_MoneyStackers[static_cast<size_t>(place)]->moneyCount, 0);
    // Two travellers on an open claim hold places 0 and 1, so 1 - place is the other one's pile.
    EXPECT_EQ(claim->_MoneyStackers[static_cast<size_t>(1 - place)]->moneyCount, 0);
}

// Travellers cross the claim on their way to the cafe's queue or its waiting
// area; one taking a suitcase there would be sent on and leave that queue
// waiting for it for good. Only a traveller at a place takes one.
TEST_F(BaggageTest, ATravellerPassingTheCarouselTakesNoSuitcase) {
    Load();
    claim->BaggageUnlock();
    // Standing at a place's spot beside the belt, holding no place.
    Traveller& passer = Arrival(claim->travellerPos[3]->position());
    claim->OnPuttingLauggage(Suitcase(claim->transform().position() + engine::Vec3(-5, 1, -1)));
    // The first second is the delay before the suitcase is put on the loop; during the rest it
    // rides with the passer standing beside the belt.
    StepSeconds(25.f);
    EXPECT_FALSE(passer.isLauggageRecieve) << "took a suitcase without holding a place";
    EXPECT_EQ(passer.lauggage, nullptr);
    // No second suitcase is put down, so the one this traveller takes is the one that went past
    // the passer. That shows it was there to be taken all along.
    Traveller& placed = *AtPlaces(1).front();
    ASSERT_TRUE(StepUntil([&] { return placed.isLauggageTaken; }, 30.f))
        << "the suitcase never reached the traveller at its place";
    // The placed traveller is either still held for sending on or already received by one of the
    // two stations. The sum covers all three, so a total of 1 leaves no room for the passer.
    EXPECT_EQ(claim->luggageTraveller.size() + taxi.received.size() + dutyFree.received.size(), 1u)
        << "only the placed traveller is sent on";
}

struct LeaveCase {
    const char* name;
    // Travellers at the claim: the places fill first, the rest wait.
    int arrivals;
    // The place whose traveller leaves first.
    int leaver;
};

class BaggageLeave : public BaggageTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(BaggageLeave, ALeaverFreesOnlyItsOwnPlaceAndPile) {
    const LeaveCase& c = GetParam();
    Load();
    // With both onward queues full, a traveller that has its suitcase must stay, which lets the
    // test look at its place before and after it leaves.
    taxi.room = 0;
    dutyFree.room = 0;
    claim->BaggageUnlock();
    const std::vector<Traveller*> all = AtPlaces(c.arrivals);
    const size_t places = claim->travellerPos.size();
    // Copies made before anyone leaves, since the claim's own lists change and are compared with
    // these afterwards.
    std::vector<Traveller*> seated(claim->activeTravellers);
    std::vector<Traveller*> waiting(claim->travellers);
    // With eight places, 8 arrivals leave nobody waiting and 9 leave one; the comparison avoids an
    // unsigned subtraction going below zero.
    ASSERT_EQ(waiting.size(), all.size() > places ? all.size() - places : 0u);

    Traveller& leaver = *claim->activeTravellers[static_cast<size_t>(c.leaver)];
    // Hands the suitcase over directly, so the test picks who leaves and does not depend on whom
    // the carousel touches first.
    claim->LauggageTakken(Suitcase(claim->transform().position()), leaver);
    EXPECT_EQ(leaver.luggageTakenIndex, c.leaver);
    StepSeconds(1.f);
    EXPECT_EQ(PlaceOf(&leaver), c.leaver) << "nobody leaves while both queues are full";
    // Room for just one, and the duty-free stays full, so the leaver can go nowhere but to the
    // taxi.
    taxi.room = 1;
    ASSERT_TRUE(StepUntil([&] { return !taxi.received.empty(); }, 3.f));
    EXPECT_EQ(taxi.received.front(), &leaver);

    for (size_t i = 0; i < places; ++i) {
        // The leaver's own place is checked separately below; every other place must hold the same
        // traveller and the same pile as before.
        if (static_cast<int>(i) == c.leaver) continue;
        SCOPED_TRACE("place " + std::to_string(i));
        EXPECT_EQ(claim->activeTravellers[i], seated[i]);
        if (seated[i]) {
            EXPECT_EQ(seated[i]->_MoneyStacker, claim->_MoneyStackers[i]);
        }
    }
    Traveller* next = claim->activeTravellers[static_cast<size_t>(c.leaver)];
    if (waiting.empty()) {
        EXPECT_EQ(next, nullptr);
    } else {
        EXPECT_EQ(next, waiting.back()) << "the newest waiting one takes the freed place";
        EXPECT_EQ(next->_MoneyStacker, claim->_MoneyStackers[static_cast<size_t>(c.leaver)]);
    }
    // A later taker behind the freed place still pays at its own pile.
    const size_t later = places - 1;
    Traveller& t = *claim->activeTravellers[later];
    claim->LauggageTakken(Suitcase(claim->transform().position()), t);
    // The last place lies behind both leaving places used, 3 and 0. If leaving closed the gap, the
    // index here would come out one lower and the payment would go to a neighbour's pile.
    EXPECT_EQ(t.luggageTakenIndex, static_cast<int>(later));
    EXPECT_EQ(t._MoneyStacker, claim->_MoneyStackers[later]);
}

INSTANTIATE_TEST_SUITE_P(Places, BaggageLeave,
                         ::testing::Values(LeaveCase{"MiddlePlaceNobodyWaiting", 8, 3},
                                           LeaveCase{"MiddlePlaceOneWaiting", 9, 3},
                                           LeaveCase{"FirstPlaceOneWaiting", 9, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OnwardCase {
    const char* name;
    // Picks the queue that is tried first: in these cases 0.8 tries the duty-free first and 0.3
    // the taxi.
    float draw;
    int dutyFreeRoom, taxiRoom;
    bool toDutyFree;
};

class BaggageOnward : public BaggageTest, public ::testing::WithParamInterface<OnwardCase> {};

TEST_P(BaggageOnward, DrawPicksTheQueueTriedFirstTheOtherWhenFull) {
    const OnwardCase& c = GetParam();
    Load();
    taxi.room = 0;
    dutyFree.room = 0;
    claim->BaggageUnlock();
    Traveller& t = *AtPlaces(1).front();
    claim->LauggageTakken(Suitcase(claim->transform().position()), t);
    // Both full: the routine holds it; the choice is made here with the draw given.
    StepSeconds(1.f);
    // Confirms that the traveller is still held, as SendOnNewest below needs somebody to send.
    ASSERT_EQ(claim->luggageTraveller, std::vector<Traveller*>{&t});
    dutyFree.room = c.dutyFreeRoom;
    taxi.room = c.taxiRoom;
    // Called without stepping a frame after the rooms are set, so the claim's routine cannot send
    // the traveller on with a draw of its own. For example, 0.8 with duty-free room 0 and taxi
    // room 1 tries the duty-free, finds it full and ends at the taxi.
    claim->SendOnNewest(c.draw);
    EXPECT_EQ(dutyFree.received.size(), c.toDutyFree ? 1u : 0u);
    EXPECT_EQ(taxi.received.size(), c.toDutyFree ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    SendOn, BaggageOnward,
    ::testing::Values(OnwardCase{"HighDrawDutyFree", 0.8f, 1, 1, true},
                      OnwardCase{"HighDrawDutyFreeFullSoTaxi", 0.8f, 0, 1, false},
                      OnwardCase{"LowDrawTaxi", 0.3f, 1, 1, false},
                      OnwardCase{"LowDrawTaxiFullSoDutyFree", 0.3f, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct LockCase {
    const char* name;
    // The key "BaggageUnlockLock" as saved; unset means locked.
    int savedLock;
};

class BaggageLock : public BaggageTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(BaggageLock, ArrivalsWaitUntilTheClaimOpensThenFillThePlacesNewestFirst) {
    const LockCase& c = GetParam();
    // Set ahead of Load because the saved key has to be there when the claim and its pad take
    // their state. For -1 no key is written.
    if (c.savedLock >= 0)
        before = [&] { SaveStore::SetBool(BaggageUnlock::kLockKey, c.savedLock != 0); };
    Load();
    auto* pad = Find<BaggageUnlock>("ClaimPad");
    ASSERT_NE(pad, nullptr);
    // Both -1 and 1 give a locked claim; only a saved 0 opens it.
    const bool open = c.savedLock == 0;
    EXPECT_EQ(claim->isLock, !open);
    EXPECT_EQ(pad->unlockCheckIn->activeSelf(), open);
    EXPECT_EQ(pad->lockCheckIn->activeSelf(), !open);

    std::vector<Traveller*> came;
    for (int i = 0; i < 3; ++i) {
        came.push_back(&Arrival(claim->transform().position() + engine::Vec3(0, 0, -8)));
        claim->OnArrvingTraveller(*came.back());
    }
    if (!open) {
        EXPECT_EQ(claim->travellers, came);
        EXPECT_EQ(claim->TravellersAtCarousel(), 0);
        // Tests the destination, since they have only just been sent and are not there yet. The
        // height is replaced by the area's own centre, so only x and z decide.
        for (Traveller* t : came)
            EXPECT_TRUE(claim->travellerWaitingCollider->bounds().Contains(engine::Vec3(
                t->agent->destination().x, claim->travellerWaitingCollider->bounds().center.y,
                t->agent->destination().z)));
        // Paid in full: the opened model, the key, and the places fill.
        ui->money += pad->unlockMoney;
        // The player has to stand on the pad for the payment to go through, so the test waits for
        // the lock to open before moving it away.
        PlayerAt(pad->transform().position());
        ASSERT_TRUE(StepUntil([&] { return !claim->isLock; }, 8.f)) << "the pad never opened";
        PlayerAway();
        // The fallback is true, so a missing key would fail as well: the opening must really have
        // stored false.
        EXPECT_FALSE(SaveStore::GetBool(BaggageUnlock::kLockKey, true));
        EXPECT_TRUE(claim->travellers.empty());
        // Places are filled from the back of the waiting list: came[2] gets place 0, came[1] place
        // 1 and came[0] place 2.
        EXPECT_EQ(claim->activeTravellers[0], came[2]) << "the newest waiting one first";
        EXPECT_EQ(claim->activeTravellers[1], came[1]);
        EXPECT_EQ(claim->activeTravellers[2], came[0]);
    } else {
        EXPECT_TRUE(claim->travellers.empty());
        // On an open claim each arrival takes the first free place as it comes, so the order is
        // the reverse of the one after an unlock.
        for (size_t i = 0; i < came.size(); ++i) EXPECT_EQ(claim->activeTravellers[i], came[i]);
    }
    // The pile goes with the place, not with the arrival: after an unlock came[0] stands at place
    // 2 and must have pile 2.
    for (size_t i = 0; i < came.size(); ++i)
        EXPECT_EQ(came[i]->_MoneyStacker,
                  claim->_MoneyStackers[static_cast<size_t>(PlaceOf(came[i]))]);
}

INSTANTIATE_TEST_SUITE_P(Claim, BaggageLock,
                         ::testing::Values(LockCase{"NothingSaved", -1}, LockCase{"SavedLocked", 1},
                                           LockCase{"SavedOpen", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// An onward station as a scene component.
class TestTaxiStation : public engine::ComponentOf<TestTaxiStation, engine::Behaviour>,
                        public ClaimOnward {
public:
    // Must match the "type" given to the Taxi object in the scene text below.
    static constexpr std::string_view kTypeName = "TestTaxiStation";
    bool HasRoom() const override { return true; }
    void Receive(Traveller&) override {}
    static void DeclareFields(engine::Fields<TestTaxiStation>&) {}
};

TEST(BaggageScene, TheClaimTakesTheOnwardStationsTheSceneNames) {
    struct Case {
        const char* taxi;
        bool found;
    };
    // Both paths name objects that exist in the scene, but only Taxi carries a component that is a
    // ClaimOnward.
    for (const Case c : {Case{"/Taxi", true}, Case{"/NotAStation", false}}) {
        SCOPED_TRACE(c.taxi);
        engine::ComponentRegistry registry;
        RegisterAllComponents(registry);
        // Has to come before the scene is loaded, as the scene text uses this type.
        registry.Register<TestTaxiStation>();
        std::vector<std::string> errors;
        // The sink writes to errors, which lives for one round of the loop, so the old sink must
        // be put back before the round ends.
        engine::LogSink old = engine::SetLogSink([&](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
        {
            // The inner block destroys the world before the old sink returns and the remaining
            // tweens are dropped, so neither carries over into the next round.
            engine::HeadlessHost host(1);
            engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
            const std::string scene = std::string(R"({"name": "S", "objects": [
                {"name": "Taxi", "components": [{"type": "TestTaxiStation"}]},
                {"name": "NotAStation"},
                {"name": "Claim", "components": [{"type": "Baggage", "carouselPlaces": 8,
                  "beltSpeed": 2, "points": ["/Claim/A", "/Claim/B"], "taxiManager": ")") +
                                      c.taxi + R"("}],
                 "children": [{"name": "A"}, {"name": "B", "position": [1, 0, 0]}]}]})";
            host.world().AdoptAll(loader.LoadText(scene, "claim").roots);
            host.StepFrames(1);
            const Baggage* claim = Baggage::Instance();
            ASSERT_NE(claim, nullptr);
            // Converting to ClaimOnward moves the pointer to the component's second base, the same
            // part that the claim holds; a null stays null.
            const ClaimOnward* want =
                c.found ? host.world().FindByPath("Taxi")->GetComponent<TestTaxiStation>()
                        : nullptr;
            EXPECT_EQ(claim->_TaxiManager, want);
            // The scene text does not name a duty-free at all. That leaves the pointer null and,
            // as the Taxi case with no errors shows, is not reported.
            EXPECT_EQ(claim->_DutyFreeShopping, nullptr);
            EXPECT_EQ(errors.empty(), c.found) << "naming an object without a station is reported";
        }
        engine::SetLogSink(std::move(old));
        engine::Tweens::KillAll();
    }
}

}  // namespace
