#pragma once
// Renderer: the drawing subsystem. In its OnDraw (after late steps) it
// runs the world's PrepareDraw and then gathers the enabled MeshRenderers,
// ParticleSystems and LineRenderers into a DrawFrame seen through the main
// Camera; OnRender hands it to its back-end.
// It keeps a copy of the frame last drawn, so a host can skip drawing a
// frame that would look exactly the same (HasNewPicture). The
// World owns the Renderer; the Renderer owns its back-end and refers to the
// components it lists (they list and unlist themselves as they are enabled
// and disabled).
//
// Add it to a world before the overlay so the 3D scene is drawn first:
//   auto& r = world.AddSubsystem(std::make_unique<Renderer>());
// Headless, it has no back-end and gathers nothing: draw lists are work only
// a back-end needs, and the simulation never reads them. Tests and
// benchmarks that look at the frames turn gathering on (SetGatherHeadless),
// and stats() and lastFrame() report what would be drawn.

#include <memory>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/render/draw_frame.h"
#include "platform/render/render_backend.h"

namespace engine {

class Camera;
class RenderComponent;

struct RenderStats {
    int components = 0;       // listed render components
    int batches = 0;          // non-empty mesh batches (one instanced draw each)
    int instances = 0;        // primitives drawn
    int culled = 0;           // primitives neither in view nor casting a shadow into it
    int triangles = 0;        // drawn in view
    int shadowTriangles = 0;  // drawn into the shadow map
    int particles = 0;        // live particles drawn
    int lines = 0;
};

class Renderer : public Subsystem {
public:
    // Side of the square shadow map in texels; back-ends make theirs this size.
    // The map is fitted to the ground in view (about 51 m across from the
    // game's camera), so 768 texels show about the detail 1024 did over the
    // fixed 60 m square it replaced.
    static constexpr int kShadowMapTexels = 768;
    // How much more ground than the view needs a refitted map covers on each
    // side (metres), so that the view can move that far before the map must
    // follow it.
    static constexpr float kRefitSlack = 2.f;

    Renderer();
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    void SetBackend(std::unique_ptr<RenderBackend> backend) {
        backend_ = std::move(backend);
        sameAsDrawn_ = false;
    }
    RenderBackend* backend() const { return backend_.get(); }

    // Pixel size of what is drawn into; the host sets it from the window.
    void SetViewportSize(int width, int height);
    int viewportWidth() const { return width_; }
    int viewportHeight() const { return height_; }

    // Gather draw lists even without a back-end (off by default).
    void SetGatherHeadless(bool on) { gatherHeadless_ = on; }
    bool gathers() const { return backend_ || gatherHeadless_; }

    RenderEnvironment& environment() { return environment_; }
    const RenderStats& stats() const { return stats_; }
    const DrawFrame& lastFrame() const { return frame_; }

    void OnDraw(World& world) override;
    bool HasNewPicture() const override { return backend_ && !sameAsDrawn_; }
    void OnRender(World& world) override;

    // Called by RenderComponent.
    void Track(RenderComponent& component);
    void Untrack(RenderComponent& component);

private:
    void TrackExisting(World& world);
    void ComputeShadowView(const Camera& camera);

    std::unique_ptr<RenderBackend> backend_;
    std::vector<RenderComponent*> components_;
    DrawFrame frame_;
    DrawFrame drawn_;  // the frame last handed to the back-end
    bool sameAsDrawn_ = false;
    bool frameHasView_ = false, drawnHasView_ = false;  // a camera was found
    RenderEnvironment environment_;
    RenderStats stats_;
    int width_ = 540, height_ = 960;
    bool scanned_ = false;
    bool gatherHeadless_ = false;
    // The shadow map's fit in the light's view, kept while it holds the view.
    struct ShadowFit {
        bool valid = false;
        Vec3 direction{0};
        float extent = 0;
        Vec2 middle{0}, half{0};
        float depth = 0;
    };
    ShadowFit shadowFit_;
};

}  // namespace engine
