#include "stations/check_in_counter.h"

#include <algorithm>

#include "core/prefs_key.h"
#include "player/player.h"
#include "stations/pad_kinds.h"
#include "travellers/traveller_manager.h"

const PadRules& CheckInCounter::rules() const {
    return PadKinds::CheckIn();
}

void CheckInCounter::DeclareFields(engine::Fields<CheckInCounter>& f) {
    StaffedDesk::DeclareFields(f);
    f.Field("_CheckInCounterData", &CheckInCounter::_CheckInCounterData);
}

std::string CheckInCounter::SaveKey() const {
    return PrefsKey::CheckInCounter + prefsName;
}

void CheckInCounter::ReadRecord(std::string_view savedText) {
    ReadStaffedRecord(savedText, _CheckInCounterData);
}

std::string CheckInCounter::WriteRecord() {
    return WriteStaffedRecord(_CheckInCounterData);
}

void CheckInCounter::UnlockTable() {
    if (prefsName == "CheckIn_1" && _player) _player->unlockScanner = true;
    OpenDesk();

    if (_travellerManager) {
        auto& counters = _travellerManager->_CheckInCounter;
        if (std::find(counters.begin(), counters.end(), this) == counters.end())
            counters.push_back(this);
    }
}

std::string CheckInCounter::UnlockName() const {
    const size_t registered = _travellerManager ? _travellerManager->_CheckInCounter.size() : 0;
    return "CheckIn_" + std::to_string(registered);
}
