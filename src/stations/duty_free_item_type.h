#pragma once
// DutyFreeItemType: which duty-free shop a DutyFreeItem is, or the floor of
// the duty-free area (DutyFreeGround). The names are the shops' identities:
// their save suffixes, rewarded-advert ids and unlock names, spelt as they
// stand. A plain value.

#include <cstdint>
#include <string_view>

enum class DutyFreeItemType : int32_t {
    DutyFreeGround = 0,
    Cosmetics = 1,
    Purse = 2,
    Cloths = 3,
    Baverages = 4,
};

// The kind's name: its save suffix, advert id and unlock name.
std::string_view DutyFreeItemTypeName(DutyFreeItemType type);
