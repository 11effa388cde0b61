#pragma once
// The numbers Recast builds a navigation mesh with. Distances are in world
// units, angles in degrees. The defaults suit a human-sized agent (0.4 wide
// either side of its centre, 2 tall) in a terminal of about 100 x 150 units:
// a quarter-unit grid keeps a one-unit queue spacing and doorways of a
// metre or more open while the grid stays near 400 x 600 cells.

namespace engine {

struct NavMeshSettings {
    // Horizontal size of a voxel; smaller follows edges more closely but
    // costs build time and memory with the square of the area.
    float cellSize = 0.25f;
    // Vertical size of a voxel.
    float cellHeight = 0.1f;
    // The mesh keeps this far from walls and carved obstacles.
    float agentRadius = 0.4f;
    // Ground with less headroom than this is not walkable.
    float agentHeight = 2.f;
    // Steps up to this height are walked over.
    float agentMaxClimb = 0.4f;
    // Ground steeper than this is not walkable.
    float agentMaxSlope = 45.f;
    // Islands of walkable ground smaller than this area (square units) are dropped.
    float minRegionArea = 1.f;
    // Longest edge of a mesh polygon along a boundary; 0 for no limit.
    float maxEdgeLength = 12.f;
};

}  // namespace engine
