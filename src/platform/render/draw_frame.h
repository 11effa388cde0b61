#pragma once
// DrawFrame: everything one frame draws, gathered by the Renderer from its
// components and handed to a back-end. Meshes are grouped into batches of
// the same mesh and texture so each batch is one instanced draw; per-object
// colour and texture transforms travel with the instance, so objects that
// differ only in colour still share a batch. The frame owns its arrays and is
// reused from frame to frame to avoid allocations.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace engine {

class Material;
class Texture;

struct RenderEnvironment {
    // Direction the light travels (from the sun toward the ground).
    Vec3 lightDirection = glm::normalize(Vec3(0.35f, -1.f, 0.55f));
    Color lightColor{1.f, 0.97f, 0.92f, 1};
    float lightIntensity = 0.75f;
    Color ambient{0.52f, 0.56f, 0.62f, 1};        // from the sky, on faces turned up
    Color groundAmbient{0.47f, 0.45f, 0.43f, 1};  // bounced off the floor, on faces turned down
    bool shadows = true;
    // Half the side of the square around the view's focus that casts shadows.
    float shadowExtent = 30.f;
    float shadowStrength = 0.45f;
    // lightDirection's heading is relative to the camera's (the Renderer turns it).
    bool lightFollowsViewYaw = false;
};

struct MeshInstance {
    Mat4 model;
    Vec4 color;
    Vec4 textureST;  // scale x, scale y, offset x, offset y
};

struct MeshBatch {
    const Mesh* mesh = nullptr;        // a primitive's or a kept generated one
    const Texture* texture = nullptr;  // null: plain colour
    bool transparent = false;
    bool unlit = false;
    bool castShadows = true;
    std::vector<MeshInstance> instances;  // in view
    // Per instance in view: how far along the view its far side lies
    // (OrderForDrawing sorts by it).
    std::vector<float> reach;
    // Out of view but casting a shadow into it: drawn in the shadow pass only.
    std::vector<MeshInstance> shadowOnly;

    bool empty() const { return instances.empty() && shadowOnly.empty(); }
};

// The inside of a view-projection volume as six planes (xyz · p + w >= 0
// inside), for culling bounding spheres. An unset frustum holds everything.
struct Frustum {
    std::array<Vec4, 6> planes{};
    bool set = false;

    static Frustum Of(const Mat4& viewProjection);
    bool Holds(const Vec3& center, float radius) const;
};

struct ParticleInstance {
    Vec3 position;
    float size;
    Vec4 color;
    float rotation;  // degrees about the view axis
};

struct ParticleBatch {
    const Texture* texture = nullptr;
    bool additive = false;
    float viewDepth = 0;  // for back-to-front order
    std::vector<ParticleInstance> particles;
};

struct LineVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

// A strip of triangles (a list, three vertices each) with its own texture.
struct LineBatch {
    const Texture* texture = nullptr;
    bool transparent = true;
    std::vector<LineVertex> vertices;
};

struct FrameView {
    Mat4 view{1}, projection{1};
    Vec3 cameraPosition{0};
    Vec3 cameraForward{0, 0, 1};
    Color clearColor;
    int width = 1, height = 1;
    // Pixels one metre spans one metre in front of the camera (0: unknown,
    // round parts then choose their detail by their size alone).
    float focalPixels = 0;
};

class DrawFrame {
public:
    // On-screen size that gives a round part the detail its size alone
    // would: about the game camera's pixels per metre where it looks, so
    // what the player looks at keeps its detail and what lies beyond it
    // gets coarser with distance.
    static constexpr float kDetailPixelsPerMetre = 48.f;

    FrameView view;
    RenderEnvironment environment;
    Mat4 lightViewProjection{1};
    // AddMesh keeps only what lies in view or casts a shadow into it.
    Frustum viewFrustum, shadowFrustum;
    int culled = 0;  // meshes AddMesh dropped this frame
    std::vector<MeshBatch> batches;
    std::vector<ParticleBatch> particles;
    std::vector<LineBatch> lines;
    // Every texture the frame uses with its version (RecordTextures).
    std::vector<std::pair<const Texture*, uint64_t>> textures;

    // Empties the frame; mesh batches stay (empty) so their arrays are reused.
    void Clear();
    // Notes the version of every texture in use, so SamePicture sees a
    // texture redrawn in place.
    void RecordTextures();
    // True when both frames draw the same picture: same view, light,
    // batches, instances, particles, lines and texture versions, numbers
    // equal to within what no pixel shows (1e-4: a tenth of a millimetre).
    bool SamePicture(const DrawFrame& other) const;
    // One mesh drawn with a material's colour, main texture and flags. The
    // mesh must outlive the frame (primitives and ShapeMesh's meshes do); a
    // round primitive drawn small, or far enough to look small, is drawn
    // with its coarser level.
    void AddMesh(const Mesh& mesh, const Material& material, const Mat4& model, bool castShadows);
    void AddMesh(PrimitiveShape shape, const Material& material, const Mat4& model,
                 bool castShadows) {
        AddMesh(Mesh::Primitive(shape), material, model, castShadows);
    }
    // Puts the opaque meshes in the order that lets the depth test spare the
    // most shading: batches and their instances by how far their far side
    // lies, so small and near things go first and the big floors they
    // stand on last. See-through batches keep their order among themselves.
    void OrderForDrawing();
    // A batch for one particle system; fill its `particles`.
    ParticleBatch& AddParticles(const Texture* texture, bool additive, float viewDepth);
    LineBatch& AddLine(const Texture* texture, bool transparent);

    int instanceCount() const;  // in view
    int particleCount() const;

private:
    MeshBatch& BatchFor(const Mesh& mesh, const Material& material, bool castShadows);
};

}  // namespace engine
