/*
 * Loads the shipped player, pool manager and money tray templates and checks that each works
 * inside the level built by the fixture. The constructor fills a component registry, Load uses it
 * to turn a template file into objects of the current world, and the test then steps frames and
 * looks at the behaviour. Build has to run before Load, since it creates the world that adopts the
 * objects and the managers they work with.
 */
#include <string>

#include "framework/pool.h"
#include "game_fixture.h"
#include "platform/animation/animation_components.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "player/money_stacker.h"
#include "player/player_components.h"

namespace {

class TemplatesTest : public GameFixture {
protected:
    // Registration comes before any load, because the loader looks up the component types named in
    // a template here.
    TemplatesTest() {
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        engine::RegisterAnimationComponents(registry);
        RegisterPlayerComponents(registry);
    }
    // The loader lasts only for this call; the world adopts the loaded object, so the returned
    // reference is good until that object is destroyed or the world is rebuilt. The path is joined
    // at compile time, so the macro must be a string literal.
    engine::SceneObject& Load(const std::string& file) {
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        return world().Adopt(loader.LoadTemplate(file));
    }
    engine::ComponentRegistry registry;
};

TEST_F(TemplatesTest, ThePlayerTemplateIsAPosedCharacterThatWalks) {
    // A capacity of 4 differs from the fixture's default of 5, so the label must show the entry's
    // value.
    Build(0, 4);
    Player& player = *Load("templates/player.json").GetComponent<Player>();
    Step(20);
    ASSERT_NE(player.capacityText, nullptr);
    EXPECT_EQ(player.capacityText->text(), "0/4");
    EXPECT_FALSE(player.balloon()->activeSelf());
    ASSERT_NE(player.anim, nullptr);
    EXPECT_EQ(player.anim->boundPartCount(), 6) << "every limb the animator poses";
    ASSERT_NE(player.lauggagePoint, nullptr);
    ASSERT_NE(player.confetti, nullptr);
    const engine::Vec3 start = player.transform().position();
    input->InjectAxis(engine::Input::kVertical, 1.f);
    Step(30);
    // More than 2 units in half a second means the speed stored in the template exceeds 4 units
    // per second.
    EXPECT_GT(player.transform().position().z - start.z, 2.f);
}

TEST_F(TemplatesTest, ThePoolManagerTemplateFillsItsPoolsFromHiddenTemplates) {
    Build(0);
    // The fixture's own manager goes first, and a frame passes, so that the loaded one can become
    // the instance.
    world().Destroy(poolManager->object());
    Step();
    PoolManager& pools = *Load("templates/pool_manager.json").GetComponent<PoolManager>();
    Step();
    ASSERT_EQ(PoolManager::Instance(), &pools);
    engine::SceneObject* icon = pools.CashIcon(true, {0, 2, 0}, engine::kIdentityQuat);
    ASSERT_NE(icon, nullptr);
    // The templates sit under a hidden parent, so a usable copy must be active together with all
    // its parents.
    EXPECT_TRUE(icon->activeInHierarchy());
    EXPECT_NE(icon->GetComponent<engine::RectElement>(), nullptr);
    Money* stack =
        TAVRIN::Pool(pools.goldStacks, static_cast<const Money*>(pools.goldStacksTemplate),
                     {0, 0, 0}, engine::kIdentityQuat);
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(stack->isGold);
    engine::SceneObject* pile =
        TAVRIN::Pool(pools.money, static_cast<const engine::SceneObject*>(pools.moneyTemplate),
                     {0, 0, 0}, engine::kIdentityQuat);
    ASSERT_NE(pile, nullptr);
    EXPECT_NE(pile->GetComponent<engine::BoxCollider>(), nullptr) << "a pile carries its trigger";
}

TEST_F(TemplatesTest, TheMoneyTrayTemplateStaysEmptyUntilPaidAndThePlayerEmptiesIt) {
    Build(0);
    MoneyStacker& tray = *Load("templates/money_tray.json").GetComponent<MoneyStacker>();
    // With six cells, the five stacks paid below fit into the first layer.
    EXPECT_EQ(tray.moneyGrid.size(), 6u);
    StepSeconds(10.f);
    EXPECT_EQ(tray.moneyCount, 0) << "nothing in a shipped tray pays into it by itself";
    // Five stacks paid the way a traveller pays them.
    for (int i = 0; i < 5; ++i) {
        Money* stack = TAVRIN::Pool(poolManager->moneyStacks, poolManager->moneyStacksTemplate,
                                    tray.transform().position(), engine::kIdentityQuat);
        ASSERT_NE(stack, nullptr);
        // The stack is put under the tray's item parent before the deposit, in the order a payment
        // uses.
        stack->object().SetParent(tray.itemParent(), true);
        tray.Deposit(*stack);
    }
    EXPECT_EQ(tray.moneyCount, 5);
    AddPlayer(tray.transform().position());
    StepSeconds(2.f);
    EXPECT_EQ(tray.moneyCount, 0);
    EXPECT_EQ(ui->money, 5 * kMoneyPrice);
}

}  // namespace
