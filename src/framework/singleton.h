#pragma once
// Base of every scene manager: one live instance per class, reached through
// T::Instance(). The first object of the class to wake becomes the instance;
// a later one destroys its own object before its OnAwake can run. With
// _dontDestroyOnLoad the instance survives scene loads.
//
// Derived classes override OnAwake() for their wake-up work. The engine's own
// wake-up hook is taken (final) so the order is always: set the instance,
// mark it persistent, then OnAwake.

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/object_handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The live instance, or null when none is awake (or it was destroyed).
    static T* Instance() { return handle_.Alive() && !instance_->destroyedOrPending() ? instance_ : nullptr; }

    bool _dontDestroyOnLoad = false;
    engine::Transform* _transform = nullptr;

    template <class F>
    static void DeclareFields(F& f) {
        f.Field("_dontDestroyOnLoad", &Singleton::_dontDestroyOnLoad);
    }

protected:
    Singleton() = default;
    Singleton(const Singleton& other)
        : engine::Behaviour(other), _dontDestroyOnLoad(other._dontDestroyOnLoad) {}

    virtual void OnAwake() { _transform = &transform(); }

private:
    void OnWake() final {
        if (T* live = Instance(); live && live != static_cast<T*>(this)) {
            world()->Destroy(object());
            return;
        }
        instance_ = static_cast<T*>(this);
        handle_ = object().handle();
        if (_dontDestroyOnLoad) world()->MarkPersistent(object());
        OnAwake();
    }

    bool destroyedOrPending() const { return object().pendingDestroy(); }

    static inline T* instance_ = nullptr;
    static inline engine::ObjectHandle handle_;
};
