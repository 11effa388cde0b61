#pragma once
// Steering: the autopilot's hands. It turns "walk there", "drive there",
// "let go" and "tap that" into what a player's fingers give the game: the
// two joystick axes, injected through Input, and taps on overlay elements,
// injected through Input as touches. A walk follows the navigation mesh's
// path (the player walks on the same floor the travellers do); a drive
// points the stick at the next corner of the path from the vehicle, since
// the vehicle turns toward the stick at its own pace. When the player makes
// no headway the stick swings aside for a moment to get round what blocks it.
//
// One command per frame: the last one given before Apply() counts. It refers
// to the World and its subsystems, which outlive it.

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class RectElement;
class World;
}  // namespace engine

namespace app {

class Steering {
public:
    explicit Steering(engine::World& world) : world_(world) {}

    // Walks the player toward `goal` this frame.
    void WalkTo(const engine::Vec3& goal);
    // Steers the vehicle the player sits in toward `goal` this frame.
    void DriveTo(const engine::Vec3& vehicle, const engine::Vec3& goal);
    // The stick at rest.
    void Hold();
    // A press and release on the element's centre, now.
    void Tap(const engine::RectElement& element);

    // Whether the navigation mesh leads from `from` to within `within` of
    // `to` (seen from above); true where the scene has no mesh.
    bool Reaches(const engine::Vec3& from, const engine::Vec3& to, float within) const;

    // Injects this frame's stick, measured against where the body is.
    void Apply(const engine::Vec3& body, float now);
    // Forgets the path (a scene change).
    void Reset();

private:
    // The direction, seen from above, to the next corner of the path from
    // `from` to `goal`.
    engine::Vec2 Toward(const engine::Vec3& from, const engine::Vec3& goal, float now);
    void Inject(const engine::Vec2& stick);

    engine::World& world_;
    engine::Vec2 stick_{0.f};
    bool moving_ = false;
    bool replan_ = false;
    std::vector<engine::Vec3> corners_;
    engine::Vec3 pathGoal_{1e9f};
    float pathTime_ = -1e9f;
    // Headway watch and the sidestep it starts.
    engine::Vec3 watchFrom_{0.f};
    float watchSince_ = 0.f;
    float detourUntil_ = -1.f;
    int detourSide_ = 1;
    int detours_ = 0;
};

}  // namespace app
