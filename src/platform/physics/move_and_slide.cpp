/*
 * Sweeps shapes until they meet something and spends the leftover motion along its surface, and
 * separately finds the push that frees overlapping shapes. Both functions only query the physics
 * world and return a displacement, which the caller must apply. Each tests copies of the shapes at
 * a running offset, leaving the input unchanged.
 */
#include "platform/physics/move_and_slide.h"

#include <algorithm>

#include "platform/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;
constexpr int kPushIterations = 4;
// Pushed a little past the contact so the next test starts clear.
constexpr float kPushSlack = 1e-4f;

}  // namespace

std::vector<ColliderGeometry> Offset(std::span<const ColliderGeometry> shapes, const Vec3& offset) {
    std::vector<ColliderGeometry> out(shapes.begin(), shapes.end());
    for (ColliderGeometry& g : out) g.position += offset;
    return out;
}

Vec3 MoveAndSlide(PhysicsWorld& physics, std::span<const ColliderGeometry> shapes,
                  const Vec3& delta, const SceneObject* ignore, const SlideSettings& s,
                  std::vector<SlideContact>* contacts) {
    Vec3 moved(0), remaining = delta;
    for (int leg = 0; leg < s.maxLegs; ++leg) {
        const float len = glm::length(remaining);
        if (len < kTiny) break;
        const Vec3 dir = remaining / len;
        RaycastHit hit;
        const std::vector<ColliderGeometry> at = Offset(shapes, moved);
        // Looks a skin's width past the motion, so a surface just beyond its end still keeps its
        // gap.
        if (!physics.CastShapes(at, dir, len + s.skinWidth, hit, ignore)) {
            moved += remaining;
            break;
        }
        // With skin 0.08 and len 1, a hit at 0.5 allows 0.42 of travel; a hit at 0.05 allows 0,
        // never a step backwards.
        const float travel = std::clamp(hit.distance - s.skinWidth, 0.f, len);
        moved += dir * travel;
        if (contacts) contacts->push_back({hit, dir, len});
        Vec3 n = hit.normal;
        if ((s.flattenBelowUp > 0 && n.y < s.flattenBelowUp) || hit.point.y > s.wallsAbove) {
            n.y = 0;
            const float nl = glm::length(n);
            // A normal pointing straight up or down has no horizontal part to normalise, so the
            // original is kept.
            n = nl > kTiny ? n / nl : hit.normal;
        }
        Vec3 rest = dir * (len - travel);
        // Removes the part of the motion along the normal, leaving the part along the surface for
        // the next leg.
        rest -= glm::dot(rest, n) * n;
        remaining = rest * s.free;
    }
    return moved;
}

Vec3 Depenetrate(PhysicsWorld& physics, std::span<const ColliderGeometry> shapes,
                 const SceneObject* ignore, const Vec3& free) {
    Vec3 total(0);
    for (int i = 0; i < kPushIterations; ++i) {
        const auto pens = physics.FindPenetrations(Offset(shapes, total), ignore);
        Vec3 best(0);
        for (const auto& p : pens) {
            const Vec3 push = p.normal * (p.depth + kPushSlack) * free;
            // Only the largest push is taken before testing again, as it may clear the other
            // overlaps too; adding them all could overshoot.
            if (glm::dot(push, push) > glm::dot(best, best)) best = push;
        }
        if (glm::dot(best, best) < kTiny * kTiny) break;
        total += best;
    }
    return total;
}

}  // namespace engine
