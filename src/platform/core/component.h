#pragma once
// A component is a piece of data or behaviour attached to a SceneObject. The
// object owns its components; a component refers to its object by pointer.
//
// Every concrete component derives through ComponentOf<Derived>, which gives
// it a type name for lookups and a copy-based Clone for template instancing.
// Components that hold references to objects or other components list them
// in VisitReferences so that a cloned tree points at its own members rather
// than at the template's. A component that declares its fields
// (platform/core/fields.h) gets this for free: every declared reference
// field is visited.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/fields.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Component;
class Behaviour;

// The per-frame hooks of a behaviour, as bits: the world walks each hook's
// own list, so a behaviour whose class leaves a hook as it is costs that
// phase nothing.
enum FrameHook : unsigned {
    kPhysicsStepHook = 1u << 0,
    kUpdateHook = 1u << 1,
    kLateUpdateHook = 1u << 2,
    kPrepareDrawHook = 1u << 3,
    kAllFrameHooks = kPhysicsStepHook | kUpdateHook | kLateUpdateHook | kPrepareDrawHook,
};

namespace detail {
template <class M>
struct MemberOwner {
    using type = void;
};
template <class C, class R>
struct MemberOwner<R (C::*)()> {
    using type = C;
};
// Whether `&T::hook` is still Behaviour's own. A hook that T overrides out
// of reach (private, protected) or overloads cannot be named here and
// counts as overridden.
template <class T, class M>
constexpr bool IsBehaviourHook(M) {
    return std::is_same_v<typename MemberOwner<M>::type, Behaviour>;
}
template <class T>
constexpr unsigned FrameHooksOf() {
    unsigned hooks = kAllFrameHooks;
    if constexpr (requires { &T::OnPhysicsStep; })
        if (IsBehaviourHook<T>(&T::OnPhysicsStep)) hooks &= ~kPhysicsStepHook;
    if constexpr (requires { &T::OnUpdate; })
        if (IsBehaviourHook<T>(&T::OnUpdate)) hooks &= ~kUpdateHook;
    if constexpr (requires { &T::OnLateUpdate; })
        if (IsBehaviourHook<T>(&T::OnLateUpdate)) hooks &= ~kLateUpdateHook;
    if constexpr (requires { &T::OnPrepareDraw; })
        if (IsBehaviourHook<T>(&T::OnPrepareDraw)) hooks &= ~kPrepareDrawHook;
    return hooks;
}
}  // namespace detail

// Rewrites references held by a component; used after cloning a tree.
class ReferenceVisitor {
public:
    virtual ~ReferenceVisitor() = default;
    virtual void Visit(SceneObject*& object) = 0;
    virtual void Visit(Component*& component) = 0;
    template <class T>
    void VisitAs(T*& typed) {
        Component* c = typed;
        Visit(c);
        typed = static_cast<T*>(c);
    }
};

class Component {
public:
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    // The world this component's object lives in; null while detached
    // (a template, or a tree still being built by a loader).
    World* world() const;

    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void VisitReferences(ReferenceVisitor&) {}
    // Asked once a whole scene is built and its references resolved: what
    // this component cannot work without that the scene failed to give it,
    // said so that the scene's author can fix it, or empty when all is
    // there. A non-empty answer stops the scene from loading.
    virtual std::string SceneDataProblem() const { return {}; }

    // Behaviours override these; plain components are always "enabled".
    virtual bool IsBehaviour() const { return false; }
    // The FrameHook bits this component's class overrides; ComponentOf
    // answers for its class. Every hook counts for a class of unknown make.
    virtual unsigned FrameHooks() const { return kAllFrameHooks; }

    // This component as the ComponentOf class whose key is given, or null.
    // ComponentOf answers for each of its layers; ComponentCast uses it so
    // that lookups by type cost a few pointer compares instead of a
    // dynamic_cast (which compares type names as strings across libraries).
    using TypeKey = const void*;
    virtual void* CastTo(TypeKey) { return nullptr; }

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;

private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
};

template <class T>
inline constexpr char kComponentTypeKey = 0;

// CRTP base for concrete components: `class Seat : public ComponentOf<Seat, Behaviour>`.
// Derived must declare `static constexpr std::string_view kTypeName = "Seat";`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    // The class this layer stands for; a class deriving from Derived without
    // a ComponentOf layer of its own still names Derived here.
    using ComponentOfSelf = Derived;

    void* CastTo(Component::TypeKey key) override {
        if (key == &kComponentTypeKey<Derived>) return static_cast<Derived*>(this);
        return Base::CastTo(key);
    }
    std::string_view TypeName() const override { return Derived::kTypeName; }
    unsigned FrameHooks() const override {
        // A class derived from Derived without a layer of its own may
        // override more than Derived does.
        if (typeid(*this) != typeid(Derived)) return kAllFrameHooks;
        return detail::FrameHooksOf<Derived>();
    }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    // Declared fields include the base's (DeclareFields calls the base's),
    // so the base's own visit runs only when it declares nothing.
    void VisitReferences(ReferenceVisitor& visitor) override {
        if constexpr (HasDeclaredFields<Derived>) {
            if constexpr (!HasDeclaredFields<Base>) Base::VisitReferences(visitor);
            VisitFieldReferences(FieldsOf<Derived>(), static_cast<Derived*>(this), visitor);
        } else {
            Base::VisitReferences(visitor);
        }
    }
};

// `component` as a T, or null. Classes with their own ComponentOf layer are
// found through CastTo; abstract bases (RenderComponent, Collider, ...) fall
// back to dynamic_cast.
// Base for an abstract component class that lookups name, as in
// GetComponent<Collider>(): `class Collider : public ComponentBaseOf<Collider, Behaviour>`.
// It answers casts to itself as a ComponentOf layer does, so finding any
// collider costs pointer compares instead of a dynamic_cast.
template <class Self, class Base>
class ComponentBaseOf : public Base {
public:
    using ComponentOfSelf = Self;

    void* CastTo(Component::TypeKey key) override {
        if (key == &kComponentTypeKey<Self>) return static_cast<Self*>(this);
        return Base::CastTo(key);
    }

protected:
    ComponentBaseOf() = default;
    ComponentBaseOf(const ComponentBaseOf&) = default;
};

template <class T>
T* ComponentCast(Component* component) {
    if constexpr (requires { typename T::ComponentOfSelf; }) {
        if constexpr (std::is_same_v<typename T::ComponentOfSelf, T>)
            return component ? static_cast<T*>(component->CastTo(&kComponentTypeKey<T>)) : nullptr;
        else
            return dynamic_cast<T*>(component);
    } else {
        return dynamic_cast<T*>(component);
    }
}
template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
