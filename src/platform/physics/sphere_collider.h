#pragma once
// A ball of `radius` around `center` (local space). A non-uniform scale
// takes its largest axis, so the ball stays round and covers the object.

#include <string_view>

#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";

    float radius = 0.5f;

    ColliderGeometry LocalGeometry() const override;

    static void DeclareFields(Fields<SphereCollider>& f);
};

}  // namespace engine
