/*
 * Maps component type names to a factory and a field list, so that components can be created and
 * described by name; lookups of unknown names give null.
 */
#include "platform/data/component_registry.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void ComponentRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create,
                            const FieldList* fields) {
    if (const Entry* e = Find(name)) {
        // Repeating a registration is harmless: the first factory and field list stay.
        if (e->type == type) return;
        throw std::logic_error("two component types are registered as '" + name +
                               "': give one of them another kTypeName");
    }
    // The field list is held by plain pointer and must outlive its use here.
    entries_.emplace(std::move(name), Entry{type, std::move(create), fields});
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = entries_.find(typeName);
    return it == entries_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    const Entry* e = Find(typeName);
    return e ? e->create() : nullptr;
}

const FieldList* ComponentRegistry::Fields(std::string_view typeName) const {
    const Entry* e = Find(typeName);
    return e ? e->fields : nullptr;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (auto& [name, e] : entries_) names.push_back(name);
    // Sorted so that the result does not depend on the container's order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
