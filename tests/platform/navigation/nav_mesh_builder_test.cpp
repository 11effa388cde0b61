#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/navigation/nav_mesh_builder.h"

namespace engine {
namespace {

// An 80 x 80 floor at the origin: tiles of 32 units start at its corner, so
// (8, 8) is the middle of the tile in the second row and column.
NavMeshBuilder Hall(const std::vector<Vec3>& boxCentres) {
    NavMeshBuilder b{NavMeshSettings{}};
    const Vec3 floor[4] = {{-40, 0, -40}, {-40, 0, 40}, {40, 0, 40}, {40, 0, -40}};
    b.AddSurface(floor);
    for (const Vec3& c : boxCentres) {
        std::vector<Vec3> corners;
        for (float dx : {-2.f, 2.f})
            for (float dy : {0.f, 2.f})
                for (float dz : {-2.f, 2.f}) corners.push_back(c + Vec3(dx, dy, dz));
        b.AddObstacle(corners);
    }
    return b;
}

NavMeshTiles BuildOrFail(const NavMeshBuilder& b, const NavMeshTiles* previous = nullptr) {
    NavMeshTiles out;
    std::string error;
    EXPECT_TRUE(b.Build(out, error, previous)) << error;
    return out;
}

// A rebuild makes afresh only the tiles whose geometry changed, and the
// mesh comes out byte for byte as a build from scratch does.
TEST(NavMeshBuilderTest, ARebuildRemakesOnlyTheTilesThatChanged) {
    const float tile = NavMeshBuilder::kTileCells * NavMeshSettings{}.cellSize;
    ASSERT_EQ(tile, 32.f) << "the boxes below sit in the middle of their tiles";
    const NavMeshTiles first = BuildOrFail(Hall({{-24, 0, -24}}));
    ASSERT_EQ(first.inputs.size(), 9u);
    EXPECT_EQ(first.tilesBuilt, 9);

    const NavMeshBuilder changed = Hall({{-24, 0, -24}, {8, 0, 8}});
    const NavMeshTiles again = BuildOrFail(changed, &first);
    EXPECT_EQ(again.tilesBuilt, 1) << "one box more, in one tile";
    const NavMeshTiles fresh = BuildOrFail(changed);
    EXPECT_EQ(again.tiles, fresh.tiles);
    EXPECT_NE(again.tiles, first.tiles);

    EXPECT_EQ(BuildOrFail(Hall({{-24, 0, -24}}), &again).tiles, first.tiles)
        << "taking the box away again gives the first mesh";
    NavMeshSettings settings;
    settings.agentRadius = 0.6f;
    NavMeshBuilder wider{settings};
    const Vec3 floor[4] = {{-40, 0, -40}, {-40, 0, 40}, {40, 0, 40}, {40, 0, -40}};
    wider.AddSurface(floor);
    EXPECT_EQ(BuildOrFail(wider, &first).tilesBuilt, 9) << "other settings remake every tile";
}

}  // namespace
}  // namespace engine
