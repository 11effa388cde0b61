#pragma once
// PathFollower places its object at a fraction of the way along an authored
// path: `percent` 0 is the first point, 1 the last, 0.5 halfway by distance
// travelled. The path runs smoothly through its points (see SmoothPath) and,
// with `orientToPath`, the object faces along it, pitching with a climbing
// or descending path (an aeroplane taking off).
//
// A tween drives it through SetPercent, which places the object at once;
// code or a loader that writes `percent` directly is caught up in the late
// step. Points are in world space or in the space of the object's parent
// (`space`), so a path authored under a moving root moves with it.
//
// The follower owns its points and the arc-length table built from them,
// rebuilt whenever `points` changes.

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/navigation/smooth_path.h"

namespace engine {

class PathFollower : public ComponentOf<PathFollower, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "PathFollower";
    enum class Space { World, Parent };

    std::vector<Vec3> points;
    Space space = Space::World;
    bool orientToPath = true;
    float percent = 0.f;

    // Sets `percent` (clamped to 0..1) and places the object there.
    void SetPercent(float value);
    // Places the object at the current `percent`.
    void Apply();
    // Length of the smoothed path.
    float length();

    void OnStart() override;
    void OnLateUpdate() override;

    static void DeclareFields(Fields<PathFollower>& f);

private:
    const SmoothPath& Path();

    SmoothPath path_;
    std::vector<Vec3> builtFrom_;
    float applied_ = -1.f;
    bool warned_ = false;
};

}  // namespace engine
