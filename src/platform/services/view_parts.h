#pragma once
// Small builders for the service views' overlay trees (advert screen,
// review dialog). They build detached objects, so no hook runs while a view
// is put together; the caller adopts the finished tree into the world.

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace engine::view_parts {

// A child that fills its parent.
SceneObject& Fill(SceneObject& parent, std::string name, const Color& color, bool blocksTaps);
// A child of `size` whose pivot sits at `anchor` (0..1 of the parent) plus `offset`.
SceneObject& Box(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 offset,
                 Vec2 size);
// Adds an Image of this colour (and sprite, when given) to a box.
void Paint(SceneObject& box, const Color& color, std::string sprite = {});
// A label filling `box`.
void Label(SceneObject& box, std::string text, float fontSize, const Color& color);
// A box with an image, a centred label and a Button.
SceneObject& ButtonBox(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 offset,
                       Vec2 size, const Color& color, std::string sprite, std::string text,
                       float fontSize);

}  // namespace engine::view_parts
