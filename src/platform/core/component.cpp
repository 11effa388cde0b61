/*
 * Reaches the transform and world through the owning object; only world() accepts a null object_.
 */
#include "platform/core/component.h"

#include "platform/core/scene_object.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
World* Component::world() const { return object_ ? object_->world() : nullptr; }

}  // namespace engine
