#pragma once
// NavMeshBuilder turns walkable faces and carved boxes, all in world space,
// into the data of a one-tile Detour navigation mesh with Recast. Navigation
// gathers the scene's NavSurface and NavObstacle components into a builder at
// Build time; the builder owns copies of the geometry and nothing else, and
// hands the finished mesh data to its caller.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace engine {

class NavMeshBuilder {
public:
    // Polygon flag every walkable polygon carries; queries include it.
    static constexpr unsigned short kWalkableFlag = 1;

    explicit NavMeshBuilder(const NavMeshSettings& settings) : settings_(settings) {}

    // A convex walkable face, corners wound so its normal points up.
    void AddSurface(const Vec3 (&corners)[4]);
    // The corners of a solid whose footprint and height range are carved out.
    void AddObstacle(const std::vector<Vec3>& corners);

    // Builds Detour navigation mesh data into `out`. On failure returns false
    // and `error` says what went wrong and how to fix the scene or settings.
    bool Build(std::vector<unsigned char>& out, std::string& error) const;

private:
    NavMeshSettings settings_;
    std::vector<float> verts_;  // x, y, z per vertex
    std::vector<int> tris_;     // three vertex indices per triangle
    std::vector<std::vector<Vec3>> obstacles_;
};

}  // namespace engine
