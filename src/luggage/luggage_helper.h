#pragma once
// LuggageHelper: the hireable helper who carries suitcases from the scanners
// to the luggage car. Progression shows its object (the game manager, from
// the fourth or fifth unlock of the departure layout); when it first starts
// it stands at its layout's placement. Hiring, the timer and the carrying
// routine come with the helper's own code. The placements refer to scene
// objects.

#include <string_view>
#include <vector>

#include "core/level_unlock_objects.h"
#include "platform/core/behaviour.h"
#include "platform/core/component.h"

class LuggageHelper : public engine::ComponentOf<LuggageHelper, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "LuggageHelper";

    std::vector<LevelPositions> _LevelPositions;

    void OnStart() override;

    static void DeclareFields(engine::Fields<LuggageHelper>& f) {
        f.Field("_LevelPositions", &LuggageHelper::_LevelPositions);
    }
};
