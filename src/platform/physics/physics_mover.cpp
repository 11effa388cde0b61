#include "platform/physics/physics_mover.h"

#include "platform/core/scene_object.h"

namespace engine {

bool PhysicsMover::IsMoved(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (int i = 0; i < o->componentCount(); ++i) {
            auto* mover = dynamic_cast<const PhysicsMover*>(&o->component(i));
            if (mover && mover->isActiveAndEnabled()) return true;
        }
    }
    return false;
}

}  // namespace engine
