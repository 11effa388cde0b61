#pragma once
// ComponentRegistry: makes components by type name and tells what fields each
// type declares. The scene loader asks it for "BoxCollider" and gets a fresh
// component plus the field list to fill.
//
// There is no static self-registration (static libraries drop unreferenced
// registrars): each module exposes a function such as
// `void RegisterPhysicsComponents(ComponentRegistry&)` and the app calls them
// all on one registry, which it owns. The registry owns nothing but its
// factories; the field lists it hands out live for the whole process.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace engine {

class ComponentRegistry {
public:
    // Registers T under T::kTypeName. Registering the same type again is
    // harmless; another type under a taken name throws std::logic_error.
    template <class T>
    void Register() {
        static_assert(std::is_base_of_v<Component, T>, "Register takes component types");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered component needs a public default constructor");
        Add(
            std::string(T::kTypeName), typeid(T), [] { return std::make_unique<T>(); },
            &FieldsOf<T>());
    }

    // A new component of that type, or null when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    // The declared fields of that type, or null when the name is unknown.
    const FieldList* Fields(std::string_view typeName) const;
    bool Contains(std::string_view typeName) const { return Find(typeName) != nullptr; }
    // Every registered name, sorted: for "did you mean" messages.
    std::vector<std::string> TypeNames() const;

private:
    struct Entry {
        std::type_index type;
        std::function<std::unique_ptr<Component>()> create;
        const FieldList* fields;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Add(std::string name, std::type_index type,
             std::function<std::unique_ptr<Component>()> create, const FieldList* fields);
    const Entry* Find(std::string_view typeName) const;

    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> entries_;
};

}  // namespace engine
