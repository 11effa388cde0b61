#pragma once
// PadRules: how one kind of station's unlock pad deviates from the common
// mechanism, from the first step on the pad to the last step of the unlock
// sequence and the way its state is kept. Every pad-bearing station class
// hands its rules value to UnlockPad (the values of the game's kinds are in
// pad_kinds.h); they describe the kind, not a level, so they live in code
// while prices, names and volumes live in the scene. A plain value.

#include "ads/rv_type.h"
#include "platform/core/math.h"

// How a payment tick takes money.
enum class PadPaymentRule {
    // Steps of 1, 1, 1, 2, 2, 2, 3... with the balance and price floors of the visit.
    Stepped,
    // The shared "UnlockSpeed" ramp's value per tick, capped by the
    // remaining price and the balance.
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
    // Each ring by its own image, reset to its start whenever its fill stops
    // (once round, only with ringBackWhenRound).
    PerImage,
};

// Where the confetti goes before it plays.
enum class PadConfetti {
    // Stays where it is.
    InPlace,
    // Into line with the station along x (its own x), or along z.
    AlignX,
    AlignZ,
    // Onto the station's position.
    AtStation,
};

// The unlocked model's pop-up (0.7 s, out-back).
enum class PadPop {
    // None: whatever waits for the pop's start happens at once.
    None,
    // From zero to the scale the model has in the scene.
    SceneScale,
    // From zero to `popScale`.
    FixedScale,
};

// When the station's own unlock step runs, before its `stepDelay`.
enum class PadStepAt { PopStart, PopEnd };

// Which clock a delayed step of the sequence counts: game time stops with
// the time scale, real time does not.
enum class PadClock { Game, Real };

// Which of the two roads to an unlock (paid, rewarded advert) does a step.
enum class PadRoads { None, Paid, Both };

enum class PadAxis { X, Z };

// Where the push puts the player along `pushAxis`; the other coordinates stay.
enum class PadPushTo {
    // The station's own coordinate plus `pushOffset`.
    Station,
    // The pad's `pushTo` value, set in the scene.
    Scene,
    // `pushOffset` beside the station, on the side the player stands.
    Beside,
};

// When the tutorial's guide line is hidden on an unlock.
enum class PadGuideAt {
    // When the pop starts, with the station's unlock step.
    PopStart,
    // Just before the unlock is reported.
    Report,
};

// Where the station's state is kept between runs.
enum class PadStorage {
    // Its record as JSON through the game manager (GetJson / SetJson),
    // which seals it when the game runs with encrypted saves.
    SealedRecord,
    // Its record as plain JSON, straight in the preference store.
    PlainRecord,
    // Only the lock, as one bool under the save key (true while locked, the
    // default); the price is the scene's at every start.
    LockKey,
};

struct PadRules {
    // ---- the pad -----------------------------------------------------------
    PadPaymentRule payment = PadPaymentRule::Stepped;
    // Payment ticks also need `dontWantRV` (the money ring filled).
    bool moneyGate = true;
    PadCorrection correction = PadCorrection::None;
    // The correction also needs `dontWantRV`.
    bool correctionNeedsGate = true;
    PadEntryRamp entryRamp = PadEntryRamp::None;
    PadRings rings = PadRings::SharedTags;
    // How long a waiting ring takes, and whether it drains from full
    // instead of filling from empty.
    float ringSeconds = 1.5f;
    bool ringDrains = false;
    // A per-image ring that got round goes back to its start too.
    bool ringBackWhenRound = true;
    // A cancelled ring is emptied too, not only stopped.
    bool emptyCancelledRing = false;
    // "Not Enough Money" is scheduled on every entry, as its own delayed step.
    bool noticeOnEveryEntry = false;
    // The kind can offer the advert side (each pad chooses with isAlsoRv).
    bool advert = true;
    RVType rvType = RVType::CheckInTable;

    // ---- the unlock sequence -----------------------------------------------
    // The sequence clears isLock at once; else the station's unlock step does,
    // and the station counts as unlocking (no second unlock) until then.
    bool clearLockAtUnlock = true;
    PadConfetti confetti = PadConfetti::AlignX;
    // The push that moves the player off the pad, and on which roads.
    PadRoads push = PadRoads::None;
    PadAxis pushAxis = PadAxis::Z;
    PadPushTo pushTo = PadPushTo::Station;
    float pushOffset = 0.f;
    PadPop pop = PadPop::SceneScale;
    engine::Vec3 popScale{1.f};
    // The station's unlock step: at the pop's start or end, then `stepDelay` later.
    PadStepAt stepAt = PadStepAt::PopStart;
    float stepDelay = 0.f;
    PadClock stepClock = PadClock::Game;
    // The report to GameManager.UnlockingObjects, `reportDelay` after the
    // pop's start (after the unlock itself when there is no pop).
    float reportDelay = 1.f;
    PadClock reportClock = PadClock::Game;
    // Hiding the tutorial's guide line: on which roads, on level 0 only or
    // on every level, and when.
    PadRoads hideGuide = PadRoads::None;
    bool hideGuideOnLevel0Only = false;
    PadGuideAt hideGuideAt = PadGuideAt::Report;

    // ---- keeping the state --------------------------------------------------
    PadStorage storage = PadStorage::SealedRecord;
    // Loading locked enables the pad volume; else the volume keeps the state
    // the scene gave it, for the game manager to enable when progression
    // reaches the station.
    bool enableTriggerAtLoad = true;
};
