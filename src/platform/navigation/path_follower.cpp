/*
 * Turns a fraction of a path into a transform. Placement always goes through Apply, which gets the
 * curve from Path, evaluates it and writes the position and, where wanted, the rotation. Path
 * rebuilds the curve only when the point list differs from the copy it was built from, and the
 * late step compares against that same copy.
 */
#include "platform/navigation/path_follower.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace engine {

const SmoothPath& PathFollower::Path() {
    if (points != builtFrom_) {
        builtFrom_ = points;
        path_ = SmoothPath(points);
    }
    return path_;
}

float PathFollower::length() {
    return Path().length();
}

void PathFollower::SetPercent(float value) {
    percent = std::clamp(value, 0.f, 1.f);
    Apply();
}

void PathFollower::Apply() {
    const SmoothPath& path = Path();
    // Recorded before the empty check, so a follower without points is not applied again at each
    // late step; it waits for new points or a new percent.
    applied_ = percent;
    if (path.empty()) {
        if (!warned_)
            LogWarning("PathFollower on '" + object().path() +
                       "' has no points: give it at least two path points");
        warned_ = true;
        return;
    }
    const SmoothPath::Sample at = path.Evaluate(percent);
    Transform& t = transform();
    // A single-point path has a zero direction, which gives no heading, so the rotation is left
    // alone.
    const bool turn = orientToPath && glm::length(at.direction) > 0;
    const Quat facing = turn ? LookRotation(at.direction, kUp) : Quat();
    if (space == Space::Parent) {
        t.SetLocalPosition(at.position);
        if (turn) t.SetLocalRotation(facing);
    } else {
        t.SetPosition(at.position);
        if (turn) t.SetRotation(facing);
    }
}

void PathFollower::OnStart() {
    Apply();
}

void PathFollower::OnLateUpdate() {
    if (percent != applied_ || points != builtFrom_) Apply();
}

void PathFollower::DeclareFields(Fields<PathFollower>& f) {
    f.Field("points", &PathFollower::points)
        .Enum("space", &PathFollower::space, {{"World", Space::World}, {"Parent", Space::Parent}})
        .Field("orientToPath", &PathFollower::orientToPath)
        .Field("percent", &PathFollower::percent);
}

}  // namespace engine
