#include "platform/core/transform.h"

#include "platform/core/scene_object.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
    return owner_->childCount();
}

Transform& Transform::GetChild(int index) const {
    return owner_->child(index).transform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = owner_->FindChild(path);
    return o ? &o->transform() : nullptr;
}

void Transform::MarkDirty() {
    ++version_;
    // A stale pose has stale descendants already: a world pose is only ever
    // computed after its parent's, so nothing below has been read since they
    // were marked. Moving a figure whose parts nobody has looked at (a
    // headless run) stops here.
    if (dirty_) return;
    dirty_ = true;
    // Children nobody has read since this pose was last marked are stale
    // already; a posed figure's parts then cost no walk over their meshes.
    if (!childRead_) return;
    childRead_ = false;
    for (int i = 0; i < owner_->childCount(); ++i) owner_->child(i).transform().MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPose(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        const Transform* p = parent();
        world_ = p ? p->localToWorld() * local : local;
        dirty_ = false;
        if (p) p->childRead_ = true;
    }
    return world_;
}

Vec3 Transform::position() const {
    // A root's matrix carries its local position unchanged in the last
    // column; building it is the dear part.
    if (!owner_->parent()) return localPosition_;
    return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    const Transform* par = parent();
    SetLocalPosition(par ? Vec3(par->worldToLocal() * Vec4(p, 1)) : p);
}

void Transform::SetRotation(const Quat& q) {
    const Transform* par = parent();
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    const Transform* par = parent();
    if (!par) {
        SetLocalPose(p, q);
        return;
    }
    SetLocalPose(Vec3(par->worldToLocal() * Vec4(p, 1)), glm::inverse(par->rotation()) * q);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, worldUp));
}

void Transform::Translate(const Vec3& delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& euler, bool inWorldSpace) {
    const Quat r = QuatFromEuler(euler);
    if (inWorldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorld() * Vec4(p, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocal() * Vec4(p, 1));
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(localToWorld() * Vec4(v, 0));
}

}  // namespace engine
