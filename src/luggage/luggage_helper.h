#pragma once
// LuggageHelper: the hireable helper who carries suitcases from the scanners
// to the luggage car. Progression shows its object (the game manager, from
// the fourth or fifth unlock of the departure layout); when it first starts
// it stands at its layout's placement. Hiring, the timer and the carrying
// routine come with the helper's own code; so far it shows the suitcases it
// carries (`luggages`, which the scanner counts against the car's room) and
// whether its hired time is over. The placements refer to scene objects.

#include <string_view>
#include <vector>

#include "core/level_unlock_objects.h"
#include "platform/core/behaviour.h"
#include "platform/core/component.h"

namespace engine {
class SceneObject;
}

class LuggageHelper : public engine::ComponentOf<LuggageHelper, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "LuggageHelper";

    std::vector<LevelPositions> _LevelPositions;
    // The suitcases it carries, bottom first.
    std::vector<engine::SceneObject*> luggages;
    bool isTimeOut = false;

    void OnStart() override;

    static void DeclareFields(engine::Fields<LuggageHelper>& f) {
        f.Field("_LevelPositions", &LuggageHelper::_LevelPositions);
    }
};
