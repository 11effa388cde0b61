#pragma once
// TextRaster: paints a line of text into a Bitmap with the game's font, for
// words that belong to the world (floor labels, signs) rather than to the
// overlay. The glyphs are filled with one colour and, when `outline` is more
// than 0, ringed by a second colour that many pixels wide, so a label reads
// on any floor. The font file is read once per path and kept for the process.

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/bitmap.h"

namespace engine {

struct TextStyle {
    float pixelHeight = 64;  // from the font's ascent to its descent
    Color fill{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 0};
    int outline = 0;  // pixels
};

class TextRaster {
public:
    // The font the world's words are drawn in: fonts/Quicksand-Bold.ttf under
    // the asset root, else the system's copy of it or of DejaVu Sans Bold.
    static std::string DefaultFontPath();
    // The text on a transparent picture just large enough for it. Throws
    // std::runtime_error naming the file when the font cannot be read.
    static Bitmap Render(std::string_view utf8, const TextStyle& style,
                         const std::string& fontPath = DefaultFontPath());
};

}  // namespace engine
