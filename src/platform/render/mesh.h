#pragma once
// Mesh: the triangles of one shape, on the CPU. Every primitive shape fits
// the unit box (-0.5..0.5 on each axis) except the capsule, which is 1 wide
// and 2 tall so its caps stay round; a MeshRenderer part scales a shape to
// its size. Primitives are made once and shared (Mesh::Primitive); the kit
// shapes (ChamferBox, RoundedRect, Extrude) are generated per parameter set
// by ShapeMesh and kept for the process too, so a back-end may key its
// uploads by the mesh's address.
//
// Round primitives come in three levels of detail (ForWidth): a small part
// and the shadow pass draw fewer triangles, which a software rasteriser
// pays for one by one.
//
// Triangles wind so that (b - a) x (c - a) points out of the surface; in our
// left-handed world that is clockwise as seen from outside.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class PrimitiveShape {
    Box,
    Cylinder,
    Sphere,
    Capsule,
    Cone,
    Plane,
    Quad,
    // Generated from a part's parameters (ShapeMesh).
    ChamferBox,
    RoundedRect,
    Extrude,
};
// Shapes with one shared mesh each; the ones after them are generated.
inline constexpr int kPrimitiveShapeCount = 7;
inline constexpr bool IsGeneratedShape(PrimitiveShape s) {
    return int(s) >= kPrimitiveShapeCount;
}

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
public:
    // The shared mesh of a primitive shape (Quad: a 1×1 square in the xy
    // plane facing -z, used for billboards). Generated shapes come from
    // ShapeMesh::Get instead.
    static const Mesh& Primitive(PrimitiveShape shape);
    static std::string_view ShapeName(PrimitiveShape shape);

    // The level of detail of this shape for a part `width` world units
    // across its round side: round primitives have coarser meshes for small
    // parts; every other mesh answers itself.
    const Mesh& ForWidth(float width) const;
    // What the shadow pass draws for this mesh: its coarsest level.
    const Mesh& shadowCaster() const { return coarser_.empty() ? *this : *coarser_.back().mesh; }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Size of the shape's bounding box.
    Vec3 bounds() const { return bounds_; }

private:
    friend class MeshBuilder;
    struct Coarser {
        float below;  // widths under this take `mesh`
        const Mesh* mesh;
    };
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Vec3 bounds_{1};
    std::vector<Coarser> coarser_;  // coarsest last
};

}  // namespace engine
