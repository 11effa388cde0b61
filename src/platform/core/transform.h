#pragma once
// The pose of a scene object: local position, rotation and scale relative to
// its parent, and the world pose derived from them.
//
// A Transform lives inside its SceneObject and is never made on its own; the
// hierarchy (parent, children) belongs to the SceneObject and the Transform
// reads it from there. The world matrix is cached and recomputed lazily when
// this transform or an ancestor changes.

#include <string_view>

#include "platform/core/math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;
    int childCount() const;
    // Child by index in sibling order; index must be below childCount().
    Transform& GetChild(int index) const;
    // Descendant by a '/'-separated path of names, or null.
    Transform* Find(std::string_view path) const;

    // Local pose.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(QuatFromEuler(e)); }
    void SetLocalScale(const Vec3& s);
    void SetLocalPose(const Vec3& position, const Quat& rotation);

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    // World scale ignoring shear, as the product of local scales.
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    // Sets the world rotation so that forward points along `forward`.
    void SetForward(const Vec3& forward) { SetRotation(LookRotation(forward, kUp)); }

    // Turns the object so its forward points at `target` (world space).
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);
    void Translate(const Vec3& delta, bool inWorldSpace = false);
    // Rotates by Euler angles about local (default) or world axes.
    void Rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Rotation only: unaffected by scale and position.
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    // Rotation and scale, no position.
    Vec3 TransformVector(const Vec3& v) const;

    // Marks this transform and its descendants' world poses stale.
    void MarkDirty();
    // Changes with every change of this transform's own pose, and at least
    // once between two reads of the world pose (position(), localToWorld())
    // whenever an ancestor moved, so watchers that read the pose after the
    // version (colliders) can skip work.
    uint64_t version() const { return version_; }

private:
    SceneObject* owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{kIdentityQuat};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable bool dirty_ = true;
    // Whether a child's world pose was computed since this one was last
    // marked: while false every child is stale, and MarkDirty stops here.
    mutable bool childRead_ = false;
    uint64_t version_ = 0;
};

}  // namespace engine
