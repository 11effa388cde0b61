#pragma once
// A capsule around `center` (local space): a cylinder with round caps whose
// full length, caps included, is `height`, lying along the local `direction`
// axis. A height below twice the radius gives a ball. Scale stretches the
// length by the scale along that axis and the radius by the larger of the
// other two. Travellers' bodies and the helpers' hire areas use it.

#include <string_view>

#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";

    enum class Direction { X = 0, Y = 1, Z = 2 };

    float radius = 0.5f;
    float height = 2.f;
    Direction direction = Direction::Y;

    ColliderGeometry LocalGeometry() const override;

    static void DeclareFields(Fields<CapsuleCollider>& f);
};

}  // namespace engine
