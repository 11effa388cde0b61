/*
 * Builds the rules value for each kind of pad. A maker starts from default PadRules, or from a
 * base shared by similar stations, and sets the fields its kind needs, so a field not set here
 * keeps the PadRules default. Each public function holds its value in a local static, built once
 * on the first call, and returns a const reference that stays valid while the program runs.
 * Editing a base therefore changes each kind built on it.
 */
#include "stations/pad_kinds.h"

namespace PadKinds {

namespace {

// What the stations whose unlocked model pops to (1, 1, 1) and whose own
// step waits 0.25 s of real time after the pop share (lounge, cafe).
PadRules PopThenRealStep() {
    PadRules r;
    r.confetti = PadConfetti::AtStation;
    r.pop = PadPop::FixedScale;
    r.popScale = engine::Vec3(1.f);
    // With the 0.7 s pop the step comes about 0.95 s after the pop starts, while the report, with
    // no delay, goes out at the start. A station name built from a count is thus made before the
    // step raises that count.
    r.stepAt = PadStepAt::PopEnd;
    r.stepDelay = 0.25f;
    r.stepClock = PadClock::Real;
    r.reportDelay = 0.f;
    return r;
}

// The taxi rank and the car park bay: a flat (20, 1, 20) pop, the bay's own
// step 0.25 s after it.
PadRules WidePop() {
    PadRules r;
    r.entryRamp = PadEntryRamp::LargeAmount;
    r.clearLockAtUnlock = false;
    r.confetti = PadConfetti::AtStation;
    r.pop = PadPop::FixedScale;
    r.popScale = engine::Vec3(20.f, 1.f, 20.f);
    r.stepAt = PadStepAt::PopEnd;
    // No stepClock is set, so this wait runs in game seconds and stretches when game time slows,
    // unlike the real-time wait of the lounge and the cafe.
    r.stepDelay = 0.25f;
    return r;
}

// The scanners: the lock clears in the scanner's own step, 0.25 s after
// the pop; the confetti in line along z; the player set 3 beside the
// scanner on both roads; reported as the pop starts.
PadRules ScannerBase() {
    PadRules r;
    r.correction = PadCorrection::EveryTick;
    // PadRing::Cancel reads this for rings killed by shared tag, which have no kill step to put
    // the fill back.
    r.emptyCancelledRing = true;
    r.rvType = RVType::Scanner;
    r.clearLockAtUnlock = false;
    r.confetti = PadConfetti::AlignZ;
    r.push = PadRoads::Both;
    r.pushAxis = PadAxis::X;
    r.pushTo = PadPushTo::Beside;
    r.pushOffset = 3.f;
    r.stepAt = PadStepAt::PopEnd;
    r.stepDelay = 0.25f;
    r.reportDelay = 0.f;
    return r;
}

// The vehicles' pads: no adverts, the notice on every entry, paid in steps
// without the money gate, the debt taken once; the vehicle's own confetti
// plays where it stands.
PadRules VehicleBase() {
    PadRules r;
    r.moneyGate = false;
    r.correction = PadCorrection::Once;
    r.entryRamp = PadEntryRamp::LargeAmount;
    // A base for the bus and the luggage car; the makers below add the report delay, and the
    // luggage car also drops the pop.
    r.noticeOnEveryEntry = true;
    r.advert = false;
    r.confetti = PadConfetti::InPlace;
    r.hideGuide = PadRoads::Both;
    r.hideGuideOnLevel0Only = true;
    r.hideGuideAt = PadGuideAt::PopStart;
    return r;
}

PadRules MakeCheckIn() {
    PadRules r;
    r.correction = PadCorrection::Once;
    r.entryRamp = PadEntryRamp::SmallAmount;
    // Each counter's ring is killed through its own image, so cancelling one leaves the others
    // running.
    r.rings = PadRings::PerImage;
    r.rvType = RVType::CheckInTable;
    r.push = PadRoads::Paid;
    r.pushAxis = PadAxis::Z;
    r.pushTo = PadPushTo::Station;
    // A counter at z 12 puts the paying player at z 11.
    r.pushOffset = -1.f;
    r.hideGuide = PadRoads::Paid;
    r.hideGuideAt = PadGuideAt::Report;
    return r;
}

PadRules MakeScanner() {
    PadRules r = ScannerBase();
    r.hideGuide = PadRoads::Paid;
    r.hideGuideAt = PadGuideAt::PopStart;
    return r;
}

PadRules MakeFirstScanner() {
    PadRules r = ScannerBase();
    r.entryRamp = PadEntryRamp::SmallAmount;
    // Together with the missing guide settings, this is what sets the first scanner apart from the
    // others, besides its entry ramp.
    r.enableTriggerAtLoad = false;
    return r;
}

PadRules MakeImmigration() {
    PadRules r;
    r.correction = PadCorrection::Once;
    r.rvType = RVType::Immigration;
    r.push = PadRoads::Paid;
    r.pushAxis = PadAxis::Z;
    // The target z comes from the desk's own scene value, so no pushOffset is given, unlike the
    // check-in counter.
    r.pushTo = PadPushTo::Scene;
    r.pop = PadPop::FixedScale;
    r.popScale = engine::Vec3(1.f);
    r.reportClock = PadClock::Real;
    return r;
}

PadRules MakeLounge() {
    PadRules r = PopThenRealStep();
    r.correction = PadCorrection::EveryTick;
    r.entryRamp = PadEntryRamp::SmallAmount;
    r.rvType = RVType::Lounge;
    // UnlockLounge clears the lock itself, in the delayed step, so no traveller is sent in or
    // seated while the model is still popping.
    r.clearLockAtUnlock = false;
    return r;
}

PadRules MakeDutyFree() {
    PadRules r;
    r.payment = PadPaymentRule::Ramp;
    r.correction = PadCorrection::Once;
    r.entryRamp = PadEntryRamp::LargeAmount;
    r.rvType = RVType::DutyFreeShop;
    r.confetti = PadConfetti::AtStation;
    // With no pop to wait for, the shop's own step runs at once.
    r.pop = PadPop::None;
    r.reportDelay = 0.f;
    r.storage = PadStorage::PlainRecord;
    return r;
}

PadRules MakeCafe() {
    PadRules r = PopThenRealStep();
    // Unlike the lounge, which shares the same base, the cafe leaves clearLockAtUnlock at its
    // default.
    r.moneyGate = false;
    r.rvType = RVType::Cafe;
    return r;
}

PadRules MakeTaxi() {
    PadRules r = WidePop();
    r.moneyGate = false;
    r.rvType = RVType::Taxi;
    r.reportDelay = 3.f;
    return r;
}

PadRules MakeParking() {
    PadRules r = WidePop();
    r.correction = PadCorrection::EveryTick;
    // Parking is the one kind that turns this off; moneyGate itself keeps its default here.
    r.correctionNeedsGate = false;
    r.rvType = RVType::Parking;
    r.reportDelay = 0.f;
    return r;
}

// The delay is the only difference between the two bus pads: 3 s for departures and 0.5 s for
// arrivals.
PadRules MakeBus(float reportDelay) {
    PadRules r = VehicleBase();
    r.reportDelay = reportDelay;
    return r;
}

PadRules MakeLuggageCar() {
    PadRules r = VehicleBase();
    r.pop = PadPop::None;
    r.reportDelay = 0.f;
    return r;
}

PadRules MakeBaggage() {
    PadRules r;
    r.moneyGate = false;
    r.noticeOnEveryEntry = true;
    r.advert = false;
    r.storage = PadStorage::LockKey;
    return r;
}

PadRules MakeUpgradeHire() {
    PadRules r;
    r.advert = false;
    r.rings = PadRings::PerImage;
    r.ringSeconds = 1.f;
    // Swaps the ends of the ring's run, so it goes from 1 down to 0 over the second.
    r.ringDrains = true;
    // A ring that has run out stays at 0, while one cut short at, say, 0.4 goes back to 1.
    r.ringBackWhenRound = false;
    r.pop = PadPop::None;
    r.reportDelay = 0.f;
    return r;
}

PadRules MakeTipBoxClaim() {
    PadRules r;
    r.advert = false;
    r.rings = PadRings::PerImage;
    r.ringSeconds = 1.f;
    r.pop = PadPop::None;
    r.reportDelay = 0.f;
    return r;
}

}  // namespace

// clang-format off
const PadRules& CheckIn()       { static const PadRules r = MakeCheckIn(); return r; }
const PadRules& Scanner()       { static const PadRules r = MakeScanner(); return r; }
const PadRules& FirstScanner()  { static const PadRules r = MakeFirstScanner(); return r; }
const PadRules& Immigration()   { static const PadRules r = MakeImmigration(); return r; }
const PadRules& Lounge()        { static const PadRules r = MakeLounge(); return r; }
const PadRules& DutyFree()      { static const PadRules r = MakeDutyFree(); return r; }
const PadRules& Cafe()          { static const PadRules r = MakeCafe(); return r; }
const PadRules& Taxi()          { static const PadRules r = MakeTaxi(); return r; }
const PadRules& Parking()       { static const PadRules r = MakeParking(); return r; }
const PadRules& BusDepartures() { static const PadRules r = MakeBus(3.f); return r; }
const PadRules& BusArrivals()   { static const PadRules r = MakeBus(0.5f); return r; }
const PadRules& LuggageCar()    { static const PadRules r = MakeLuggageCar(); return r; }
const PadRules& Baggage()       { static const PadRules r = MakeBaggage(); return r; }
const PadRules& UpgradeHire()   { static const PadRules r = MakeUpgradeHire(); return r; }
const PadRules& TipBoxClaim()   { static const PadRules r = MakeTipBoxClaim(); return r; }
// Built by the tip box's maker but held as a separate object: a change in that maker reaches both
// kinds.
const PadRules& HelperHire()    { static const PadRules r = MakeTipBoxClaim(); return r; }
// clang-format on

}  // namespace PadKinds
