/*
 * Turns an image's fill settings into a polygon in the unit square. FillFan clamps the amount and
 * picks the shape: straight fills become a four-corner rectangle, while radial ones walk the
 * square's border from a start angle, with the centre as the fan's hub. Nothing here keeps state,
 * so the result depends only on the arguments.
 */
#include "platform/ui/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<Vec2> Quad(Vec2 min, Vec2 max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

// Where a ray from the centre at `degrees` (counter-clockwise from +x)
// leaves the unit square.
Vec2 EdgePoint(float degrees) {
    const float r = glm::radians(degrees);
    const Vec2 d{std::cos(r), std::sin(r)};
    // Stretches the direction until its longer component reaches 0.5, the distance from centre to
    // side. At 45 degrees both components are about 0.707, so t is about 0.707 and the point is
    // the corner (1,1).
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::clamp(Vec2(0.5f) + d * t, Vec2(0.f), Vec2(1.f));
}

float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0.f;
        case FillOrigin::Top:
            return 90.f;
        case FillOrigin::Left:
            return 180.f;
        case FillOrigin::Bottom:
            return 270.f;
    }
    return 270.f;
}

std::vector<Vec2> Radial(FillOrigin origin, bool clockwise, float amount) {
    const float start = StartAngle(origin);
    const float sweep = 360.f * amount;
    const float dir = clockwise ? -1.f : 1.f;  // y is up: clockwise is a falling angle
    std::vector<Vec2> fan{Vec2(0.5f), EdgePoint(start)};
    // Corners sit at 45 + 90k degrees; every corner strictly inside the sweep
    // is a vertex of the filled outline, in sweep order.
    std::vector<float> corners;
    for (int k = 0; k < 4; ++k) {
        const float corner = 45.f + 90.f * k;
        // Degrees from the start to this corner along the sweep. Adding 720 keeps the value
        // positive, as fmod keeps its operand's sign. Clockwise from the top (90), the corner at
        // 45 gives 45 and the one at 135 gives 315.
        const float along = std::fmod(dir * (corner - start) + 720.f, 360.f);
        if (along > 0.f && along < sweep) corners.push_back(along);
    }
    // The loop visits corners by angle, which is sure to match sweep order only counter-clockwise
    // from the right.
    std::sort(corners.begin(), corners.end());
    for (float along : corners) fan.push_back(EdgePoint(start + dir * along));
    fan.push_back(EdgePoint(start + dir * sweep));
    return fan;
}

}  // namespace

std::vector<Vec2> FillFan(FillMethod method, FillOrigin origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.f, 1.f);
    // Tested before the amount, so with no fill method even an amount of 0 gives the whole square.
    if (method == FillMethod::None) return Quad(Vec2(0.f), Vec2(1.f));
    if (amount <= 0.f) return {};
    switch (method) {
        case FillMethod::Horizontal:
            return origin == FillOrigin::Right ? Quad({1.f - amount, 0.f}, Vec2(1.f))
                                               : Quad(Vec2(0.f), {amount, 1.f});
        case FillMethod::Vertical:
            return origin == FillOrigin::Top ? Quad({0.f, 1.f - amount}, Vec2(1.f))
                                             : Quad(Vec2(0.f), {1.f, amount});
        case FillMethod::Radial360:
            return Radial(origin, clockwise, amount);
        case FillMethod::None:
            break;
    }
    return Quad(Vec2(0.f), Vec2(1.f));
}

}  // namespace engine
