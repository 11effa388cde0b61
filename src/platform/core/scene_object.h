#pragma once
// A SceneObject is a node of a scene: a name, tag, layer, active flag, a
// transform, components and children.
//
// Ownership: a scene owns its root objects, an object owns its children and
// its components. An object is either attached to a World (it belongs to one
// of the world's scenes and runs life-cycle hooks) or detached (a template, or
// a tree a loader is still building; no hooks run). Destruction is deferred to
// the end of the frame: use World::Destroy, never delete an attached object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_handle.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;
class World;

class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Own flag, and the effective one (this and every ancestor active).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; in a world this runs enable/disable hooks
    // over the subtree and hiding ends the subtree's routines.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject& child(int index) const { return *children_.at(index); }
    // Descendant by '/'-separated names ("Desk/Tray"), or null.
    SceneObject* FindChild(std::string_view path) const;
    // Path from the scene root ("Terminal/Desk/Tray").
    std::string path() const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);

    // Moves this object under `parent` (null: a root of the parent's scene or
    // of its current scene). With worldPositionStays the world pose is kept,
    // otherwise the local pose is. Both objects must be in the same world,
    // or both detached.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // Takes ownership of a detached tree as the last child. In a world, the
    // tree attaches and its hooks run.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    // Releases a detached child (only for trees not in a world).
    std::unique_ptr<SceneObject> ReleaseChild(SceneObject& child);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && world_) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& component(int index) const { return *components_.at(index); }

    // A detached deep copy of this subtree: same names, flags, poses and
    // component settings; references inside the subtree point into the copy.
    std::unique_ptr<SceneObject> CloneTree() const;

    World* world() const { return world_; }
    Scene* scene() const { return scene_; }
    ObjectHandle handle() const { return ObjectHandle(this); }
    // True from World::Destroy until the end of the frame.
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class World;
    friend class Scene;
    friend class ObjectHandle;
    friend class Component;

    void RecomputeActive(bool parentActive);
    void SetWorldRecursive(World* world, Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    uint32_t handleSlot_;
};

}  // namespace engine
