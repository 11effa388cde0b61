/*
 * Looks up scene objects by slash-separated path: the first name picks a root, and
 * SceneObject::FindChild resolves the rest below it.
 */
#include "platform/core/scene.h"

#include "platform/core/scene_object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots can share a name, so a miss under one moves on to the next.
        if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

}  // namespace engine
