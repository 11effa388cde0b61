#pragma once
// GlBackend: draws DrawFrames with OpenGL 3.3 core (shaders kept to what
// GLSL ES 3.00 also accepts, so a phone build can use GLES 3). Mesh batches
// are instanced draws; the sun casts a shadow map over the area in view,
// drawn again only when a caster or the light's view moved;
// particles are camera-facing quads and lines textured ribbons, both blended
// after the opaque scene.
//
// Make it while the window's GL context is current and destroy it before the
// context goes: it owns every GL object it makes (shaders, buffers, the
// shadow map, uploaded textures). It refers to Textures, which RenderAssets
// keeps alive.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"

namespace engine {

class Mesh;
class Texture;

class GlBackend : public RenderBackend {
public:
    // Throws std::runtime_error naming the failing shader or GL feature.
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void Draw(const DrawFrame& frame) override;
    Bitmap ReadPixels() override;

    // Side of the square shadow map in texels (the Renderer fits the light's
    // view to it).
    static constexpr int kShadowMapSize = Renderer::kShadowMapTexels;
    // How many frames drew the shadow map; the others kept it.
    int shadowPasses() const { return shadowPasses_; }

private:
    struct State;
    struct GpuMeshRef {
        unsigned vao = 0;
        int indexCount = 0;
    };
    GpuMeshRef Upload(const Mesh& mesh);
    // True when the shadow map already shows the frame's casters; otherwise
    // notes them as what the map is about to show.
    bool ShadowMapHolds(const DrawFrame& frame);
    void DrawShadows(const DrawFrame& frame);
    // Marks which of the frame's casters the layer of still casters holds;
    // gives how many.
    int MarkLayered(const DrawFrame& frame);
    // Makes the layer the casters of the frame that the map held before
    // (frameCasters, once ShadowMapHolds has swapped).
    void MakeLayer(const DrawFrame& frame);
    // Draws the frame's casters into the bound depth target: those the layer
    // holds (1), the others (0), or all (-1).
    void DrawCasters(const DrawFrame& frame, int layered);
    void DrawMeshes(const DrawFrame& frame, bool transparent);
    // Bits of a mesh shader variant.
    static constexpr int kTextured = 1, kCutout = 2, kUnlit = 4, kShadows = 8;
    // The mesh shader of a variant, linked on first use.
    unsigned MeshProgram(int variant);
    // Makes `program` (a mesh shader) current with the frame's uniforms.
    void UseMeshProgram(unsigned program, const DrawFrame& frame);
    void DrawLines(const DrawFrame& frame);
    void DrawParticles(const DrawFrame& frame);
    unsigned TextureId(const Texture* texture);

    std::unique_ptr<State> s_;
    int shadowPasses_ = 0;
};

}  // namespace engine
