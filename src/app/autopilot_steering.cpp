#include "app/autopilot_steering.h"

#include "app/autopilot_sight.h"

#include <algorithm>
#include <cmath>

#include "core/main_camera.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/rect_element.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec3;

// A corner this close (seen from above) counts as passed.
constexpr float kCornerReached = 0.35f;
// The path is asked for again this often, or when the goal moves this far.
constexpr float kReplanSeconds = 0.5f;
constexpr float kGoalMoved = 0.5f;
// Less headway than this over the watch time (a fifth of a walk's) starts a
// sidestep.
constexpr float kHeadwayWatch = 0.6f;
constexpr float kNoHeadway = 0.6f;
constexpr float kDetourSeconds = 0.45f;
// How far from the mesh an end of a path may lie.
constexpr float kMeshReach = 3.f;

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vec2 Unit(float x, float z) {
    const float n = std::hypot(x, z);
    return n > 1e-5f ? Vec2(x / n, z / n) : Vec2(0.f);
}

}  // namespace

void Steering::WalkTo(const Vec3& goal) {
    moving_ = true;
    stick_ = Toward(PlayerPosition(), goal, world_.clock().time());
}

void Steering::DriveTo(const Vec3& vehicle, const Vec3& goal) {
    moving_ = true;
    stick_ = Toward(vehicle, goal, world_.clock().time());
}

void Steering::Hold() {
    moving_ = false;
    stick_ = Vec2(0.f);
}

void Steering::Tap(const engine::RectElement& element) {
    if (auto* input = world_.GetSubsystem<engine::Input>()) input->InjectTap(element);
}

void Steering::Reset() {
    corners_.clear();
    pathGoal_ = Vec3(1e9f);
    pathTime_ = -1e9f;
    detourUntil_ = -1.f;
    Hold();
}

Vec2 Steering::Toward(const Vec3& from, const Vec3& goal, float now) {
    const auto* nav = world_.GetSubsystem<engine::Navigation>();
    if (Flat(goal, pathGoal_) > kGoalMoved || now - pathTime_ > kReplanSeconds || replan_) {
        corners_.clear();
        pathGoal_ = goal;
        pathTime_ = now;
        replan_ = false;
        if (nav && nav->built()) {
            const auto start = nav->SamplePosition(from, kMeshReach);
            const auto end = nav->SamplePosition(goal, kMeshReach);
            if (start && end) nav->CalculatePath(*start, *end, corners_);
        }
    }
    // The first corner is where the path starts, the body's point on the
    // mesh: a body standing off the mesh would turn back to it.
    for (size_t i = 1; i < corners_.size(); ++i)
        if (Flat(corners_[i], from) > kCornerReached)
            return Unit(corners_[i].x - from.x, corners_[i].z - from.z);
    return Unit(goal.x - from.x, goal.z - from.z);
}

bool Steering::Reaches(const Vec3& from, const Vec3& to, float within) const {
    const auto* nav = world_.GetSubsystem<engine::Navigation>();
    if (!nav || !nav->built()) return true;
    const auto start = nav->SamplePosition(from, kMeshReach);
    const auto end = nav->SamplePosition(to, kMeshReach);
    if (!start || !end || Flat(*end, to) > within) return false;
    std::vector<Vec3> corners;
    if (!nav->CalculatePath(*start, *end, corners) || corners.empty()) return false;
    return Flat(corners.back(), to) <= within;
}

void Steering::Apply(const Vec3& body, float now) {
    if (!moving_) {
        watchFrom_ = body;
        watchSince_ = now;
        Inject(Vec2(0.f));
        return;
    }
    if (now - watchSince_ >= kHeadwayWatch) {
        if (Flat(body, watchFrom_) >= kNoHeadway) {
            detours_ = 0;
        } else if (now >= detourUntil_) {
            // Whatever blocks (a crowd, a post) may be wide: each sidestep in
            // a row is longer than the last, to one side and then the other.
            ++detours_;
            detourUntil_ = now + kDetourSeconds * static_cast<float>(std::min(detours_, 4));
            detourSide_ = -detourSide_;
            replan_ = true;
        }
        watchFrom_ = body;
        watchSince_ = now;
    }
    Vec2 stick = stick_;
    // Aside, a quarter turn to one side, then the other the next time.
    if (now < detourUntil_) stick = Vec2(-stick_.y, stick_.x) * static_cast<float>(detourSide_);
    Inject(stick);
}

void Steering::Inject(const Vec2& stick) {
    auto* input = world_.GetSubsystem<engine::Input>();
    if (!input) return;
    // The player reads world x from the camera's "horizontal" axis and world
    // z from its "vertical" one; injected values are taken as they are.
    const MainCamera* cam = MainCamera::Instance();
    const std::string_view h = cam ? std::string_view(cam->horizontal) : engine::Input::kHorizontal;
    const std::string_view v = cam ? std::string_view(cam->vertical) : engine::Input::kVertical;
    input->InjectAxis(h, stick.x);
    input->InjectAxis(v, stick.y);
}

}  // namespace app
