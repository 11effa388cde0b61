#include "platform/render/gl_backend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/draw_frame.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine {

namespace {

// Every shader is written for GLSL ES 3.00 and compiled with a desktop
// header; the bodies use nothing desktop-only.
constexpr const char* kDesktopHeader = "#version 330 core\n";

// The lit mesh shader comes in variants chosen by defines (TEXTURED,
// CUTOUT, UNLIT, SHADOWS) rather than by uniforms: a software rasteriser runs
// both sides of a branch on every fragment, so a switch off must mean code
// left out. Lighting is worked out per vertex (the models are low poly and
// mostly flat-faced, so faces look the same) and folded into the colour,
// which leaves the fragment one shadow lookup and a multiply-add.
constexpr const char* kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iTextureST;
uniform mat4 uViewProjection;
// Lit, the colour in full sun (the light already applied).
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifndef UNLIT
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
uniform float uShadowStrength;
// What full shadow takes from vColor, and where the vertex falls in the map.
out vec3 vShade;
out vec3 vShadowPosition;
#endif
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vColor = iColor;
#ifdef TEXTURED
    vUv = aUv * iTextureST.xy + iTextureST.zw;
#endif
#ifndef UNLIT
    // The cofactor matrix turns normals as the inverse transpose does, up to
    // a scale normalised away, for a third of the work; the determinant's
    // sign keeps mirrored parts facing out.
    mat3 m = mat3(iModel);
    vec3 c0 = cross(m[1], m[2]), c1 = cross(m[2], m[0]), c2 = cross(m[0], m[1]);
    vec3 n = normalize(mat3(c0, c1, c2) * aNormal * sign(dot(m[0], c0)));
    float facing = max(dot(n, -uLightDirection), 0.0);
    // Hemisphere ambient: cool sky on faces turned up, warm floor bounce on
    // faces turned down, so no face goes black or flat.
    vec3 sky = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y);
    vec3 sun = uLightColor * facing;
    vColor.rgb *= sky + sun;
#ifdef SHADOWS
    // In shadow the sun goes by the strength, the sky by 0.6 of it.
    vShade = iColor.rgb * uShadowStrength * (0.6 * sky + sun);
    // The light's projection is orthographic (w is 1), so the map position
    // interpolates straight; surfaces turned away from the sun need more
    // bias against acne.
    vShadowPosition = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    vShadowPosition.z -= mix(0.004, 0.0008, facing);
#endif
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if defined(SHADOWS) && !defined(UNLIT)
in vec3 vShade;
in vec3 vShadowPosition;
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
#else
    vec4 texel = vec4(1.0);
#endif
    fragColor = vColor * texel;
#ifdef CUTOUT
    if (fragColor.a < 0.02) discard;
#endif
#if defined(SHADOWS) && !defined(UNLIT)
    // One lookup: the map's linear compare filter weighs the four nearest
    // texels' tests, which softens the edge over a texel. Outside the map is
    // sunlit with no test of its own: past its sides the lookup clamps to
    // its edge texels, which no caster is drawn into, and the depth
    // compared clamps to the map's range.
    float lit = texture(uShadowMap, vShadowPosition);
    fragColor.rgb -= (1.0 - lit) * vShade * texel.rgb;
#endif
}
)";

constexpr const char* kDepthVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

constexpr const char* kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uView;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    float a = radians(iRotation);
    vec2 c = vec2(aCorner.x * cos(a) - aCorner.y * sin(a), aCorner.x * sin(a) + aCorner.y * cos(a));
    vec3 world = iPositionSize.xyz + (right * c.x + up * c.y) * iPositionSize.w;
    vUv = aCorner + 0.5;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kColorVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kTexturedFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTexture == 1) c *= texture(uTexture, vUv);
    if (c.a < 0.01) discard;
    fragColor = c;
}
)";

GLuint Compile(GLenum type, const char* body, const char* what, const char* defines = "") {
    GLuint shader = glCreateShader(type);
    const char* sources[] = {kDesktopHeader, defines, body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the ") + what +
                                 " shader does not compile on this GL driver (needs OpenGL 3.3 "
                                 "core): " +
                                 log);
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* what, const char* defines = "") {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what, defines);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what, defines);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("the ") + what + " shaders do not link: " + log);
    }
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
};

// Instance attributes of meshes: a mat4 (locations 3..6), colour, texture ST.
void MeshInstanceAttributes(GLuint instanceVbo) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(MeshInstance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(GLuint(3 + i));
        glVertexAttribPointer(
            GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offsetof(MeshInstance, model) + sizeof(Vec4) * size_t(i)));
        glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshInstance, textureST)));
    glVertexAttribDivisor(8, 1);
}

// A caster as the shadow map sees it: its mesh and its place.
struct CasterKey {
    const Mesh* mesh;
    Mat4 model;
    bool operator==(const CasterKey& o) const {
        return mesh == o.mesh && std::memcmp(&model, &o.model, sizeof model) == 0;
    }
};

struct CasterKeyHash {
    size_t operator()(const CasterKey& k) const {
        uint32_t words[16];
        std::memcpy(words, &k.model, sizeof words);
        size_t h = std::hash<const Mesh*>()(k.mesh);
        for (uint32_t w : words) h = (h ^ w) * 0x100000001b3ull;
        return h;
    }
};

// A square depth texture of the shadow map's size with a framebuffer that
// draws into it; `compare` makes it the map the shaders look up.
void MakeDepthMap(GLuint& texture, GLuint& fbo, bool compare) {
    const int size = Renderer::kShadowMapTexels;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    const GLint filter = compare ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // Depth only: no colour target to write.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the shadow-map framebuffer is incomplete on this GL driver");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Casts(const MeshBatch& b) {
    return !b.empty() && !b.transparent && b.castShadows;
}

}  // namespace

struct GlBackend::State {
    // The mesh shader's variants by MeshVariant bits, linked on first use.
    // A shader that may discard makes the rasteriser shade fragments the
    // depth test would have spared, so only batches that can cut
    // (see-through textures and materials, or a colour faded out) take the
    // cut-out.
    std::array<GLuint, 16> meshPrograms{};
    GLuint depthProgram = 0, particleProgram = 0, lineProgram = 0;
    // Uploaded on first draw, keyed by address: meshes live for the process.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GLuint instanceVbo = 0;
    GLuint particleVao = 0, particleQuadVbo = 0, particleInstanceVbo = 0;
    GLuint lineVao = 0, lineVbo = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    std::unordered_map<const Texture*, GpuTexture> textures;
    int width = 1, height = 1;
    // The shadow map is drawn again only when what it shows changed: the
    // light's view or any caster's mesh or place. `drawnCasters` is what the
    // map holds, `frameCasters` the frame's, gathered to compare.
    struct Casters {
        Mat4 lightViewProjection{0};
        std::vector<const Mesh*> meshes;
        std::vector<size_t> counts;
        std::vector<Mat4> models;
        bool operator==(const Casters&) const = default;
    };
    Casters drawnCasters, frameCasters;
    bool mapHolds = false;  // drawnCasters is what the map shows

    // Most casters stand still while a few move (a driven car): those that
    // held still are kept drawn in a map of their own, which is copied into
    // the shadow map before the moving ones are drawn over it, so a frame
    // pays for the few that moved. The layer is made again when its view
    // changes or one of its casters moves or goes.
    GLuint layerFbo = 0, layerTexture = 0;
    bool layerHolds = false;
    Mat4 layerView{0};
    struct Entry {
        int count = 0;  // of this caster in the layer
        int seen = 0;   // found in the frame at `stamp`
        uint64_t stamp = 0;
    };
    std::unordered_map<CasterKey, Entry, CasterKeyHash> layer;
    int layerSize = 0;    // casters in the layer
    int layerMoving = 0;  // casters of the frame that made it left out
    uint64_t stamp = 0;
    // Per caster of the frame, in batch order: whether the layer holds it.
    std::vector<char> inLayer;
    std::vector<MeshInstance> scratch;
};

GlBackend::GlBackend() : s_(std::make_unique<State>()) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version)
        throw std::runtime_error(
            "no current OpenGL context: make the GlBackend after the window's "
            "GL context is created and current");
    // Link the commonest variant now, so a driver that cannot is told at once.
    MeshProgram(kShadows);
    s_->depthProgram = Link(kDepthVertex, kDepthFragment, "shadow depth");
    s_->particleProgram = Link(kParticleVertex, kTexturedFragment, "particle");
    s_->lineProgram = Link(kColorVertex, kTexturedFragment, "line");

    glGenBuffers(1, &s_->instanceVbo);

    // Particles: one quad, per-instance position+size, colour, rotation.
    glGenVertexArrays(1, &s_->particleVao);
    glBindVertexArray(s_->particleVao);
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                          -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenBuffers(1, &s_->particleQuadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s_->particleQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &s_->particleInstanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s_->particleInstanceVbo);
    const GLsizei ps = sizeof(ParticleInstance);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ps,
                          reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps,
                          reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, ps,
                          reinterpret_cast<void*>(offsetof(ParticleInstance, rotation)));
    glVertexAttribDivisor(3, 1);

    glGenVertexArrays(1, &s_->lineVao);
    glBindVertexArray(s_->lineVao);
    glGenBuffers(1, &s_->lineVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s_->lineVbo);
    const GLsizei ls = sizeof(LineVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ls,
                          reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ls,
                          reinterpret_cast<void*>(offsetof(LineVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ls,
                          reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);

    MakeDepthMap(s_->shadowTexture, s_->shadowFbo, true);
    MakeDepthMap(s_->layerTexture, s_->layerFbo, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlBackend::~GlBackend() {
    for (auto& [tex, g] : s_->textures) glDeleteTextures(1, &g.id);
    for (auto& [mesh, m] : s_->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    GLuint buffers[] = {s_->instanceVbo, s_->particleQuadVbo, s_->particleInstanceVbo, s_->lineVbo};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {s_->particleVao, s_->lineVao};
    glDeleteVertexArrays(2, arrays);
    GLuint fbos[] = {s_->shadowFbo, s_->layerFbo};
    glDeleteFramebuffers(2, fbos);
    GLuint maps[] = {s_->shadowTexture, s_->layerTexture};
    glDeleteTextures(2, maps);
    for (GLuint p : s_->meshPrograms)
        if (p) glDeleteProgram(p);
    for (GLuint p : {s_->depthProgram, s_->particleProgram, s_->lineProgram}) glDeleteProgram(p);
}

GlBackend::GpuMeshRef GlBackend::Upload(const Mesh& m) {
    auto [it, added] = s_->meshes.try_emplace(&m);
    GpuMesh& g = it->second;
    if (added) {
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices().size() * sizeof(Vertex)),
                     m.vertices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices().size() * sizeof(uint32_t)),
                     m.indices().data(), GL_STATIC_DRAW);
        g.indexCount = GLsizei(m.indices().size());
        MeshInstanceAttributes(s_->instanceVbo);
    }
    return {g.vao, g.indexCount};
}

unsigned GlBackend::TextureId(const Texture* t) {
    GpuTexture& g = s_->textures[t];
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    // Upload on unit 0 so the shadow map bound to unit 1 stays in place.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // GL's first row is the bottom one; images store the top row first.
    Bitmap flipped = t->image();
    flipped.FlipVertically();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, flipped.width, flipped.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.rgba.data());
    GLint wrap = t->wrap() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t->smooth()) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // One mip level a pixel: half the lookups of blending two, which the
        // floors (most of the screen) pay on every pixel, and their soft
        // tiles show no seam where the level changes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    g.version = t->version();
    return g.id;
}

namespace {
void BindTexture(GLuint program, GLuint id) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(program, "uHasTexture"), id ? 1 : 0);
}
void SetMatrix(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &m[0][0]);
}
}  // namespace

void GlBackend::Draw(const DrawFrame& frame) {
    const FrameView& v = frame.view;
    s_->width = v.width;
    s_->height = v.height;
    if (frame.environment.shadows && !ShadowMapHolds(frame)) DrawShadows(frame);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, v.width, v.height);
    glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our meshes wind clockwise seen from outside (left-handed world).
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    DrawMeshes(frame, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(frame, true);
    glDisable(GL_CULL_FACE);
    DrawLines(frame);
    DrawParticles(frame);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

bool GlBackend::ShadowMapHolds(const DrawFrame& frame) {
    State::Casters& c = s_->frameCasters;
    c.lightViewProjection = frame.lightViewProjection;
    c.meshes.clear();
    c.counts.clear();
    c.models.clear();
    for (const MeshBatch& b : frame.batches) {
        if (!Casts(b)) continue;
        c.meshes.push_back(&b.mesh->shadowCaster());
        c.counts.push_back(b.instances.size() + b.shadowOnly.size());
        for (const auto* list : {&b.instances, &b.shadowOnly})
            for (const MeshInstance& i : *list) c.models.push_back(i.model);
    }
    if (s_->mapHolds && c == s_->drawnCasters) return true;
    std::swap(s_->drawnCasters, s_->frameCasters);
    s_->mapHolds = true;
    return false;
}

void GlBackend::DrawShadows(const DrawFrame& frame) {
    ++shadowPasses_;
    State& s = *s_;
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Only faces turned away from the sun cast: closed shapes still throw
    // their whole shadow (through their far side, which keeps lit faces free
    // of acne too), while floors and decals facing the sun, which have nothing
    // under them to shade, cost the map nothing.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glDisable(GL_BLEND);
    glUseProgram(s.depthProgram);
    SetMatrix(s.depthProgram, "uLightViewProjection", frame.lightViewProjection);

    // ShadowMapHolds left the casters the map showed before in frameCasters.
    const State::Casters& before = s.frameCasters;
    const bool sameView = before.lightViewProjection == frame.lightViewProjection;
    if (sameView) {
        const int held =
            s.layerHolds && s.layerView == frame.lightViewProjection ? MarkLayered(frame) : -1;
        const int moving = int(s.inLayer.size()) - held;
        // A layer missing a caster, or one that leaves many more casters to
        // draw than when it was made (things that moved and have come to
        // rest), is made again from what held still since the map was last
        // drawn.
        if (held != s.layerSize || moving > s.layerMoving + std::max(32, s.layerSize / 8)) {
            MakeLayer(frame);
            if (s.layerHolds) {
                glBindFramebuffer(GL_FRAMEBUFFER, s.layerFbo);
                glClear(GL_DEPTH_BUFFER_BIT);
                DrawCasters(frame, 1);
            }
        }
        if (s.layerHolds) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, s.layerFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.shadowFbo);
            glBlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize,
                              kShadowMapSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
            DrawCasters(frame, 0);
            return;
        }
    } else {
        s.layerHolds = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCasters(frame, -1);
}

int GlBackend::MarkLayered(const DrawFrame& frame) {
    State& s = *s_;
    ++s.stamp;
    s.inLayer.clear();
    int held = 0;
    for (const MeshBatch& b : frame.batches) {
        if (!Casts(b)) continue;
        const Mesh* mesh = &b.mesh->shadowCaster();
        for (const auto* list : {&b.instances, &b.shadowOnly})
            for (const MeshInstance& i : *list) {
                auto it = s.layer.find(CasterKey{mesh, i.model});
                bool in = false;
                if (it != s.layer.end()) {
                    State::Entry& e = it->second;
                    if (e.stamp != s.stamp) {
                        e.stamp = s.stamp;
                        e.seen = 0;
                    }
                    in = e.seen < e.count;
                    e.seen += in ? 1 : 0;
                }
                s.inLayer.push_back(in ? 1 : 0);
                held += in ? 1 : 0;
            }
    }
    return held;
}

void GlBackend::MakeLayer(const DrawFrame& frame) {
    State& s = *s_;
    const State::Casters& before = s.frameCasters;
    // The layer becomes the casters both in the frame and in the map before.
    s.layer.clear();
    size_t model = 0;
    for (size_t m = 0; m < before.meshes.size(); ++m)
        for (size_t k = 0; k < before.counts[m]; ++k)
            ++s.layer[CasterKey{before.meshes[m], before.models[model++]}].count;
    const int held = MarkLayered(frame);
    for (auto it = s.layer.begin(); it != s.layer.end();) {
        State::Entry& e = it->second;
        e.count = e.stamp == s.stamp ? e.seen : 0;
        it = e.count == 0 ? s.layer.erase(it) : std::next(it);
    }
    s.layerSize = held;
    s.layerMoving = int(s.inLayer.size()) - held;
    s.layerView = frame.lightViewProjection;
    // A layer of fewer casters than move would cost more than it spares.
    s.layerHolds = held >= int(s.inLayer.size()) - held;
}

void GlBackend::DrawCasters(const DrawFrame& frame, int layered) {
    State& s = *s_;
    // The map's outermost texels stay clear, so that lookups past its sides
    // (clamped to them) read sunlight.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, kShadowMapSize - 2, kShadowMapSize - 2);
    size_t k = 0;
    for (const MeshBatch& b : frame.batches) {
        if (!Casts(b)) continue;
        s.scratch.clear();
        for (const auto* list : {&b.instances, &b.shadowOnly})
            for (const MeshInstance& i : *list)
                if (layered < 0 || s.inLayer[k++] == layered) s.scratch.push_back(i);
        if (s.scratch.empty()) continue;
        const GpuMeshRef m = Upload(b.mesh->shadowCaster());
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.scratch.size() * sizeof(MeshInstance)),
                     s.scratch.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(s.scratch.size()));
    }
    glDisable(GL_SCISSOR_TEST);
}

namespace {

// Whether a batch may leave fragments out: the cut-out shader's work.
bool MayCut(const MeshBatch& b) {
    if (b.transparent || (b.texture && !b.texture->opaque())) return true;
    for (const MeshInstance& i : b.instances)
        if (i.color.w < 0.02f) return true;
    return false;
}

}  // namespace

unsigned GlBackend::MeshProgram(int variant) {
    GLuint& p = s_->meshPrograms[size_t(variant)];
    if (!p) {
        std::string defines;
        if (variant & kTextured) defines += "#define TEXTURED 1\n";
        if (variant & kCutout) defines += "#define CUTOUT 1\n";
        if (variant & kUnlit) defines += "#define UNLIT 1\n";
        if (variant & kShadows) defines += "#define SHADOWS 1\n";
        p = Link(kMeshVertex, kMeshFragment, "lit mesh", defines.c_str());
    }
    return p;
}

void GlBackend::UseMeshProgram(GLuint p, const DrawFrame& frame) {
    glUseProgram(p);
    const RenderEnvironment& env = frame.environment;
    SetMatrix(p, "uViewProjection", frame.view.projection * frame.view.view);
    SetMatrix(p, "uLightViewProjection", frame.lightViewProjection);
    Vec3 dir = glm::normalize(env.lightDirection);
    Vec3 light = Vec3(env.lightColor.r, env.lightColor.g, env.lightColor.b) * env.lightIntensity;
    glUniform3f(glGetUniformLocation(p, "uLightDirection"), dir.x, dir.y, dir.z);
    glUniform3f(glGetUniformLocation(p, "uLightColor"), light.x, light.y, light.z);
    glUniform3f(glGetUniformLocation(p, "uAmbient"), env.ambient.r, env.ambient.g, env.ambient.b);
    glUniform3f(glGetUniformLocation(p, "uGroundAmbient"), env.groundAmbient.r, env.groundAmbient.g,
                env.groundAmbient.b);
    glUniform1f(glGetUniformLocation(p, "uShadowStrength"), env.shadowStrength);
    glUniform1i(glGetUniformLocation(p, "uShadowMap"), 1);
    glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
}

void GlBackend::DrawMeshes(const DrawFrame& frame, bool transparent) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s_->shadowTexture);
    // Each variant gets the frame's uniforms once, when first used.
    std::array<bool, 16> ready{};
    GLuint current = 0;
    for (const MeshBatch& b : frame.batches) {
        if (b.instances.empty() || b.transparent != transparent) continue;
        // Unlit surfaces take no shadow.
        const int variant = (b.texture ? kTextured : 0) | (MayCut(b) ? kCutout : 0) |
                            (b.unlit                     ? kUnlit
                             : frame.environment.shadows ? kShadows
                                                         : 0);
        const GLuint p = MeshProgram(variant);
        if (!ready[size_t(variant)]) {
            ready[size_t(variant)] = true;
            UseMeshProgram(p, frame);
            current = p;
        } else if (p != current) {
            glUseProgram(p);
            current = p;
        }
        if (b.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
        }
        const GpuMeshRef m = Upload(*b.mesh);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s_->instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size() * sizeof(MeshInstance)),
                     b.instances.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.instances.size()));
    }
}

void GlBackend::DrawLines(const DrawFrame& frame) {
    if (frame.lines.empty()) return;
    const GLuint p = s_->lineProgram;
    glUseProgram(p);
    SetMatrix(p, "uViewProjection", frame.view.projection * frame.view.view);
    glBindVertexArray(s_->lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, s_->lineVbo);
    for (const LineBatch& l : frame.lines) {
        if (l.vertices.empty()) continue;
        BindTexture(p, l.texture ? TextureId(l.texture) : 0);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(l.vertices.size() * sizeof(LineVertex)),
                     l.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(l.vertices.size()));
    }
}

void GlBackend::DrawParticles(const DrawFrame& frame) {
    if (frame.particles.empty()) return;
    const GLuint p = s_->particleProgram;
    glUseProgram(p);
    SetMatrix(p, "uView", frame.view.view);
    SetMatrix(p, "uViewProjection", frame.view.projection * frame.view.view);
    glBindVertexArray(s_->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s_->particleInstanceVbo);
    for (const ParticleBatch& b : frame.particles) {
        if (b.particles.empty()) continue;
        glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        BindTexture(p, b.texture ? TextureId(b.texture) : 0);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.particles.size() * sizeof(ParticleInstance)),
                     b.particles.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(b.particles.size()));
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

Bitmap GlBackend::ReadPixels() {
    Bitmap img(s_->width, s_->height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    img.FlipVertically();
    return img;
}

}  // namespace engine
