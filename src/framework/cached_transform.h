#pragma once
// CachedTransform: a behaviour that keeps a pointer to its own transform,
// taken once when the object wakes. It is the base of InstanceMono and so of
// the stations. Its two steps run in this order: wake-up (stores
// `_transform`) and start; derived classes override OnStart and run the
// base's first. The transform belongs to the object; this only refers to it.

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

namespace TAVRIN {

class CachedTransform : public engine::Behaviour {
public:
    engine::Transform* _transform = nullptr;

    void OnWake() override { _transform = &transform(); }
    void OnStart() override {}

protected:
    CachedTransform() = default;
    // Copies carry no cached pointer: a clone stores its own when it wakes.
    CachedTransform(const CachedTransform& other) : engine::Behaviour(other) {}
};

}  // namespace TAVRIN
