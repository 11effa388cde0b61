/*
 * Turns an object's parts into draws, each a mesh, a material and a world matrix added to the
 * frame. A material slot is one index into three vectors: the names, the shared pointers and the
 * owned instances. Names are looked up once, on wake or at the first call that needs a shared
 * pointer. Drawing then takes the slot's instance, else its shared pointer, else the default
 * material, while geometry comes through PartMesh, which remembers the generated meshes.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/draw_frame.h"
#include "platform/render/material.h"
#include "platform/render/render_assets.h"
#include "platform/render/shape_mesh.h"

namespace engine {

MeshRenderer::MeshRenderer(PrimitiveShape shape, const Vec3& size, Material* shared) {
    parts[0].shape = shape;
    parts[0].size = size;
    if (shared) SetSharedMaterial(shared, 0);
}

// The instances are owned through unique_ptr, so each is cloned by hand and empty slots stay
// empty. shared_ and resolved_ travel together, so tints survive the copy and names already looked
// up are not looked up again. The mesh cache is left out and refills when the copy is drawn.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf(other),
      parts(other.parts),
      materials(other.materials),
      castShadows(other.castShadows),
      shared_(other.shared_),
      resolved_(other.resolved_) {
    instances_.reserve(other.instances_.size());
    for (auto& m : other.instances_)
        instances_.push_back(m ? std::make_unique<Material>(*m) : nullptr);
}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::GrowSlots(int count) {
    if (int(shared_.size()) < count) shared_.resize(size_t(count), nullptr);
    if (int(instances_.size()) < count) instances_.resize(size_t(count));
    if (int(materials.size()) < count) materials.resize(size_t(count));
}

void MeshRenderer::ResolveMaterials() {
    if (resolved_) return;
    // Set before the loop, so an unknown name is logged once instead of on every draw.
    resolved_ = true;
    GrowSlots(int(materials.size()));
    for (size_t i = 0; i < materials.size(); ++i) {
        if (shared_[i] || materials[i].empty()) continue;
        shared_[i] = RenderAssets::Instance().FindMaterial(materials[i]);
        if (!shared_[i])
            LogError("MeshRenderer on '" + object().path() + "': no material named '" +
                     materials[i] +
                     "'; define it (RenderAssets::Define) before the scene loads, or fix the "
                     "name. Drawing it white.");
    }
}

// Before the names are resolved shared_ may still be shorter than `materials`, hence the larger of
// the two.
int MeshRenderer::materialCount() const {
    return int(std::max(materials.size(), shared_.size()));
}

Material* MeshRenderer::sharedMaterial(int slot) const {
    const_cast<MeshRenderer*>(this)->ResolveMaterials();
    return slot >= 0 && slot < int(shared_.size()) ? shared_[size_t(slot)] : nullptr;
}

void MeshRenderer::SetSharedMaterial(Material* m, int slot) {
    if (slot < 0) throw std::out_of_range("material slot must be 0 or more");
    ResolveMaterials();
    GrowSlots(slot + 1);
    shared_[size_t(slot)] = m;
    // The name follows the pointer because SetTint looks for its base by name first.
    materials[size_t(slot)] = m ? m->name() : std::string();
    instances_[size_t(slot)].reset();
}

Material* MeshRenderer::namedMaterial(int slot) const {
    if (slot < 0 || slot >= int(materials.size()) || materials[size_t(slot)].empty())
        return nullptr;
    return RenderAssets::Instance().FindMaterial(materials[size_t(slot)]);
}

void MeshRenderer::SetTint(const Color& color, int slot, std::string_view property) {
    if (slot < 0) throw std::out_of_range("material slot must be 0 or more");
    if (HasInstance(slot)) {
        instances_[size_t(slot)]->SetColor(property, color);
        return;
    }
    ResolveMaterials();
    GrowSlots(slot + 1);
    // The named material comes before shared_, which may already hold a tint: red and then blue
    // gives blue on the original, not blue on red. A second tint through another property
    // therefore replaces the first as well.
    const Material* base = namedMaterial(slot);
    if (!base) base = shared_[size_t(slot)];
    if (!base) base = &RenderAssets::Instance().defaultMaterial();
    shared_[size_t(slot)] = &RenderAssets::Instance().Tinted(*base, property, color);
}

Material& MeshRenderer::material(int slot) {
    if (slot < 0) throw std::out_of_range("material slot must be 0 or more");
    ResolveMaterials();
    GrowSlots(slot + 1);
    // Taken after GrowSlots, since a resize would leave this reference dangling. The Material
    // itself is on the heap, so the reference handed to the caller outlives later growth, but not
    // a SetSharedMaterial on this slot.
    auto& inst = instances_[size_t(slot)];
    if (!inst) {
        const Material* source = shared_[size_t(slot)];
        if (!source) source = &RenderAssets::Instance().defaultMaterial();
        inst = std::make_unique<Material>(*source);
        inst->SetName(source->name() + " (Instance)");
    }
    return *inst;
}

bool MeshRenderer::HasInstance(int slot) const {
    return slot >= 0 && slot < int(instances_.size()) && instances_[size_t(slot)];
}

// A part may name a slot outside the vectors, even a negative one; both lookups check the range,
// so it falls through to the default.
const Material& MeshRenderer::drawnMaterial(int slot) const {
    if (HasInstance(slot)) return *instances_[size_t(slot)];
    if (Material* m = sharedMaterial(slot)) return *m;
    return RenderAssets::Instance().defaultMaterial();
}

void MeshRenderer::SetColor(const Color& color, int slot, std::string_view property) {
    material(slot).SetColor(property, color);
}

const Mesh& MeshRenderer::PartMesh(size_t index) const {
    const MeshPart& p = parts[index];
    if (!IsGeneratedShape(p.shape)) return Mesh::Primitive(p.shape);
    if (meshes_.size() < parts.size()) meshes_.resize(parts.size());
    CachedMesh& c = meshes_[index];
    // Compares every field that shapes the geometry; centre, rotation and slot only matter in
    // Collect. Keeping a bare pointer works because ShapeMesh keeps its meshes for the whole
    // process.
    if (!c.mesh || c.shape != p.shape || c.size != p.size || c.bevel != p.bevel ||
        c.border != p.border || c.profile != p.profile) {
        c.mesh = &ShapeMesh::Get({p.shape, p.size, p.bevel, p.border, p.profile});
        c.shape = p.shape;
        c.size = p.size;
        c.bevel = p.bevel;
        c.border = p.border;
        c.profile = p.profile;
    }
    return *c.mesh;
}

void MeshRenderer::Collect(DrawFrame& frame) const {
    const Mat4& world = transform().localToWorld();
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshPart& p = parts[i];
        const Mesh& mesh = PartMesh(i);
        // The matrices multiply so that a vertex is scaled first, then turned, then moved. Size is
        // thus measured along the part's own axes, before its rotation.
        Mat4 local = glm::translate(Mat4(1), p.center);
        if (p.rotation != Vec3(0)) local *= glm::mat4_cast(QuatFromEuler(p.rotation));
        // Flat shapes have no depth to fit; their thin axis keeps scale 1.
        Vec3 b = mesh.bounds();
        // Size divided by bounds: a shape 2 tall given a height of 3 is scaled by 1.5.
        Vec3 s{b.x > 0 ? p.size.x / b.x : 1.f, b.y > 0 ? p.size.y / b.y : 1.f,
               b.z > 0 ? p.size.z / b.z : 1.f};
        local = glm::scale(local, s);
        frame.AddMesh(mesh, drawnMaterial(p.material), world * local, castShadows);
    }
}

}  // namespace engine
