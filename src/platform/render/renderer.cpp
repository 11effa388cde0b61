#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_component.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Renderer::~Renderer() {
    for (RenderComponent* c : components_) c->renderer_ = nullptr;
}

void Renderer::SetViewportSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Renderer::Track(RenderComponent& c) {
    if (c.renderer_) return;
    c.renderer_ = this;
    c.slot_ = components_.size();
    components_.push_back(&c);
}

void Renderer::Untrack(RenderComponent& c) {
    if (c.renderer_ != this) return;
    RenderComponent* last = components_.back();
    components_[c.slot_] = last;
    last->slot_ = c.slot_;
    components_.pop_back();
    c.renderer_ = nullptr;
}

void Renderer::TrackExisting(World& world) {
    // Components enabled before this subsystem was added never found it.
    for (RenderComponent* c : world.FindBehaviours<RenderComponent>())
        if (c->isActiveAndEnabled()) Track(*c);
    scanned_ = true;
}

void Renderer::OnDraw(World& world) {
    if (!scanned_) TrackExisting(world);
    Camera* camera = Camera::main(world);
    // Game code projects through the camera, so its viewport is kept up to
    // date whether or not anything is drawn.
    if (camera) camera->SetViewportSize(width_, height_);
    if (!gathers()) return;
    frame_.Clear();
    stats_ = {};
    stats_.components = int(components_.size());
    frameHasView_ = camera != nullptr;
    sameAsDrawn_ = !camera && !drawnHasView_;
    if (!camera) return;

    FrameView& v = frame_.view;
    v.view = camera->viewMatrix();
    v.projection = camera->projectionMatrix();
    v.cameraPosition = camera->transform().position();
    v.cameraForward = camera->transform().forward();
    v.clearColor = camera->clearColor;
    v.width = width_;
    v.height = height_;
    v.focalPixels = v.projection[1][1] * float(height_) * 0.5f;

    frame_.environment = environment_;
    if (const Light* light = Light::main(world)) light->Apply(frame_.environment);
    if (frame_.environment.lightFollowsViewYaw) {
        // Turn the light about y by the camera's heading (yaw 0 looks along +z).
        const Vec3 f = v.cameraForward;
        if (f.x * f.x + f.z * f.z > 1e-6f) {
            const float yaw = std::atan2(f.x, f.z);
            const Vec3 d = frame_.environment.lightDirection;
            const float c = std::cos(yaw), s = std::sin(yaw);
            frame_.environment.lightDirection = {d.x * c + d.z * s, d.y, -d.x * s + d.z * c};
        }
    }
    ComputeShadowView(*camera);
    frame_.viewFrustum = Frustum::Of(v.projection * v.view);
    frame_.shadowFrustum = Frustum::Of(frame_.lightViewProjection);

    // What only the picture shows (the figures' poses) is brought up to date now.
    world.PrepareDraw();
    for (RenderComponent* c : components_) c->Collect(frame_);
    frame_.OrderForDrawing();
    // Transparent effects draw far to near so nearer ones cover farther ones.
    std::stable_sort(
        frame_.particles.begin(), frame_.particles.end(),
        [](const ParticleBatch& a, const ParticleBatch& b) { return a.viewDepth > b.viewDepth; });

    for (const MeshBatch& b : frame_.batches) {
        if (!b.instances.empty()) {
            ++stats_.batches;
            stats_.instances += int(b.instances.size());
            stats_.triangles += int(b.mesh->indices().size() / 3 * b.instances.size());
        }
        if (b.castShadows && !b.transparent && frame_.environment.shadows)
            stats_.shadowTriangles += int(b.mesh->shadowCaster().indices().size() / 3 *
                                          (b.instances.size() + b.shadowOnly.size()));
    }
    stats_.culled = frame_.culled;
    stats_.particles = frame_.particleCount();
    stats_.lines = int(frame_.lines.size());

    if (backend_) {
        frame_.RecordTextures();
        sameAsDrawn_ = frame_.SamePicture(drawn_);
    }
}

void Renderer::OnRender(World&) {
    if (!backend_) return;
    if (frameHasView_) backend_->Draw(frame_);
    drawn_ = frame_;
    drawnHasView_ = frameHasView_;
    sameAsDrawn_ = true;
}

void Renderer::ComputeShadowView(const Camera& camera) {
    // The shadow map covers the ground the view sees, in the light's own
    // view: looking along the light, every caster whose shadow lands on that
    // ground lies over it, so fitting the map to it wastes no texels on what
    // is off screen. Rays above the horizon stop at twice the shadow extent;
    // the map never grows past the extent's square.
    const FrameView& v = frame_.view;
    const RenderEnvironment& env = frame_.environment;
    const float extent = env.shadowExtent;
    const float reach = std::min(extent * 2.f, camera.farClip);
    const Vec3 dir = glm::normalize(env.lightDirection);
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 toWorld = glm::inverse(v.projection * v.view);
    std::array<Vec3, 8> ground;
    size_t n = 0;
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f}) {
            Vec4 a = toWorld * Vec4(x, y, -1, 1), b = toWorld * Vec4(x, y, 1, 1);
            const Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
            const Vec3 ray = glm::normalize(farPoint - nearPoint);
            float t = reach;
            if (ray.y < -1e-4f) t = std::min(t, -nearPoint.y / ray.y);
            ground[n++] = nearPoint + ray * std::max(t, 0.f);
            // The near corners stand for what sits right under the camera.
            ground[n++] = Vec3(nearPoint.x, 0.f, nearPoint.z);
        }
    Vec3 focus(0);
    for (const Vec3& p : ground) focus += p / float(ground.size());
    // The light's view turns the world without following the camera, so
    // snapping in it below holds the texels still on the ground.
    const Mat4 lightView = glm::lookAtLH(-dir, Vec3(0), up);
    const float focusDepth = (lightView * Vec4(focus, 1)).z;
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : ground) {
        const Vec2 q(lightView * Vec4(p, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Raised receivers (walls, counters) stray a little past the ground;
    // sizes go up in half-metre steps so the map holds still as the view
    // moves.
    constexpr float kMargin = 3.f, kStep = 0.5f;
    const Vec2 need = glm::min((hi - lo) * 0.5f + kMargin, Vec2(extent));
    const Vec2 needMiddle = (lo + hi) * 0.5f;
    // A map that still holds what the view needs, and is not much larger,
    // stays as it is: a camera following a walk then redraws the map every
    // few metres rather than every frame (the map of casters that held still
    // is kept only while the light's view does not change).
    ShadowFit& fit = shadowFit_;
    const bool holds = fit.valid && fit.direction == dir && fit.extent == extent &&
                       glm::all(glm::lessThanEqual(glm::abs(needMiddle - fit.middle) + need,
                                                   fit.half + 1e-4f)) &&
                       glm::all(glm::lessThanEqual(fit.half, need + kRefitSlack + kStep)) &&
                       std::abs(focusDepth - fit.depth) < extent * 0.5f;
    if (!holds) {
        Vec2 half = glm::min(need + kRefitSlack, Vec2(extent));
        half = glm::ceil(half / kStep) * kStep;
        Vec2 middle = needMiddle;
        // Snap the middle to whole texels so edges do not shimmer as the
        // camera moves.
        const Vec2 texel = 2.f * half / float(kShadowMapTexels);
        middle = glm::floor(middle / texel) * texel;
        fit = {true, dir, extent, middle, half, focusDepth};
    }
    const Vec2 middle = fit.middle, half = fit.half;
    const Mat4 lightProj =
        glm::orthoLH_NO(middle.x - half.x, middle.x + half.x, middle.y - half.y, middle.y + half.y,
                        fit.depth - extent * 2.f, fit.depth + extent * 2.f);
    frame_.lightViewProjection = lightProj * lightView;
}

}  // namespace engine
