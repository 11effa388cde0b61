#include "platform/render/renderer.h"

#include <algorithm>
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
    frame_.Clear();
    stats_ = {};
    stats_.components = int(components_.size());
    Camera* camera = Camera::main(world);
    if (!camera) return;
    camera->SetViewportSize(width_, height_);

    FrameView& v = frame_.view;
    v.view = camera->viewMatrix();
    v.projection = camera->projectionMatrix();
    v.cameraPosition = camera->transform().position();
    v.cameraForward = camera->transform().forward();
    v.clearColor = camera->clearColor;
    v.width = width_;
    v.height = height_;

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

    for (RenderComponent* c : components_) c->Collect(frame_);
    // Transparent effects draw far to near so nearer ones cover farther ones.
    std::stable_sort(
        frame_.particles.begin(), frame_.particles.end(),
        [](const ParticleBatch& a, const ParticleBatch& b) { return a.viewDepth > b.viewDepth; });

    for (const MeshBatch& b : frame_.batches)
        if (!b.instances.empty()) {
            ++stats_.batches;
            stats_.instances += int(b.instances.size());
        }
    stats_.particles = frame_.particleCount();
    stats_.lines = int(frame_.lines.size());

    if (backend_) backend_->Draw(frame_);
}

void Renderer::ComputeShadowView(const Camera& camera) {
    // The shadow map covers a square around where the view meets the ground
    // (or a point ahead of the camera when it looks above the horizon).
    const FrameView& v = frame_.view;
    Vec3 focus = v.cameraPosition + v.cameraForward * 20.f;
    if (v.cameraForward.y < -0.05f) {
        float t = -v.cameraPosition.y / v.cameraForward.y;
        focus = v.cameraPosition + v.cameraForward * std::min(t, camera.farClip);
    }
    const RenderEnvironment& env = frame_.environment;
    const float extent = env.shadowExtent;
    Vec3 dir = glm::normalize(env.lightDirection);
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Snap the focus to whole shadow-map texels so edges do not shimmer as the
    // camera moves.
    const float texel = 2.f * extent / 1024.f;
    Mat4 lightView = glm::lookAtLH(focus - dir * extent * 2.f, focus, up);
    Vec4 f = lightView * Vec4(focus, 1);
    Vec3 snapped{std::floor(f.x / texel) * texel - f.x, std::floor(f.y / texel) * texel - f.y, 0};
    lightView = glm::translate(Mat4(1), snapped) * lightView;
    Mat4 lightProj = glm::orthoLH_NO(-extent, extent, -extent, extent, 0.1f, extent * 4.f);
    frame_.lightViewProjection = lightProj * lightView;
}

}  // namespace engine
