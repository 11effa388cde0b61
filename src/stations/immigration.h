#pragma once
// Immigration: one immigration desk of the arrivals terminal. What exists so
// far is the part a level needs before arrivals come: the unlock pad (paid in
// steps, or by a rewarded advert of type Immigration with its prefsName,
// accepted only while the desk is locked), its saved record (ImmigrationData
// under "Immigration" + prefsName) and its unlock step: the locked model
// gives way to the working desk, the pad volume becomes the player's service
// spot (or, with staff hired, the collecting volume takes over), the desk
// joins ImmigrationManager._Immigration, and the unlock is reported as
// "Immigration_" + the number of desks in that list, a second of real time
// after the pop starts. A paid unlock moves the player to the desk line, the
// z the scene gives as `pushTo`. The queue, service and cash collection come with
// the desk's service behaviour.
//
// It refers to its models, volumes and the staff figure, objects of its own
// tree in the scene, and to the scene's ImmigrationManager.

#include <string>
#include <string_view>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "stations/staffed_desk.h"

class ImmigrationManager;

class Immigration : public engine::ComponentOf<Immigration, StaffedDesk> {
public:
    static constexpr std::string_view kTypeName = "Immigration";

    // The record with the scene's starting values, replaced by the saved one.
    ImmigrationData _ImmigrationData;
    ImmigrationManager* _immigrationManager = nullptr;

    // The desk's unlock step: puts a bought desk into service.
    void UnlockTable();

    const PadRules& rules() const override;

    void OnStart() override;

    static void DeclareFields(engine::Fields<Immigration>& f);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockTable(); }
    std::string UnlockName() const override;
    float CollectJumpSeconds() const override { return 0.3f; }
};
