/*
 * Places a box's corners in world space through its object's transform.
 */
#include "platform/navigation/nav_obstacle.h"

#include "platform/core/transform.h"

namespace engine {

std::vector<Vec3> NavObstacle::WorldCorners() const {
    std::vector<Vec3> out;
    out.reserve(8);
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the x, y and z side: i = 5 gives (1, -1, 1).
        const Vec3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        out.push_back(transform().TransformPoint(center + sign * h));
    }
    return out;
}

}  // namespace engine
