#pragma once
// LuggageCarWatcher: a volume at the luggage car's parking place that tells
// the luggage helper whether the car is parked there: the helper only
// brings suitcases to a parked car, and one carrying suitcases when the car
// drives off goes home to wait for it. The car's several volumes are counted,
// so the car is parked from its first volume in to its last one out. It
// refers to the helper, a scene object.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"

class LuggageHelper;

class LuggageCarWatcher : public engine::ComponentOf<LuggageCarWatcher, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "LuggageCarWatcher";

    LuggageHelper* _luggageHelper = nullptr;

    // Whether the car stands in the volume.
    bool carParked() const { return carVolumes_ > 0; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<LuggageCarWatcher>& f) {
        f.Field("_luggageHelper", &LuggageCarWatcher::_luggageHelper);
    }

private:
    int carVolumes_ = 0;
};
