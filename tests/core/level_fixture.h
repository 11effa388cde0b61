/*
 * The fixture assembles its world in code instead of loading a scene. SetUp only installs the
 * store, so a test calls Build() itself, after writing any saved keys it needs, and then advances
 * time with Step or StepSeconds. Build makes objects before whatever refers to them and hands the
 * collected pointers to the GameManager at the end. The pointer members lead into the current
 * world only, so a pointer copied out of the fixture must not be used after another Build.
 */
#pragma once
// A level built in code for the game manager and camera tests: both layouts
// with six unlock groups each (and their lock images), ten starter piles per
// layout, a ground and two side roads on shared materials, the first
// security scanner with its disabled trigger, the two helpers hidden, the
// camera with its layout records and spots, the upgrade box, the tutorial
// and a HUD with a joystick. The save store is an in-memory store that
// outlives the world, so Build() again is a relaunch on the same save.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/tutorial_manager.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "luggage/luggage_helper.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/store_key_value.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_assets.h"
#include "stations/security_scanner.h"
#include "travellers/bus_driver.h"
#include "travellers/traveller_manager.h"

// Keeps values in a map, so a test can see exactly which keys a step left.
class MemoryStore final : public engine::KeyValueStore {
public:
    // An absent key gives nullopt, which stays distinct from a stored 0 or empty string. The map
    // has no transparent comparator, so the view is copied into a std::string for the lookup.
    std::optional<engine::StoredValue> Read(std::string_view key) const override {
        auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Write(std::string_view key, engine::StoredValue value) override {
        values[std::string(key)] = std::move(value);
    }
    bool Has(std::string_view key) const override { return values.count(std::string(key)) > 0; }
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    void DeleteAll() override { values.clear(); }
    // There is nothing to write out, so this only counts the call and reports success.
    bool Flush() override {
        ++flushes;
        return true;
    }

    std::map<std::string, engine::StoredValue> values;
    int flushes = 0;
};

class LevelFixture : public ::testing::Test {
public:
    static constexpr int kGroups = 6;
    static constexpr int kPiles = 10;
    // The scene colours differ from every entry in the two level lists, so a test can tell an
    // untouched material from one that took a level's colour.
    static inline const engine::Color kSceneGround{0.2f, 0.3f, 0.4f, 1.f};
    static inline const engine::Color kSceneRoad{0.6f, 0.5f, 0.4f, 1.f};
    static inline const std::vector<engine::Color> kLevelGround = {
        {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    static inline const std::vector<engine::Color> kLevelRoad = {
        {0.1f, 0, 0, 1}, {0, 0.1f, 0, 1}, {0, 0, 0.1f, 1}, {0.1f, 0.1f, 0, 1}};
    static constexpr engine::Vec3 kBaggageSpot{-10.f, 14.f, 120.f};
    static constexpr engine::Vec3 kDutyFreeSpot{12.f, 14.f, 124.f};
    static constexpr engine::Vec3 kCafeSpot{-12.f, 14.f, 134.f};

protected:
    // The store is a member and gtest makes a new fixture for each test, so a test starts on an
    // empty save, while repeated Build calls inside one test share it.
    void SetUp() override { SaveStore::Install(&store, nullptr); }
    void TearDown() override {
        // The world goes first, while the store is still installed, so a component that saves as
        // it is destroyed still has somewhere to write.
        host.reset();
        SaveStore::Uninstall();
    }

    // Valid only after Build, because host is null until then. Step and StepSeconds have the same
    // precondition.
    engine::World& world() { return host->world(); }
    void Step(int frames = 1) { host->StepFrames(frames); }
    void StepSeconds(float s) { host->StepSeconds(s); }

    // A level start on the current save; `savedLevel` is written first when given.
    void Build(std::optional<int> savedLevel = std::nullopt) {
        // The old world is destroyed before the new one is made, so the two never exist side by
        // side. The raw pointer members dangle from here until they are assigned again below.
        host.reset();
        // The loop below appends to this list. Without the clear, a second Build would leave four
        // records, and indexes 0 and 1 would point at destroyed objects.
        layouts.clear();
        // Tweens are reached through a static call and not through the host, so one left running
        // could otherwise touch objects of the world that has just gone.
        engine::Tweens::KillAll();
        // Written before any component exists, so whatever reads the level while waking sees it.
        // Without an argument the level already in the save stays, as in a relaunch.
        if (savedLevel) SaveStore::SetInt(PrefsKey::Level, *savedLevel);
        host = std::make_unique<engine::HeadlessHost>();
        input = &world().AddSubsystem(std::make_unique<engine::Input>(world(), nullptr));
        auto& assets = engine::RenderAssets::Instance();
        // The assets are a process-wide instance, so a second Build gets the same materials back
        // with whatever colour they last had. Setting the colours each time restores the starting
        // state.
        assets.GetOrCreateMaterial("LevelTestGround").SetColor(kSceneGround);
        assets.GetOrCreateMaterial("LevelTestRoad").SetColor(kSceneRoad);

        ground = &Renderer("Ground", "LevelTestGround");
        // Both roads use one material, so a colour set on that material shows on both.
        roads = {&Renderer("RoadA", "LevelTestRoad"), &Renderer("RoadB", "LevelTestRoad")};

        for (int layout = 0; layout < 2; ++layout) {
            auto& root = world().CreateObject("Layout" + std::to_string(layout));
            LevelUnlockObjects luo;
            luo.name = layout == 0 ? "Departures" : "Arrivals";
            luo.startMoney = &world().CreateObject("StartMoney", &root);
            for (int i = 0; i < kPiles; ++i)
                world().CreateObject("Pile" + std::to_string(i), luo.startMoney);
            for (int j = 0; j < kGroups; ++j) {
                auto& group = world().CreateObject("Group" + std::to_string(j), &root);
                group.transform().SetPosition(GroupSpot(layout, j));
                // Groups start hidden, so ShownGroups counts only those that the code under test
                // has switched on.
                group.SetActive(false);
                auto& lock = world().CreateObject("Lock" + std::to_string(j), &root);
                // Each record holds a list of objects. This one gets a single group, the
                // objects[0] that ShownGroups reads.
                luo._UnlockObjects.push_back({{&group}});
                luo._lockImage.push_back({{&lock}});
            }
            layouts.push_back(luo);
        }

        auto& scannerObject = world().CreateObject("Scanner_1");
        scanner = &scannerObject.AddComponent<SecurityScanner>();
        scanner->lockAdd = true;  // the first scanner, which the game manager opens
        scanner->trigger = &scannerObject.AddComponent<engine::BoxCollider>();
        scanner->trigger->isTrigger = true;
        scanner->trigger->SetEnabled(false);
        world().CreateObject("Pad", &scannerObject);
        world().CreateObject("Gate", &scannerObject).SetActive(false);
        auto& travellers =
            world().CreateObject("TravellerManager").AddComponent<TravellerManager>();
        // The manager gets its scanner list by hand, since nothing is loaded from a scene to fill
        // it.
        travellers._SecurityScanner = {scanner};

        auto& driverObject = world().CreateObject("BusDriver");
        // Hidden before the component is added, so BusDriver joins an object that is already
        // inactive. The luggage helper is set up in the same order.
        driverObject.SetActive(false);
        driver = &driverObject.AddComponent<BusDriver>();
        auto& helperObject = world().CreateObject("LuggageHelper");
        helperObject.SetActive(false);
        helper = &helperObject.AddComponent<LuggageHelper>();

        target = &world().CreateObject("Target");
        target->transform().SetPosition({0.f, 0.f, -18.f});
        auto& cameraObject = world().CreateObject("Camera");
        // This is already the resting place for layout 0: the target at z -18 plus the offset of
        // -13 gives -31, at height 16. For layout 1 the offset is +13, so the camera has to move
        // to z -5.
        cameraObject.transform().SetPosition({0.f, 16.f, -31.f});
        camera = &cameraObject.AddComponent<MainCamera>();
        camera->target = &target->transform();
        camera->smoothSpeed = 6.f;
        camera->showSpeed = 20.f;
        for (int layout = 0; layout < 2; ++layout) {
            auto& view = world().CreateObject("View" + std::to_string(layout));
            view.transform().SetEulerAngles({50.f, layout == 0 ? 0.f : 180.f, 0.f});
            LevelCamera lc;
            lc.name = layout == 0 ? "Departures" : "Arrivals";
            lc.reference = &view.transform();
            lc.offset = layout == 0 ? engine::Vec3(0, 16, -13) : engine::Vec3(0, 16, 13);
            // The second view is turned by 180 degrees, so both stick axes are flipped to keep a
            // push to the right moving right on the screen.
            lc.horizontalInvert = lc.verticalInvert = layout == 1;
            camera->_LevelCameras.push_back(lc);
        }
        camera->BaggageCamPos = &Spot("BaggageCamPos", kBaggageSpot);
        camera->DutyFreeCamPos = &Spot("DutyFreeCamPos", kDutyFreeSpot);
        camera->cafeSitPos = &Spot("CafeSitPos", kCafeSpot);

        auto& boxObject = world().CreateObject("UpgradeBox");
        upgrades = &boxObject.AddComponent<UpgradeManager>();
        upgrades->upgradeBox = &world().CreateObject("Box", &boxObject);

        tutorial = &world().CreateObject("Tutorial").AddComponent<TutorialManager>();

        auto& hud = world().CreateObject("HUD");
        joystick = &world().CreateObject("Joystick", &hud);
        ui = &hud.AddComponent<UIManager>();
        ui->joyStick = joystick;

        // Last, as in a scene: everything it refers to is there when it wakes.
        auto& managerObject = world().CreateObject("GameManager");
        // The fields are filled in on a local GameManager that is passed to AddComponent, so they
        // are in place when the component is attached. The other components here get their fields
        // assigned afterwards.
        gm = &managerObject.AddComponent<GameManager>([&] {
            GameManager g;
            // The records hold object pointers, so ShownGroups and ShownPiles, which read the
            // fixture's own list, look at the same objects the manager was given.
            g._LevelUnlockObjects = layouts;
            g._Colors = kLevelGround;
            g.sideRoadColor = kLevelRoad;
            g._MeshRenderer = ground;
            g.sideRoad = roads;
            g._busDriver = driver;
            g._luggageHelper = helper;
            return g;
        }());
    }

    // Groups stand 10 units apart in a row centred on x 0: j = 0 gives -25 and j = 5 gives 25. The
    // layout decides only z, 20 or 110.
    static engine::Vec3 GroupSpot(int layout, int j) {
        return {10.f * static_cast<float>(j) - 25.f, 0.f, layout == 0 ? 20.f : 110.f};
    }
    // Counts each group's own flag, so a group switched on under a hidden layout root still
    // counts.
    int ShownGroups(int layout) const {
        int n = 0;
        for (const auto& g : layouts[static_cast<size_t>(layout)]._UnlockObjects)
            n += g.objects[0]->activeSelf() ? 1 : 0;
        return n;
    }
    // Looks at the direct children of startMoney, again by their own flag, so hiding the parent
    // alone does not lower the count.
    int ShownPiles(int layout) const {
        const engine::SceneObject* parent = layouts[static_cast<size_t>(layout)].startMoney;
        int n = 0;
        for (int i = 0; i < parent->childCount(); ++i) n += parent->child(i).activeSelf() ? 1 : 0;
        return n;
    }
    engine::Vec3 CameraPosition() const { return camera->transform().position(); }

    MemoryStore store;
    // Declared after the store, so that even without TearDown the world would be destroyed before
    // the store it may write to.
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Input* input = nullptr;
    engine::MeshRenderer* ground = nullptr;
    std::vector<engine::MeshRenderer*> roads;
    std::vector<LevelUnlockObjects> layouts;
    SecurityScanner* scanner = nullptr;
    BusDriver* driver = nullptr;
    LuggageHelper* helper = nullptr;
    engine::SceneObject* target = nullptr;
    MainCamera* camera = nullptr;
    UpgradeManager* upgrades = nullptr;
    TutorialManager* tutorial = nullptr;
    engine::SceneObject* joystick = nullptr;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;

private:
    // The material is looked up by name, so it must have been created before this is called.
    engine::MeshRenderer& Renderer(const char* name, const char* material) {
        return world().CreateObject(name).AddComponent<engine::MeshRenderer>(
            engine::PrimitiveShape::Box, engine::Vec3(1),
            engine::RenderAssets::Instance().FindMaterial(material));
    }
    engine::Transform& Spot(const char* name, const engine::Vec3& at) {
        auto& o = world().CreateObject(name);
        o.transform().SetPosition(at);
        return o.transform();
    }
};
