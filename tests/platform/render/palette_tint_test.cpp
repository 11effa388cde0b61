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

struct Figure {
    SceneObject* root;
    MeshRenderer* body;
    MeshRenderer* arm;
    PaletteTint* tint;
};

Figure MakeFigure(World& world, int look) {
    RenderAssets::Instance().GetOrCreateMaterial("TintTestShirt").SetColor(Color{1, 1, 1, 1});
    RenderAssets::Instance().GetOrCreateMaterial("TintTestSkin");
    SceneObject& root = world.CreateObject("Figure");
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
    pooled.root->SetActive(false);
    pooled.root->SetActive(true);
    EXPECT_NE(pooled.tint->appliedLook(), first);
}

}  // namespace
}  // namespace engine
