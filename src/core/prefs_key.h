/*
 * Gathers the strings under which values are saved, so that readers and writers share a constant
 * instead of repeating a literal. The text itself is the lookup key: changing it would make values
 * saved under the old text read as absent.
 */
#pragma once
// Every preference-store key the game uses, each literal equal to its own
// name, in the order the save table lists them. Keys outside this table
// ("IsPlayMusic", "BaggageUnlockLock"...) are written where they are used.

struct PrefsKey {
    static constexpr const char* Money = "Money";
    static constexpr const char* CheckInCounter = "CheckInCounter";
    static constexpr const char* SecurityScanner = "SecurityScanner";
    static constexpr const char* Lounge = "Lounge";
    static constexpr const char* Parking = "Parking";
    static constexpr const char* TotalUnlock = "TotalUnlock";
    static constexpr const char* VehicalData = "VehicalData";
    static constexpr const char* UpgradeData = "UpgradeData";
    static constexpr const char* CafeData = "CafeData";
    static constexpr const char* TaxiData = "TaxiData";
    static constexpr const char* UpgradeLock = "UpgradeLock";
    static constexpr const char* TotalPassenger = "TotalPassenger";
    static constexpr const char* StarterMoney = "StarterMoney";
    static constexpr const char* DutyFreeItemData = "DutyFreeItemData";
    // MainCamera sets this as the baggage tour starts, not when it ends.
    static constexpr const char* VisitBaggage = "VisitBaggage";
    // Set when the duty-free tour starts; the baggage tour reads it to choose between going on to
    // that area and flying back.
    static constexpr const char* VisitDutyFree = "VisitDutyFree";
    static constexpr const char* LuggageHelperUnlock = "LuggageHelperUnlock";
    static constexpr const char* DriverUnlock = "DriverUnlock";
    static constexpr const char* TutorialComplete = "TutorialComplete";
    static constexpr const char* FirstScannerUnlock = "FirstScannerUnlock";
    static constexpr const char* Level = "Level";
    static constexpr const char* LevelCount = "LevelCount";
    static constexpr const char* Immigration = "Immigration";
    static constexpr const char* GameFirstStart = "GameFirstStart";
    // TutorialManager takes only the stored integer 1 as complete. This is a separate key from
    // TutorialComplete, so writing one leaves the other unchanged.
    static constexpr const char* IsTutorialComplete = "IsTutorialComplete";
    // Index of the guide's current step, starting at 0.
    static constexpr const char* DestinationCount = "DestinationCount";
    static constexpr const char* IsFreeHelper = "IsFreeHelper";
    static constexpr const char* IsFreeDriver = "IsFreeDriver";
    static constexpr const char* IsReviewShown = "IsReviewShown";
};
