#pragma once
// Text: a string drawn inside its element's rectangle in the bundled bold
// rounded font (assets/fonts/Quicksand-Bold.ttf), at a size in canvas units,
// in a colour, aligned to one of nine positions, optionally ringed by an
// outline and dropped onto a shadow (both in canvas units) so it reads over
// the busy game picture. Lines break at '\n' and, when
// wrapping is on, between words that would pass the rectangle's width.
// Text may overflow its rectangle; nothing is clipped.
//
// Needs a RectElement on the same object. Owns its string and style.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

class Text : public ComponentOf<Text> {
public:
    static constexpr std::string_view kTypeName = "Text";

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Height of a line, in canvas units.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 0.f ? size : 0.f; }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    float outline() const { return outline_; }
    void SetOutline(float width) { outline_ = width > 0.f ? width : 0.f; }
    const Color& outlineColor() const { return outlineColor_; }
    void SetOutlineColor(const Color& color) { outlineColor_ = color; }
    // How far the shadow drops below the text (0: none).
    float shadow() const { return shadow_; }
    void SetShadow(float drop) { shadow_ = drop > 0.f ? drop : 0.f; }

    // -1 left, 0 centre, 1 right; and -1 bottom, 0 middle, 1 top.
    int horizontalSide() const;
    int verticalSide() const;

    static void DeclareFields(Fields<Text>& f) {
        f.Field("text", &Text::text_)
            .Field("fontSize", &Text::fontSize_)
            .Field("color", &Text::color_)
            .Enum("alignment", &Text::alignment_,
                  {{"TopLeft", TextAlignment::TopLeft},
                   {"Top", TextAlignment::Top},
                   {"TopRight", TextAlignment::TopRight},
                   {"Left", TextAlignment::Left},
                   {"Center", TextAlignment::Center},
                   {"Right", TextAlignment::Right},
                   {"BottomLeft", TextAlignment::BottomLeft},
                   {"Bottom", TextAlignment::Bottom},
                   {"BottomRight", TextAlignment::BottomRight}})
            .Field("wrap", &Text::wrap_)
            .Field("outline", &Text::outline_)
            .Field("outlineColor", &Text::outlineColor_)
            .Field("shadow", &Text::shadow_);
    }

private:
    std::string text_;
    float fontSize_ = 48.f;
    Color color_{1.f, 1.f, 1.f, 1.f};
    TextAlignment alignment_ = TextAlignment::Center;
    bool wrap_ = false;
    float outline_ = 0.f;
    Color outlineColor_{0.1f, 0.12f, 0.2f, 0.85f};
    float shadow_ = 0.f;
};

}  // namespace engine
