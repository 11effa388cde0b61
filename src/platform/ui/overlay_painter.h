#pragma once
// OverlayPainter: turns laid-out elements into Dear ImGui draw lists and
// renders them with ImGui's OpenGL3 back-end, on top of whatever the 3D
// renderer drew. It owns the ImGui context, the font (read once from the
// TTF file) and one texture atlas holding the font's glyphs and every
// sprite of the SpriteLibrary, so the whole overlay is drawn from one
// texture. Only the Overlay makes and calls a painter, and only when a GL
// context is current; headless runs have none.
//
// Rectangles here are screen pixels: top-left and bottom-right corners.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

struct ImGuiContext;
struct ImFont;

namespace engine {

class Image;
class SpriteLibrary;

class OverlayPainter {
public:
    struct PixelRect {
        Vec2 topLeft{0.f};
        Vec2 bottomRight{0.f};
        Vec2 size() const { return bottomRight - topLeft; }
    };

    // Null, with `error` saying how to fix it, when the font cannot be read
    // or the GL back-end does not start.
    static std::unique_ptr<OverlayPainter> Create(const SpriteLibrary& sprites,
                                                  const std::string& fontPath,
                                                  const char* glslVersion, std::string& error);
    ~OverlayPainter();
    OverlayPainter(const OverlayPainter&) = delete;
    OverlayPainter& operator=(const OverlayPainter&) = delete;

    // Starts a frame; rebuilds the atlas first when sprites were added.
    void BeginFrame(const Vec2& screenSize, float deltaSeconds);
    // `color` already carries any button tint; `pixelsPerUnit` sizes a sliced border.
    void DrawImage(const Image& image, const PixelRect& rect, const Color& color,
                   float pixelsPerUnit);
    // Lines split at '\n' and, with `wrap`, between words; sides as in Text
    // (-1 left/bottom, 0 centre, 1 right/top).
    void DrawText(std::string_view text, const PixelRect& rect, float sizePixels,
                  const Color& color, int horizontalSide, int verticalSide, bool wrap);
    // The same, ringed by an outline `outline` pixels wide and over a shadow
    // dropped `shadow` pixels, both in `outlineColor` (the shadow fainter).
    void DrawStyledText(std::string_view text, const PixelRect& rect, float sizePixels,
                        const Color& color, int horizontalSide, int verticalSide, bool wrap,
                        float outline, float shadow, const Color& outlineColor);
    float TextWidth(std::string_view text, float sizePixels) const;
    void FillRect(const PixelRect& rect, const Color& color);
    // Ends the frame: builds its draw lists without drawing them.
    void EndFrame();
    // True when the lists of the last EndFrame differ from those last rendered.
    bool changed() const { return changed_; }
    // Renders the lists of the last EndFrame.
    void Render();

private:
    struct SpriteUv {
        Vec2 min{0.f}, max{0.f};  // atlas UVs, min top-left
        Vec2 size{0.f};           // texels
        int border = 0;
    };

    explicit OverlayPainter(const SpriteLibrary& sprites);
    void BuildAtlas();
    const SpriteUv* FindSprite(const std::string& name);
    std::vector<std::string_view> SplitLines(std::string_view text, float sizePixels,
                                             float wrapWidth) const;

    const SpriteLibrary& sprites_;
    ImGuiContext* context_ = nullptr;
    ImFont* font_ = nullptr;
    std::vector<char> fontBytes_;
    std::map<std::string, SpriteUv, std::less<>> uvs_;
    std::vector<std::string> reportedMissing_;
    uint64_t atlasVersion_ = 0;
    bool backendReady_ = false;
    // Every vertex, index and command of a frame's lists, as bytes: the
    // frame built last and the frame rendered last.
    std::vector<unsigned char> built_, rendered_;
    bool changed_ = true;
};

}  // namespace engine
