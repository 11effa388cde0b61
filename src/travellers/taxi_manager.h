#pragma once
// TaxiManager: the common waiting area in front of the taxi ranks. What
// exists so far is what a traveller walks to: the waiting area and the
// walk-out point of travellers leaving on foot. The queues and the dispatch
// to the ranks come with the taxi rank's own code. A scene singleton
// referring to scene objects.

#include <string_view>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/physics/box_collider.h"

namespace engine {
class SceneObject;
}

class TaxiManager : public engine::ComponentOf<TaxiManager, Singleton<TaxiManager>> {
public:
    static constexpr std::string_view kTypeName = "TaxiManager";

    engine::BoxCollider* _waitingBound = nullptr;
    engine::SceneObject* exitPoint = nullptr;

    static void DeclareFields(engine::Fields<TaxiManager>& f) {
        Singleton<TaxiManager>::DeclareFields(f);
        f.Field("_waitingBound", &TaxiManager::_waitingBound)
            .Field("exitPoint", &TaxiManager::exitPoint);
    }
};
