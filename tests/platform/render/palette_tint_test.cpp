/*
 * Checks how PaletteTint colours the slots that name a given material, across an object and its
 * child, from a look number. Showing the figure applies the look, so the tests change fields while
 * it is hidden and then read appliedLook() and drawnMaterial(). The colour normally comes from a
 * tinted copy that RenderAssets keeps and figures share; a slot that already has its own instance
 * is tinted in place.
 */
#include "platform/render/palette_tint.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_assets.h"

namespace engine {
namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Borrowed pointers into the World given to MakeFigure, valid while that world keeps the objects.
struct Figure {
    SceneObject* root;
    MeshRenderer* body;
    MeshRenderer* arm;
    PaletteTint* tint;
};

Figure MakeFigure(World& world, int look) {
    // The material outlives a test's world, so its colour is put back to white here for the checks
    // that the original stays untouched.
    RenderAssets::Instance().GetOrCreateMaterial("TintTestShirt").SetColor(Color{1, 1, 1, 1});
    RenderAssets::Instance().GetOrCreateMaterial("TintTestSkin");
    SceneObject& root = world.CreateObject("Figure");
    // Hidden until the entries and the look are filled in, because activation applies them. A
    // fixed look such as 7 is used as it stands; -1 asks for a new one at each showing.
    root.SetActive(false);
    auto& body = root.AddComponent<MeshRenderer>();
    body.materials = {"TintTestSkin", "TintTestShirt"};
    SceneObject& arm = world.CreateObject("Arm");
    arm.SetParent(&root);
    auto& armRenderer = arm.AddComponent<MeshRenderer>();
    armRenderer.materials = {"TintTestShirt"};
    auto& tint = root.AddComponent<PaletteTint>();
    tint.entries = {{"TintTestShirt", {kRed, kGreen, kBlue}}};
    tint.look = look;
    root.SetActive(true);
    return {&root, &body, &armRenderer, &tint};
}

TEST(PaletteTint, EverySlotOfTheMaterialTakesTheLooksColourAndNothingElseChanges) {
    World world;
    Figure f = MakeFigure(world, 7);
    const Color picked = PaletteTint::Pick(f.tint->entries[0], 0, 7);
    EXPECT_EQ(f.tint->appliedLook(), 7);
    EXPECT_EQ(f.body->drawnMaterial(1).color(), picked);
    EXPECT_EQ(f.arm->drawnMaterial(0).color(), picked);
    EXPECT_FALSE(f.body->HasInstance(0)) << "the skin slot is not in the palette";
    EXPECT_EQ(RenderAssets::Instance().FindMaterial("TintTestShirt")->color(), (Color{1, 1, 1, 1}));
    // A fixed look is the same every time the figure is shown.
    f.root->SetActive(false);
    f.root->SetActive(true);
    EXPECT_EQ(f.tint->appliedLook(), 7);
    EXPECT_EQ(f.arm->drawnMaterial(0).color(), picked);
}

TEST(PaletteTint, ACrowdFromOneTemplateIsVariedAndAPooledFigureDressesAnew) {
    World world;
    std::set<int> looks;
    std::set<std::tuple<float, float, float>> colours;
    for (int i = 0; i < 24; ++i) {
        Figure f = MakeFigure(world, -1);
        looks.insert(f.tint->appliedLook());
        Color c = f.arm->drawnMaterial(0).color();
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(looks.size(), 24u);
    EXPECT_EQ(colours.size(), 3u) << "24 figures should wear every colour of a 3-colour palette";

    Figure pooled = MakeFigure(world, -1);
    const int first = pooled.tint->appliedLook();
    // Hiding and showing again stands for a return from the pool: with look at -1 the second
    // showing must draw a new number.
    pooled.root->SetActive(false);
    pooled.root->SetActive(true);
    EXPECT_NE(pooled.tint->appliedLook(), first);
}

TEST(PaletteTint, FiguresInOneColourShareOneMaterialAndOwnNone) {
    World world;
    Figure a = MakeFigure(world, 3);
    Figure b = MakeFigure(world, 3);
    EXPECT_FALSE(a.arm->HasInstance(0));
    EXPECT_FALSE(a.body->HasInstance(1));
    EXPECT_EQ(&a.arm->drawnMaterial(0), &b.arm->drawnMaterial(0));
    EXPECT_EQ(&a.arm->drawnMaterial(0), &a.body->drawnMaterial(1));
    EXPECT_EQ(a.arm->materials[0], "TintTestShirt") << "the slot keeps its material's name";
    // An object changed on its own keeps its instance, which the next look tints.
    a.arm->material(0).SetFloat("_Glow", 2.f);
    a.root->SetActive(false);
    a.tint->look = 4;
    a.root->SetActive(true);
    ASSERT_TRUE(a.arm->HasInstance(0));
    EXPECT_EQ(a.arm->drawnMaterial(0).color(), PaletteTint::Pick(a.tint->entries[0], 0, 4));
    EXPECT_EQ(a.arm->drawnMaterial(0).GetFloat("_Glow"), 2.f);
    EXPECT_EQ(b.arm->drawnMaterial(0).color(), PaletteTint::Pick(b.tint->entries[0], 0, 3));
}

TEST(PaletteTint, ATintedCopyFollowsItsMaterialWhenTheMaterialIsDefinedAgain) {
    World world;
    RenderAssets& assets = RenderAssets::Instance();
    Material& shirt = assets.GetOrCreateMaterial("TintTestShirt");
    shirt.unlit = false;
    Material& red = assets.Tinted(shirt, "_Color", kRed);
    EXPECT_EQ(&assets.Tinted(shirt, "_Color", kRed), &red);
    EXPECT_NE(&assets.Tinted(shirt, "_Color", kGreen), &red);
    shirt.SetTexture("_MainTex", assets.FindTexture("Checker"));
    // Asking again returns the same object, brought up to date with the new texture while keeping
    // its red, so a reference taken earlier stays usable.
    EXPECT_EQ(&assets.Tinted(shirt, "_Color", kRed), &red);
    EXPECT_EQ(red.mainTexture(), assets.FindTexture("Checker"));
    EXPECT_EQ(red.color(), kRed);
    EXPECT_EQ(shirt.color(), (Color{1, 1, 1, 1}));
    // Taken off again because other tests get this same material by name.
    shirt.SetTexture("_MainTex", nullptr);
}

}  // namespace
}  // namespace engine
