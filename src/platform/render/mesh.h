#pragma once
// Mesh: the triangles of one primitive shape, on the CPU. Every shape fits
// the unit box (-0.5..0.5 on each axis) except the capsule, which is 1 wide
// and 2 tall so its caps stay round; a MeshRenderer part scales a shape to
// its size. Shapes are made once and shared (Mesh::Primitive); back-ends
// upload them once per context.
//
// Triangles wind so that (b - a) x (c - a) points out of the surface; in our
// left-handed world that is clockwise as seen from outside.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Cone, Plane, Quad };
inline constexpr int kPrimitiveShapeCount = 7;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
public:
    // The shared mesh of a shape (Quad: a 1×1 square in the xy plane facing -z,
    // used for billboards).
    static const Mesh& Primitive(PrimitiveShape shape);
    static std::string_view ShapeName(PrimitiveShape shape);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Size of the shape's bounding box.
    Vec3 bounds() const { return bounds_; }

private:
    friend class MeshBuilder;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Vec3 bounds_{1};
};

}  // namespace engine
