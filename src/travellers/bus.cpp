#include "travellers/bus.h"

#include <string>

#include "core/upgrade_manager.h"
#include "platform/core/scene_object.h"

void Bus::OnStart() {
    Vehical::OnStart();
    UpdateCapacityText();
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) {
        const engine::ObjectHandle self = object().handle();
        upgrades->OnCapacityChange += [this, self](int index, int value) {
            if (self.Alive()) SetCapacityText(index, value);
        };
    }
}

void Bus::UpdateCapacityText() {
    if (capacityText)
        capacityText->SetText(std::to_string(_Traveller.size()) + "/" + std::to_string(capacity()));
}

void Bus::SetCapacityText(int index, int value) {
    if (index != UpgradeManager::kBus || !capacityText) return;
    capacityText->SetText(std::to_string(_Traveller.size()) + "/" + std::to_string(value));
}
