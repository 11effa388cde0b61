/*
 * Tests the tip box through its whole cycle: it fills over time, listens for the player once full,
 * asks for a rewarded advert when the ring has gone round, then pays out and starts filling again.
 * SetUp loads the template and starts the timer, so a test begins with the box just starting to
 * fill. Tests either stand the player on the box and wait for the advert, or raise the reward
 * callback directly to skip it. Most waits are chosen against the ten second fill time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/extentions.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "player/tip_box.h"
#include "stations/pad_fixture.h"

namespace {

// The shipped tip box on the pad tests' level, switched on as its car park
// bay does: shown, then StartTimer.
class TipBoxTest : public PadFixture {
protected:
    void SetUp() override {
        PadFixture::SetUp();
        // With a timer of 10 and a maximum of 300 the box gains 30 a second, and its 56 piles
        // appear at 5.6 a second.
        const std::string scene = R"({"name": "Tips", "objects": [
            {"template": "templates/tip_box.json", "name": "TipBox", "position": [10, 0, -50],
             "overrides": {"": {"components": {"TipBox": {"timer": 10, "maxMoney": 300}}}}}]})";
        engine::SceneLoader loader(registry, std::string(AIRPORT_SOURCE_DIR) + "/assets");
        world().AdoptAll(loader.LoadText(scene, "tips").roots);
        Step();
        engine::SceneObject* o = world().FindByPath("TipBox");
        ASSERT_NE(o, nullptr);
        box = o->GetComponent<TipBox>();
        ASSERT_NE(box, nullptr);
        TAVRIN::Extentions::Show(o);
        box->StartTimer();
        Step();
    }

    // Counts the piles by their own active flag, ignoring whether a parent is hidden.
    int shownPiles() const {
        int n = 0;
        for (engine::SceneObject* pile : box->money) n += pile->activeSelf() ? 1 : 0;
        return n;
    }
    int advertsAsked() { return services->localAdverts().showsStarted(engine::AdFormat::Rewarded); }
    void StandOnBox() { player->transform().SetPosition(box->transform().position()); }
    // The extra 0.2 s carries the box past the moment of filling despite frame rounding.
    void Fill() { StepSeconds(box->timer + 0.2f); }

    TipBox* box = nullptr;
};

TEST_F(TipBoxTest, FillsPileByPileAndOnlyAFullBoxListens) {
    EXPECT_LE(shownPiles(), 1);
    StandOnBox();
    // Half the fill time gives 28 of 56 piles and 150 of 300. The tolerance of 6 equals 0.2 s of
    // filling.
    StepSeconds(5.f);
    EXPECT_NEAR(shownPiles(), 28, 2);
    EXPECT_EQ(box->moneyText->text().substr(box->moneyText->text().find('/')), "/300");
    // The conversion stops at the slash, so only the current amount is read.
    EXPECT_NEAR(std::stoi(box->moneyText->text()), 150, 6);
    EXPECT_FALSE(box->_Collider->enabled());
    EXPECT_FALSE(box->claimCanvas->activeSelf());
    EXPECT_FALSE(box->isEnter) << "while the box fills its volume is off";

    // The player leaves before the box is full; otherwise the volume would switch on around them
    // and start a request, and the advert count could not stay 0.
    StepOff();
    Fill();
    EXPECT_EQ(shownPiles(), 56);
    EXPECT_EQ(box->moneyText->text(), "300/300");
    EXPECT_TRUE(box->full());
    EXPECT_TRUE(box->claimCanvas->activeSelf());
    EXPECT_TRUE(box->_Collider->enabled());
    EXPECT_EQ(advertsAsked(), 0);
}

TEST_F(TipBoxTest, SteppingOffBeforeTheRingIsRoundCancelsTheRequest) {
    Fill();
    StandOnBox();
    // Long enough to pass 0.3 of the ring but too short to finish it; 1.2 s further down is enough
    // for a full round.
    StepSeconds(0.6f);
    EXPECT_GT(box->rvTimer->fillAmount(), 0.3f);
    StepOff();
    Step(2);
    EXPECT_FALSE(box->isEnter);
    EXPECT_EQ(box->rvTimer->fillAmount(), 0.f) << "the ring empties when it stops";
    // Longer than a full round, so a ring that kept running unseen would show up as an advert.
    StepSeconds(2.f);
    EXPECT_EQ(advertsAsked(), 0);

    StandOnBox();
    StepSeconds(1.2f);
    EXPECT_EQ(advertsAsked(), 1);
    EXPECT_EQ(box->rvTimer->fillAmount(), 0.f) << "and when it got round";
}

TEST_F(TipBoxTest, OnlyItsOwnRewardPaysOutAndTheBoxFillsAgain) {
    Fill();
    ui->money = 40;
    // The first callback has the right type with another name, the second the right name with
    // another type. Both must match before the box pays.
    handler->_RvCallback.Invoke(RVType::TipBox, "Parking_1");
    handler->_RvCallback.Invoke(RVType::Parking, "TipBox");
    StepSeconds(3.f);
    EXPECT_TRUE(box->full());
    EXPECT_EQ(shownPiles(), 56);
    EXPECT_EQ(ui->money, 40);

    StandOnBox();
    StepSeconds(1.2f);
    ASSERT_EQ(advertsAsked(), 1);
    StepOff();
    // The stand-in advert plays to its end and earns the reward.
    StepSeconds(box->timer - 1.f);
    EXPECT_EQ(ui->money, 340) << "the whole box, once";
    EXPECT_FALSE(box->isEnter);
    for (engine::RectElement* icon : box->moneyImage) {
        EXPECT_FALSE(icon->object().activeSelf()) << "the burst is over";
    }
    EXPECT_FALSE(box->full()) << "filling again at once";
    StepSeconds(box->timer);
    EXPECT_TRUE(box->full());
    EXPECT_EQ(ui->money, 340);
}

TEST_F(TipBoxTest, TheBurstFliesToTheCounterAndEveryIconGoesBackToARestingPlace) {
    Fill();
    std::vector<engine::Vec2> rests;
    for (engine::RectElement* icon : box->moneyImage) rests.push_back(icon->anchoredPosition());
    handler->_RvCallback.Invoke(RVType::TipBox, "TipBox");
    // Allows one frame for each icon and one to spare, so the whole burst is visible before any of
    // it is credited.
    Step(static_cast<int>(box->moneyImage.size()) + 1);
    int shown = 0;
    for (engine::RectElement* icon : box->moneyImage) shown += icon->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(box->moneyImage.size()));
    EXPECT_EQ(ui->money, 0) << "credited only as the icons fly";
    StepSeconds(1.4f);
    EXPECT_EQ(ui->money, 300);
    StepSeconds(1.2f);
    std::vector<engine::Vec2> after;
    for (engine::RectElement* icon : box->moneyImage) after.push_back(icon->anchoredPosition());
    // An icon may return to another icon's place, so both lists are sorted by x and compared as
    // sets of places. The comparison is exact, so a place must be restored without drift.
    std::sort(rests.begin(), rests.end(), [](auto a, auto b) { return a.x < b.x; });
    std::sort(after.begin(), after.end(), [](auto a, auto b) { return a.x < b.x; });
    EXPECT_EQ(after, rests);
}

}  // namespace
