#pragma once
// A half-line in world space: cameras make them from screen points, physics
// casts them. The direction is normalised by whoever makes the ray.

#include "platform/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
