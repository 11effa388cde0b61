#pragma once
// NavMeshBuilder turns walkable faces and carved boxes, all in world space,
// into the tiles of a Detour navigation mesh with Recast. Navigation gathers
// the scene's NavSurface and NavObstacle components into a builder at Build
// time; the builder owns copies of the geometry and nothing else, and hands
// the finished tiles to its caller.
//
// The ground is voxelised one square tile at a time (with a border of
// cells around it, so edges and the agent radius come out as they would in
// one piece), so the build's scratch memory is that of one tile whatever
// the size of the level; tiles with no ground are skipped.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_settings.h"

struct rcConfig;

namespace engine {

// A built mesh: where its tile grid starts, the tiles' size, and the Detour
// data of each tile that has ground. `inputs` keeps, for every tile of the
// grid row by row, everything its build read (the settings, its bounds, the
// faces and obstacles that reach it) and `built` what came out (empty: no
// ground), so that the next build can reuse the tiles nothing changed in.
struct NavMeshTiles {
    float origin[3] = {0, 0, 0};
    float tileSize = 0;  // world units along x and z
    int maxTiles = 0;
    int maxPolysPerTile = 0;
    std::vector<std::vector<unsigned char>> tiles;
    std::vector<std::vector<unsigned char>> inputs, built;
    int tilesBuilt = 0;  // built afresh; the others came from the previous build
};

class NavMeshBuilder {
public:
    // Polygon flag every walkable polygon carries; queries include it.
    static constexpr unsigned short kWalkableFlag = 1;

    explicit NavMeshBuilder(const NavMeshSettings& settings) : settings_(settings) {}

    // A convex walkable face, corners wound so its normal points up.
    void AddSurface(const Vec3 (&corners)[4]);
    // The corners of a solid whose footprint and height range are carved out.
    void AddObstacle(const std::vector<Vec3>& corners);

    // Cells along a tile's side.
    static constexpr int kTileCells = 128;

    // Builds the Detour navigation mesh tiles into `out`. A tile whose
    // inputs are byte for byte those of the same tile in `previous` (an
    // earlier build's result) is taken from there rather than built again:
    // the mesh comes out the same as a build from scratch, for the price of
    // the tiles that changed. On failure returns false and `error` says what
    // went wrong and how to fix the scene or settings.
    bool Build(NavMeshTiles& out, std::string& error, const NavMeshTiles* previous = nullptr) const;

private:
    // The tile's faces (as indices into verts_) and what its build reads,
    // as bytes to compare.
    std::vector<unsigned char> TileInputs(const rcConfig& cfg, int tx, int tz, int maxPolys,
                                          std::vector<int>& tris) const;
    // One tile of the grid `cfg` describes (its bounds without the
    // border), from its faces `tris`; `out` stays empty when the tile has no ground.
    bool BuildTile(rcConfig cfg, int tx, int tz, int maxPolys, const std::vector<int>& tris,
                   std::vector<unsigned char>& out, std::string& error) const;

    NavMeshSettings settings_;
    std::vector<float> verts_;  // x, y, z per vertex
    std::vector<int> tris_;     // three vertex indices per triangle
    std::vector<std::vector<Vec3>> obstacles_;
};

}  // namespace engine
