#pragma once
// ShapeMesh: the building kit's generated shapes, made from a part's
// parameters rather than stretched from one unit mesh, so a bevel or a
// corner radius keeps its size in metres whatever the part's size:
//
//   ChamferBox   a box of `size` whose edges are cut at 45° by `bevel` metres.
//   RoundedRect  a floor decal or plate of `size` (x by z) whose corners are
//                rounded by `bevel` metres; flat when size.y is 0, a slab
//                with sides otherwise; with `border` > 0 only a frame of that
//                width (an outline). Its top's texture coordinates span the
//                whole rectangle, like a Plane's.
//   Extrude      the polygon `profile` (points in the xy unit square,
//                -0.5..0.5, any simple outline in either turning order)
//                pushed along z through the unit depth; the part's size
//                scales it like a primitive.
//
// Each distinct parameter set is built once and kept for the process (the
// cache owns the meshes; callers hold plain references), so the same
// furniture in many places shares one mesh and one instanced draw. Main
// thread only.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace engine {

struct ShapeParams {
    PrimitiveShape shape = PrimitiveShape::ChamferBox;
    Vec3 size{1};
    float bevel = 0.05f;
    float border = 0.f;
    std::vector<Vec2> profile;
};

class ShapeMesh {
public:
    // The mesh for these parameters (a primitive shape gives its shared
    // mesh). Throws std::invalid_argument when an Extrude profile has fewer
    // than three points.
    static const Mesh& Get(const ShapeParams& params);
    // Distinct generated meshes made so far.
    static int CachedCount();
};

}  // namespace engine
