#include "player/vehical.h"

#include "core/upgrade_manager.h"

#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace {
constexpr float kTriggerOffSeconds = 0.2f;
constexpr size_t kBusUpgrade = 1;
constexpr size_t kCarUpgrade = 2;
}  // namespace

void Vehical::ToogleRB() {
    if (!pickupDropArea || pickupDropArea->childCount() == 0) return;
    auto* trigger = pickupDropArea->child(0).GetComponent<engine::BoxCollider>();
    if (!trigger) return;
    trigger->SetEnabled(false);
    engine::ObjectHandle zone = pickupDropArea->child(0).handle();
    engine::Tweens::DelayedCall(kTriggerOffSeconds, [zone] {
        if (engine::SceneObject* o = zone.Get())
            if (auto* box = o->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    }).SetTarget(object());
}

int Vehical::capacity() const {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    const size_t entry = _VehicalType == VehicalType::Bus ? kBusUpgrade : kCarUpgrade;
    if (!upgrades || upgrades->_Upgrades.size() <= entry) return 0;
    return upgrades->_Upgrades[entry]._UpgradeData.capacity;
}

void Vehical::DeclareFields(engine::Fields<Vehical>& f) {
    f.Enum("_VehicalType", &Vehical::_VehicalType,
           {{"None", VehicalType::None},
            {"LaggageCar", VehicalType::LaggageCar},
            {"Bus", VehicalType::Bus}})
        .Field("rb", &Vehical::rb)
        .Field("pickupDropArea", &Vehical::pickupDropArea)
        .Field("playerPos", &Vehical::playerPos);
}
