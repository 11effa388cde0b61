/*
 * Turns floor quads and obstacle corner sets into Detour tile data by way of Recast. AddSurface
 * and AddObstacle collect the geometry; Build then lays one voxel grid over the surfaces, cuts it
 * into square tiles and handles them row by row. For each tile TileInputs gathers the bytes its
 * result depends on, and BuildTile runs the Recast stages unless the previous build had the same
 * bytes at that place. Geometry therefore has to be added before Build, which does not change the
 * builder itself.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// Keeps Recast's error lines so a failed build can say why.
class CollectingContext : public rcContext {
public:
    // True turns logging on; without it rcContext drops messages before they reach doLog.
    CollectingContext() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<size_t>(len));
    }
};

// Recast objects must go back through their matching free function. As unique_ptr deleters, this
// and the next four structs do that on each early return of BuildTile too.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Convex hull of points in the x-z plane (monotone chain), as x, y, z triples
// with y unused, which is the polygon form rcMarkConvexPolyArea takes.
std::vector<float> HullXZ(std::vector<Vec2> p) {
    // Sorting by x, then by z (held in y), lets the two passes below trace the lower and the upper
    // chain of the hull. At least one point is required, since the second pass starts from
    // p.size() - 1.
    std::sort(p.begin(), p.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // A point is pushed at most once per pass, hence room for twice the count.
    std::vector<Vec2> hull(2 * p.size());
    size_t k = 0;
    // A cross product of 0 or less means no left turn, so the middle point is dropped; this also
    // removes points along a straight edge.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The bound t stops this pass from popping the finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    // The second pass ends on the starting point again: a unit square leaves 5 entries, and
    // cutting the last gives its 4 corners.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const Vec2& v : hull) out.insert(out.end(), {v.x, 0.f, v.y});
    return out;
}

}  // namespace

// Splits the quad along the diagonal from corner 0 to corner 2, so the corners must run around its
// edge in order. They must also give an upward normal, or Recast will not mark the faces walkable.
// For a second quad base is 4, and the triangles are 4, 5, 6 and 4, 6, 7.
void NavMeshBuilder::AddSurface(const Vec3 (&corners)[4]) {
    const int base = static_cast<int>(verts_.size() / 3);
    for (const Vec3& c : corners) verts_.insert(verts_.end(), {c.x, c.y, c.z});
    tris_.insert(tris_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The corners may come in any order, as BuildTile takes their hull, but there must be at least
// one: it reads the first to start the height range.
void NavMeshBuilder::AddObstacle(const std::vector<Vec3>& corners) {
    obstacles_.push_back(corners);
}

bool NavMeshBuilder::Build(NavMeshTiles& out, std::string& error,
                           const NavMeshTiles* previous) const {
    const NavMeshSettings& s = settings_;
    if (tris_.empty()) {
        error =
            "no walkable surface: add a NavSurface component to the floor objects of the scene "
            "before building the navigation mesh";
        return false;
    }
    // Written as !(x > 0) so that a NaN is refused along with zero and negatives.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 ||
        s.agentMaxClimb < 0) {
        error =
            "navigation settings out of range: cellSize, cellHeight and agentHeight must be "
            "above 0, agentRadius and agentMaxClimb at least 0";
        return false;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Each rounding errs on the strict side: height and radius up, climb down. With cells 0.2 high
    // and 0.3 wide, a height of 1.9 becomes 10 cells, a climb of 0.5 becomes 2 and a radius of 0.4
    // becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Converts square units to cells: 2 square units at a cell size of 0.5 are 2 / 0.25 = 8 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    // Detour's polygons hold no more than 6 vertices.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = kTileCells;
    // Room for the agent radius and the region and contour passes to see
    // past the tile's edge.
    cfg.borderSize = cfg.walkableRadius + 3;

    const int nverts = static_cast<int>(verts_.size() / 3);
    rcCalcBounds(verts_.data(), nverts, cfg.bmin, cfg.bmax);
    // Headroom above the highest surface, so its spans are not cut short.
    cfg.bmax[1] += s.agentHeight + cfg.ch;
    // Recast rounds a surface up to the next voxel top. Starting the grid
    // just under one voxel below the lowest surface puts that surface (and
    // any a whole number of voxels above it) on a voxel top, so agents stand
    // on flat floors rather than a voxel above them.
    cfg.bmin[1] -= cfg.ch * 0.999f;
    int gridWidth = 0, gridHeight = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridWidth, &gridHeight);
    constexpr long kMaxCells = 4000L * 4000L;
    if (static_cast<long>(gridWidth) * gridHeight > kMaxCells) {
        error = "the walkable area spans " + std::to_string(gridWidth) + " x " +
                std::to_string(gridHeight) +
                " cells, more than one mesh holds: raise cellSize or shrink the NavSurfaces";
        return false;
    }

    // Rounds up, so a partly filled last column or row still gets a tile.
    const int tilesX = (gridWidth + kTileCells - 1) / kTileCells;
    const int tilesZ = (gridHeight + kTileCells - 1) / kTileCells;
    const float tileSize = kTileCells * cfg.cs;
    // A polygon reference holds the tile and the polygon in 22 bits.
    int tileBits = 0;
    while ((1 << tileBits) < tilesX * tilesZ) ++tileBits;
    if (tileBits > 12) {
        error = "the walkable area needs " + std::to_string(tilesX * tilesZ) +
                " tiles, more than one mesh holds: raise cellSize or shrink the NavSurfaces";
        return false;
    }
    NavMeshTiles result;
    rcVcopy(result.origin, cfg.bmin);
    result.tileSize = tileSize;
    // For 5 x 3 = 15 tiles, tileBits is 4: room for 16 tiles, and the other 18 bits allow 262144
    // polygons in each. The limit of 12 above leaves at least 10 bits, or 1024 polygons.
    result.maxTiles = 1 << tileBits;
    result.maxPolysPerTile = 1 << (22 - tileBits);

    // Tiles are matched by index, which needs equal counts. A grid of another shape with the same
    // count, such as 2 x 6 after 3 x 4, does no harm: the tile's coordinates are among the
    // compared bytes.
    const bool reusable = previous && previous->inputs.size() == size_t(tilesX) * tilesZ &&
                          previous->built.size() == previous->inputs.size();
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            // The tile's bounds leave out the border, which BuildTile adds. The y range stays that
            // of the whole grid, so heights fall on the same voxel steps in neighbouring tiles.
            rcConfig tile = cfg;
            tile.bmin[0] = cfg.bmin[0] + tx * tileSize;
            tile.bmin[2] = cfg.bmin[2] + tz * tileSize;
            tile.bmax[0] = tile.bmin[0] + tileSize;
            tile.bmax[2] = tile.bmin[2] + tileSize;
            std::vector<int> tris;
            std::vector<unsigned char> inputs =
                TileInputs(tile, tx, tz, result.maxPolysPerTile, tris);
            const size_t index = result.inputs.size();
            std::vector<unsigned char> data;
            if (reusable && previous->inputs[index] == inputs)
                data = previous->built[index];
            else if (!BuildTile(tile, tx, tz, result.maxPolysPerTile, tris, data, error))
                return false;
            else
                ++result.tilesBuilt;
            // tiles gets only those with ground, while inputs and built get one entry per grid
            // place, empty ones included, to stay in step for the next build. The copy here must
            // come before the move below.
            if (!data.empty()) result.tiles.push_back(data);
            result.inputs.push_back(std::move(inputs));
            result.built.push_back(std::move(data));
        }
    }
    if (result.tiles.empty()) {
        error =
            "the NavSurfaces leave no walkable ground: they are narrower than two agent radii, "
            "steeper than agentMaxSlope, lack agentHeight headroom, or NavObstacles cover them";
        return false;
    }
    // The caller's result is replaced only at this point, so a failed build leaves it as it was,
    // and out may be the same object as previous.
    out = std::move(result);
    return true;
}

std::vector<unsigned char> NavMeshBuilder::TileInputs(const rcConfig& cfg, int tx, int tz,
                                                      int maxPolys, std::vector<int>& tris) const {
    std::vector<unsigned char> bytes;
    auto add = [&bytes](const auto& value) {
        const auto* b = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), b, b + sizeof value);
    };
    add(settings_);
    // This holds the tile's bounds, which derive from the bounds of the surfaces together.
    // Lowering the lowest floor, for instance, shifts the grid and so makes every tile build anew.
    add(cfg);
    add(tx);
    add(tz);
    // The limit changes with the number of tile bits, and BuildTile fails or passes by it.
    add(maxPolys);
    // Only the faces that reach into the tile and its border.
    const float reach = cfg.borderSize * cfg.cs;
    tris.clear();
    for (size_t t = 0; t + 2 < tris_.size(); t += 3) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (size_t k = 0; k < 3; ++k) {
            const float* v = &verts_[3 * static_cast<size_t>(tris_[t + k])];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        if (hi[0] < cfg.bmin[0] - reach || lo[0] > cfg.bmax[0] + reach ||
            hi[1] < cfg.bmin[2] - reach || lo[1] > cfg.bmax[2] + reach)
            continue;
        tris.insert(tris.end(), {tris_[t], tris_[t + 1], tris_[t + 2]});
        // Positions are recorded rather than indices, which would shift if another surface were
        // added earlier and force a needless rebuild.
        for (size_t k = 0; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis)
                add(verts_[3 * static_cast<size_t>(tris_[t + k]) + axis]);
    }
    // Every obstacle whose footprint comes within a few cells of the tile
    // and its border: one farther off covers none of its cells.
    const float margin = reach + 2 * cfg.cs;
    for (const std::vector<Vec3>& box : obstacles_) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (const Vec3& c : box) {
            lo[0] = std::min(lo[0], c.x);
            hi[0] = std::max(hi[0], c.x);
            lo[1] = std::min(lo[1], c.z);
            hi[1] = std::max(hi[1], c.z);
        }
        if (hi[0] < cfg.bmin[0] - margin || lo[0] > cfg.bmax[0] + margin ||
            hi[1] < cfg.bmin[2] - margin || lo[1] > cfg.bmax[2] + margin)
            continue;
        // The count marks where one obstacle ends, so the same corners grouped differently give
        // different bytes.
        add(box.size());
        for (const Vec3& c : box) add(c);
    }
    return bytes;
}

// Returning true with out still empty means the tile has no walkable ground, which is not an
// error. cfg is taken by value because the bounds are widened here, while the caller's copy stays
// without the border.
bool NavMeshBuilder::BuildTile(rcConfig cfg, int tx, int tz, int maxPolys,
                               const std::vector<int>& tris, std::vector<unsigned char>& out,
                               std::string& error) const {
    const NavMeshSettings& s = settings_;
    const float reach = cfg.borderSize * cfg.cs;
    if (tris.empty()) return true;

    // The cell counts and the bounds must grow by the same border: with a radius of 2 cells the
    // border is 5, so the grid is 10 cells wider than the tile.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.bmin[0] -= reach;
    cfg.bmin[2] -= reach;
    cfg.bmax[0] += reach;
    cfg.bmax[2] += reach;

    CollectingContext ctx;
    auto fail = [&](const char* stage) {
        error = std::string("navigation mesh build failed while ") + stage;
        if (!ctx.errors.empty()) error += " (" + ctx.errors + ")";
        return false;
    };

    const int nverts = static_cast<int>(verts_.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return fail("allocating the voxel grid: raise cellSize");
    // Faces start as unwalkable and Recast marks those within the slope limit. Steep ones are
    // still rasterized, so they block as solid ground.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts_.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts_.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return fail("rasterizing the surfaces");
    // This filter must come before the ledge filter, whose effect it would otherwise override. It
    // lets agents step onto things no higher than the climb; the next two remove spans beside
    // drops and those without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compacting the voxel grid");
    // The compact form replaces the voxel grid from here on, so its memory is released early.
    solid.reset();
    if (chf->spanCount == 0) return true;

    // Carve before eroding, so the agent radius is kept off obstacles as it
    // is off the outer edges. Each footprint grows by half a cell so that a
    // wall thinner than a cell still covers the cells it crosses.
    const float pad = cfg.cs * 0.5f;
    for (const std::vector<Vec3>& box : obstacles_) {
        std::vector<Vec2> footprint;
        float ymin = box.front().y, ymax = box.front().y;
        for (const Vec3& c : box) {
            ymin = std::min(ymin, c.y);
            ymax = std::max(ymax, c.y);
            for (float dx : {-pad, pad})
                for (float dz : {-pad, pad}) footprint.push_back({c.x + dx, c.z + dz});
        }
        std::vector<float> hull = HullXZ(std::move(footprint));
        // The band starts one climb below the obstacle, so one slightly off the floor still carves
        // it. With a climb of 0.4, a box from 0.3 to 2 covers floors from -0.1 to 2, including one
        // at 0; a floor above the box's top stays walkable.
        rcMarkConvexPolyArea(&ctx, hull.data(), static_cast<int>(hull.size() / 3),
                             ymin - s.agentMaxClimb, ymax, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("keeping the agent radius off the edges");
    // The region pass below grows its regions from this field, so it has to come first.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
    // Passing the border keeps its cells out of the regions, so polygons end at the tile's edge,
    // where neighbours can link.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building regions");

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("tracing region contours");
    if (contours->nconts == 0) return true;
    std::unique_ptr<rcPolyMesh, FreePolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh))
        return fail("building polygons");
    contours.reset();
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return fail("building the height detail");
    // Kept until now because the detail mesh samples its heights from it.
    chf.reset();
    if (mesh->npolys == 0) return true;
    // Detour uses 16-bit vertex indices and refuses 0xffff or more, and a polygon index has to fit
    // the bits the tile index left over.
    if (mesh->nverts >= 0xffff || mesh->npolys > maxPolys) {
        error = "the navigation mesh has too many vertices for one tile: raise cellSize";
        return false;
    }
    // Detour's default query filter passes over polygons whose flags are 0.
    for (int i = 0; i < mesh->npolys; ++i)
        mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    // Detour's second tile coordinate runs along z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast takes the border off the bounds when it traces contours, so the mesh has the tile's
    // own bounds while those in cfg are still widened.
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return fail("packing the mesh for Detour: raise cellSize");
    // The buffer comes from Detour's allocator, so it is copied into the vector and given back
    // with dtFree.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace engine
