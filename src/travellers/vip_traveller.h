#pragma once
// VipTraveller: a Traveller whose start-up and per-frame steps do nothing:
// it takes no references, never handles an arrival and never chases a bus.
// VIP behaviour of the game's travellers comes from `isVIP` and
// `isHelicopterVip`; this kind is for scene figures that only stand there.

#include <string_view>

#include "platform/core/component.h"
#include "travellers/traveller.h"

class VipTraveller : public engine::ComponentOf<VipTraveller, Traveller> {
public:
    static constexpr std::string_view kTypeName = "VipTraveller";

    void OnStart() override {}
    void OnUpdate() override {}

    static void DeclareFields(engine::Fields<VipTraveller>& f) { Traveller::DeclareFields(f); }
};
