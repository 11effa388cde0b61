#pragma once
// The JSON records in which stations keep their unlock state, and the
// upgrade panel its entries. Fields are declared in the order they appear in
// the saved text. Each station holds one record with its starting values
// (full price, locked) and replaces it by the stored one when there is one.

#include "platform/core/fields.h"

// Money still to pay and whether the station is locked: the shape most
// stations share.
struct UnlockRecord {
    int unlockMoney = 0;
    bool isLock = true;
    template <class F>
    static void DeclareFields(F& f) {
        f.Field("unlockMoney", &UnlockRecord::unlockMoney).Field("isLock", &UnlockRecord::isLock);
    }
};

// Stations with a hireable clerk also keep whether the clerk is still locked.
struct StaffedUnlockRecord {
    int unlockMoney = 0;
    bool isLock = true;
    bool isEmployeeLock = true;
    template <class F>
    static void DeclareFields(F& f) {
        f.Field("unlockMoney", &StaffedUnlockRecord::unlockMoney)
            .Field("isLock", &StaffedUnlockRecord::isLock)
            .Field("isEmployeeLock", &StaffedUnlockRecord::isEmployeeLock);
    }
};

struct CheckInCounterData : StaffedUnlockRecord {};
struct ImmigrationData : StaffedUnlockRecord {};
struct SecurityScannerData : UnlockRecord {};
struct LoungeData : UnlockRecord {};
struct ParkingData : UnlockRecord {};
struct TaxiData : UnlockRecord {};
struct CafeData : UnlockRecord {};
struct DutyFreeItemData : UnlockRecord {};
struct VehicalsData : UnlockRecord {};

struct UpgradeData {
    int capacity = 0;  // the upgraded quantity
    int level = 1;
    int price = 0;  // price of the next level
    int inc = 0;    // step the next level adds
    template <class F>
    static void DeclareFields(F& f) {
        f.Field("capacity", &UpgradeData::capacity)
            .Field("level", &UpgradeData::level)
            .Field("price", &UpgradeData::price)
            .Field("inc", &UpgradeData::inc);
    }
};
