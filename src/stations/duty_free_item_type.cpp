/*
 * Turns a shop kind into the fixed text used in save keys and adverts.
 */
#include "stations/duty_free_item_type.h"

std::string_view DutyFreeItemTypeName(DutyFreeItemType type) {
    switch (type) {
        case DutyFreeItemType::DutyFreeGround:
            return "DutyFreeGround";
        case DutyFreeItemType::Cosmetics:
            return "Cosmetics";
        case DutyFreeItemType::Purse:
            return "Purse";
        case DutyFreeItemType::Cloths:
            return "Cloths";
        case DutyFreeItemType::Baverages:
            return "Baverages";
    }
    // Reached only by a value outside the enum, such as a cast 9.
    return "DutyFreeGround";
}
