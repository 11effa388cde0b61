#pragma once
// What a ray cast or a shape cast found: the nearest collider, the world
// point and surface normal where it was met and the distance travelled.
// It refers to the collider, which stays valid until the end of the frame
// (destruction is deferred), and owns nothing.

#include <string_view>

#include "platform/core/math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;

    // Whether the hit collider's object carries `tag` ("AdTrigger", "Player").
    bool CompareTag(std::string_view tag) const;
};

}  // namespace engine
