/*
 * Tests the tag of the object that was hit; a hit without a collider matches no tag.
 */
#include "platform/physics/raycast_hit.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace engine {

bool RaycastHit::CompareTag(std::string_view tag) const {
    return collider && collider->object().CompareTag(tag);
}

}  // namespace engine
