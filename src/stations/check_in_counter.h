#pragma once
// CheckInCounter: the first station of a departing traveller's road. What
// exists so far is the part every level needs before travellers come: the
// unlock pad (paid in steps, or by a rewarded advert of type CheckInTable
// with its prefsName), its saved record (CheckInCounterData under
// "CheckInCounter" + prefsName) and its unlock step: the locked model gives
// way to the unlocked one, the pad volume becomes the player's service spot
// (or, with a hired clerk, the collecting volume takes over), the counter
// joins TravellerManager._CheckInCounter, and the unlock is reported as
// "CheckIn_" + the number of registered counters. The queue, spawning and
// cash collection come with the counter's service behaviour.
//
// It refers to its models, volumes and the employee, which are objects of
// its own tree in the scene.

#include <string>
#include <string_view>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "stations/staffed_desk.h"

class CheckInCounter : public engine::ComponentOf<CheckInCounter, StaffedDesk> {
public:
    static constexpr std::string_view kTypeName = "CheckInCounter";

    // The record with the scene's starting values, replaced by the saved one.
    CheckInCounterData _CheckInCounterData;

    // The counter's unlock step.
    void UnlockTable();

    const PadRules& rules() const override;

    static void DeclareFields(engine::Fields<CheckInCounter>& f);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockTable(); }
    std::string UnlockName() const override;
};
