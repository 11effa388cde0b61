#pragma once
// The filled part of an image: how much of its rectangle a fill method,
// origin, direction and amount cover. Pure geometry in the unit square
// (0,0 bottom-left, 1,1 top-right) so it is testable without drawing; the
// painter maps it onto the element's rectangle and the sprite's texture.
//
//   Horizontal  grows from the left edge (from the right with origin Right)
//   Vertical    grows from the bottom edge (from the top with origin Top)
//   Radial360   sweeps about the centre, starting at the middle of the
//               origin's edge, clockwise or counter-clockwise as seen on screen

#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class FillOrigin { Bottom, Right, Top, Left };

// A triangle fan: vertex 0 is the fan's centre, each following pair of
// vertices closes one triangle with it. Empty when nothing is filled. The
// amount is clamped to 0..1; FillMethod::None covers the whole square.
std::vector<Vec2> FillFan(FillMethod method, FillOrigin origin, bool clockwise, float amount);

}  // namespace engine
