#pragma once
// A weak reference to a scene object that knows when the object is gone.
//
// Every SceneObject takes a slot in one process-wide table when it is made and
// frees it (raising the slot's generation) when it is deleted, so a handle
// costs two loads to check. Tweens, routines and the game keep handles where
// the object may be destroyed under them. Main thread only.

#include <cstdint>

namespace engine {

class SceneObject;

class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(const SceneObject* object);

    // The object, or null once it has been deleted (or for an empty handle).
    SceneObject* Get() const;
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;

private:
    friend class SceneObject;
    static uint32_t Register(SceneObject* object);
    static void Unregister(uint32_t slot);
    static uint32_t GenerationOf(uint32_t slot);

    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

}  // namespace engine
