// Draws the overlay into a real GL context and reads the pixels back. Needs
// a display (run under xvfb-run); skips cleanly without one. The window is
// opened here rather than through the window host so this test binary
// carries only the overlay's own types.

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

// Under the leak checker: SDL's session-bus connection (opened with the
// video subsystem under Xvfb) keeps a buffer libdbus never frees. Not ours to
// fix; only sanitizer builds read this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace engine::testing {
namespace {

constexpr int kWidth = 270, kHeight = 480;

class OverlayWindow : public UiFixture {
protected:
    void SetUp() override {
        if (!OpenContext()) GTEST_SKIP() << "no display or no OpenGL 3.3 here: run under xvfb-run";
        clearColor_ =
            reinterpret_cast<decltype(clearColor_)>(SDL_GL_GetProcAddress("glClearColor"));
        clear_ = reinterpret_cast<decltype(clear_)>(SDL_GL_GetProcAddress("glClear"));
        readPixels_ =
            reinterpret_cast<decltype(readPixels_)>(SDL_GL_GetProcAddress("glReadPixels"));
        overlay.SetScreenSize({kWidth, kHeight});
        ASSERT_TRUE(overlay.EnableDrawing());
    }

    // One window and context for the whole run, never closed: GL drivers
    // keep allocations until the process ends, and unloading them earlier
    // would make the leak checker report them.
    static bool OpenContext() {
        static const bool open = [] {
            if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_Window* window = SDL_CreateWindow("overlay test", 0, 0, kWidth, kHeight,
                                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            return window && SDL_GL_CreateContext(window);
        }();
        return open;
    }

    // One frame over a black background; pixel rows from the top.
    std::vector<std::array<uint8_t, 4>> Draw() {
        clearColor_(0, 0, 0, 1);
        clear_(GL_COLOR_BUFFER_BIT);
        host.StepFrame();
        host.world().Render(true);  // a window host does this before it presents
        std::vector<std::array<uint8_t, 4>> bottomUp(size_t(kWidth) * kHeight);
        readPixels_(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<std::array<uint8_t, 4>> rows(bottomUp.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                rows[size_t(y) * kWidth + x] = bottomUp[size_t(kHeight - 1 - y) * kWidth + x];
        pixels_ = rows;
        return rows;
    }
    std::array<uint8_t, 4> At(int x, int y) const { return pixels_[size_t(y) * kWidth + x]; }

    Image& AddImage(Vec2 anchorMin, Vec2 anchorMax, Color color) {
        SceneObject& o = world.CreateObject("Image", &canvasObject);
        auto& r = o.AddComponent<RectElement>();
        r.SetAnchors(anchorMin, anchorMax);
        r.SetSizeDelta({0, 0});
        auto& image = o.AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    void(APIENTRY* clearColor_)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* clear_)(GLbitfield) = nullptr;
    void(APIENTRY* readPixels_)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) = nullptr;
    std::vector<std::array<uint8_t, 4>> pixels_;
};

TEST_F(OverlayWindow, DrawsImagesFillsSpritesAndTextWhereTheLayoutSays) {
    // Bottom half red; top half green filled halfway from the left.
    AddImage({0, 0}, {1, 0.5f}, {1, 0, 0, 1});
    Image& bar = AddImage({0, 0.5f}, {1, 1}, {0, 1, 0, 1});
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    // A white disc in the bottom-left quarter of the red half.
    Image& disc = AddImage({0, 0}, {0.5f, 0.25f}, {1, 1, 1, 1});
    disc.SetSprite("circle");
    Draw();

    EXPECT_EQ(At(200, 400)[0], 255);  // red bottom-right
    EXPECT_EQ(At(200, 400)[1], 0);
    EXPECT_EQ(At(60, 60)[1], 255);    // green top-left
    EXPECT_EQ(At(200, 60)[1], 0);     // top-right: not filled
    const auto centre = At(67, 420);  // the disc's centre is white
    EXPECT_GT(centre[1], 240);
    const auto corner = At(2, 478);  // its rectangle's corner is outside the disc: still red
    EXPECT_EQ(corner[0], 255);
    EXPECT_LT(corner[1], 20);

    // Text: white glyphs over the top-right black area.
    SceneObject& label = world.CreateObject("Label", &canvasObject);
    auto& r = label.AddComponent<RectElement>();
    r.SetAnchors({0.5f, 0.5f}, {1, 1});
    r.SetSizeDelta({0, 0});
    label.AddComponent<Text>().SetText("888");
    label.GetComponent<Text>()->SetFontSize(200);
    Draw();
    int white = 0;
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = kWidth / 2 + 2; x < kWidth; ++x)
            if (At(x, y)[0] > 200 && At(x, y)[1] > 200 && At(x, y)[2] > 200) ++white;
    EXPECT_GT(white, 300) << "the text's glyphs reach the screen";
}

}  // namespace
}  // namespace engine::testing
