/*
 * Feeds JSON scene text and template files through SceneLoader and checks the object trees that
 * come out, or the message of the SceneError thrown. The fixture registers the test component
 * types and writes a desk template and a row template that instances it twice, so a scene can name
 * either by path. The tests of good data mostly share one scene that overrides values at two
 * levels and refers across instances. The tests of bad data send a table of scenes through one
 * body, which looks for the fragments listed beside the scene in the error text.
 */
#include "platform/data/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_dir.h"
#include "platform/core/headless_host.h"
#include "platform/core/world.h"
#include "test_components.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// Paths in this template start at the desk root, even on a component of a child. The Tray
// component therefore reaches the Desk on the root with "." and its own child with "Tray/Spot",
// not "Spot".
constexpr const char* kDeskTemplate = R"({
  "name": "Desk",
  "components": [{"type": "Desk", "price": 200, "slots": [{"capacity": 2, "marker": "Tray"}]}],
  "children": [
    {"name": "Tray", "position": [0, 1, 0],
     "components": [{"type": "Tray", "desk": ".", "spot": "Tray/Spot"}],
     "children": [{"name": "Spot"}]}
  ]
})";

// The empty override key addresses the root of the instance itself. A keeps the desk's price of
// 200, while B gets 300 and a prefsName that the scene overrides once more.
constexpr const char* kRowTemplate = R"({
  "name": "Row",
  "children": [
    {"template": "templates/desk.json", "name": "A"},
    {"template": "templates/desk.json", "name": "B",
     "overrides": {"": {"components": {"Desk": {"price": 300, "prefsName": "inner"}}}}}
  ]
})";

// Hall is listed before Row1 yet refers into it, so references can be resolved only once the later
// roots exist. Override keys and the reference values inside them start at the root of the
// instance, here Row1: "A/Tray" is the tray of desk A, and "B" is the second desk. For B, price is
// set by the row template alone and prefsName by both levels, which separates merging of fields
// from precedence.
constexpr const char* kScene = R"({
  "name": "Test",
  "objects": [
    {"name": "Hall", "tag": "Floor", "layer": 3, "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Tray", "desk": "/Row1/B", "spot": "/Row1/A/Tray/Spot",
                     "stops": ["/Row1/A/Tray", "/Hall"]}]},
    {"template": "templates/row.json", "name": "Row1", "position": [5, 0, 0],
     "overrides": {
       "B": {"active": false,
             "components": {"Desk": {"speed": "Fast", "tint": "#FF000080", "prefsName": "outer"}}},
       "A/Tray": {"components": {"Tray": {"items": 7, "desk": "B"}}}
     }}
  ]
})";

// Objects nested `levels` deep, each the only child of the one above.
std::string NestedScene(int levels) {
    // Each level opens an object and its children array, and each "]}" closes one such pair; the
    // last "]}" closes the scene. One level gives {"objects": [{"name": "N", "children": []}]}, so
    // the innermost object has an empty array.
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) scene += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) scene += "]}";
    return scene + "]}";
}

// The same chain as a template file: its single root object.
std::string NestedTemplate(int levels) {
    // A template file holds one object without the "objects" wrapper, so the 13 characters of the
    // opening and the 2 of the final "]}" are cut off. One level leaves {"name": "N", "children":
    // []}. The head text must stay identical to the one in NestedScene or the cut lands in the
    // wrong place.
    const std::string scene = NestedScene(levels);
    const size_t head = std::string(R"({"objects": [)").size();
    return scene.substr(head, scene.size() - head - 2);
}

// GoogleTest builds a new fixture for each test, so the registration and the two template files
// are set up again every time.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        RegisterTestComponents(registry);
        // Template paths count from the asset root, not from the file that names them: row.json
        // lies in templates itself and still writes "templates/desk.json".
        dir.Write("templates/desk.json", kDeskTemplate);
        dir.Write("templates/row.json", kRowTemplate);
    }
    // A new loader is made per call over the same registry and root, so tests can write more files
    // first and no loader object is reused between loads.
    SceneLoader loader() const { return SceneLoader(registry, dir.root()); }

    ComponentRegistry registry;
    AssetDir dir;
};

// Returns an object the scene still owns, so the scene must outlive the reference. An empty child
// path means the root itself. The objects can be changed although the scene is const, because
// constness does not pass through the owning pointers.
SceneObject& Find(const LoadedScene& s, std::string_view root, std::string_view child = {}) {
    for (auto& r : s.roots)
        if (r->name() == root) {
            // When this root lacks the child, the loop goes on to the next root of the same name
            // instead of failing at once.
            SceneObject* o = child.empty() ? r.get() : r->FindChild(child);
            if (o) return *o;
        }
    // A reference has no null to return, so the path is recorded as a failure and the throw then
    // ends the test.
    ADD_FAILURE() << "no " << root << "/" << child;
    throw std::runtime_error("missing object");
}

TEST_F(SceneLoaderTest, TemplatesOverridesAndReferencesResolve) {
    const LoadedScene scene = loader().LoadText(kScene, "scene.json");
    EXPECT_EQ(scene.name, "Test");
    ASSERT_EQ(scene.roots.size(), 2u);

    SceneObject& hall = Find(scene, "Hall");
    EXPECT_EQ(hall.tag(), "Floor");
    EXPECT_EQ(hall.layer(), 3);
    // A rotation read back as Euler angles can carry rounding error, so it gets a tolerance, while
    // scale and position must match exactly.
    EXPECT_NEAR(hall.transform().localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(hall.transform().localScale(), Vec3(2));

    SceneObject& a = Find(scene, "Row1", "A");
    // B is inactive in this scene, yet path lookups and references must still find it.
    SceneObject& b = Find(scene, "Row1", "B");
    EXPECT_EQ(Find(scene, "Row1").transform().localPosition(), Vec3(5, 0, 0));
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());

    Desk* deskA = a.GetComponent<Desk>();
    Desk* deskB = b.GetComponent<Desk>();
    ASSERT_TRUE(deskA && deskB);
    EXPECT_EQ(deskA->price, 200);  // template value
    EXPECT_EQ(deskB->price, 300);  // inner instance's override
    EXPECT_EQ(deskB->speed, Speed::Fast);
    EXPECT_EQ(deskB->prefsName, "outer");  // the outer override wins a shared field
    // The last pair of hex digits in "#FF000080" is alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(deskB->tint.a, 128.f / 255.f, 1e-6f);
    // Neither template nor override gives A a speed, so it shows the component's default and
    // proves that B's override stayed with B.
    EXPECT_EQ(deskA->speed, Speed::Slow);

    // Relative references point into their own instance.
    ASSERT_EQ(deskA->slots.size(), 1u);
    EXPECT_EQ(deskA->slots[0].marker, a.FindChild("Tray"));
    EXPECT_EQ(deskB->slots[0].marker, b.FindChild("Tray"));
    Tray* trayA = a.FindChild("Tray")->GetComponent<Tray>();
    Tray* trayB = b.FindChild("Tray")->GetComponent<Tray>();
    EXPECT_EQ(trayA->items, 7);
    EXPECT_EQ(trayA->desk, deskB);  // the scene's override, relative to Row1
    EXPECT_EQ(trayB->desk, deskB);  // the template's "."
    // The type of the field decides what a path yields: the Transform of the object here, its Desk
    // component for desk, and the object itself for marker and stops.
    EXPECT_EQ(trayB->spot, &b.FindChild("Tray/Spot")->transform());

    // Absolute references reach into template instances.
    Tray* hallTray = hall.GetComponent<Tray>();
    EXPECT_EQ(hallTray->desk, deskB);
    EXPECT_EQ(hallTray->spot, &a.FindChild("Tray/Spot")->transform());
    // List order is kept, and an object may name itself by its absolute path.
    EXPECT_EQ(hallTray->stops, (std::vector<SceneObject*>{a.FindChild("Tray"), &hall}));
}

TEST_F(SceneLoaderTest, CloningALoadedInstanceRemapsItsReferences) {
    HeadlessHost host;
    LoadedScene scene = loader().LoadText(kScene, "scene.json");
    // The world takes over the roots, so scene.roots must not be used afterwards. The returned
    // pointers are in file order: Hall is 0 and Row1 is 1.
    std::vector<SceneObject*> roots = host.world().AdoptAll(std::move(scene.roots));
    SceneObject& row = *roots[1];
    SceneObject& copy = host.world().Instantiate(row);

    Desk* copyB = copy.FindChild("B")->GetComponent<Desk>();
    Tray* copyTrayA = copy.FindChild("A/Tray")->GetComponent<Tray>();
    // This reference runs from one child of Row1 to another, both inside the cloned tree. A clone
    // that merely copied pointers would still point at the Desk of the original B.
    EXPECT_EQ(copyTrayA->desk, copyB);
    EXPECT_EQ(copy.FindChild("A")->GetComponent<Desk>()->slots[0].marker, copy.FindChild("A/Tray"));
    EXPECT_EQ(copyB->price, 300);
    // The original keeps its own references.
    EXPECT_EQ(row.FindChild("A/Tray")->GetComponent<Tray>()->desk,
              row.FindChild("B")->GetComponent<Desk>());
}

TEST_F(SceneLoaderTest, NestingUpToTheLimitLoads) {
    // The limit is inclusive: exactly kMaxDepth nested objects load, and the table of bad data
    // covers deeper chains.
    const LoadedScene scene = loader().LoadText(NestedScene(SceneLoader::kMaxDepth), "scene.json");
    int levels = 0;
    // Follows the only child of each object down to the one without children. The root counts as
    // the first level.
    for (const SceneObject* o = scene.roots.front().get(); o;
         o = o->childCount() ? &o->child(0) : nullptr)
        ++levels;
    EXPECT_EQ(levels, static_cast<int>(SceneLoader::kMaxDepth));
}

TEST_F(SceneLoaderTest, SceneFilesOutsideTheAssetRootAreNotRead) {
    for (const char* file : {"../outside.json", "/etc/passwd"}) {
        // Neither path is written by the test, so an ordinary missing-file error could also throw.
        // Checking the message proves that the path itself was refused.
        try {
            loader().Load(file);
            // Records the failure without leaving the test, so the second path is tried as well.
            ADD_FAILURE() << file << " was read";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr("leads outside the asset root")) << file;
        }
    }
}

TEST_F(SceneLoaderTest, LoadTemplateBuildsOneDetachedTree) {
    auto desk = loader().LoadTemplate("templates/desk.json");
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->world(), nullptr);
    // References inside the tree are already resolved although it belongs to no world.
    EXPECT_EQ(desk->FindChild("Tray")->GetComponent<Tray>()->desk, desk->GetComponent<Desk>());
}

// One row of the table. The fragments may appear in the message in any order, but none may be
// missing.
struct BadCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Held as a string because one row builds its scene at run time with NestedScene.
    std::string scene;
    std::vector<std::string> expected;  // fragments of the message
};

// Adds a table row as parameter to the fixture, so the bad scenes can also instance the good
// templates.
class SceneLoaderBadData : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneLoaderBadData, NamesFileObjectAndField) {
    // The fault sits in a child, where the boolean field gets a number, so the error has to give a
    // path below the instance root.
    dir.Write(
        "templates/bad.json",
        R"({"name": "Bad", "children": [{"name": "In", "components": [{"type": "Desk", "locked": 1}]}]})");
    dir.Write("templates/loop.json",
              R"({"name": "Loop", "children": [{"template": "templates/loop.json"}]})");
    // Deep inside a template: 70 levels, the scene around it one more.
    dir.Write("templates/deep.json", NestedTemplate(70));
    try {
        // No scene.json is written: the name passed here is what the messages quote as the source
        // of the text.
        loader().LoadText(GetParam().scene, "scene.json");
        FAIL() << "bad data was accepted";
    } catch (const SceneError& e) {
        // A non-fatal check, so one run shows every fragment that is missing. An exception of
        // another type is not caught here and fails the test.
        for (const std::string& part : GetParam().expected) EXPECT_THAT(e.what(), HasSubstr(part));
    }
}

// An error within a template names the template's file but the object's path in the scene: the
// child In of bad.json, placed as Inst, is '/Inst/In'. A bad override names scene.json, where it
// is written. An unnamed instance takes the name of its template's root, hence '/Loop/Loop' for
// the cycle, but a template that cannot be read has no such name, so its path shows "(instance of
// ...)". The lambda at the end uses the row's name as the test suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderBadData,
    ::testing::Values(
        BadCase{"MalformedJson", R"({"objects": [)", {"scene.json", "malformed JSON", "line"}},
        BadCase{
            "UnknownComponent",
            R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
            {"scene.json", "object '/A'", "components[0].type", "unknown component type 'Nope'"}},
        BadCase{"UnknownField",
                R"({"objects": [{"name": "A", "components": [{"type": "Desk", "prise": 1}]}]})",
                {"object '/A'", "field 'Desk.prise'", "no field \"prise\"", "price"}},
        BadCase{
            "WrongKind",
            R"({"objects": [{"name": "A", "components": [{"type": "Desk", "price": "cheap"}]}]})",
            {"field 'Desk.price'", "expected an integer, got a string"}},
        BadCase{
            "WrongKindNested",
            R"({"objects": [{"name": "A", "components": [{"type": "Desk", "slots": [{"capacity": true}]}]}]})",
            {"field 'Desk.slots[0].capacity'", "expected an integer, got a boolean"}},
        BadCase{
            "UnknownEnumName",
            R"({"objects": [{"name": "A", "components": [{"type": "Desk", "speed": "Medium"}]}]})",
            {"field 'Desk.speed'", "\"Medium\" is not one of \"Slow\", \"Fast\""}},
        BadCase{"WrongTransformKind",
                R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                {"object '/A'", "field 'position'", "expected 3 numbers"}},
        BadCase{"UnknownObjectMember",
                R"({"objects": [{"name": "A", "colour": 1}]})",
                {"object '/A'", "field 'colour'", "unknown member"}},
        BadCase{
            "UnresolvableReference",
            R"({"objects": [{"name": "A", "components": [{"type": "Tray", "desk": "/Nowhere"}]}]})",
            {"object '/A'", "field 'Tray.desk'", "'/Nowhere' does not resolve",
             "no object named 'Nowhere'"}},
        BadCase{"ReferenceToWrongComponent",
                R"({"objects": [{"name": "A", "components": [{"type": "Tray", "desk": "/A"}]}]})",
                {"field 'Tray.desk'", "'/A' has no Desk component"}},
        BadCase{"DuplicateSiblingsInPath",
                R"({"objects": [{"name": "X"}, {"name": "X"},
                    {"name": "A", "components": [{"type": "Tray", "stops": [null, "/X"]}]}]})",
                {"field 'Tray.stops[1]'", "2 objects named 'X'", "rename"}},
        BadCase{"MissingTemplate",
                R"({"objects": [{"template": "templates/missing.json", "name": "Gate"}]})",
                {"scene.json", "object '/Gate'", "field 'template'", "templates/missing.json"}},
        BadCase{
            "MissingUnnamedTemplate",
            R"({"objects": [{"name": "Hall", "children": [{"template": "templates/missing.json"}]}]})",
            {"object '/Hall/(instance of templates/missing.json)'", "templates/missing.json"}},
        BadCase{"TemplateClimbingOutOfTheAssetRoot",
                R"({"objects": [{"template": "../../../../etc/passwd", "name": "Gate"}]})",
                {"scene.json", "object '/Gate'",
                 "'../../../../etc/passwd' leads outside the asset "
                 "root"}},
        BadCase{"TemplateClimbingBackIn",
                R"({"objects": [{"template": "templates/../../outside.json"}]})",
                {"leads outside the asset root"}},
        BadCase{"AbsoluteTemplatePath",
                R"({"objects": [{"template": "/etc/passwd"}]})",
                {"'/etc/passwd' leads outside the asset root"}},
        BadCase{"NestingPastTheLimit",
                NestedScene(5000),
                {"scene.json", "object '/N/N/N", "more than 64 levels deep"}},
        BadCase{"TemplatesNestingPastTheLimit",
                R"({"objects": [{"template": "templates/deep.json", "name": "Top"}]})",
                {"templates/deep.json", "more than 64 levels deep"}},
        BadCase{"ErrorInsideTemplate",
                R"({"objects": [{"template": "templates/bad.json", "name": "Inst"}]})",
                {"templates/bad.json", "object '/Inst/In'", "field 'Desk.locked'",
                 "expected a boolean"}},
        BadCase{
            "OverrideOfMissingChild",
            R"({"objects": [{"template": "templates/desk.json", "overrides": {"Nope": {"active": false}}}]})",
            {"scene.json", "field 'overrides.Nope'", "no object named 'Nope'",
             "templates/desk.json"}},
        BadCase{"OverrideOfMissingComponent",
                R"({"objects": [{"template": "templates/desk.json",
                    "overrides": {"Tray": {"components": {"Desk": {"price": 1}}}}}]})",
                {"field 'overrides.Tray.components.Desk'", "no component Desk"}},
        BadCase{
            "EnabledOnPlainComponent",
            R"({"objects": [{"name": "A", "components": [{"type": "Desk", "enabled": false}]}]})",
            {"field 'Desk.enabled'", "not a behaviour"}},
        BadCase{"ComponentRefusesItsValues",
                R"({"objects": [{"name": "A", "children": [
                    {"name": "B", "components": [{"type": "Tray", "items": -2}]}]}]})",
                {"scene.json", "object '/A/B'", "field 'Tray'", "items is -2; give 0 or more"}},
        BadCase{"TemplateCycle",
                R"({"objects": [{"template": "templates/loop.json"}]})",
                {"templates/loop.json", "object '/Loop/Loop'", "contains an instance of itself"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
