#pragma once
// SmoothPath is a curve through authored points (a centripetal Catmull-Rom
// spline, which passes through every point without loops or cusps) that can
// be read by arc length: Evaluate(0.5) is halfway along the curve, not
// halfway through the point list. The ends continue straight out of the
// first and last segment. A value type: it owns its points and a table of
// arc lengths sampled along them.

#include <vector>

#include "platform/core/math.h"

namespace engine {

class SmoothPath {
public:
    struct Sample {
        Vec3 position{0};
        // Unit tangent in the direction of travel; zero for a single point.
        Vec3 direction{0};
    };

    SmoothPath() = default;
    // Consecutive repeated points are dropped.
    explicit SmoothPath(const std::vector<Vec3>& points);

    bool empty() const { return points_.empty(); }
    float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    // The point `fraction` (clamped to 0..1) of the way along by arc length.
    Sample Evaluate(float fraction) const;

private:
    // Point on segment `segment` (from points_[segment] to the next) at
    // spline parameter t in 0..1.
    Vec3 Point(int segment, float t) const;
    Vec3 Control(int index) const;

    std::vector<Vec3> points_;
    // Arc-length table: parameters (segment + t) and the length up to each.
    std::vector<float> params_;
    std::vector<float> cumulative_;
};

}  // namespace engine
