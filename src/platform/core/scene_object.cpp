/*
 * Maintains the tree of scene objects: owning lists of children and components, back pointers to
 * parent, world and scene, and an active flag cached per node. SetParent moves the owning pointer
 * first, then refreshes the back pointers and the transform, and lets the World react last.
 * Without a world, the active flags are recomputed directly and no World call is made. CloneTree
 * works in two passes, first copying nodes and components, then redirecting the references between
 * them.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {

SceneObject::SceneObject(std::string name)
    : name_(std::move(name)), transform_(*this), handleSlot_(ObjectHandle::Register(this)) {}

SceneObject::~SceneObject() {
    // Children and components go first, so this object's handle slot is still held while their
    // destructors run.
    children_.clear();
    components_.clear();
    ObjectHandle::Unregister(handleSlot_);
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // In a world the effective flag is left to World::OnActiveChanged. A detached tree updates it
    // here, and a detached root counts as having an active parent.
    if (world_) {
        world_->OnActiveChanged(*this);
    } else {
        RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    }
}

void SceneObject::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& c : children_) c->RecomputeActive(activeInHierarchy_);
}

void SceneObject::SetWorldRecursive(World* world, Scene* scene) {
    world_ = world;
    scene_ = scene;
    for (auto& c : children_) c->SetWorldRecursive(world, scene);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    // An empty path skips the loop and yields this object itself.
    const SceneObject* o = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        // Only the first child with a matching name is followed; if the rest of the path fails
        // below it, later namesakes are not tried.
        for (auto& c : o->children_)
            if (c->name_ == head) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        o = next;
        // For "Desk/Tray" the first round matches Desk and leaves "Tray"; the second finds no
        // slash, so path becomes empty and the loop ends.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

int SceneObject::siblingIndex() const {
    // Children are ordered in their parent's list and roots in their scene's. An object in neither
    // is a detached root and reports 0.
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    const int from = siblingIndex();
    // The index counts positions after the object is taken out: in [A, B, C, D], moving A to 2
    // gives [B, C, A, D]. A too-large index clamps to 3 here, which puts it last.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(self));
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Walking up from newParent also catches newParent being this object. A cycle would leave the
    // subtree owned only by itself, cut off from its scene.
    for (const SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            LogError("SetParent: '" + path() + "' cannot become a child of its own descendant '" +
                     newParent->path() + "'; pick a parent outside its subtree");
            return;
        }
    }
    if (newParent && newParent->world_ != world_) {
        LogError("SetParent: '" + path() + "' and '" + newParent->path() +
                 "' are in different worlds; use World::Adopt or AddChild for detached trees");
        return;
    }
    auto* from = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!from) {
        LogError("SetParent: '" + name_ +
                 "' is a detached root owned by its caller; attach it with AddChild or "
                 "World::Adopt");
        return;
    }
    // The world pose is read before the move, because it depends on the old ancestors.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == this; });
    // Moving the pointer out leaves erase an empty one; erasing the owning pointer would delete
    // this object in the middle of its own method.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from->erase(it);
    Scene* scene = newParent ? newParent->scene_ : scene_;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        scene->roots_.push_back(std::move(self));
    }
    parent_ = newParent;
    SetWorldRecursive(world_, scene);
    if (worldPositionStays) {
        const Transform* p = transform_.parent();
        const Vec3 ps = p ? p->lossyScale() : Vec3(1);
        transform_.SetPositionAndRotation(worldPos, worldRot);
        // Divides by the parent's scale and keeps its sign: world 3 under parent -2 gives 3 / 2 *
        // -1 = -1.5. For a parent scale of 0 the floor avoids a division by zero, and the zero
        // sign makes the result 0.
        transform_.SetLocalScale(worldScale / glm::max(glm::abs(ps), Vec3(1e-6f)) * glm::sign(ps));
    } else {
        // The local pose is unchanged, but the world pose now follows from a different parent.
        transform_.MarkDirty();
    }
    if (world_) {
        world_->OnActiveChanged(*this);
    } else {
        RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    }
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    assert(child && !child->parent_ && !child->world_ &&
           "AddChild takes a detached root; move attached objects with SetParent");
    SceneObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    ref.transform_.MarkDirty();
    ref.RecomputeActive(activeInHierarchy_);
    if (world_) {
        // World and scene are set on the whole tree before OnTreeAttached, so code it reaches
        // finds them in place.
        ref.SetWorldRecursive(world_, scene_);
        world_->OnTreeAttached(ref);
    }
    return ref;
}

std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject& child) {
    assert(!world_ && "ReleaseChild is for detached trees; destroy attached objects instead");
    // Only direct children are searched; a deeper descendant gives null and stays where it is.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](auto& p) { return p.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    out->transform_.MarkDirty();
    // With no parent left to hide it, the released root's effective flag depends on its own flag
    // alone.
    out->RecomputeActive(true);
    return out;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before OnComponentAdded, so the World can already reach the owner from the component.
    component->object_ = this;
    components_.push_back(std::move(component));
    if (world_) world_->OnComponentAdded(ref);
    return ref;
}

namespace {

// Maps each source object and component to its copy. A pointer that leads outside the cloned
// subtree has no entry and stays as it is, so the copy shares that target with the source.
struct CloneMap final : ReferenceVisitor {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    void Visit(SceneObject*& o) override {
        if (auto it = objects.find(o); it != objects.end()) o = it->second;
    }
    void Visit(Component*& c) override {
        if (auto it = components.find(c); it != components.end()) c = it->second;
    }
};

// Copies one node and recurses into its children, noting each source and copy pair in map and each
// new component in made. References held by the new components may still point at the source tree
// when this returns.
std::unique_ptr<SceneObject> CloneInto(const SceneObject& src, CloneMap& map,
                                       std::vector<Component*>& made) {
    auto out = std::make_unique<SceneObject>(src.name());
    out->SetTag(src.tag());
    out->SetLayer(src.layer());
    out->SetActive(src.activeSelf());
    const Transform& t = src.transform();
    out->transform().SetLocalPose(t.localPosition(), t.localRotation());
    out->transform().SetLocalScale(t.localScale());
    map.objects[&src] = out.get();
    for (int i = 0; i < src.componentCount(); ++i) {
        const Component& c = src.component(i);
        Component& copy = out->AddComponent(c.Clone());
        map.components[&c] = &copy;
        made.push_back(&copy);
    }
    // AddChild appends, which preserves the child order, and recomputes the active flags of the
    // copied branch.
    for (int i = 0; i < src.childCount(); ++i) out->AddChild(CloneInto(src.child(i), map, made));
    return out;
}

}  // namespace

std::unique_ptr<SceneObject> SceneObject::CloneTree() const {
    CloneMap map;
    std::vector<Component*> made;
    auto out = CloneInto(*this, map, made);
    // Waits until the whole subtree is copied, since a component may refer to an object that comes
    // later in the walk.
    for (Component* c : made) c->VisitReferences(map);
    return out;
}

}  // namespace engine
