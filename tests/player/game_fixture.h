#pragma once
// A level built in code for the player and cash tests: a saved store on a
// temporary folder, the managers the player and the cash read (game manager
// with one starter parent per layout, HUD with a notice and a money icon,
// pools with hidden templates, upgrade entries), a floor and the engine
// Input. Restart() throws the world away and builds it again on the same
// store, as relaunching the level does.

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "player/money.h"
#include "player/player.h"
#include "player/pool_manager.h"
#include "support/save_folder_fixture.h"

class GameFixture : public SaveFolderFixture {
public:
    static constexpr int kMoneyPrice = 5;
    static constexpr int kGoldPrice = 20;
    static constexpr int kStarterPiles = 10;

protected:
    // The managers of a level; the saved Level key picks the level.
    void Build(int savedLevel = 0, int playerCapacity = 5) {
        engine::Tweens::KillAll();
        host = std::make_unique<engine::HeadlessHost>();
        SaveStore::SetInt(PrefsKey::Level, savedLevel);
        input = &world().AddSubsystem(std::make_unique<engine::Input>(world(), nullptr));

        auto& floor = world().CreateObject("Floor");
        auto& floorBox = floor.AddComponent<engine::BoxCollider>();
        floorBox.size = {200.f, 1.f, 200.f};
        floorBox.center = {0.f, -0.5f, 0.f};

        // The starter piles, ten in a row along x, two units apart.
        starters = &world().CreateObject("StartMoney");
        for (int i = 0; i < kStarterPiles; ++i) {
            auto& pile = world().CreateObject("Pile" + std::to_string(i), starters);
            pile.transform().SetPosition({20.f + 2.f * static_cast<float>(i), 0.f, 20.f});
            pile.AddComponent<Money>();
            auto& box = pile.AddComponent<engine::BoxCollider>();
            box.isTrigger = true;
            box.size = {0.8f, 0.8f, 0.8f};
        }

        auto& hud = world().CreateObject("HUD");
        hud.AddComponent<engine::Canvas>();
        auto& icon = world().CreateObject("MoneyIcon", &hud);
        icon.AddComponent<engine::RectElement>().SetAnchoredPosition({400.f, 900.f});
        auto& notice = world().CreateObject("Notice", &hud);
        auto& noticeRect = notice.AddComponent<engine::RectElement>();
        auto& noticeText = notice.AddComponent<engine::Text>();
        ui = &hud.AddComponent<UIManager>();
        ui->canvas = &hud;
        ui->moneyImage = &icon;
        ui->notificationBG = &noticeRect;
        ui->notificationText = &noticeText;

        auto& pools = world().CreateObject("Pools");
        auto& templates = world().CreateObject("Templates", &pools);
        templates.SetActive(false);
        auto makeIcon = [&](const char* name) {
            auto& o = world().CreateObject(name, &templates);
            o.AddComponent<engine::RectElement>();
            o.AddComponent<engine::Image>();
            return &o;
        };
        auto makeStack = [&](const char* name, bool gold) {
            auto& o = world().CreateObject(name, &templates);
            auto& m = o.AddComponent<Money>();
            m.isGold = gold;
            return &m;
        };
        poolManager = &pools.AddComponent<PoolManager>();
        poolManager->moneyImageTemplate = makeIcon("MoneyImage");
        poolManager->goldImageTemplate = makeIcon("GoldImage");
        poolManager->moneyStacksTemplate = makeStack("MoneyStack", false);
        poolManager->goldStacksTemplate = makeStack("GoldStack", true);

        auto& upgradeBox = world().CreateObject("UpgradeBox");
        upgrades = &upgradeBox.AddComponent<UpgradeManager>();
        upgrades->_Upgrades.resize(5);
        upgrades->_Upgrades[3]._UpgradeData.capacity = playerCapacity;

        // Fields are set while the object is hidden: the manager reads them
        // when it wakes, as it does when a scene is attached whole.
        auto& gmObject = world().CreateObject("GameManager");
        gmObject.SetActive(false);
        gm = &gmObject.AddComponent<GameManager>();
        gm->moneyPrice = kMoneyPrice;
        gm->goldPrice = kGoldPrice;
        gm->_Colors = {engine::Color(), engine::Color()};
        gm->sideRoadColor = {engine::Color(), engine::Color()};
        gm->_LevelUnlockObjects.resize(2);
        gm->_LevelUnlockObjects[0].startMoney = starters;
        gm->_LevelUnlockObjects[1].startMoney = starters;
        gmObject.SetActive(true);
    }

    // A walking player at `at` with the carry anchor and balloon.
    Player& AddPlayer(const engine::Vec3& at = {0.f, 0.f, 0.f}) {
        auto& o = world().CreateObject("Player");
        o.SetActive(false);
        o.SetTag("Player");
        o.transform().SetPosition(at);
        auto& cc = o.AddComponent<engine::CharacterController>();
        cc.radius = 0.35f;
        cc.height = 1.8f;
        cc.center = {0.f, 0.9f, 0.f};
        auto& animator = o.AddComponent<engine::Animator>();
        auto& anchor = world().CreateObject("LauggagePoint", &o);
        anchor.transform().SetLocalPosition({0.f, 1.f, 0.4f});
        auto& balloon = world().CreateObject("Balloon", &o);
        auto& label = world().CreateObject("CapacityText", &balloon);
        auto& text = label.AddComponent<engine::Text>();
        auto& p = o.AddComponent<Player>();
        p.anim = &animator;
        p._CharacterController = &cc;
        p.lauggagePoint = &anchor;
        p.capacityText = &text;
        p.playerSpeed = 6.f;
        p.gravityValue = -20.f;
        p.smoothSpeed = 0.1f;
        o.SetActive(true);
        return p;
    }

    engine::Input* input = nullptr;
    engine::SceneObject* starters = nullptr;
    UIManager* ui = nullptr;
    PoolManager* poolManager = nullptr;
    UpgradeManager* upgrades = nullptr;
    GameManager* gm = nullptr;
};
