#pragma once
// The pad tests' level: tests/fixtures/pad_station.json (the managers, a
// player body, a check-in counter, an advert-capable pad and two lounges)
// loaded into a headless world with the service stand-ins, on a plain and a
// sealed save store in a temporary folder. Restart() flushes the store and loads the scene
// again on it, as relaunching the game does.

#include <string>

#include "ads/ad_handler.h"
#include "ads/ad_manager.h"
#include "core/game_manager.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "platform/core/scene_object.h"
#include "platform/data/scene_loader.h"
#include "platform/services/services.h"
#include "stations/check_in_counter.h"
#include "stations/test_station.h"
#include "support/save_folder_fixture.h"

class PadFixture : public SaveFolderFixture {
protected:
    PadFixture() : SaveFolderFixture(true) {}

    void SetUp() override {
        SaveFolderFixture::SetUp();
        registry.Register<TestStation>();
        Load();
    }

    void Load() {
        DropHost();
        host = std::make_unique<engine::HeadlessHost>();
        services = &world().AddSubsystem(std::make_unique<engine::Services>(dir, false));
        engine::SceneLoader loader(registry, std::string(AIRPORT_SOURCE_DIR) + "/tests/fixtures");
        world().AdoptAll(loader.Load("pad_station.json").roots);
        Step();
        ui = UIManager::Instance();
        gm = GameManager::Instance();
        handler = AdHandler::Instance();
        counter = Station<CheckInCounter>("CheckInCounter_1");
        advertPad = Station<TestStation>("AdvertPad");
        lounge1 = Station<TestStation>("Lounge_1");
        lounge2 = Station<TestStation>("Lounge_2");
        player = world().FindByPath("Player");
        ASSERT_TRUE(ui && gm && handler && counter && advertPad && lounge1 && lounge2 && player);
    }
    // A relaunch on the same save: the app saves on quit.
    void Restart() {
        world().DispatchQuit();
        SaveStore::Flush();
        Load();
    }

    // A station of `kind` named `name` at `position`, its pad a floor-thin
    // 2 × 2 volume, price 30, with a locked and an unlocked model (the
    // latter at scale 2 in the scene); `fields` adds to its component.
    TestStation& AddStation(const std::string& name, const std::string& kind,
                            const std::string& position, const std::string& fields = "") {
        const std::string path = "/" + name;
        const std::string scene =
            R"({"name": "Kind", "objects": [{"name": ")" + name + R"(", "position": )" + position +
            R"(, "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.1, 0], "size": [2, 0.2, 2]},
            {"type": "TestStation", "kind": ")" +
            kind + R"(", "prefsName": ")" + name + R"(", "trigger": ")" + path +
            R"(", "lockedModel": ")" + path + R"(/Locked", "unlockedModel": ")" + path +
            R"(/Unlocked", "record": {"unlockMoney": 30, "isLock": true})" + fields + R"(}],
            "children": [{"name": "Locked"},
                         {"name": "Unlocked", "active": false, "scale": [2, 2, 2]}]}]})";
        engine::SceneLoader loader(registry, std::string(AIRPORT_SOURCE_DIR) + "/assets");
        world().AdoptAll(loader.LoadText(scene, name).roots);
        Step();
        auto* station = Station<TestStation>(name.c_str());
        EXPECT_NE(station, nullptr) << name;
        return *station;
    }

    template <class T>
    T* Station(const char* name) {
        engine::SceneObject* o = world().FindByPath(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void PlaceOn(const UnlockPad& pad, engine::Vec3 offset = engine::Vec3(0)) {
        player->transform().SetPosition(pad.transform().position() + offset);
    }
    void StepOff() { player->transform().SetPosition({0.f, 0.f, -30.f}); }

    engine::Services* services = nullptr;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
    AdHandler* handler = nullptr;
    CheckInCounter* counter = nullptr;
    TestStation* advertPad = nullptr;
    TestStation* lounge1 = nullptr;
    TestStation* lounge2 = nullptr;
    engine::SceneObject* player = nullptr;
};
