// Each shipped level drawn in a real window at phone size, looked at the way
// a player would: a picture with colour in it, something drawn where each
// thing the start shows stands (the player, the first pad, its sign, the
// starter cash), a HUD whose balance reads against its panel, and with every
// station bought, each station drawn where it stands. Not a pixel
// comparison: a regression to a blank, black or broken picture, or a station
// that went missing or shows nothing, fails.
// Needs a display (xvfb-run); skips cleanly without one.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/shipped_level.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/window/window_host.h"
#include "stations/unlock_pad.h"

namespace {

using engine::Bitmap;
using engine::Color;
using engine::Vec2;

// One hidden window for the run, never closed: GL drivers keep allocations
// until the process ends.
engine::WindowHost* SharedWindow() {
    static engine::WindowHost* host = []() -> engine::WindowHost* {
        if (!engine::WindowHost::DisplayAvailable()) return nullptr;
        engine::WindowOptions o;
        o.hidden = true;
        o.width = 540;
        o.height = 960;
        o.paceToDisplay = false;
        return new engine::WindowHost(o);
    }();
    return host;
}

float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Mean colour difference of two pictures over a box around a point.
float Difference(const Bitmap& a, const Bitmap& b, Vec2 at, int half) {
    float sum = 0;
    int n = 0;
    for (int y = int(at.y) - half; y <= int(at.y) + half; ++y)
        for (int x = int(at.x) - half; x <= int(at.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            ++n;
        }
    return n ? sum / float(n) : 0.f;
}

// What a bought station shows: the model its pad opens (the station's own
// choice, a protected member read through a derived class's name), or the
// station's whole object when it names none.
struct OpenModel : UnlockPad {
    static engine::SceneObject& Of(UnlockPad& pad) {
        engine::SceneObject* model = (pad.*&OpenModel::UnlockedModel)();
        return model ? *model : pad.object();
    }
};

// How many pixels of two pictures differ clearly.
int ChangedPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
        }
    return n;
}

struct LevelCase {
    int level;
    // Things the start must show, each with a point on it to look at (its
    // position plus a lift in metres).
    std::vector<std::pair<std::string, float>> shown;
    // How many pad-bearing stations the level has at least, and its unlock groups.
    size_t stations;
    int groups;
};

class LevelPictures : public ShippedLevel, public ::testing::WithParamInterface<LevelCase> {
protected:
    Bitmap Draw() {
        Step();
        return window->ReadPixels();
    }
    engine::WindowHost* window = nullptr;
};

TEST_P(LevelPictures, TheStartShowsItsThingsAndALegibleBalance) {
    window = SharedWindow();
    if (!window) GTEST_SKIP() << "no display: run under xvfb-run";
    const LevelCase& c = GetParam();
    Launch(c.level);
    StepSeconds(2.f);  // the camera settles on the player, undrawn: cheap for the other tests
    window->Attach(world());
    ASSERT_TRUE(overlay->EnableDrawing());

    const Bitmap picture = Draw();
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    // Not blank: many colours, none filling the screen.
    std::map<int, int> colours;
    for (int y = 0; y < picture.height; y += 2)
        for (int x = 0; x < picture.width; x += 2) {
            const uint8_t* p = picture.at(x, y);
            ++colours[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
        }
    int largest = 0;
    for (auto& [key, count] : colours) largest = std::max(largest, count);
    EXPECT_GT(colours.size(), 40u) << "a flat or blank picture";
    EXPECT_LT(largest, (picture.width / 2) * (picture.height / 2) / 2)
        << "one colour covers half the screen";

    const engine::Camera* camera = engine::Camera::main(world());
    ASSERT_NE(camera, nullptr);
    for (const auto& [path, lift] : c.shown) {
        SCOPED_TRACE(path);
        engine::SceneObject* thing = world().FindByPath(path);
        ASSERT_NE(thing, nullptr);
        const engine::Vec3 s =
            camera->WorldToScreen(thing->transform().position() + engine::Vec3(0, lift, 0));
        ASSERT_FALSE(engine::Camera::IsBehind(s));
        EXPECT_TRUE(s.x > 20 && s.x < 520 && s.y > 20 && s.y < 880)
            << "off the portrait screen at " << s.x << ", " << s.y;
        const Bitmap with = Draw();
        thing->SetActive(false);
        const Bitmap without = Draw();
        thing->SetActive(true);
        EXPECT_GT(Difference(with, without, {s.x, s.y}, 6), 0.15f)
            << "nothing is drawn where it stands";
    }

    // The balance: its text lies on its panel in a light colour over a
    // darker ring, and hiding the HUD takes it away.
    auto* money = world().FindByPath("HUD/MoneyPanel/MoneyText");
    ASSERT_NE(money, nullptr);
    const auto* rect = money->GetComponent<engine::RectElement>();
    const auto* canvas = world().FindByPath("HUD")->GetComponent<engine::Canvas>();
    const Vec2 a = canvas->CanvasToScreen(rect->canvasRect().min);
    const Vec2 b = canvas->CanvasToScreen(rect->canvasRect().max);
    const Bitmap hud = Draw();
    float lightest = 0, darkest = 1;
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
        for (int x = int(a.x); x < int(b.x); ++x) {
            const float l = Luma(hud.GetPixel(x, y));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    EXPECT_GT(lightest, 0.9f) << "white digits";
    EXPECT_LT(darkest, 0.35f) << "a dark ring or panel around them";
    world().FindByPath("HUD")->SetActive(false);
    const Bitmap noHud = Draw();
    world().FindByPath("HUD")->SetActive(true);
    EXPECT_GT(Difference(hud, noHud, (a + b) * 0.5f, 20), 0.15f);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The airport with every station of the level bought, each looked at from
// the game camera's angle in turn: something is drawn where it stands, so a
// station whose model went missing or shows nothing is caught on either
// layout. The game is held still (time scale 0) so only the hidden station
// changes the picture.
TEST_P(LevelPictures, EveryBoughtStationIsDrawn) {
    window = SharedWindow();
    if (!window) GTEST_SKIP() << "no display: run under xvfb-run";
    const LevelCase& c = GetParam();
    SaveStore::SetInt(PrefsKey::TotalUnlock, c.groups);  // every group shows
    Launch(c.level);
    // A bought pad may show more pads (the duty-free shops behind their
    // floor): open what shows and load again until nothing is left locked.
    for (int round = 0; round < 4; ++round) {
        int opened = 0;
        world().ForEachBehaviour<UnlockPad>([&](UnlockPad& pad) {
            if (!pad.inRunningLayout() || !pad.isLock) return;
            pad.isLock = false;
            pad.SaveData();
            ++opened;
        });
        if (opened == 0) break;
        Relaunch();
    }
    StepSeconds(2.f);
    std::vector<UnlockPad*> pads;
    world().ForEachBehaviour<UnlockPad>([&](UnlockPad& pad) {
        if (pad.inRunningLayout()) pads.push_back(&pad);
    });
    ASSERT_GE(pads.size(), c.stations) << "the level's stations are not all in the scene";

    engine::Camera* camera = engine::Camera::main(world());
    ASSERT_NE(camera, nullptr);
    engine::Transform& eye = camera->object().transform();
    const engine::Vec3 offset = eye.position() - player->transform().position();
    MainCamera::Instance()->isAnimate = true;  // the test aims the camera
    world().clock().SetTimeScale(0.f);
    window->Attach(world());
    ASSERT_TRUE(overlay->EnableDrawing());
    world().FindByPath("HUD")->SetActive(false);

    for (UnlockPad* pad : pads) {
        engine::SceneObject& shown = OpenModel::Of(*pad);
        SCOPED_TRACE(pad->object().path() + " showing " + shown.path());
        EXPECT_FALSE(pad->isLock) << "the bought station loaded locked";
        std::vector<engine::MeshRenderer*> parts;
        shown.GetComponentsInChildren(parts);
        engine::Vec3 centre{0};
        for (const engine::MeshRenderer* part : parts)
            centre += part->object().transform().position();
        ASSERT_FALSE(parts.empty()) << "nothing of the bought station shows";
        centre /= float(parts.size());
        eye.SetPosition(centre + offset);
        const Bitmap with = Draw();
        ASSERT_EQ(ChangedPixels(with, Draw()), 0)
            << "the picture changes while the game stands still";
        shown.SetActive(false);
        const Bitmap without = Draw();
        shown.SetActive(true);
        // At least a square of 32 pixels, a sixteenth of the screen's
        // width: a station, not a speck.
        EXPECT_GT(ChangedPixels(with, without), 32 * 32)
            << "it is not drawn, or drawn only as a speck";
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPictures,
    ::testing::Values(LevelCase{0,
                                {{"Player", 1.2f},
                                 {"DeparturesTerminal/CheckInArea_1/CheckInCounter_1", 0.1f},
                                 {"DeparturesTerminal/CheckInArea_1/Sign", 1.75f},
                                 {"Layout0/StartMoney/Cash_0", 0.1f}},
                                9,
                                9},
                      LevelCase{1,
                                {{"Player", 1.2f},
                                 {"ArrivalsTerminal/ImmigrationArea_1/Immigration_1", 0.1f},
                                 {"ArrivalsTerminal/ImmigrationArea_1/Sign", 1.75f},
                                 {"Layout1/StartMoney/Cash_0", 0.1f}},
                                18,
                                8},
                      LevelCase{2,
                                {{"Player", 1.2f},
                                 {"DeparturesTerminal/CheckInArea_1/CheckInCounter_1", 0.1f},
                                 {"Layout0/StartMoney/Cash_0", 0.1f}},
                                9,
                                9},
                      LevelCase{3,
                                {{"Player", 1.2f},
                                 {"ArrivalsTerminal/ImmigrationArea_1/Immigration_1", 0.1f},
                                 {"Layout1/StartMoney/Cash_0", 0.1f}},
                                18,
                                8}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
