/*
 * Converts a distance along a curve into a position and a tangent. The constructor samples the
 * spline into two parallel arrays, parameter and running length, neither of which ever falls.
 * Evaluate searches the lengths, interpolates the matching parameter and hands it to Point, which
 * asks Control for the four points around a segment.
 */
#include "platform/navigation/smooth_path.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Samples per segment for the arc-length table; the error of reading the
// table linearly falls with the square of this.
constexpr int kSamplesPerSegment = 32;

}  // namespace

SmoothPath::SmoothPath(const std::vector<Vec3>& points) {
    for (const Vec3& p : points)
        if (points_.empty() || glm::distance(points_.back(), p) > 1e-5f) points_.push_back(p);
    if (points_.empty()) return;
    // One point gives zero segments, so the loop is skipped and the table holds a single zero
    // entry. Three points give 2 segments and 1 + 2 * 32 = 65 entries.
    const int segments = static_cast<int>(points_.size()) - 1;
    params_.push_back(0.f);
    cumulative_.push_back(0.f);
    Vec3 previous = points_.front();
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            const float t = static_cast<float>(i) / kSamplesPerSegment;
            const Vec3 p = i == kSamplesPerSegment ? points_[s + 1] : Point(s, t);
            params_.push_back(static_cast<float>(s) + t);
            cumulative_.push_back(cumulative_.back() + glm::distance(previous, p));
            previous = p;
        }
    }
}

// Needs at least two points, since both mirrored ends read a neighbour. With points at x = 0 and x
// = 3, index -1 gives x = -3.
Vec3 SmoothPath::Control(int index) const {
    const int last = static_cast<int>(points_.size()) - 1;
    // Mirror the neighbour beyond each end, so the curve leaves it straight.
    if (index < 0) return 2.f * points_[0] - points_[1];
    if (index > last) return 2.f * points_[last] - points_[last - 1];
    return points_[index];
}

Vec3 SmoothPath::Point(int segment, float t) const {
    const Vec3 p0 = Control(segment - 1), p1 = Control(segment), p2 = Control(segment + 1),
               p3 = Control(segment + 2);
    // Knot spacing by the square root of chord length (centripetal).
    auto knot = [](const Vec3& a, const Vec3& b) {
        // A chord of length 4 gets a knot interval of 2. The floor keeps the divisors below above
        // zero.
        return std::max(std::sqrt(glm::distance(a, b)), 1e-4f);
    };
    const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    // Maps t onto the middle interval, so t = 0 yields p1 and t = 1 yields p2.
    const float u = t1 + (t2 - t1) * t;
    const Vec3 a1 = ((t1 - u) * p0 + (u - t0) * p1) / (t1 - t0);
    const Vec3 a2 = ((t2 - u) * p1 + (u - t1) * p2) / (t2 - t1);
    const Vec3 a3 = ((t3 - u) * p2 + (u - t2) * p3) / (t3 - t2);
    const Vec3 b1 = ((t2 - u) * a1 + (u - t0) * a2) / (t2 - t0);
    const Vec3 b2 = ((t3 - u) * a2 + (u - t1) * a3) / (t3 - t1);
    return ((t2 - u) * b1 + (u - t1) * b2) / (t2 - t1);
}

SmoothPath::Sample SmoothPath::Evaluate(float fraction) const {
    Sample out;
    if (points_.empty()) return out;
    if (points_.size() == 1) {
        out.position = points_.front();
        return out;
    }
    const float s = std::clamp(fraction, 0.f, 1.f) * length();
    // First table entry at or beyond s.
    const size_t hi = std::clamp<size_t>(
        std::lower_bound(cumulative_.begin(), cumulative_.end(), s) - cumulative_.begin(), 1,
        cumulative_.size() - 1);
    // hi is at least 1, so lo stays valid even for s = 0, where the search returns entry 0.
    const size_t lo = hi - 1;
    const float span = cumulative_[hi] - cumulative_[lo];
    const float f = span > 0 ? (s - cumulative_[lo]) / span : 0.f;
    const float param = params_[lo] + (params_[hi] - params_[lo]) * f;
    const int segments = static_cast<int>(points_.size()) - 1;
    // At the end of a three-point path param is 2, which would name a segment past the last; the
    // cap gives segment 1 with t = 1.
    const int segment = std::min(static_cast<int>(param), segments - 1);
    const float t = param - static_cast<float>(segment);
    out.position = Point(segment, t);
    // Tangent from a small step either side, kept inside the segment.
    const float h = 1e-3f;
    const float ta = std::max(t - h, 0.f), tb = std::min(t + h, 1.f);
    const Vec3 d = Point(segment, tb) - Point(segment, ta);
    const float len = glm::length(d);
    // With no measurable step the chord stands in; it has length because the constructor dropped
    // repeated points.
    out.direction = len > 0 ? d / len : glm::normalize(points_[segment + 1] - points_[segment]);
    return out;
}

}  // namespace engine
