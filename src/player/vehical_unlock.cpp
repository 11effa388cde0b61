/*
 * Fills in the vehicle-specific parts of an UnlockPad: which rules apply, how the record is stored
 * and what appears once the vehicle is bought. ReadRecord notes whether the vehicle was already
 * unlocked on loading, and UnlockStep uses that to decide where a car stands. When the pop of a
 * new car starts, PushBusAside places the car and slides the bus away if their boxes overlap.
 */
#include "player/vehical_unlock.h"

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "framework/extentions.h"
#include "luggage/laggage_car.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"
#include "stations/pad_kinds.h"

using TAVRIN::Extentions;

namespace {

// A luggage car's own carCollider is preferred; otherwise the box on the vehicle's object is used.
// The result can be null, which the caller checks.
const engine::BoxCollider* BodyOf(const Vehical& v) {
    if (const auto* car = dynamic_cast<const LaggageCar*>(&v); car && car->carCollider)
        return car->carCollider;
    return v.object().GetComponent<engine::BoxCollider>();
}

}  // namespace

void VehicalUnlock::DeclareFields(engine::Fields<VehicalUnlock>& f) {
    UnlockPad::DeclareFields(f);
    f.Field("_VehicalsData", &VehicalUnlock::_VehicalsData)
        .Field("vehical", &VehicalUnlock::vehical)
        .Field("lockVehical", &VehicalUnlock::lockVehical)
        .Field("padVisuals", &VehicalUnlock::padVisuals)
        .Enum("_VehicalType", &VehicalUnlock::_VehicalType,
              {{"None", VehicalType::None},
               {"LaggageCar", VehicalType::LaggageCar},
               {"Bus", VehicalType::Bus}})
        .Field("bus", &VehicalUnlock::bus)
        .Field("busPushAbove", &VehicalUnlock::busPushAbove)
        .Field("busPushFar", &VehicalUnlock::busPushFar)
        .Field("busPushNear", &VehicalUnlock::busPushNear)
        .Field("unlockedShift", &VehicalUnlock::unlockedShift)
        .Field("levelZeroPrice", &VehicalUnlock::levelZeroPrice);
}

// Level 1 gives the arrivals rules, and every other level or a missing game manager the departures
// rules. The instance is looked up when _gameManager is not yet set.
const PadRules& VehicalUnlock::rules() const {
    if (_VehicalType == VehicalType::LaggageCar) return PadKinds::LuggageCar();
    const GameManager* gm = _gameManager ? _gameManager : GameManager::Instance();
    return gm && gm->level == 1 ? PadKinds::BusArrivals() : PadKinds::BusDepartures();
}

std::string VehicalUnlock::SceneDataProblem() const {
    if (std::string problem = UnlockPad::SceneDataProblem(); !problem.empty()) return problem;
    if (_VehicalType == VehicalType::None)
        return "_VehicalType is None: give \"LaggageCar\" or \"Bus\"";
    // Must precede the type comparison, which dereferences vehical.
    if (!vehical) return "vehical is not set: point it at the vehicle this pad sells";
    if (vehical->_VehicalType != _VehicalType)
        return "vehical '/" + vehical->object().path() + "' is not of the pad's _VehicalType";
    return {};
}

std::string_view VehicalUnlock::VehicalName() const {
    return _VehicalType == VehicalType::Bus ? "Bus" : "LaggageCar";
}

// Built from VehicalName, whose "LaggageCar" differs from UnlockName's "LuggageCar". Changing the
// former would change the key, and records saved under the old one would no longer be found.
std::string VehicalUnlock::SaveKey() const {
    return std::string(PrefsKey::VehicalData) + std::string(VehicalName());
}

void VehicalUnlock::ReadRecord(std::string_view savedText) {
    const GameManager* gm = _gameManager;
    // The special price applies only with no saved text and customLevel 0: a levelZeroPrice of 50
    // then replaces a scene price of 200. It is set before the record is read, so the reading
    // starts from it.
    if (savedText.empty() && levelZeroPrice > 0 && gm && gm->customLevel == 0)
        _VehicalsData.unlockMoney = levelZeroPrice;
    ReadUnlockRecord(savedText, _VehicalsData);
    // Keeps the lock state as it stood right after loading; a purchase made later in this run does
    // not change it here.
    loadedUnlocked_ = !isLock;
}

std::string VehicalUnlock::WriteRecord() {
    return WriteUnlockRecord(_VehicalsData);
}

void VehicalUnlock::OnUnlockStart(bool) {
    Extentions::Hide(padVisuals);
}

void VehicalUnlock::UnlockStep() {
    Extentions::Hide(lockVehical);
    // Repeats the hiding done in OnUnlockStart, so the result is the same whether or not that ran
    // first.
    Extentions::Hide(padVisuals);
    if (!vehical) return;
    Extentions::Show(vehical);
    // A car bought in an earlier run parks aside; the bus stands at its own
    // place then, where a freshly bought car would push it.
    if (loadedUnlocked_ && _VehicalType == VehicalType::LaggageCar) {
        // The shift must be set before PlaceForLayout reads it. The vehicle's own OnStart may
        // place it again later and arrives at the same spot.
        vehical->parkingShift = unlockedShift;
        vehical->PlaceForLayout();
    }
}

engine::SceneObject* VehicalUnlock::UnlockedModel() const {
    return vehical ? &vehical->object() : nullptr;
}

std::string VehicalUnlock::UnlockName() const {
    return _VehicalType == VehicalType::Bus ? "Bus" : "LuggageCar";
}

void VehicalUnlock::OnPopStart() {
    if (_VehicalType == VehicalType::LaggageCar) PushBusAside();
}

void VehicalUnlock::PushBusAside() {
    if (!vehical || !bus) return;
    // The car stands at its placement from now on; its start does the same.
    vehical->PlaceForLayout();
    const engine::BoxCollider* car = BodyOf(*vehical);
    const engine::BoxCollider* other = BodyOf(*bus);
    // Touches the bus only when the two boxes overlap at the car's new placement; a missing box on
    // either side counts as no overlap.
    if (!car || !other || !car->bounds().Intersects(other->bounds())) return;
    const float z = bus->transform().position().z;
    // Only z changes. With busPushAbove at 10, a bus at z 12 goes to busPushFar, while one at
    // exactly 10 goes to busPushNear.
    engine::Tweens::MoveZ(bus->transform(), z > busPushAbove ? busPushFar : busPushNear,
                          kPushSeconds)
        .SetTarget(bus->object());
}
