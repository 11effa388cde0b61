#pragma once
// Tweens makes tweens. Each maker returns a handle (see tween.h) to shape
// further with ease, delay, loops, id, target and callbacks:
//
//   Tweens::Move(transform, Vec3(1, 0, 0), 0.5f).SetEase(Ease::OutBack).SetId("MoneyTimer");
//   Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 10.f, 2.f)
//       .SetLoops(4, LoopType::Yoyo);
//   Tweens::DelayedCall(1.f, [] { ... }).SetRealTime(true);
//   Tweens::Kill("UnlockSpeed");  Tweens::KillTarget(object);
//
// Value ramps drive any value through a getter and a setter: the start value
// is read from the getter when the tween starts (after its delay) and the
// setter gets the value after every advance. The overlay's fills, sizes and
// anchored positions are float and Vec2 ramps. Transform tweens write to the
// transform's object and are targeted at it: once the object is destroyed
// they die without touching it. Single-axis tweens change that axis alone,
// so two of them on different axes do not fight. Angles are degrees.
// Every tween is driven by the process-wide TweenEngine; the default ease is
// the engine's (out-quad), except delayed calls, punches and sequences, which
// run linear.

#include <functional>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/tween.h"
#include "platform/core/tween_sequence.h"

namespace engine {

class SceneObject;
class Transform;

// How a rotation tween gets from its start to its end.
enum class RotateMode : uint8_t {
    Shortest,       // the shortest turn to the end rotation
    FastBeyond360,  // Euler angles taken literally: 0 -> 720 about y spins twice
    Additive,       // the end angles are added to the start angles
};

// Axes a look-at may turn about; None turns freely.
enum class AxisConstraint : uint8_t { None = 0, X = 1, Y = 2, Z = 4 };
constexpr AxisConstraint operator|(AxisConstraint a, AxisConstraint b) {
    return static_cast<AxisConstraint>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

class Tweens {
public:
    // Value ramps.
    static TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float end,
                             float duration);
    // Interpolates as a real number and rounds to the nearest integer.
    static TweenHandle Int(std::function<int()> get, std::function<void(int)> set, int end,
                           float duration);
    static TweenHandle Vector2(std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                               const Vec2& end, float duration);
    static TweenHandle Vector3(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                               const Vec3& end, float duration);
    static TweenHandle Vector4(std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                               const Vec4& end, float duration);
    // Shortest turn; speed-based in degrees per second.
    static TweenHandle Quaternion(std::function<Quat()> get, std::function<void(const Quat&)> set,
                                  const Quat& end, float duration);
    static TweenHandle Color(std::function<engine::Color()> get,
                             std::function<void(const engine::Color&)> set,
                             const engine::Color& end, float duration);

    // Position, world or local (relative to the parent).
    static TweenHandle Move(Transform& transform, const Vec3& end, float duration);
    static TweenHandle LocalMove(Transform& transform, const Vec3& end, float duration);
    static TweenHandle MoveX(Transform& transform, float end, float duration);
    static TweenHandle MoveY(Transform& transform, float end, float duration);
    static TweenHandle MoveZ(Transform& transform, float end, float duration);
    static TweenHandle LocalMoveX(Transform& transform, float end, float duration);
    static TweenHandle LocalMoveY(Transform& transform, float end, float duration);
    static TweenHandle LocalMoveZ(Transform& transform, float end, float duration);

    // Rotation to Euler angles (or, additive, by them), world or local.
    static TweenHandle Rotate(Transform& transform, const Vec3& eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static TweenHandle LocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration,
                                   RotateMode mode = RotateMode::Shortest);
    static TweenHandle Rotate(Transform& transform, const Quat& end, float duration);
    static TweenHandle LocalRotate(Transform& transform, const Quat& end, float duration);
    // Turns the forward axis toward a world point, only about the allowed axes.
    static TweenHandle LookAt(Transform& transform, const Vec3& point, float duration,
                              AxisConstraint axes = AxisConstraint::None, const Vec3& up = kUp);

    // Local scale.
    static TweenHandle Scale(Transform& transform, const Vec3& end, float duration);
    static TweenHandle Scale(Transform& transform, float end, float duration);
    static TweenHandle ScaleX(Transform& transform, float end, float duration);
    static TweenHandle ScaleY(Transform& transform, float end, float duration);
    static TweenHandle ScaleZ(Transform& transform, float end, float duration);
    // Swings the scale around its start by up to `punch` and back: `vibrato`
    // swings, the return swings `elasticity` (0..1) as far as the outward ones.
    static TweenHandle PunchScale(Transform& transform, const Vec3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.f);

    // Arcs to `end` in `jumps` hops whose tops are `height` above the straight
    // line (up is world +y, or the parent's +y for a local jump).
    static TweenHandle Jump(Transform& transform, const Vec3& end, float height, int jumps,
                            float duration);
    static TweenHandle LocalJump(Transform& transform, const Vec3& end, float height, int jumps,
                                 float duration);

    // Calls `fn` after `delay` seconds (game time unless SetRealTime).
    static TweenHandle DelayedCall(float delay, std::function<void()> fn);
    static Sequence NewSequence();

    // Engine-wide controls; each returns how many tweens it reached.
    static int Kill(std::string_view id, bool complete = false);
    static int KillTarget(const SceneObject& target, bool complete = false);
    static int KillTarget(const void* key, bool complete = false);
    // Pass the object itself (`*object`): its address is a different key.
    static int KillTarget(const SceneObject* object, bool complete = false) = delete;
    static int KillAll(bool complete = false);
    static int Complete(std::string_view id);
    static bool IsTweening(std::string_view id);
};

}  // namespace engine
