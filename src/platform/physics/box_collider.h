#pragma once
// A box volume: `size` is its full size on each local axis around `center`,
// both in the object's local space, scaled by the object's world scale. The
// usual shape for trigger pads, areas, walls and floors.

#include <string_view>

#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";

    Vec3 size{1};

    ColliderGeometry LocalGeometry() const override;

    static void DeclareFields(Fields<BoxCollider>& f);
};

}  // namespace engine
