/*
 * Turns a list of points into a textured ribbon and decides which material it is drawn with.
 * Collect takes the points to world space, measures their length, then adds two triangles per
 * segment to a line batch of the frame. The material is the line's own instance once material()
 * has made one, else the shared one found by materialName, else the default of RenderAssets.
 */
#include "platform/render/line_renderer.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/draw_frame.h"
#include "platform/render/material.h"
#include "platform/render/render_assets.h"

namespace engine {

// An instance is cloned rather than shared, so editing the copy's material leaves the original
// line unchanged.
LineRenderer::LineRenderer(const LineRenderer& o)
    : ComponentOf(o),
      positions(o.positions),
      width(o.width),
      useWorldSpace(o.useWorldSpace),
      textureMode(o.textureMode),
      alignment(o.alignment),
      materialName(o.materialName),
      shared_(o.shared_),
      resolvedName_(o.resolvedName_),
      instance_(o.instance_ ? std::make_unique<Material>(*o.instance_) : nullptr) {}

LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer::SetPosition: index " + std::to_string(index) +
                                " is outside 0.." + std::to_string(positionCount() - 1) +
                                "; call SetPositionCount first");
    positions[size_t(index)] = p;
}

Material* LineRenderer::sharedMaterial() const {
    // The name is noted before the lookup, so a missing material is logged once per change of
    // name, not at each call.
    if (resolvedName_ != materialName) {
        resolvedName_ = materialName;
        shared_ =
            materialName.empty() ? nullptr : RenderAssets::Instance().FindMaterial(materialName);
        if (!shared_ && !materialName.empty())
            LogError("LineRenderer: no material named '" + materialName +
                     "'; define it with RenderAssets::Define or fix the name");
    }
    return shared_;
}

// Destroys the line's own instance, so references got earlier from material() must not be used
// afterwards.
void LineRenderer::SetSharedMaterial(Material* m) {
    materialName = m ? m->name() : std::string();
    resolvedName_ = materialName;
    shared_ = m;
    instance_.reset();
}

Material& LineRenderer::material() {
    if (!instance_) {
        const Material* source = sharedMaterial();
        if (!source) source = &RenderAssets::Instance().defaultMaterial();
        instance_ = std::make_unique<Material>(*source);
        instance_->SetName(source->name() + " (Instance)");
    }
    return *instance_;
}

const Material& LineRenderer::drawnMaterial() const {
    if (instance_) return *instance_;
    if (Material* m = sharedMaterial()) return *m;
    return RenderAssets::Instance().defaultMaterial();
}

void LineRenderer::Collect(DrawFrame& frame) const {
    if (positions.size() < 2 || width <= 0) return;
    const Material& m = drawnMaterial();
    const Mat4* toWorld = useWorldSpace ? nullptr : &transform().localToWorld();
    std::vector<Vec3> pts;
    pts.reserve(positions.size());
    for (const Vec3& p : positions) pts.push_back(toWorld ? Vec3(*toWorld * Vec4(p, 1)) : p);

    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += glm::distance(pts[i - 1], pts[i]);
    // Coinciding points leave no length, and Stretch divides by it.
    if (total <= 0) return;

    const Vec4 st = m.mainTextureST();
    const Vec4 color = m.color().ToVec4();
    LineBatch& batch = frame.AddLine(m.mainTexture(), true);
    const float half = width * 0.5f;
    float along = 0;
    auto sideAt = [&](size_t i) {
        // Side direction at a point: across the mean of its two segments.
        Vec3 dir = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
        Vec3 normal =
            alignment == LineAlignment::Flat ? Vec3(0, 1, 0) : frame.view.cameraPosition - pts[i];
        // A direction parallel to the normal, such as a vertical segment in Flat, gives a zero
        // cross product; the fixed x side then avoids dividing by zero.
        Vec3 side = glm::cross(normal, dir);
        float len = glm::length(side);
        return len > 1e-6f ? side / len * half : Vec3(half, 0, 0);
    };
    auto u = [&](float distance) {
        // With width 0.5 and a total of 4, distance 2 gives 4 in Tile and 0.5 in Stretch, before
        // the material's scale and offset.
        float raw = textureMode == LineTextureMode::Tile ? distance / width : distance / total;
        return raw * st.x + st.z;
    };
    Vec3 prevSide = sideAt(0);
    for (size_t i = 1; i < pts.size(); ++i) {
        float seg = glm::distance(pts[i - 1], pts[i]);
        Vec3 side = sideAt(i);
        float u0 = u(along), u1 = u(along + seg);
        float v0 = st.w, v1 = st.y + st.w;
        LineVertex a{pts[i - 1] - prevSide, {u0, v0}, color},
            b{pts[i - 1] + prevSide, {u0, v1}, color};
        LineVertex c{pts[i] - side, {u1, v0}, color}, d{pts[i] + side, {u1, v1}, color};
        batch.vertices.insert(batch.vertices.end(), {a, b, d, a, d, c});
        along += seg;
        // The next segment starts with the side this one ended on, so neighbouring quads share an
        // edge without a gap.
        prevSide = side;
    }
}

}  // namespace engine
