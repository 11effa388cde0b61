// The building kit's templates: each loads with the game's components, names
// only materials the shared material list defines, and the figures are
// complete for the animator with the accessories their role shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "core/all_components.h"
#include "core/scene_materials.h"
#include "platform/animation/animator.h"
#include "platform/data/scene_loader.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/palette_tint.h"

namespace {

// Loads the shared material list once per test and keeps the names it defines, which the tests
// compare with the materials the templates' renderers use.
class KitTemplates : public ::testing::Test {
protected:
    KitTemplates() {
        // Registration comes before the first load, since the loader creates a template's
        // components through this registry.
        RegisterAllComponents(registry);
        auto materials = loader.LoadTemplate("templates/airport/materials.json");
        for (const engine::MaterialDesc& d : materials->GetComponent<SceneMaterials>()->materials)
            defined.insert(d.name);
    }
    std::set<std::string> MaterialsUsed(const engine::SceneObject& root) {
        std::vector<engine::MeshRenderer*> renderers;
        root.GetComponentsInChildren(renderers, true);
        // A set, so a material shared by several renderers is listed once.
        std::set<std::string> used;
        for (auto* r : renderers) used.insert(r->materials.begin(), r->materials.end());
        return used;
    }
    engine::ComponentRegistry registry;
    // Initialised from registry, so it must stay declared after it: members are constructed in
    // declaration order.
    engine::SceneLoader loader{registry, AIRPORT_SOURCE_DIR "/assets"};
    std::set<std::string> defined;
};

TEST_F(KitTemplates, EveryKitTemplateLoadsAndNamesOnlyDefinedMaterials) {
    int count = 0;
    // The folder is listed at run time, so a new template is covered without touching the test.
    // Each entry is treated as a template; a stray file of another kind would fail to load.
    for (const auto& entry :
         std::filesystem::directory_iterator(AIRPORT_SOURCE_DIR "/assets/templates/kit")) {
        const std::string file = "templates/kit/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        std::unique_ptr<engine::SceneObject> root;
        ASSERT_NO_THROW(root = loader.LoadTemplate(file));
        // An empty name is accepted as a slot without a material; any other must be in the shared
        // list.
        for (const std::string& m : MaterialsUsed(*root))
            EXPECT_TRUE(m.empty() || defined.count(m)) << "material '" << m << "' is not defined";
        ++count;
    }
    // An empty folder would otherwise pass without checking anything.
    EXPECT_GT(count, 0);
}

// The flags say whether an accessory is shown, not whether it exists: the test dereferences all
// three in each figure, so hidden ones must be present too.
struct FigureCase {
    const char* file;
    bool sunglasses, tie, cap;
};

TEST_F(KitTemplates, FiguresHaveEveryPosedPartAndTheirRolesAccessories) {
    const FigureCase cases[] = {
        {"templates/kit/character.json", false, false, false},
        {"templates/kit/traveller_model.json", false, false, false},
        {"templates/kit/vip_model.json", true, true, false},
        {"templates/kit/bodyguard_model.json", true, true, false},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto root = loader.LoadTemplate(c.file);
        for (std::string_view part : engine::Animator::kPartNames) {
            bool found = false;
            // Searches the whole tree with an explicit stack, because parts sit at different
            // depths. The root itself is tested too, and the search stops at the first object
            // whose name matches exactly.
            std::vector<engine::SceneObject*> stack{root.get()};
            while (!stack.empty() && !found) {
                engine::SceneObject* o = stack.back();
                stack.pop_back();
                found = o->name() == part;
                for (int i = 0; i < o->childCount(); ++i) stack.push_back(&o->child(i));
            }
            EXPECT_TRUE(found) << "no part named " << part;
        }
        EXPECT_EQ(root->FindChild("Body/Head/Sunglasses")->activeSelf(), c.sunglasses);
        EXPECT_EQ(root->FindChild("Body/Tie")->activeSelf(), c.tie);
        EXPECT_EQ(root->FindChild("Body/Head/Cap")->activeSelf(), c.cap);
        // A palette entry for a material no slot uses would silently do nothing.
        if (auto* tint = root->GetComponent<engine::PaletteTint>()) {
            EXPECT_LT(tint->look, 0) << "a crowd figure takes a new look each time it is shown";
            const auto used = MaterialsUsed(*root);
            // Each entry needs a material that the figure really uses and at least one colour to
            // choose from. Figures without a tint skip these checks.
            for (const engine::PaletteEntry& e : tint->entries) {
                EXPECT_TRUE(used.count(e.material)) << e.material;
                EXPECT_FALSE(e.colors.empty()) << e.material;
            }
        }
    }
}

}  // namespace
