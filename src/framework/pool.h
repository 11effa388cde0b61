#pragma once
// Object pools: a hidden object is a free one. Pool and TravellerPool hand
// out the first hidden element of a list (placed, turned and shown), or make
// a new one from the template when every element is in use. Returning an
// object is hiding it; nothing else is reset, so the caller re-initialises
// parent, scale, tweens and fields after every request.
//
// The lists hold plain pointers into the scene: the scene owns the objects,
// the pools only refer to them. Elements are either scene objects or a
// component type (Money); the template is a hidden object in the same world,
// so a new element lands in the world the template lives in.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace TAVRIN {

namespace pool_detail {

template <class T>
engine::SceneObject& ObjectOf(T& element) {
    if constexpr (std::is_base_of_v<engine::SceneObject, T>)
        return element;
    else
        return element.object();
}

template <class T>
T* ElementOf(engine::SceneObject& object) {
    if constexpr (std::is_base_of_v<engine::SceneObject, T>)
        return &object;
    else
        return object.GetComponent<T>();
}

// The first hidden element, placed and shown; null when all are in use.
template <class T>
T* TakeFree(const std::vector<T*>& objects, const engine::Vec3& position,
            const engine::Quat& rotation) {
    for (T* element : objects) {
        if (!element) continue;
        engine::SceneObject& o = ObjectOf(*element);
        if (o.activeInHierarchy()) continue;
        o.transform().SetPositionAndRotation(position, rotation);
        o.SetActive(true);
        return element;
    }
    return nullptr;
}

// A fresh copy of the template at `position`, unrotated, shown. The asked
// rotation is deliberately not applied: callers that care turn it after.
template <class T>
T* MakeNew(const T* templ, const engine::Vec3& position) {
    if (!templ) {
        engine::LogError(
            "Pool: the pool has no template; set the template field of this pool on the "
            "PoolManager in the scene");
        return nullptr;
    }
    const engine::SceneObject& source = ObjectOf(const_cast<T&>(*templ));
    engine::World* world = source.world();
    if (!world) {
        engine::LogError("Pool: the template '" + source.name() +
                         "' is not in a world; keep pool templates as hidden objects of the "
                         "level scene");
        return nullptr;
    }
    engine::SceneObject& made = world->Instantiate(source, position, engine::kIdentityQuat);
    made.SetActive(true);
    T* element = ElementOf<T>(made);
    if (!element)
        engine::LogError("Pool: the template '" + source.name() +
                         "' lacks the pooled component; add it to the template object");
    return element;
}

}  // namespace pool_detail

// From the pool field itself: a new element grows it by one (a new list,
// one longer, replaces the old).
template <class T>
T* Pool(std::vector<T*>& objects, const T* templ, const engine::Vec3& position,
        const engine::Quat& rotation) {
    if (T* free = pool_detail::TakeFree(objects, position, rotation)) return free;
    T* made = pool_detail::MakeNew(templ, position);
    if (made) {
        std::vector<T*> grown(objects);
        grown.push_back(made);
        objects = std::move(grown);
    }
    return made;
}

// Travellers: the spawner owns its lists and appends new travellers itself,
// so a new one is returned without being added.
template <class T>
T* TravellerPool(const std::vector<T*>& objects, const T* templ, const engine::Vec3& position,
                 const engine::Quat& rotation) {
    if (T* free = pool_detail::TakeFree(objects, position, rotation)) return free;
    return pool_detail::MakeNew(templ, position);
}

}  // namespace TAVRIN
