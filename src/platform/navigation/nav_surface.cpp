#include "platform/navigation/nav_surface.h"

#include <utility>

#include "platform/core/transform.h"

namespace engine {

void NavSurface::WorldTopFace(Vec3 (&corners)[4]) const {
    const Vec3 h = size * 0.5f;
    const Vec3 local[4] = {
        center + Vec3(-h.x, h.y, -h.z),
        center + Vec3(-h.x, h.y, h.z),
        center + Vec3(h.x, h.y, h.z),
        center + Vec3(h.x, h.y, -h.z),
    };
    for (int i = 0; i < 4; ++i) corners[i] = transform().TransformPoint(local[i]);
    // A mirrored or upside-down object flips the winding; keep the face up.
    const Vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (n.y < 0) std::swap(corners[1], corners[3]);
}

}  // namespace engine
