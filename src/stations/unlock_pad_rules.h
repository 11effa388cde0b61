#pragma once
// PadRules: how one kind of station's unlock pad deviates from the common
// mechanism. Every pad-bearing station class passes its rules to UnlockPad
// once; they describe the class, not a level, so they live in code while
// prices, names and volumes live in the scene. A plain value.

#include "ads/rv_type.h"

// How a payment tick takes money.
enum class PadPaymentRule {
    // Steps of 1, 1, 1, 2, 2, 2, 3... with the balance and price floors of the visit.
    Stepped,
    // The shared "UnlockSpeed" ramp's value per tick, without floors.
    Ramp,
};

// When a negative balance is moved onto the price of the pad.
enum class PadCorrection {
    None,
    // Once in the station's life.
    Once,
    // Again after every payment tick.
    EveryTick,
};

// Whether entering restarts the shared "UnlockSpeed" ramp, and at which rate.
enum class PadEntryRamp { None, SmallAmount, LargeAmount };

// How the two waiting rings are tagged.
enum class PadRings {
    // "MoneyTimer" and "AdTimer", shared by every pad; a completed ring stays full.
    SharedTags,
    // Each ring by its own image, reset to empty whenever its fill stops.
    PerImage,
};

// The axis along which the confetti is moved into line with the station.
enum class PadConfettiAxis { X, Z };

struct PadRules {
    PadPaymentRule payment = PadPaymentRule::Stepped;
    // Payment ticks also need `dontWantRV` (the money ring filled).
    bool moneyGate = true;
    PadCorrection correction = PadCorrection::None;
    // The correction also needs `dontWantRV`.
    bool correctionNeedsGate = true;
    PadEntryRamp entryRamp = PadEntryRamp::None;
    PadRings rings = PadRings::SharedTags;
    // A cancelled ring is emptied too, not only stopped.
    bool emptyCancelledRing = false;
    // "Not Enough Money" is scheduled on every entry, as its own delayed step.
    bool noticeOnEveryEntry = false;
    // The class can offer the advert side (each pad chooses with isAlsoRv).
    bool advert = true;
    RVType rvType = RVType::CheckInTable;
    // A reward is accepted only while the station is still locked.
    bool rewardNeedsLock = false;
    // The unlock sequence clears isLock (else the station's unlock step does).
    bool clearLockAtUnlock = true;
    PadConfettiAxis confettiAxis = PadConfettiAxis::X;
    // Seconds from the start of the unlocked model's pop to the report to
    // the game manager.
    float reportDelay = 1.f;
    // The station's unlock step runs this long after the pop ends (else at
    // its start).
    bool unlockStepAfterPop = false;
    float unlockStepDelay = 0.f;
    // A paid unlock hides the tutorial's guide line before it is reported.
    bool hideGuideWhenPaid = false;
};
