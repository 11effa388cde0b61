#pragma once
// LuggageHelper: the hireable helper who carries suitcases from the scanners
// to the luggage car. Progression shows its object (the game manager, from
// the fourth or fifth unlock of the departure layout); when it first starts
// it stands at its layout's placement. What the luggage car and its
// parking place tell it is kept here: whether the car is parked (`isEnter`)
// and whether to walk to it (`gotoLuggageCar`); the player getting into the
// car switches its volume off. Hiring, the timer and the carrying routine
// come with the helper's own code. The placements, its volume and the
// suitcases it carries refer to scene objects.

#include <string_view>
#include <vector>

#include "core/level_unlock_objects.h"
#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/physics/capsule_collider.h"

class LuggageHelper : public engine::ComponentOf<LuggageHelper, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "LuggageHelper";

    std::vector<LevelPositions> _LevelPositions;
    // The suitcases carried, newest last.
    std::vector<engine::SceneObject*> luggages;
    // The luggage car is parked at its place.
    bool isEnter = false;
    bool gotoLuggageCar = false;
    // The hire volume.
    engine::CapsuleCollider* _CapsuleCollider = nullptr;

    void OnStart() override;

    static void DeclareFields(engine::Fields<LuggageHelper>& f) {
        f.Field("_LevelPositions", &LuggageHelper::_LevelPositions)
            .Field("_CapsuleCollider", &LuggageHelper::_CapsuleCollider);
    }
};
