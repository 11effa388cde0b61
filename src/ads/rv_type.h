#pragma once
// RVType names what a rewarded advert is for. The numbers are fixed and
// analytics reports the names, so both are part of the game's outward
// format: never renumber or rename an entry.

#include <cstdint>
#include <string_view>

enum class RVType : int32_t {
    LuggageHelper = 0,
    Driver = 1,
    CheckInTable = 2,
    Scanner = 3,
    Lounge = 4,
    Cafe = 5,
    DutyFreeShop = 6,
    Taxi = 7,
    Immigration = 8,
    Parking = 9,
    CheckInUpgrade = 10,
    ImmigrationUpgrade = 11,
    BusUpgrade = 12,
    LuggageUpgrade = 13,
    PlayerUpgrade = 14,
    AddHelperTimer = 15,
    AddDriverTimer = 16,
    TipBox = 17,
};

// The entry's own name ("CheckInTable"); "Unknown" for a value outside the table.
constexpr std::string_view RVTypeName(RVType type) {
    switch (type) {
        case RVType::LuggageHelper:
            return "LuggageHelper";
        case RVType::Driver:
            return "Driver";
        case RVType::CheckInTable:
            return "CheckInTable";
        case RVType::Scanner:
            return "Scanner";
        case RVType::Lounge:
            return "Lounge";
        case RVType::Cafe:
            return "Cafe";
        case RVType::DutyFreeShop:
            return "DutyFreeShop";
        case RVType::Taxi:
            return "Taxi";
        case RVType::Immigration:
            return "Immigration";
        case RVType::Parking:
            return "Parking";
        case RVType::CheckInUpgrade:
            return "CheckInUpgrade";
        case RVType::ImmigrationUpgrade:
            return "ImmigrationUpgrade";
        case RVType::BusUpgrade:
            return "BusUpgrade";
        case RVType::LuggageUpgrade:
            return "LuggageUpgrade";
        case RVType::PlayerUpgrade:
            return "PlayerUpgrade";
        case RVType::AddHelperTimer:
            return "AddHelperTimer";
        case RVType::AddDriverTimer:
            return "AddDriverTimer";
        case RVType::TipBox:
            return "TipBox";
    }
    return "Unknown";
}
