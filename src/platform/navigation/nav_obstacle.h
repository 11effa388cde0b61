#pragma once
// NavObstacle carves a box out of the navigation mesh: walls, desks, belts
// and anything else agents must walk around. The box is given in its
// object's space (centre and full size) and follows the object's pose when
// Navigation::Build runs. Ground under the box's footprint whose height lies
// between the box's bottom (less the agents' maximum climb, so a box resting
// on the floor carves the floor) and its top is removed, and the mesh keeps
// the agent radius away from what is carved. Only objects active when Build
// runs take part. Plain data; Navigation reads it.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

class NavObstacle : public ComponentOf<NavObstacle> {
public:
    static constexpr std::string_view kTypeName = "NavObstacle";

    NavObstacle() = default;
    NavObstacle(const Vec3& center_, const Vec3& size_) : center(center_), size(size_) {}

    // The box's eight corners in world space.
    std::vector<Vec3> WorldCorners() const;

    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    static void DeclareFields(Fields<NavObstacle>& f) {
        f.Field("center", &NavObstacle::center).Field("size", &NavObstacle::size);
    }
};

}  // namespace engine
