/*
 * Checks what a material stores, when a texture is painted and how mesh and line renderers turn
 * both into draws, without a window. Materials and textures are looked up by name in the
 * RenderAssets singleton, which outlives a test's world, so a change to a shared material shows in
 * whatever draws it. Object tests work in a HeadlessHost's world. The frame tests also add a
 * Renderer, switch on headless gathering and place a camera before StepFrame, then read the
 * renderer's stats or last frame.
 */
#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_assets.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/render/texture_factory.h"

namespace engine {
namespace {

TEST(Material, PropertiesByNameWithDefaults) {
    Material m("Belt");
    EXPECT_EQ(m.color(), (Color{1, 1, 1, 1})) << "absent colours read white";
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0, 0));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1, 1));
    m.SetTextureOffset("_MainTex", {0, -0.25f});
    m.SetTextureScale("_MainTex", {2, 3});
    // Tiling and offset share one vector: scale in x and y, offset in z and w. Scale (2, 3) with
    // offset (0, -0.25) therefore reads (2, 3, 0, -0.25), and setting one half must keep the
    // other.
    EXPECT_EQ(m.GetVector("_MainTex_ST"), Vec4(2, 3, 0, -0.25f));
    EXPECT_EQ(m.mainTextureST(), Vec4(2, 3, 0, -0.25f));
    m.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_EQ(m.GetColor("_Color"), (Color{0, 1, 0, 1}));
    EXPECT_FALSE(m.HasProperty("_AlbedoMap"));
    Texture* livery = RenderAssets::Instance().FindTexture("Stripes");
    ASSERT_NE(livery, nullptr);
    // mainTexture() looks up whichever property this name holds, so a material whose picture sits
    // under another name needs it set before the picture is found.
    m.mainTextureName = "_AlbedoMap";
    m.SetTexture("_AlbedoMap", livery);
    EXPECT_EQ(m.mainTexture(), livery);
}

// Opaque pictures let a back-end skip the alpha test; one see-through pixel,
// now or after a repaint, must bring it back.
TEST(Texture, KnowsWhetherEveryPixelIsOpaque) {
    Bitmap solid = TextureFactory::Solid(4, {1, 1, 1, 1});
    Texture t("t", solid);
    EXPECT_TRUE(t.opaque());
    Bitmap holed = solid;
    holed.SetPixel(3, 2, {1, 1, 1, 0.5f});
    t.SetImage(holed);
    EXPECT_FALSE(t.opaque());
    t.SetImage(solid);
    EXPECT_TRUE(t.opaque());
    EXPECT_FALSE(Texture("soft", TextureFactory::SoftCircle(16)).opaque());
}

// A built-in picture is painted only once something looks at it, and then
// it is the picture the factory paints, at the same version.
TEST(Texture, ABuiltInIsPaintedWhenFirstLookedAt) {
    for (const char* name : {"Tiles", "IconTaxi", "SoftSquare"}) {
        SCOPED_TRACE(name);
        Texture t(name, TextureFactory::BuiltinPainter(name));
        EXPECT_FALSE(t.painted());
        // Taken before width() below triggers the painting, so the last check of the loop shows
        // that the delayed painting does not count as a new image.
        const uint64_t version = t.version();
        const Bitmap want = TextureFactory::Builtin(name);
        EXPECT_EQ(t.width(), want.width);
        EXPECT_TRUE(t.painted());
        EXPECT_EQ(t.image().rgba, want.rgba);
        EXPECT_EQ(t.version(), version);
    }
    Texture soft("soft", TextureFactory::BuiltinPainter("SoftCircle"));
    EXPECT_FALSE(soft.opaque()) << "asking for opacity paints too";
    // A Bands name carries its own colours, so it has no built-in painter, yet FindTexture can
    // still resolve it. With six hex digits per colour it gives a texture; the four-digit #FF00
    // gives null, as an unknown name does.
    EXPECT_EQ(TextureFactory::BuiltinPainter("Bands:#FF0000"), nullptr);
    EXPECT_EQ(TextureFactory::BuiltinPainter("NoSuchPicture"), nullptr);
    EXPECT_NE(RenderAssets::Instance().FindTexture("Bands:#FF0000,#00FF00"), nullptr);
    EXPECT_EQ(RenderAssets::Instance().FindTexture("Bands:#FF00"), nullptr);
    EXPECT_EQ(RenderAssets::Instance().FindTexture("NoSuchPicture"), nullptr);
}

TEST(MeshRenderer, InstanceColourLeavesTheSharedMaterialAlone) {
    HeadlessHost host;
    Material& shared = RenderAssets::Instance().GetOrCreateMaterial("SuitcaseTest");
    shared.SetColor({0.2f, 0.2f, 0.8f, 1});
    auto tmpl = std::make_unique<SceneObject>("Suitcase");
    auto& r = tmpl->AddComponent<MeshRenderer>();
    // The slot holds a name, not a pointer, so both clones resolve to the same shared material
    // until one of them is recoloured.
    r.materials = {"SuitcaseTest"};
    SceneObject& a = host.world().Instantiate(*tmpl);
    SceneObject& b = host.world().Instantiate(*tmpl);
    auto* ra = a.GetComponent<MeshRenderer>();
    auto* rb = b.GetComponent<MeshRenderer>();
    EXPECT_EQ(ra->sharedMaterial(), &shared);

    // Recolouring through the renderer gives this slot a private instance and writes there,
    // leaving the shared material blue for b.
    ra->SetColor({1, 0, 0, 1});
    EXPECT_EQ(ra->drawnMaterial().color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared.color(), (Color{0.2f, 0.2f, 0.8f, 1}));
    EXPECT_EQ(&rb->drawnMaterial(), &shared) << "the other suitcase still draws the shared one";

    // A clone of a recoloured object keeps its own copy of the colour.
    SceneObject& c = host.world().Instantiate(a);
    auto* rc = c.GetComponent<MeshRenderer>();
    EXPECT_NE(&rc->drawnMaterial(), &ra->drawnMaterial());
    EXPECT_EQ(rc->drawnMaterial().color(), (Color{1, 0, 0, 1}));

    // Pointing a slot at another shared material drops its instance.
    ra->SetSharedMaterial(&shared);
    EXPECT_FALSE(ra->HasInstance());
}

TEST(MeshRenderer, UnknownMaterialNameDrawsTheDefault) {
    HeadlessHost host;
    auto tmpl = std::make_unique<SceneObject>("Ghost");
    tmpl->AddComponent<MeshRenderer>().materials = {"NoSuchMaterial"};
    SceneObject& live = host.world().Instantiate(*tmpl);
    EXPECT_EQ(&live.GetComponent<MeshRenderer>()->drawnMaterial(),
              &RenderAssets::Instance().defaultMaterial());
}

TEST(RenderAssets, DefineRejectsAnUnknownTextureWithTheNames) {
    MaterialDesc d;
    d.name = "Broken";
    d.texture = "Marble";
    // Caught by hand rather than with EXPECT_THROW because the message itself is checked. Without
    // a throw, FAIL ends the test; an exception of another type passes the catch and is reported
    // by the test framework.
    try {
        RenderAssets::Instance().Define(d);
        FAIL() << "an unknown texture must be refused";
    } catch (const std::invalid_argument& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Broken"), std::string::npos);
        EXPECT_NE(what.find("Marble"), std::string::npos);
        EXPECT_NE(what.find("Checker"), std::string::npos) << "the message lists what exists";
    }
}

// The headless renderer gathers frames: same shape and texture batch together
// whatever their colours, so many objects are few draws.
TEST(Renderer, BatchesBySharedShapeAndTextureAcrossColours) {
    HeadlessHost host;
    World& w = host.world();
    Renderer& renderer = w.AddSubsystem(std::make_unique<Renderer>());
    renderer.SetGatherHeadless(true);
    SceneObject& cam = w.CreateObject("Camera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 10, -20});
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = w.CreateObject("Box" + std::to_string(i));
        auto& r = o.AddComponent<MeshRenderer>();
        // Thirty different reds, from 0 to 29/30, on one shape and one texture: colour must travel
        // with the instance for these to share a batch. The sphere adds the second batch, giving
        // 31 instances in 2.
        r.SetColor({float(i) / 30.f, 0.5f, 0.2f, 1});
    }
    SceneObject& ball = w.CreateObject("Ball");
    ball.AddComponent<MeshRenderer>(PrimitiveShape::Sphere, Vec3(1));
    host.StepFrame();
    EXPECT_EQ(renderer.stats().instances, 31);
    EXPECT_EQ(renderer.stats().batches, 2);

    ball.SetActive(false);
    host.StepFrame();
    EXPECT_EQ(renderer.stats().instances, 30) << "hidden objects are not drawn";
    EXPECT_EQ(renderer.stats().batches, 1);
}

TEST(LineRenderer, TiledTextureRepeatsPerWidthAndScrollsWithTheOffset) {
    HeadlessHost host;
    World& w = host.world();
    Renderer& renderer = w.AddSubsystem(std::make_unique<Renderer>());
    renderer.SetGatherHeadless(true);
    w.CreateObject("Camera").AddComponent<Camera>().transform().SetPosition({0, 10, 0});
    auto& line = w.CreateObject("Guide").AddComponent<LineRenderer>();
    line.width = 0.5f;
    line.positions = {{0, 0, 0}, {0, 0, 4}};
    line.material().SetMainTexture(RenderAssets::Instance().FindTexture("Arrow"));
    line.material().SetTextureOffset("_MainTex", {-0.25f, 0});
    host.StepFrame();
    ASSERT_EQ(renderer.lastFrame().lines.size(), 1u);
    float maxU = -1e9f, minU = 1e9f;
    for (const LineVertex& v : renderer.lastFrame().lines[0].vertices) {
        maxU = std::max(maxU, v.uv.x);
        minU = std::min(minU, v.uv.x);
    }
    // The line is 4 long and 0.5 wide, so u spans 4 / 0.5 = 8 repeats; the offset of -0.25 shifts
    // that to run from -0.25 to 7.75.
    EXPECT_FLOAT_EQ(minU, -0.25f);
    EXPECT_FLOAT_EQ(maxU, 4.f / 0.5f - 0.25f) << "one arrow per width of length";
}

}  // namespace
}  // namespace engine
