/*
 * Turns a frame of images and text into vertex lists, and keeps a byte copy of them so that an
 * unchanged frame can be recognised. Create loads the font, builds the atlas and starts the GL
 * back-end. Each frame then runs BeginFrame, the draw calls, EndFrame and, when wanted, Render.
 * BeginFrame leaves the painter's ImGui context current, and the draw calls depend on that because
 * they reach their draw list through it. Sprite positions in uvs_ and the font pointer come from
 * BuildAtlas and are replaced whenever the sprite library's version changes.
 */
#include "platform/ui/overlay_painter.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_library.h"

namespace engine {
namespace {

// Glyphs are baked once at this height and scaled when drawn: large enough
// that HUD numbers stay sharp on a 1080-wide phone.
constexpr float kBakedFontPixels = 64.f;

// Clamps each channel and rounds to the nearest byte: 0.5 gives 0.5 * 255 + 0.5 = 128. An alpha of
// 0.001 rounds to 0, which the draw calls test for to skip invisible work.
ImU32 ToImColor(const Color& c) {
    auto ch = [](float v) { return int(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

ImVec2 Im(const Vec2& v) {
    return {v.x, v.y};
}

// Makes `context` current for the painter's lifetime of a call and puts the
// previous one back, so two overlays never draw into each other's lists.
class ContextScope {
public:
    // The previous context may be null, or this same one; it is put back as it was, so scopes can
    // nest.
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }

private:
    ImGuiContext* previous_;
};

}  // namespace

// Only a reference is kept, so the library must outlive the painter.
OverlayPainter::OverlayPainter(const SpriteLibrary& sprites) : sprites_(sprites) {}

std::unique_ptr<OverlayPainter> OverlayPainter::Create(const SpriteLibrary& sprites,
                                                       const std::string& fontPath,
                                                       const char* glslVersion,
                                                       std::string& error) {
    std::ifstream in(fontPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) bytes.clear();
    // A file that did not open yields no bytes, so missing and far too short fonts both end here,
    // before any ImGui context exists.
    if (bytes.size() < 12) {
        error = "cannot read the overlay font '" + fontPath +
                "': keep assets/fonts/Quicksand-Bold.ttf in the assets folder (or install "
                "fonts-dejavu-core, which puts it in /usr/share/fonts/truetype/dejavu/)";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. From here on, every early
    // return lets the destructor undo whatever has been set up.
    std::unique_ptr<OverlayPainter> p(new OverlayPainter(sprites));
    // The bytes must be in place before BuildAtlas, which hands ImGui a pointer into them rather
    // than a copy.
    p->fontBytes_ = std::move(bytes);
    p->context_ = ImGui::CreateContext();
    // Declared after `p`, so on a failed return the caller's context is restored first and only
    // then is the painter's own context destroyed.
    ContextScope scope(p->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the overlay keeps no window layout on disk
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    p->BuildAtlas();
    if (!p->font_) {
        error = "the overlay font '" + fontPath +
                "' is not a TrueType font ImGui can read: replace it with Quicksand-Bold.ttf";
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init(glslVersion)) {
        error = std::string("the overlay's OpenGL back-end did not start with GLSL '") +
                (glslVersion ? glslVersion : "default") +
                "': make the window's OpenGL 3.3 (or GLES 3) context current before "
                "Overlay::EnableDrawing";
        return nullptr;
    }
    // Set only after a successful start, so that the destructor does not shut down a back-end that
    // never ran.
    p->backendReady_ = true;
    return p;
}

OverlayPainter::~OverlayPainter() {
    if (!context_) return;
    {
        // The back-end keeps its state in the current context, so it has to be shut down with this
        // context current and before the context is destroyed. The GL context must still be
        // current too, as GL objects are freed here.
        ContextScope scope(context_);
        if (backendReady_) ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui::DestroyContext(context_);
}

// Rebuilds everything on the CPU side: glyphs and sprite rectangles are registered, packed
// together by Build, and then the sprite pixels are copied into the places they were given.
// Uploading is left to the back-end, so the copying has to be finished before the texture is
// created. Clear destroys the old font, which is why font_ is assigned again on each run.
void OverlayPainter::BuildAtlas() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // fontBytes_ outlives every rebuild
    config.OversampleH = 2;
    config.OversampleV = 1;
    // The default range covers basic Latin and Latin-1; other characters are drawn with the font's
    // fallback glyph.
    font_ = atlas.AddFontFromMemoryTTF(fontBytes_.data(), int(fontBytes_.size()), kBakedFontPixels,
                                       &config, atlas.GetGlyphRangesDefault());
    // Rectangles have no position until Build packs them, so the ids are kept by name to look the
    // positions up afterwards.
    std::map<std::string, int, std::less<>> ids;
    for (auto& [name, pixels] : sprites_.all())
        ids[name] = atlas.AddCustomRectRegular(pixels.width, pixels.height);
    // A null font_ is how Create learns that the font was unusable.
    if (!atlas.Build()) font_ = nullptr;
    unsigned char* texels = nullptr;
    int width = 0, height = 0;
    // Asks for four channels because sprites carry colour. ImGui keeps this buffer and the
    // back-end uploads the same one, so pixels written into it reach the texture.
    atlas.GetTexDataAsRGBA32(&texels, &width, &height);
    uvs_.clear();
    for (auto& [name, id] : ids) {
        const SpritePixels& pixels = *sprites_.Find(name);
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(id);
        // A sprite that found no room gets no entry in uvs_, so FindSprite later treats it as
        // missing.
        if (!r || !r->IsPacked() || !texels) continue;
        // Copies row by row because the atlas is wider than the sprite. In an atlas 512 wide, row
        // 3 of a sprite packed at X 10, Y 20 starts at byte (23 * 512 + 10) * 4 = 47144.
        for (int y = 0; y < pixels.height; ++y)
            std::memcpy(texels + (size_t(r->Y + y) * width + r->X) * 4,
                        &pixels.rgba[size_t(y) * pixels.width * 4], size_t(pixels.width) * 4);
        ImVec2 uvMin, uvMax;
        atlas.CalcCustomRectUV(r, &uvMin, &uvMax);
        uvs_[name] = SpriteUv{{uvMin.x, uvMin.y},
                              {uvMax.x, uvMax.y},
                              {float(pixels.width), float(pixels.height)},
                              pixels.border};
    }
    // Records which library state the atlas holds, so BeginFrame rebuilds once per change and not
    // on each frame.
    atlasVersion_ = sprites_.version();
}

void OverlayPainter::BeginFrame(const Vec2& screenSize, float deltaSeconds) {
    ImGui::SetCurrentContext(context_);
    // This must come before ImGui::NewFrame, which locks the atlas until the frame ends. The
    // texture is then recreated, since the GPU still holds the old packing while uvs_ already
    // describes the new one.
    if (atlasVersion_ != sprites_.version()) {
        BuildAtlas();
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGuiIO& io = ImGui::GetIO();
    // Keeps the display at least one pixel on each axis, for instance while a window is minimised.
    io.DisplaySize = ImVec2(std::max(screenSize.x, 1.f), std::max(screenSize.y, 1.f));
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    // ImGui asserts on a time step that is not positive, so a paused or first frame counts as a
    // sixtieth of a second.
    io.DeltaTime = deltaSeconds > 0.f ? deltaSeconds : 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
}

// The pointer leads into uvs_ and is good only until the next BuildAtlas. A missing name is logged
// once per painter, even across rebuilds, because images ask again on each frame.
const OverlayPainter::SpriteUv* OverlayPainter::FindSprite(const std::string& name) {
    auto it = uvs_.find(name);
    if (it != uvs_.end()) return &it->second;
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) ==
        reportedMissing_.end()) {
        reportedMissing_.push_back(name);
        LogError("an Image names sprite '" + name + "', which does not exist; known sprites: " +
                 sprites_.NameList() + " (drawing it as a plain rectangle)");
    }
    return nullptr;
}

void OverlayPainter::DrawImage(const Image& image, const PixelRect& rect, const Color& color,
                               float pixelsPerUnit) {
    // The background list needs no ImGui window, and shapes land in it in call order, so later
    // calls cover earlier ones.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const ImU32 col = ToImColor(color);
    if ((col & IM_COL32_A_MASK) == 0) return;
    // An image without a sprite name is a plain coloured shape by intent, so it skips the lookup
    // and its error message.
    const SpriteUv* uv = image.sprite().empty() ? nullptr : FindSprite(image.sprite());
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    // Without a sprite both corners are the same white texel. Every interpolated coordinate then
    // hits that texel, and the shape shows the bare colour through the same texture.
    const Vec2 uvMin = uv ? uv->min : Vec2(white.x, white.y);
    const Vec2 uvMax = uv ? uv->max : Vec2(white.x, white.y);

    // A sliced bar filling from the left grows as a shorter sliced shape, so
    // its rounded ends stay round at any amount.
    const bool slicedBar =
        image.fillMethod() == FillMethod::Horizontal && image.fillOrigin() == FillOrigin::Left;
    // Other fill methods, and sprites with no border, go on to the fan below, which cuts the
    // picture instead of reshaping it.
    if (uv && image.sliced() && uv->border > 0 &&
        (image.fillMethod() == FillMethod::None || slicedBar)) {
        PixelRect shape = rect;
        if (slicedBar) {
            const float amount = std::clamp(image.fillAmount(), 0.f, 1.f);
            if (amount <= 0.f) return;
            // Only the right edge moves: an amount of 0.25 on a 200 pixel wide bar leaves a shape
            // 50 pixels wide.
            shape.bottomRight.x = rect.topLeft.x + rect.size().x * amount;
        }
        // Hides the parameter on purpose, so that the code below works on the shortened shape.
        const PixelRect& rect = shape;
        // Nine quads: the border keeps its size (in canvas units, one per
        // texel), shrunk when the rectangle is too small for it.
        const Vec2 size = rect.size();
        // With a border of 12, 2 pixels per unit and a 40 by 100 rectangle this is min(24, 20, 50)
        // = 20. Opposite borders then meet in the middle instead of crossing.
        const float b = std::min({uv->border * pixelsPerUnit, size.x * 0.5f, size.y * 0.5f});
        // The border as a share of the sprite, in atlas units. It does not depend on `b`, so a
        // shrunk border still shows the whole corner, only smaller.
        const Vec2 uvBorder = (uvMax - uvMin) * (float(uv->border) / uv->size);
        const float xs[4] = {rect.topLeft.x, rect.topLeft.x + b, rect.bottomRight.x - b,
                             rect.bottomRight.x};
        const float ys[4] = {rect.topLeft.y, rect.topLeft.y + b, rect.bottomRight.y - b,
                             rect.bottomRight.y};
        const float us[4] = {uvMin.x, uvMin.x + uvBorder.x, uvMax.x - uvBorder.x, uvMax.x};
        const float vs[4] = {uvMin.y, uvMin.y + uvBorder.y, uvMax.y - uvBorder.y, uvMax.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                list.AddImage(list._TextureIdStack.back(), ImVec2(xs[i], ys[j]),
                              ImVec2(xs[i + 1], ys[j + 1]), ImVec2(us[i], vs[j]),
                              ImVec2(us[i + 1], vs[j + 1]), col);
        return;
    }

    // The points lie in the unit square and form a fan around the first one. Fewer than three
    // enclose no area, so there is nothing to draw.
    const std::vector<Vec2> fan = image.FillShape();
    if (fan.size() < 3) return;
    const int triangles = int(fan.size()) - 2;
    list.PrimReserve(triangles * 3, int(fan.size()));
    // Read after PrimReserve, because reserving may start a new vertex range and reset this index
    // to zero.
    const ImDrawIdx base = ImDrawIdx(list._VtxCurrentIdx);
    const Vec2 size = rect.size();
    for (const Vec2& u : fan) {
        // Unit square y is up; screen and atlas rows go down.
        const Vec2 pos{rect.topLeft.x + u.x * size.x, rect.bottomRight.y - u.y * size.y};
        const Vec2 tex{uvMin.x + u.x * (uvMax.x - uvMin.x), uvMax.y - u.y * (uvMax.y - uvMin.y)};
        list.PrimWriteVtx(Im(pos), Im(tex), col);
    }
    // Every triangle shares the first vertex: four points give (0, 1, 2) and (0, 2, 3). The counts
    // written must match those reserved above.
    for (int t = 0; t < triangles; ++t) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(ImDrawIdx(base + t + 1));
        list.PrimWriteIdx(ImDrawIdx(base + t + 2));
    }
}

// The returned views point into `text`, so they last only as long as its characters do. A
// `wrapWidth` of 0 turns wrapping off.
std::vector<std::string_view> OverlayPainter::SplitLines(std::string_view text, float sizePixels,
                                                         float wrapWidth) const {
    std::vector<std::string_view> lines;
    // Wrapping is measured on the baked font, so 32 pixel text uses a scale of 32 / 64 = 0.5.
    const float scale = sizePixels / font_->FontSize;
    size_t start = 0;
    // The test includes the end position so that a final '\n' still yields an empty last line:
    // "a\n" gives "a" and "". Empty text gives one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const char* b = text.data() + start;
        const char* e = text.data() + end;
        if (wrapWidth > 0.f) {
            while (b < e) {
                const char* cut = font_->CalcWordWrapPositionA(scale, b, e, wrapWidth);
                if (cut == b) ++cut;  // a word wider than the box still advances
                lines.emplace_back(b, size_t(cut - b));
                b = cut;
                while (b < e && *b == ' ') ++b;
            }
            // The wrapping loop adds nothing for an empty line, so it is added here to keep blank
            // lines their height.
            if (start == end) lines.emplace_back();
        } else {
            lines.emplace_back(b, size_t(e - b));
        }
        start = end + 1;
    }
    return lines;
}

float OverlayPainter::TextWidth(std::string_view text, float sizePixels) const {
    return font_->CalcTextSizeA(sizePixels, FLT_MAX, 0.f, text.data(), text.data() + text.size()).x;
}

void OverlayPainter::DrawText(std::string_view text, const PixelRect& rect, float sizePixels,
                              const Color& color, int horizontalSide, int verticalSide, bool wrap) {
    if (text.empty() || sizePixels <= 0.f) return;
    const ImU32 col = ToImColor(color);
    if ((col & IM_COL32_A_MASK) == 0) return;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const Vec2 size = rect.size();
    // The width is held at 1 or more because SplitLines would read 0 as a request not to wrap.
    const std::vector<std::string_view> lines =
        SplitLines(text, sizePixels, wrap ? std::max(size.x, 1.f) : 0.f);
    const float blockHeight = sizePixels * float(lines.size());
    // The factor is 0 for top, 1 for centre and 2 for bottom, applied to half the free height. Two
    // 20 pixel lines in a 100 pixel box leave 60, so they start 0, 30 or 60 pixels down. Text
    // taller than the box gives a negative offset when centred and sticks out equally at both
    // ends.
    float y = rect.topLeft.y + (size.y - blockHeight) * 0.5f * float(1 - verticalSide);
    for (std::string_view line : lines) {
        const float width = TextWidth(line, sizePixels);
        // Each line is aligned on its own width, with the factor running 0, 1, 2 from left to
        // right.
        const float x = rect.topLeft.x + (size.x - width) * 0.5f * float(horizontalSide + 1);
        list.AddText(font_, sizePixels, ImVec2(x, y), col, line.data(), line.data() + line.size());
        y += sizePixels;
    }
}

// Layers are drawn back to front: shadow, ring, then the text itself. Each one is a full DrawText
// of the same string in a box of the same size, so line breaks agree in all of them.
void OverlayPainter::DrawStyledText(std::string_view text, const PixelRect& rect, float sizePixels,
                                    const Color& color, int horizontalSide, int verticalSide,
                                    bool wrap, float outline, float shadow,
                                    const Color& outlineColor) {
    auto moved = [&](float dx, float dy) {
        return PixelRect{rect.topLeft + Vec2(dx, dy), rect.bottomRight + Vec2(dx, dy)};
    };
    Color ring = outlineColor;
    // The ring and shadow fade with the text: at a text alpha of 0.5, an opaque outline colour
    // gives a ring of 0.5 and a shadow of 0.3.
    ring.a *= color.a;
    if (shadow > 0.f) {
        Color soft = ring;
        soft.a *= 0.6f;
        // The outline width is added so that the shadow shows below the ring and is not hidden
        // behind it.
        DrawText(text, moved(0, shadow + outline), sizePixels, soft, horizontalSide, verticalSide,
                 wrap);
    }
    if (outline > 0.f) {
        // Eight copies around the glyphs read as a solid ring at these sizes.
        const float d = outline, e = outline * 0.7071f;
        // The diagonal steps are scaled by about 1 / sqrt(2), so all eight copies lie at the same
        // distance: an outline of 3 moves them 2.12 on both axes, which is 3 along the diagonal.
        const Vec2 offsets[] = {{d, 0}, {-d, 0}, {0, d},  {0, -d},
                                {e, e}, {-e, e}, {e, -e}, {-e, -e}};
        for (const Vec2& o : offsets)
            DrawText(text, moved(o.x, o.y), sizePixels, ring, horizontalSide, verticalSide, wrap);
    }
    DrawText(text, rect, sizePixels, color, horizontalSide, verticalSide, wrap);
}

void OverlayPainter::FillRect(const PixelRect& rect, const Color& color) {
    ImGui::GetBackgroundDrawList()->AddRectFilled(Im(rect.topLeft), Im(rect.bottomRight),
                                                  ToImColor(color));
}

namespace {

// Copies raw memory, so T must be a plain type without pointers to owned data or padding, whose
// bytes could differ between equal values.
template <class T>
void AppendBytes(std::vector<unsigned char>& out, const T* items, size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(items);
    out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

}  // namespace

void OverlayPainter::EndFrame() {
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    built_.clear();
    // Included so that a resized screen counts as a change even if the shapes stay the same.
    AppendBytes(built_, &data->DisplaySize, 1);
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        AppendBytes(built_, list->VtxBuffer.Data, size_t(list->VtxBuffer.Size));
        AppendBytes(built_, list->IdxBuffer.Data, size_t(list->IdxBuffer.Size));
        // Fields are added one at a time because a whole ImDrawCmd also holds callback pointers
        // and possibly padding, which would disturb the comparison.
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            AppendBytes(built_, &cmd.ClipRect, 1);
            AppendBytes(built_, &cmd.TextureId, 1);
            AppendBytes(built_, &cmd.VtxOffset, 1);
            AppendBytes(built_, &cmd.IdxOffset, 1);
            AppendBytes(built_, &cmd.ElemCount, 1);
        }
    }
    // Compares against the last frame rendered, not the last one built, so changes made over
    // several skipped frames are still noticed.
    changed_ = built_ != rendered_;
}

void OverlayPainter::Render() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Swapping avoids a copy and reuses both buffers; built_ then holds the older frame until
    // EndFrame clears it.
    std::swap(built_, rendered_);
    changed_ = false;
}

}  // namespace engine
