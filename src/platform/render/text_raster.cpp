/*
 * Paints a line of text into a bitmap with stb_truetype. Render loads the font, decodes the UTF-8,
 * places the glyphs along a baseline to learn the size, gathers their coverage in one 8-bit
 * buffer, grows that into an outline and blends the two colours. Fonts are loaded once for each
 * path and kept.
 */
#include "platform/render/text_raster.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/data/data_asset.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {

namespace {

// `info` points into `bytes`, so the bytes must stay in place as long as the font is used, and a
// copied Font would still refer to the original's bytes.
struct Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

const Font& LoadFont(const std::string& path) {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    auto it = fonts.find(path);
    if (it != fonts.end()) return *it->second;
    auto font = std::make_unique<Font>();
    std::ifstream in(path, std::ios::binary);
    font->bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A missing file leaves `bytes` empty, and testing that first keeps stb_truetype from reading
    // no data. The throw comes before the font is stored, so a later call tries the file again.
    if (font->bytes.empty() || !stbtt_InitFont(&font->info, font->bytes.data(),
                                               stbtt_GetFontOffsetForIndex(font->bytes.data(), 0)))
        throw std::runtime_error("the font '" + path +
                                 "' cannot be read: keep the TrueType file in assets/fonts");
    return *fonts.emplace(path, std::move(font)).first->second;
}

// Code points of UTF-8 text; a broken sequence reads as '?'.
std::vector<int> CodePoints(std::string_view s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // `n` is the number of bytes that follow the lead byte, or -1 for a byte that cannot lead.
        // For C3 A9, n = 1: C3 keeps its low five bits, 3, and 3 x 64 + 0x29 = 233, which is é.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text. Only one byte is skipped, so
        // decoding resumes at the next.
        if (n < 0 || i + size_t(n) >= s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        int cp = n == 0 ? c : c & (0x3f >> n);
        for (int k = 1; k <= n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3f);
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

}  // namespace

std::string TextRaster::DefaultFontPath() {
    const std::string bundled = DataAssetBase::assetRoot() + "/fonts/Quicksand-Bold.ttf";
    for (const std::string& path :
         {bundled, std::string("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"),
          std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    // With no font found, the bundled path is returned anyway, so the error from LoadFont names
    // the file to supply.
    return bundled;
}

Bitmap TextRaster::Render(std::string_view utf8, const TextStyle& style,
                          const std::string& fontPath) {
    const Font& font = LoadFont(fontPath);
    const stbtt_fontinfo* info = &font.info;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(info, style.pixelHeight);
    const std::vector<int> cps = CodePoints(utf8);
    // Room for the outline on each side, plus two pixels so the picture's rim stays clear of it.
    const int pad = std::max(style.outline, 0) + 2;

    // Lay the glyphs out along the baseline first to learn the width.
    std::vector<float> pen(cps.size());
    float x = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        pen[i] = x;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, cps[i], &advance, &bearing);
        x += float(advance) * scale;
        if (i + 1 < cps.size())
            x += float(stbtt_GetCodepointKernAdvance(info, cps[i], cps[i + 1])) * scale;
    }
    // Empty text still gives a bitmap at least one pixel wide plus the padding.
    const int width = std::max(1, int(std::ceil(x))) + 2 * pad;
    // The descent is negative, so the difference is the full line height, which `scale` maps to
    // pixelHeight: 72 with a pad of 6 gives about 84 rows.
    const int height = int(std::ceil(float(ascent - descent) * scale)) + 2 * pad;
    const float baseline = float(ascent) * scale + float(pad);

    std::vector<unsigned char> cover(size_t(width) * size_t(height), 0);
    for (size_t i = 0; i < cps.size(); ++i) {
        int x0, y0, x1, y1;
        // The pen's fraction goes to the rasteriser and its whole part to the position, so a pen
        // at 10.6 draws at pixel 10 shifted by 0.6 and the letter spacing stays even.
        const float shift = pen[i] - std::floor(pen[i]);
        stbtt_GetCodepointBitmapBoxSubpixel(info, cps[i], scale, scale, shift, 0, &x0, &y0, &x1,
                                            &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box; its advance is already in the pen positions.
        if (gw <= 0 || gh <= 0) continue;
        std::vector<unsigned char> glyph(size_t(gw) * size_t(gh));
        stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, scale, scale, shift, 0,
                                          cps[i]);
        // y0 counts down from the baseline, so it is negative for the parts of a letter above it.
        const int ox = int(std::floor(pen[i])) + pad + x0, oy = int(baseline) + y0;
        for (int gy = 0; gy < gh; ++gy)
            for (int gx = 0; gx < gw; ++gx) {
                const int px = ox + gx, py = oy + gy;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                unsigned char& c = cover[size_t(py) * size_t(width) + size_t(px)];
                // Kerned glyphs can overlap; taking the larger coverage avoids overflowing the
                // byte where they do.
                c = std::max(c, glyph[size_t(gy) * size_t(gw) + size_t(gx)]);
            }
    }

    // The outline: the glyph coverage grown by a disc of the outline's radius.
    std::vector<float> ring(cover.size(), 0.f);
    const int r = std::max(style.outline, 0);
    if (r > 0) {
        for (int y = 0; y < height; ++y)
            for (int xx = 0; xx < width; ++xx) {
                float best = 0;
                for (int dy = -r; dy <= r && best < 1.f; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int sx = xx + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                        const float d = std::sqrt(float(dx * dx + dy * dy));
                        // Full strength up to r - 0.5 and none from r + 0.5, for a soft rim: with
                        // r = 2, a covered pixel at distance 1 counts fully, at 2 by half and at
                        // the diagonal 2.83 not at all.
                        const float edge = std::clamp(float(r) + 0.5f - d, 0.f, 1.f);
                        best = std::max(
                            best,
                            edge * float(cover[size_t(sy) * size_t(width) + size_t(sx)]) / 255.f);
                    }
                ring[size_t(y) * size_t(width) + size_t(xx)] = best;
            }
    }

    Bitmap img(width, height);
    for (int y = 0; y < height; ++y)
        for (int xx = 0; xx < width; ++xx) {
            const size_t i = size_t(y) * size_t(width) + size_t(xx);
            const float f = float(cover[i]) / 255.f;
            const float o = r > 0 ? ring[i] * style.outlineColor.a : 0.f;
            // Fill over outline.
            const float a = f * style.fill.a + o * (1 - f * style.fill.a);
            Color c{0, 0, 0, 0};
            if (a > 0) {
                auto mix = [&](float fill, float line) {
                    // Dividing by the alpha stores the colour unmultiplied: a half-covered edge
                    // without outline keeps the full fill colour at alpha 0.5 instead of
                    // darkening. The test on `a` above prevents a division by zero.
                    return (fill * f * style.fill.a + line * o * (1 - f * style.fill.a)) / a;
                };
                c = {mix(style.fill.r, style.outlineColor.r),
                     mix(style.fill.g, style.outlineColor.g),
                     mix(style.fill.b, style.outlineColor.b), a};
            }
            img.SetPixel(xx, y, c);
        }
    return img;
}

}  // namespace engine
