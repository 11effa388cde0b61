#include "platform/physics/physics_mover.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace engine {

namespace {

// Whether a component's class is a mover, by its dynamic type: a cross-cast
// to the mix-in walks the class hierarchy by name, so each class is asked
// once. The classes of a run are few; a short list beats a hash.
bool IsMoverClass(const Component& c) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, mover] : known)
        if (t == type) return mover;
    const bool mover = dynamic_cast<const PhysicsMover*>(&c) != nullptr;
    known.emplace_back(type, mover);
    return mover;
}

}  // namespace

bool PhysicsMover::IsMoved(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (int i = 0; i < o->componentCount(); ++i) {
            const Component& c = o->component(i);
            if (!c.IsBehaviour() || !IsMoverClass(c)) continue;
            if (static_cast<const Behaviour&>(c).isActiveAndEnabled()) return true;
        }
    }
    return false;
}

}  // namespace engine
