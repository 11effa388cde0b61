#include "platform/render/draw_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace engine {

Frustum Frustum::Of(const Mat4& m) {
    // Rows of the matrix combine into the clip planes (GL clip space).
    Frustum f;
    const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : f.planes) {
        const float n = glm::length(Vec3(p));
        if (n > 0.f) p /= n;
    }
    f.set = true;
    return f;
}

bool Frustum::Holds(const Vec3& c, float radius) const {
    if (!set) return true;
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

void DrawFrame::Clear() {
    for (auto& b : batches) {
        b.instances.clear();
        b.reach.clear();
        b.shadowOnly.clear();
    }
    culled = 0;
    particles.clear();
    lines.clear();
    textures.clear();
}

void DrawFrame::RecordTextures() {
    textures.clear();
    auto note = [&](const Texture* t) {
        if (!t) return;
        for (const auto& [known, version] : textures)
            if (known == t) return;
        textures.emplace_back(t, t->version());
    };
    for (const MeshBatch& b : batches)
        if (!b.instances.empty() || !b.shadowOnly.empty()) note(b.texture);
    for (const ParticleBatch& b : particles) note(b.texture);
    for (const LineBatch& l : lines) note(l.texture);
}

namespace {

// What no pixel can show: a tenth of a millimetre, a ten-thousandth of a
// colour channel. Things that settle toward rest (a breathing pose, a camera
// easing in) creep by less than this for ever; the frame last drawn is the
// reference, so a slow drift still redraws once it adds up.
constexpr float kUnseen = 1e-4f;

bool NearlySame(const float* a, const float* b, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!(std::abs(a[i] - b[i]) <= kUnseen)) return false;
    return true;
}

bool NearlySame(const Mat4& a, const Mat4& b) {
    return NearlySame(&a[0][0], &b[0][0], 16);
}

// Instance, particle and line arrays hold floats only.
template <class T>
bool SameItems(const std::vector<T>& a, const std::vector<T>& b) {
    static_assert(sizeof(T) % sizeof(float) == 0);
    if (a.size() != b.size()) return false;
    if (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0) return true;
    return NearlySame(reinterpret_cast<const float*>(a.data()),
                      reinterpret_cast<const float*>(b.data()),
                      a.size() * sizeof(T) / sizeof(float));
}

bool SameEnvironment(const RenderEnvironment& a, const RenderEnvironment& b) {
    return a.lightDirection == b.lightDirection && a.lightColor == b.lightColor &&
           a.lightIntensity == b.lightIntensity && a.ambient == b.ambient &&
           a.shadows == b.shadows && a.shadowExtent == b.shadowExtent &&
           a.shadowStrength == b.shadowStrength;
}

bool SameView(const FrameView& a, const FrameView& b) {
    // Position and forward follow from the view matrix.
    return NearlySame(a.view, b.view) && a.projection == b.projection &&
           a.clearColor == b.clearColor && a.width == b.width && a.height == b.height;
}

bool SameBatch(const MeshBatch& a, const MeshBatch& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.transparent == b.transparent &&
           a.unlit == b.unlit && a.castShadows == b.castShadows &&
           SameItems(a.instances, b.instances) && SameItems(a.shadowOnly, b.shadowOnly);
}

}  // namespace

bool DrawFrame::SamePicture(const DrawFrame& o) const {
    if (!SameView(view, o.view) || !SameEnvironment(environment, o.environment) ||
        !NearlySame(lightViewProjection, o.lightViewProjection) || textures != o.textures ||
        particles.size() != o.particles.size() || lines.size() != o.lines.size())
        return false;
    // Batches with no instances draw nothing, so only the drawn ones count.
    size_t i = 0, j = 0;
    for (;;) {
        while (i < batches.size() && batches[i].empty()) ++i;
        while (j < o.batches.size() && o.batches[j].empty()) ++j;
        if (i == batches.size() || j == o.batches.size()) {
            if (i != batches.size() || j != o.batches.size()) return false;
            break;
        }
        if (!SameBatch(batches[i++], o.batches[j++])) return false;
    }
    for (size_t i = 0; i < particles.size(); ++i) {
        const ParticleBatch& a = particles[i];
        const ParticleBatch& b = o.particles[i];
        if (a.texture != b.texture || a.additive != b.additive ||
            !SameItems(a.particles, b.particles))
            return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineBatch& a = lines[i];
        const LineBatch& b = o.lines[i];
        if (a.texture != b.texture || a.transparent != b.transparent ||
            !SameItems(a.vertices, b.vertices))
            return false;
    }
    return true;
}

void DrawFrame::AddMesh(const Mesh& shape, const Material& material, const Mat4& model,
                        bool castShadows) {
    Color c = material.color();
    // Fully transparent colours draw nothing; skip them early.
    if (material.transparent && c.a <= 0.f) return;
    // A bounding sphere: the mesh's half diagonal (every mesh is centred on
    // its origin) under the largest scale.
    const Vec3 b = shape.bounds();
    const float sx = glm::length(Vec3(model[0])), sz = glm::length(Vec3(model[2]));
    const float scale = std::max({sx, glm::length(Vec3(model[1])), sz});
    const float radius = 0.5f * glm::length(b) * scale;
    const Vec3 center(model[3]);
    // Round shapes turn about their y axis: their width is across x and z.
    float width = std::max(sx * b.x, sz * b.z);
    const float depth = glm::dot(center - view.cameraPosition, view.cameraForward);
    if (view.focalPixels > 0.f) {
        // Parts farther than where the game camera looks show smaller, and
        // count as narrower by as much; nearer ones never gain detail.
        const float shown = view.focalPixels / (std::max(depth, 0.1f) * kDetailPixelsPerMetre);
        width *= std::min(shown, 1.f);
    }
    const Mesh& mesh = shape.ForWidth(width);
    const bool inView = viewFrustum.Holds(center, radius);
    const bool casts = castShadows && !material.transparent && environment.shadows &&
                       shadowFrustum.Holds(center, radius);
    if (!inView && !casts) {
        ++culled;
        return;
    }
    MeshBatch& batch = BatchFor(mesh, material, castShadows);
    if (!inView) {
        batch.shadowOnly.push_back({model, c.ToVec4(), material.mainTextureST()});
        return;
    }
    batch.instances.push_back({model, c.ToVec4(), material.mainTextureST()});
    batch.reach.push_back(depth + radius);
}

void DrawFrame::OrderForDrawing() {
    // Working arrays kept from frame to frame to spare allocations (and out
    // of the frame, which is copied whole when drawn).
    static thread_local std::vector<uint32_t> order;
    static thread_local std::vector<MeshInstance> sorted;
    for (MeshBatch& b : batches) {
        if (b.transparent || b.instances.size() < 2) continue;
        order.resize(b.instances.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        if (std::is_sorted(b.reach.begin(), b.reach.end())) continue;
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t x, uint32_t y) { return b.reach[x] < b.reach[y]; });
        sorted.clear();
        for (uint32_t i : order) sorted.push_back(b.instances[i]);
        b.instances.swap(sorted);
        std::sort(b.reach.begin(), b.reach.end());
    }
    // Empty and see-through batches sort first: the opaque pass skips them
    // and the see-through one keeps their order.
    auto key = [](const MeshBatch& b) {
        return b.transparent || b.instances.empty() ? -1e30f : b.reach.front();
    };
    std::stable_sort(batches.begin(), batches.end(),
                     [&](const MeshBatch& x, const MeshBatch& y) { return key(x) < key(y); });
}

MeshBatch& DrawFrame::BatchFor(const Mesh& mesh, const Material& material, bool castShadows) {
    const Texture* tex = material.mainTexture();
    for (auto& b : batches)
        if (b.mesh == &mesh && b.texture == tex && b.transparent == material.transparent &&
            b.unlit == material.unlit && b.castShadows == castShadows)
            return b;
    MeshBatch& b = batches.emplace_back();
    b.mesh = &mesh;
    b.texture = tex;
    b.transparent = material.transparent;
    b.unlit = material.unlit;
    b.castShadows = castShadows;
    return b;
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
