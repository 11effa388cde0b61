#pragma once
// SecurityScanner: the second station of a departing traveller's road. So
// far it carries what progression reaches into: the pad's trigger volume,
// which the game manager switches on when the tutorial reaches the scanner,
// and the scanner's children, whose second one (the gate visuals) is shown
// at that moment. The queue, belt and pad behaviour belong to the scanner's
// own station code. The trigger is a collider of the scanner's tree; the
// scene owns it.

#include <string_view>

#include "platform/core/component.h"
#include "platform/physics/box_collider.h"
#include "stations/instance_mono.h"

class SecurityScanner : public engine::ComponentOf<SecurityScanner, InstanceMono> {
public:
    static constexpr std::string_view kTypeName = "SecurityScanner";

    // The pad's volume; for advert-capable pads, the money side.
    engine::BoxCollider* trigger = nullptr;

    static void DeclareFields(engine::Fields<SecurityScanner>& f) {
        f.Field("trigger", &SecurityScanner::trigger);
    }
};
