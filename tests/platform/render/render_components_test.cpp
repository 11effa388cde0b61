/*
 * Checks that render components can be made and filled in by name alone. RegisterRenderComponents
 * fills the registry, Create makes a component from its type name, and the field list gives the
 * address of a member inside it. Values written that way are read back through the real members.
 */
#include <gtest/gtest.h>

#include "platform/data/component_registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_components.h"

namespace engine {
namespace {

// Sets an enum field by name through the declared field list, as a loader would.
void SetEnumByName(const FieldInfo& field, void* owner, std::string_view name) {
    for (const EnumEntry& e : field.type->enumEntries)
        if (e.name == name) return field.type->enumSet(field.Address(owner), e.value);
    // Reached when no name matched. FAIL returns from this helper alone, so the calling test goes
    // on to its next check.
    FAIL() << "no enum name " << name << " in " << field.name;
}

TEST(RenderComponents, RegistryMakesEachTypeAndItsFieldsReachTheMembers) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    for (const char* type :
         {"Camera", "Light", "MeshRenderer", "ParticleSystem", "LineRenderer", "PaletteTint"}) {
        auto c = registry.Create(type);
        ASSERT_NE(c, nullptr) << type;
        EXPECT_EQ(c->TypeName(), type);
    }
    auto made = registry.Create("ParticleSystem");
    // The cast is unchecked: it relies on the registry having made the type that was asked for,
    // which the loop above verifies.
    auto* p = static_cast<ParticleSystem*>(made.get());
    const FieldList* fields = registry.Fields("ParticleSystem");
    ASSERT_NE(fields, nullptr);
    SetEnumByName(*fields->Find("shape"), p, "Cone");
    EXPECT_EQ(p->shape, ParticleShape::Cone);
    *static_cast<float*>(fields->Find("gravity")->Address(p)) = 4.5f;
    EXPECT_EQ(p->gravity, 4.5f);

    auto mesh = registry.Create("MeshRenderer");
    const FieldInfo* parts = registry.Fields("MeshRenderer")->Find("parts");
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->type->kind, FieldKind::List);
    EXPECT_EQ(parts->type->element->kind, FieldKind::Record);
}

}  // namespace
}  // namespace engine
