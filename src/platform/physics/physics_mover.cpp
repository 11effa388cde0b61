#include "platform/physics/physics_mover.h"

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace engine {

bool PhysicsMover::IsMoved(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (int i = 0; i < o->componentCount(); ++i) {
            const Component& c = o->component(i);
            if (!c.IsBehaviour() || !dynamic_cast<const PhysicsMover*>(&c)) continue;
            if (static_cast<const Behaviour&>(c).isActiveAndEnabled()) return true;
        }
    }
    return false;
}

}  // namespace engine
