#pragma once
// BusDriver: the hireable helper who drives the bus. Progression shows his
// object (the game manager, from the fourth or fifth unlock); when he first
// starts he stands at his layout's placement. Hiring, the timer and the
// driving routine come with the bus driver's own code. The placements refer
// to scene objects.

#include <string_view>
#include <vector>

#include "core/level_unlock_objects.h"
#include "platform/core/behaviour.h"
#include "platform/core/component.h"

class BusDriver : public engine::ComponentOf<BusDriver, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "BusDriver";

    std::vector<LevelPositions> _LevelPositions;

    void OnStart() override;

    static void DeclareFields(engine::Fields<BusDriver>& f) {
        f.Field("_LevelPositions", &BusDriver::_LevelPositions);
    }
};
