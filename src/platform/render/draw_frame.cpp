#include "platform/render/draw_frame.h"

#include "platform/render/material.h"

namespace engine {

void DrawFrame::Clear() {
    for (auto& b : batches) b.instances.clear();
    particles.clear();
    lines.clear();
}

void DrawFrame::AddMesh(const Mesh& mesh, const Material& material, const Mat4& model,
                        bool castShadows) {
    const Texture* tex = material.mainTexture();
    Color c = material.color();
    // Fully transparent colours draw nothing; skip them early.
    if (material.transparent && c.a <= 0.f) return;
    for (auto& b : batches)
        if (b.mesh == &mesh && b.texture == tex && b.transparent == material.transparent &&
            b.unlit == material.unlit && b.castShadows == castShadows) {
            b.instances.push_back({model, c.ToVec4(), material.mainTextureST()});
            return;
        }
    MeshBatch& b = batches.emplace_back();
    b.mesh = &mesh;
    b.texture = tex;
    b.transparent = material.transparent;
    b.unlit = material.unlit;
    b.castShadows = castShadows;
    b.instances.push_back({model, c.ToVec4(), material.mainTextureST()});
}

ParticleBatch& DrawFrame::AddParticles(const Texture* texture, bool additive, float viewDepth) {
    ParticleBatch& b = particles.emplace_back();
    b.texture = texture;
    b.additive = additive;
    b.viewDepth = viewDepth;
    return b;
}

LineBatch& DrawFrame::AddLine(const Texture* texture, bool transparent) {
    LineBatch& b = lines.emplace_back();
    b.texture = texture;
    b.transparent = transparent;
    return b;
}

int DrawFrame::instanceCount() const {
    int n = 0;
    for (auto& b : batches) n += int(b.instances.size());
    return n;
}

int DrawFrame::particleCount() const {
    int n = 0;
    for (auto& p : particles) n += int(p.particles.size());
    return n;
}

}  // namespace engine
