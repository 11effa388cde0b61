#pragma once
// NavSurface marks walkable ground for the navigation mesh. It describes a
// box in its object's space (centre and full size); the box's top face is the
// walkable area, so a floor is a box with size.y = 0 (a plane) or the size of
// the floor slab. The face follows the object's position, rotation and scale
// at the moment Navigation::Build runs; a face steeper than the mesh's
// maximum slope is not walkable.
//
// Marking a scene: put a NavSurface on every floor, ramp and platform agents
// may walk on, and a NavObstacle on every wall, desk or other solid thing that
// stands on them. Only objects active when Build runs take part. The
// component is plain data; Navigation reads it and owns nothing of it.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

class NavSurface : public ComponentOf<NavSurface> {
public:
    static constexpr std::string_view kTypeName = "NavSurface";

    NavSurface() = default;
    NavSurface(const Vec3& center_, const Vec3& size_) : center(center_), size(size_) {}

    // The four corners of the walkable top face in world space, wound so the
    // face's normal points up.
    void WorldTopFace(Vec3 (&corners)[4]) const;

    Vec3 center{0, 0, 0};
    Vec3 size{10, 0, 10};

    static void DeclareFields(Fields<NavSurface>& f) {
        f.Field("center", &NavSurface::center).Field("size", &NavSurface::size);
    }
};

}  // namespace engine
