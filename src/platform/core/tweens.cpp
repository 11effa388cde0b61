/*
 * Builds the tweens behind the Tweens calls. A maker allocates the core for its kind of value,
 * AddTween sets duration and ease, and the TweenEngine takes ownership and gives back the handle.
 * A core that drives a value stores its starting state in Begin and writes the blended value in
 * Apply, so Begin has to come first. Distance tells how far the value travels, in the units of
 * that value. The free Lerp and Distance overloads let one template serve numbers, vectors,
 * rotations and colors.
 */
#include "platform/core/tweens.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/tween_core.h"
#include "platform/core/tween_engine.h"
#include "platform/core/tween_sequence_core.h"

namespace engine {
namespace {

// Not clamped: a factor above 1, as an overshooting ease gives, carries the value past its end.
float Lerp(float a, float b, float e) {
    return a + (b - a) * e;
}
// Works in double so that b - a cannot overflow and large ints keep their exact value. Halves
// round away from zero: 0 to 5 at 0.5 is 2.5 and gives 3.
int Lerp(int a, int b, float e) {
    return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * e));
}
template <class V>
V Lerp(const V& a, const V& b, float e) {
    return a + (b - a) * e;
}
// For a Quat this beats the template above, since a plain function wins over an equally good
// template. Rotations therefore turn along an arc instead of being blended component by component.
Quat Lerp(const Quat& a, const Quat& b, float e) {
    return glm::slerp(a, b, e);
}
engine::Color Lerp(const engine::Color& a, const engine::Color& b, float e) {
    return engine::Color::Lerp(a, b, e);
}

double Distance(float a, float b) {
    return std::abs(b - a);
}
// Widened before subtracting, so two ints far apart do not overflow.
double Distance(int a, int b) {
    return std::abs(static_cast<double>(b) - a);
}
template <class V>
double Distance(const V& a, const V& b) {
    return glm::length(b - a);
}
double Distance(const Quat& a, const Quat& b) {
    return AngleBetween(a, b);
}
double Distance(const engine::Color& a, const engine::Color& b) {
    return glm::length(b.ToVec4() - a.ToVec4());
}

// A value driven through a getter and a setter.
template <class T, class SetArg>
class ValueTween final : public TweenCore {
public:
    // SetArg is separate from T so that numbers reach the setter by value and larger types by
    // const reference. No target or subject is set here, so anything the two functions capture by
    // reference must stay valid while the tween can still run.
    ValueTween(std::function<T()> get, std::function<void(SetArg)> set, const T& end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

protected:
    void Begin() override { start_ = get_(); }
    void Apply(float eased, int) override { set_(Lerp(start_, end_, eased)); }
    // The engine:: prefix is needed: inside the class the bare name finds this member and hides
    // the free overloads.
    double Distance() const override { return engine::Distance(start_, end_); }

private:
    std::function<T()> get_;
    std::function<void(SetArg)> set_;
    T start_{}, end_;
};

// Tweens that write to a transform keep it by pointer: the subject handle is
// checked before every write, so the pointer is only used while it is valid.
class TransformTween : public TweenCore {
protected:
    explicit TransformTween(Transform& t) : transform_(&t) {
        SetTarget(t.object());
        SetSubject(t.object());
    }
    Transform* transform_;
};

enum class VectorProperty : uint8_t { Position, LocalPosition, LocalScale };

// Position or scale, on every axis or on one (axis 0..2).
class VectorTween final : public TransformTween {
public:
    // An axis of -1 drives the whole vector. For a single axis only end[axis] matters; the makers
    // fill the other components with 0.
    VectorTween(Transform& t, VectorProperty property, int axis, const Vec3& end)
        : TransformTween(t), property_(property), axis_(axis), end_(end) {}

protected:
    void Begin() override { start_ = Read(); }
    void Apply(float eased, int) override {
        Vec3 v = Lerp(start_, end_, eased);
        // For one axis, only that component of the blend is kept and the rest is read afresh at
        // each write, which is what lets tweens on different axes run together. Halfway through a
        // MoveX from 0 to 10, with y moved to 7 by something else, this writes x = 5 and leaves y
        // at 7.
        if (axis_ >= 0) {
            const float along = v[axis_];
            v = Read();
            v[axis_] = along;
        }
        switch (property_) {
            case VectorProperty::Position:
                transform_->SetPosition(v);
                break;
            case VectorProperty::LocalPosition:
                transform_->SetLocalPosition(v);
                break;
            case VectorProperty::LocalScale:
                transform_->SetLocalScale(v);
                break;
        }
    }
    // Leaves out the filler zeros of a single-axis end: MoveX from (0, 5, 0) to 10 is 10 away,
    // while the full vector difference would give about 11.2.
    double Distance() const override {
        return axis_ >= 0 ? std::abs(end_[axis_] - start_[axis_]) : glm::length(end_ - start_);
    }

private:
    Vec3 Read() const {
        switch (property_) {
            case VectorProperty::Position:
                return transform_->position();
            case VectorProperty::LocalPosition:
                return transform_->localPosition();
            case VectorProperty::LocalScale:
                return transform_->localScale();
        }
        // Matches no enumerator; it gives the function a value on every path.
        return {};
    }
    VectorProperty property_;
    int axis_;
    Vec3 start_{0}, end_;
};

class RotateTween final : public TransformTween {
public:
    RotateTween(Transform& t, bool world, RotateMode mode, const Vec3& euler)
        : TransformTween(t), world_(world), mode_(mode), euler_(euler) {}
    // A quaternion end always takes the shortest turn: mode_ keeps its default, and byQuat_ tells
    // Begin to leave endQ_ as given.
    RotateTween(Transform& t, bool world, const Quat& end)
        : TransformTween(t), world_(world), byQuat_(true), endQ_(end) {}

protected:
    void Begin() override {
        startQ_ = world_ ? transform_->rotation() : transform_->localRotation();
        startE_ = EulerFromQuat(startQ_);
        // Shortest blends quaternions and fills endQ_; the other two modes blend Euler angles and
        // fill endE_. Apply and Distance choose by the same test on mode_, so a new mode has to be
        // handled in all three places.
        switch (mode_) {
            case RotateMode::Shortest:
                if (!byQuat_) endQ_ = QuatFromEuler(euler_);
                break;
            case RotateMode::FastBeyond360:
                endE_ = euler_;
                break;
            case RotateMode::Additive:
                // Relative to the angles in place when the tween begins, not when it was made: a
                // start of 30 degrees about y plus 90 gives 120.
                endE_ = startE_ + euler_;
                break;
        }
    }
    void Apply(float eased, int) override {
        // A quaternion cannot tell 720 degrees from 0, so turns past a full circle have to be
        // blended as angles. From 0 to 720 about y, a quarter of the way is 180, where slerp would
        // stand still.
        const Quat q = mode_ == RotateMode::Shortest ? glm::slerp(startQ_, endQ_, eased)
                                                     : QuatFromEuler(Lerp(startE_, endE_, eased));
        if (world_)
            transform_->SetRotation(q);
        else
            transform_->SetLocalRotation(q);
    }
    // The angle modes count the whole journey, so 0 to 720 about y measures 720 and not 0.
    double Distance() const override {
        return mode_ == RotateMode::Shortest ? AngleBetween(startQ_, endQ_)
                                             : glm::length(endE_ - startE_);
    }

private:
    bool world_;
    RotateMode mode_ = RotateMode::Shortest;
    bool byQuat_ = false;
    Vec3 euler_{0}, startE_{0}, endE_{0};
    Quat startQ_{kIdentityQuat}, endQ_{kIdentityQuat};
};

class LookAtTween final : public TransformTween {
public:
    LookAtTween(Transform& t, const Vec3& point, AxisConstraint axes, const Vec3& up)
        : TransformTween(t), point_(point), axes_(static_cast<uint8_t>(axes)), up_(up) {}

protected:
    // Start, direction and end are worked out once here, in world space; if the object moves
    // during the tween, the end rotation is not worked out again.
    void Begin() override {
        startQ_ = transform_->rotation();
        const Vec3 toward = point_ - transform_->position();
        // A point on top of the object gives no direction to face, so the start rotation serves as
        // the end.
        endQ_ = glm::length(toward) < 1e-6f ? startQ_ : LookRotation(toward, up_);
        if (axes_ != 0) {
            // Axes the look may not turn about keep their start angle.
            const Vec3 from = EulerFromQuat(startQ_);
            Vec3 to = EulerFromQuat(endQ_);
            // Bit i of the mask allows axis i. With Y alone the mask is 2: bits 0 and 2 are clear,
            // so x and z go back to their start angles and only y takes the look's angle.
            for (int i = 0; i < 3; ++i)
                if (!(axes_ & (1u << i))) to[i] = from[i];
            endQ_ = QuatFromEuler(to);
        }
    }
    void Apply(float eased, int) override {
        transform_->SetRotation(glm::slerp(startQ_, endQ_, eased));
    }
    double Distance() const override { return AngleBetween(startQ_, endQ_); }

private:
    Vec3 point_;
    uint8_t axes_;
    Vec3 up_;
    Quat startQ_{kIdentityQuat}, endQ_{kIdentityQuat};
};

class PunchScaleTween final : public TransformTween {
public:
    // A vibrato below 1 is raised to 1, because with 0 half-waves the sine would stay at 0 and
    // nothing would move.
    PunchScaleTween(Transform& t, const Vec3& punch, int vibrato, float elasticity)
        : TransformTween(t),
          punch_(punch),
          vibrato_(vibrato < 1 ? 1 : vibrato),
          elasticity_(std::clamp(elasticity, 0.f, 1.f)) {}

protected:
    void Begin() override { start_ = transform_->localScale(); }
    void Apply(float eased, int) override {
        // Clamped because an ease that overshoots 1 would turn the fall-off 1 - p negative and
        // flip the swing.
        const float p = std::clamp(eased, 0.f, 1.f);
        // `vibrato` half-waves whose height falls off linearly to nothing.
        float wave = std::sin(std::numbers::pi_v<float> * vibrato_ * p);
        // Only the swings against the punch are scaled; an elasticity of 0 removes them and leaves
        // just the outward ones.
        if (wave < 0) wave *= elasticity_;
        // With vibrato 2, p = 0.25 gives a sine of 1 times 0.75, so 75% of the punch; p = 0.75
        // gives -1 times 0.25, so 25% the other way, times elasticity. At p = 1 the factor is 0
        // and the scale lands on its start.
        transform_->SetLocalScale(start_ + punch_ * (wave * (1 - p)));
    }
    // The scale ends where it began, so start to end would measure 0; the size of the punch stands
    // in for it.
    double Distance() const override { return glm::length(punch_); }

private:
    Vec3 punch_;
    int vibrato_;
    float elasticity_;
    Vec3 start_{1};
};

class JumpTween final : public TransformTween {
public:
    // Fewer than one jump becomes one, since with 0 the hop phase would stay at 0 and the object
    // would slide along the straight line.
    JumpTween(Transform& t, bool world, const Vec3& end, float height, int jumps)
        : TransformTween(t),
          world_(world),
          end_(end),
          height_(height),
          jumps_(jumps < 1 ? 1 : jumps) {}

protected:
    void Begin() override {
        start_ = world_ ? transform_->position() : transform_->localPosition();
    }
    void Apply(float eased, int) override {
        // The straight path is not clamped but the hop count below is, so an overshooting ease
        // slides past the end without starting another hop.
        Vec3 v = Lerp(start_, end_, eased);
        // Each hop is a parabola 4h·f·(1-f) over its share of the way.
        const float hops = std::clamp(eased, 0.f, 1.f) * jumps_;
        // f is the progress within the current hop. With 2 jumps, eased 0.25 gives hops = 0.5 and
        // f = 0.5, the top of the first hop, where the added height is exactly height_. At eased
        // 1, hops is 2 and f is 0, so the object lands on the end.
        const float f = hops - std::floor(hops);
        v.y += height_ * 4 * f * (1 - f);
        if (world_)
            transform_->SetPosition(v);
        else
            transform_->SetLocalPosition(v);
    }
    // Measures the straight line only; the height of the arcs does not count.
    double Distance() const override { return glm::length(end_ - start_); }

private:
    bool world_;
    Vec3 end_;
    float height_;
    int jumps_;
    Vec3 start_{0};
};

// A clock with nothing to drive: the call is its OnComplete.
class DelayTween final : public TweenCore {
protected:
    void Apply(float, int) override {}
};

// NaN fails the comparison and infinity fails isfinite, so both are logged like a negative value.
// The result is then 0, and the tween is still made, so the caller gets a handle either way.
float CheckedDuration(float duration) {
    if (duration >= 0 && std::isfinite(duration)) return duration;
    LogError("tween made with duration " + std::to_string(duration) +
             ": give a duration of 0 seconds or more");
    return 0;
}

// The default ease is looked up at each call, so a change to the engine's default applies to
// tweens made afterwards. Duration and ease have to be set before Add, which takes the pointer
// away.
TweenHandle AddTween(std::unique_ptr<TweenCore> t, float duration,
                     Ease ease = TweenEngine::Instance().defaultEase()) {
    t->duration = CheckedDuration(duration);
    t->ease = ease;
    return TweenEngine::Instance().Add(std::move(t));
}

TweenHandle AddVector(Transform& t, VectorProperty p, int axis, const Vec3& end, float d) {
    return AddTween(std::make_unique<VectorTween>(t, p, axis, end), d);
}

}  // namespace

TweenHandle Tweens::Float(std::function<float()> get, std::function<void(float)> set, float end,
                          float duration) {
    return AddTween(std::make_unique<ValueTween<float, float>>(std::move(get), std::move(set), end),
                    duration);
}

TweenHandle Tweens::Int(std::function<int()> get, std::function<void(int)> set, int end,
                        float duration) {
    return AddTween(std::make_unique<ValueTween<int, int>>(std::move(get), std::move(set), end),
                    duration);
}

TweenHandle Tweens::Vector2(std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                            const Vec2& end, float duration) {
    return AddTween(
        std::make_unique<ValueTween<Vec2, const Vec2&>>(std::move(get), std::move(set), end),
        duration);
}

TweenHandle Tweens::Vector3(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                            const Vec3& end, float duration) {
    return AddTween(
        std::make_unique<ValueTween<Vec3, const Vec3&>>(std::move(get), std::move(set), end),
        duration);
}

TweenHandle Tweens::Vector4(std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                            const Vec4& end, float duration) {
    return AddTween(
        std::make_unique<ValueTween<Vec4, const Vec4&>>(std::move(get), std::move(set), end),
        duration);
}

TweenHandle Tweens::Quaternion(std::function<Quat()> get, std::function<void(const Quat&)> set,
                               const Quat& end, float duration) {
    return AddTween(
        std::make_unique<ValueTween<Quat, const Quat&>>(std::move(get), std::move(set), end),
        duration);
}

// Inside Tweens the bare name Color means this function, so the type has to be written
// engine::Color.
TweenHandle Tweens::Color(std::function<engine::Color()> get,
                          std::function<void(const engine::Color&)> set, const engine::Color& end,
                          float duration) {
    return AddTween(std::make_unique<ValueTween<engine::Color, const engine::Color&>>(
                        std::move(get), std::move(set), end),
                    duration);
}

TweenHandle Tweens::Move(Transform& t, const Vec3& end, float d) {
    return AddVector(t, VectorProperty::Position, -1, end, d);
}
TweenHandle Tweens::LocalMove(Transform& t, const Vec3& end, float d) {
    return AddVector(t, VectorProperty::LocalPosition, -1, end, d);
}
TweenHandle Tweens::MoveX(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::Position, 0, Vec3(end, 0, 0), d);
}
TweenHandle Tweens::MoveY(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::Position, 1, Vec3(0, end, 0), d);
}
TweenHandle Tweens::MoveZ(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::Position, 2, Vec3(0, 0, end), d);
}
TweenHandle Tweens::LocalMoveX(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::LocalPosition, 0, Vec3(end, 0, 0), d);
}
TweenHandle Tweens::LocalMoveY(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::LocalPosition, 1, Vec3(0, end, 0), d);
}
TweenHandle Tweens::LocalMoveZ(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::LocalPosition, 2, Vec3(0, 0, end), d);
}

TweenHandle Tweens::Rotate(Transform& t, const Vec3& euler, float d, RotateMode mode) {
    // The bool picks the space: true reads and writes the world rotation, false the local one. The
    // jump makers pass theirs the same way.
    return AddTween(std::make_unique<RotateTween>(t, true, mode, euler), d);
}
TweenHandle Tweens::LocalRotate(Transform& t, const Vec3& euler, float d, RotateMode mode) {
    return AddTween(std::make_unique<RotateTween>(t, false, mode, euler), d);
}
TweenHandle Tweens::Rotate(Transform& t, const Quat& end, float d) {
    return AddTween(std::make_unique<RotateTween>(t, true, end), d);
}
TweenHandle Tweens::LocalRotate(Transform& t, const Quat& end, float d) {
    return AddTween(std::make_unique<RotateTween>(t, false, end), d);
}
TweenHandle Tweens::LookAt(Transform& t, const Vec3& point, float d, AxisConstraint axes,
                           const Vec3& up) {
    return AddTween(std::make_unique<LookAtTween>(t, point, axes, up), d);
}

TweenHandle Tweens::Scale(Transform& t, const Vec3& end, float d) {
    return AddVector(t, VectorProperty::LocalScale, -1, end, d);
}
TweenHandle Tweens::Scale(Transform& t, float end, float d) {
    // Vec3(end) puts the number in all three components, for a uniform scale.
    return AddVector(t, VectorProperty::LocalScale, -1, Vec3(end), d);
}
TweenHandle Tweens::ScaleX(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::LocalScale, 0, Vec3(end, 0, 0), d);
}
TweenHandle Tweens::ScaleY(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::LocalScale, 1, Vec3(0, end, 0), d);
}
TweenHandle Tweens::ScaleZ(Transform& t, float end, float d) {
    return AddVector(t, VectorProperty::LocalScale, 2, Vec3(0, 0, end), d);
}
// Linear because the swings are already shaped by the sine and its fall-off; another ease would
// space them unevenly in time.
TweenHandle Tweens::PunchScale(Transform& t, const Vec3& punch, float d, int vibrato,
                               float elasticity) {
    return AddTween(std::make_unique<PunchScaleTween>(t, punch, vibrato, elasticity), d,
                    Ease::Linear);
}

// The ease runs over the whole path, so it also sets the pace of the hops: with out-quad, the
// first of two hops is over after about 29% of the time.
TweenHandle Tweens::Jump(Transform& t, const Vec3& end, float height, int jumps, float d) {
    return AddTween(std::make_unique<JumpTween>(t, true, end, height, jumps), d);
}
TweenHandle Tweens::LocalJump(Transform& t, const Vec3& end, float height, int jumps, float d) {
    return AddTween(std::make_unique<JumpTween>(t, false, end, height, jumps), d);
}

// The wait is the tween's duration, not its start delay, so it goes through CheckedDuration and a
// negative wait becomes 0.
TweenHandle Tweens::DelayedCall(float delay, std::function<void()> fn) {
    TweenHandle h = AddTween(std::make_unique<DelayTween>(), delay, Ease::Linear);
    h.OnComplete(std::move(fn));
    return h;
}

// Starts with length 0 and grows as items go in. The linear ease makes the playhead advance
// evenly, so items play at the times they were given, each tween with its own ease.
Sequence Tweens::NewSequence() {
    return Sequence(AddTween(std::make_unique<SequenceCore>(), 0, Ease::Linear));
}

// This and the calls below pass straight to the one shared engine, so they reach tweens whichever
// code made them.
int Tweens::Kill(std::string_view id, bool complete) {
    return TweenEngine::Instance().Kill(id, complete);
}
int Tweens::KillTarget(const SceneObject& target, bool complete) {
    return TweenEngine::Instance().KillTarget(target, complete);
}
int Tweens::KillTarget(const void* key, bool complete) {
    return TweenEngine::Instance().KillTarget(key, complete);
}
int Tweens::KillAll(bool complete) {
    return TweenEngine::Instance().KillAll(complete);
}
int Tweens::Complete(std::string_view id) {
    return TweenEngine::Instance().Complete(id);
}
bool Tweens::IsTweening(std::string_view id) {
    return TweenEngine::Instance().IsTweening(id);
}

}  // namespace engine
