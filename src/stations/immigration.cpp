#include "stations/immigration.h"

#include "core/prefs_key.h"
#include "platform/core/log.h"
#include "stations/immigration_manager.h"
#include "stations/pad_kinds.h"

const PadRules& Immigration::rules() const {
    return PadKinds::Immigration();
}

void Immigration::DeclareFields(engine::Fields<Immigration>& f) {
    StaffedDesk::DeclareFields(f);
    f.Field("_ImmigrationData", &Immigration::_ImmigrationData);
}

void Immigration::OnStart() {
    // The manager first: a desk loaded unlocked joins its list during the load.
    _immigrationManager = ImmigrationManager::Instance();
    if (!_immigrationManager)
        engine::LogError("Immigration '" + object().path() +
                         "': no ImmigrationManager in the scene, so the desk cannot be put into "
                         "service or counted; add an ImmigrationManager to the level scene");
    UnlockPad::OnStart();
}

std::string Immigration::SaveKey() const {
    return PrefsKey::Immigration + prefsName;
}

void Immigration::ReadRecord(std::string_view savedText) {
    ReadStaffedRecord(savedText, _ImmigrationData);
}

std::string Immigration::WriteRecord() {
    return WriteStaffedRecord(_ImmigrationData);
}

void Immigration::UnlockTable() {
    if (_immigrationManager) _immigrationManager->AddDesk(*this);
    OpenDesk();
}

std::string Immigration::UnlockName() const {
    const size_t desks = _immigrationManager ? _immigrationManager->_Immigration.size() : 0;
    return "Immigration_" + std::to_string(desks);
}
