/*
 * Counts the car's colliders in and out of the volume; the first one in and the last one out
 * switch the helper's flags and send a loaded helper to the car or home.
 */
#include "luggage/luggage_car_watcher.h"

#include "luggage/laggage_car.h"
#include "luggage/luggage_helper.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace {
bool IsCar(const engine::Collider& c) {
    return c.object().GetComponentInParent<LaggageCar>() != nullptr;
}
}  // namespace

void LuggageCarWatcher::OnTriggerEnter(engine::Collider& other) {
    // The count goes up before the helper is tested, so carParked() holds without one.
    if (!IsCar(other) || ++carVolumes_ > 1 || !_luggageHelper) return;
    _luggageHelper->isEnter = true;
    if (!_luggageHelper->luggages.empty()) _luggageHelper->gotoLuggageCar = true;
}

void LuggageCarWatcher::OnTriggerExit(engine::Collider& other) {
    if (!IsCar(other) || carVolumes_ == 0 || --carVolumes_ > 0 || !_luggageHelper) return;
    _luggageHelper->isEnter = false;
    if (!_luggageHelper->luggages.empty()) {
        _luggageHelper->ReturnInitial(true);
        _luggageHelper->gotoLuggageCar = false;
    }
}
