#pragma once
// MeshRenderer: draws its object as one or more parts (the primitives box,
// cylinder, sphere, capsule, cone, plane, quad, and the kit's generated
// ChamferBox, RoundedRect and Extrude, see ShapeMesh), each with a size, an
// offset and a turn in the object's space and a material slot. Models are
// several parts, or several child objects each with a renderer, laid out in
// templates.
//
// Slots name shared materials from RenderAssets (`materials`, read when the
// renderer wakes). material(slot) gives the renderer its own copy of a slot's
// material — the per-object instance it owns — so SetColor on one suitcase
// leaves every other suitcase and the shared material alone. SetTint is the
// cheap way for a crowd: the slot draws a tinted copy shared by everyone
// wearing that colour, and no instance is made. A slot with no
// material, or a name RenderAssets does not know, draws the default white
// material (the unknown name is reported once).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/render_component.h"

namespace engine {

class Material;

struct MeshPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size{1};      // bounding-box size (a capsule's default is 1, 2, 1)
    Vec3 center{0};    // offset in object space
    Vec3 rotation{0};  // Euler degrees in object space
    int material = 0;  // slot
    // Generated shapes only: the edge bevel of a ChamferBox or the corner
    // radius of a RoundedRect (metres), a RoundedRect frame's width, an
    // Extrude's outline.
    float bevel = 0.05f;
    float border = 0.f;
    std::vector<Vec2> profile;

    static void DeclareFields(Fields<MeshPart>& f) {
        f.Enum("shape", &MeshPart::shape,
               {{"Box", PrimitiveShape::Box},
                {"Cylinder", PrimitiveShape::Cylinder},
                {"Sphere", PrimitiveShape::Sphere},
                {"Capsule", PrimitiveShape::Capsule},
                {"Cone", PrimitiveShape::Cone},
                {"Plane", PrimitiveShape::Plane},
                {"Quad", PrimitiveShape::Quad},
                {"ChamferBox", PrimitiveShape::ChamferBox},
                {"RoundedRect", PrimitiveShape::RoundedRect},
                {"Extrude", PrimitiveShape::Extrude}})
            .Field("size", &MeshPart::size)
            .Field("center", &MeshPart::center)
            .Field("rotation", &MeshPart::rotation)
            .Field("material", &MeshPart::material)
            .Field("bevel", &MeshPart::bevel)
            .Field("border", &MeshPart::border)
            .Field("profile", &MeshPart::profile);
    }
};

class MeshRenderer : public ComponentOf<MeshRenderer, RenderComponent> {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";

    std::vector<MeshPart> parts{MeshPart{}};
    // Shared material names by slot.
    std::vector<std::string> materials;
    bool castShadows = true;

    MeshRenderer() = default;
    MeshRenderer(PrimitiveShape shape, const Vec3& size, Material* shared = nullptr);
    // Copies settings and deep-copies the per-object instances.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    static void DeclareFields(Fields<MeshRenderer>& f) {
        f.Field("parts", &MeshRenderer::parts)
            .Field("materials", &MeshRenderer::materials)
            .Field("castShadows", &MeshRenderer::castShadows);
    }

    void OnWake() override { ResolveMaterials(); }

    int materialCount() const;
    // The shared material of a slot (null when none).
    Material* sharedMaterial(int slot = 0) const;
    // Points a slot at a shared material, dropping that slot's instance.
    void SetSharedMaterial(Material* material, int slot = 0);
    // The shared material a slot's name stands for (RenderAssets), or null;
    // unlike sharedMaterial it is never a tinted copy.
    Material* namedMaterial(int slot) const;
    // Draws a slot with a shared tinted copy of its named material
    // (RenderAssets::Tinted) and keeps the slot's name. A slot with its own
    // instance takes the colour on the instance instead, keeping the rest
    // of what was changed there.
    void SetTint(const Color& color, int slot = 0, std::string_view property = "_Color");
    // This renderer's own instance of a slot, copied from the shared
    // material on first use.
    Material& material(int slot = 0);
    bool HasInstance(int slot = 0) const;
    // The material drawn for a slot: the instance, else the shared one, else
    // the default.
    const Material& drawnMaterial(int slot = 0) const;
    // Colour property of this renderer's own instance.
    void SetColor(const Color& color, int slot = 0, std::string_view property = "_Color");

    void Collect(DrawFrame& frame) const override;

private:
    // The mesh of a part, remade when the part's shape parameters change.
    const Mesh& PartMesh(size_t index) const;
    void ResolveMaterials();
    void GrowSlots(int count);

    std::vector<Material*> shared_;
    std::vector<std::unique_ptr<Material>> instances_;
    bool resolved_ = false;
    struct CachedMesh {
        const Mesh* mesh = nullptr;
        PrimitiveShape shape{};
        Vec3 size{0};
        float bevel = 0, border = 0;
        std::vector<Vec2> profile;
    };
    mutable std::vector<CachedMesh> meshes_;
};

}  // namespace engine
