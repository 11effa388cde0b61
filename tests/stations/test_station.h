/*
 * Gives the UnlockPad base a concrete station whose behaviour can be watched from outside. A
 * scene's kind string becomes a TestKind, RulesOf turns that into the PadRules returned by
 * rules(), and the protected overrides answer the base's questions and receive its hooks. The
 * hooks bump counters or stamp Moments, which a test reads from the public members afterwards. The
 * saved record passes through ReadUnlockRecord and WriteUnlockRecord under a key built from
 * prefsName.
 */
#pragma once
// TestStation: a station made only for the pad tests. It takes the rules
// value of the kind its scene names, so one fixture scene can hold pads of
// every kind; its unlock step and its hooks note when they ran (game and
// real seconds), so a test can follow a kind's unlock sequence. It refers to
// its two models, objects of its own tree.

#include <string>
#include <string_view>

#include "core/save_records.h"
#include "core/tutorial_manager.h"
#include "platform/core/component.h"
#include "platform/core/world.h"
#include "stations/pad_kinds.h"
#include "stations/unlock_pad.h"

enum class TestKind {
    CheckIn,
    Scanner,
    FirstScanner,
    Immigration,
    Lounge,
    DutyFree,
    Cafe,
    Taxi,
    Parking,
    BusDepartures,
    BusArrivals,
    LuggageCar,
    Baggage,
};

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// kind added to TestKind but not here. The return after it serves a value outside the enumerators,
// which gets the Lounge rules.
inline const PadRules& RulesOf(TestKind kind) {
    switch (kind) {
        case TestKind::CheckIn:
            return PadKinds::CheckIn();
        case TestKind::Scanner:
            return PadKinds::Scanner();
        case TestKind::FirstScanner:
            return PadKinds::FirstScanner();
        case TestKind::Immigration:
            return PadKinds::Immigration();
        case TestKind::Lounge:
            return PadKinds::Lounge();
        case TestKind::DutyFree:
            return PadKinds::DutyFree();
        case TestKind::Cafe:
            return PadKinds::Cafe();
        case TestKind::Taxi:
            return PadKinds::Taxi();
        case TestKind::Parking:
            return PadKinds::Parking();
        case TestKind::BusDepartures:
            return PadKinds::BusDepartures();
        case TestKind::BusArrivals:
            return PadKinds::BusArrivals();
        case TestKind::LuggageCar:
            return PadKinds::LuggageCar();
        case TestKind::Baggage:
            return PadKinds::Baggage();
    }
    return PadKinds::Lounge();
}

class TestStation : public engine::ComponentOf<TestStation, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "TestStation";

    // A moment of the sequence, on both clocks.
    struct Moment {
        // -1 marks a moment that has not come. A time of 0 already counts as seen, so a hook that
        // runs at the very start is not missed.
        double game = -1;
        double real = -1;
        bool seen() const { return game >= 0; }
    };

    // rules() reads this on each call, so a change takes effect from the next call on.
    TestKind kind = TestKind::Lounge;
    LoungeData record;
    engine::SceneObject* lockedModel = nullptr;
    engine::SceneObject* unlockedModel = nullptr;
    int unlockSteps = 0;
    int entries = 0;
    int ticks = 0;
    Moment unlockStarted, popStarted, stepRan, reported;
    // Whether the tutorial's guide line was up as the unlock was reported.
    bool guideShownAtReport = false;

    const PadRules& rules() const override { return RulesOf(kind); }

    static void DeclareFields(engine::Fields<TestStation>& f) {
        // The base's fields go into the same list, so a scene can set prefsName or trigger beside
        // the ones added here.
        UnlockPad::DeclareFields(f);
        f.Field("record", &TestStation::record)
            .Enum("kind", &TestStation::kind,
                  {{"CheckIn", TestKind::CheckIn},
                   {"Scanner", TestKind::Scanner},
                   {"FirstScanner", TestKind::FirstScanner},
                   {"Immigration", TestKind::Immigration},
                   {"Lounge", TestKind::Lounge},
                   {"DutyFree", TestKind::DutyFree},
                   {"Cafe", TestKind::Cafe},
                   {"Taxi", TestKind::Taxi},
                   {"Parking", TestKind::Parking},
                   {"BusDepartures", TestKind::BusDepartures},
                   {"BusArrivals", TestKind::BusArrivals},
                   {"LuggageCar", TestKind::LuggageCar},
                   {"Baggage", TestKind::Baggage}})
            .Field("lockedModel", &TestStation::lockedModel)
            .Field("unlockedModel", &TestStation::unlockedModel);
    }

protected:
    // prefsName is all that tells two stations' records apart: "Kind_1" gives the key
    // "TestStationKind_1", and a second station with that prefsName would share the record.
    std::string SaveKey() const override { return "TestStation" + prefsName; }
    void ReadRecord(std::string_view savedText) override { ReadUnlockRecord(savedText, record); }
    std::string WriteRecord() override { return WriteUnlockRecord(record); }
    void UnlockStep() override {
        ++unlockSteps;
        Note(stepRan);
    }
    std::string UnlockName() const override { return "Test_" + prefsName; }
    engine::SceneObject* UnlockedModel() const override { return unlockedModel; }
    engine::SceneObject* LockedModel() const override { return lockedModel; }
    void OnPadEnter() override { ++entries; }
    void OnPaymentTick() override { ++ticks; }
    void OnUnlockStart(bool) override { Note(unlockStarted); }
    void OnPopStart() override { Note(popStarted); }
    void OnReported() override {
        Note(reported);
        // Read inside the hook, since the line may have changed by the time a test looks. Having
        // no TutorialManager counts as not shown.
        const TutorialManager* guide = TutorialManager::Instance();
        guideShownAtReport = guide && guide->lineShown();
    }

private:
    // Overwrites, so a hook that runs twice leaves its latest times; a repeated unlock step shows
    // in unlockSteps instead. Outside a world there is no clock, and the moment stays unseen.
    void Note(Moment& m) {
        if (!world()) return;
        m.game = world()->clock().time();
        m.real = world()->clock().realtime();
    }
};
