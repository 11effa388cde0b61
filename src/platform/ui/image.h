#pragma once
// Image: draws its element's rectangle in a colour, optionally through a
// sprite (a texture made in code, looked up by name in the Overlay's
// SpriteLibrary: "coin", "arrow", "circle", "ring", "roundedRect", "star"; empty for
// a plain rectangle), and optionally only partly filled (fill_geometry.h):
// progress bars, the unlock ring, the waiting ring of the upgrade box.
// A sliced image keeps its sprite's border at its texel size and stretches
// only the middle, so a rounded banner can take any size; slicing applies
// when the image is not filled, or fills horizontally from the left (a
// rounded progress bar: the filled part is a shorter rounded shape).
//
// Needs a RectElement on the same object. Owns only its settings; the
// sprite pixels belong to the SpriteLibrary. The setters are what tweens
// drive (colour, alpha, fill amount).

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/ui/fill_geometry.h"

namespace engine {

class Image : public ComponentOf<Image> {
public:
    static constexpr std::string_view kTypeName = "Image";

    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    bool sliced() const { return sliced_; }
    void SetSliced(bool sliced) { sliced_ = sliced; }

    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // The filled part of the unit square (see FillFan).
    std::vector<Vec2> FillShape() const {
        return FillFan(fillMethod_, fillOrigin_, fillClockwise_, fillAmount_);
    }

    static void DeclareFields(Fields<Image>& f) {
        f.Field("color", &Image::color_)
            .Field("sprite", &Image::sprite_)
            .Field("sliced", &Image::sliced_)
            .Enum("fillMethod", &Image::fillMethod_,
                  {{"None", FillMethod::None},
                   {"Horizontal", FillMethod::Horizontal},
                   {"Vertical", FillMethod::Vertical},
                   {"Radial360", FillMethod::Radial360}})
            .Enum("fillOrigin", &Image::fillOrigin_,
                  {{"Bottom", FillOrigin::Bottom},
                   {"Right", FillOrigin::Right},
                   {"Top", FillOrigin::Top},
                   {"Left", FillOrigin::Left}})
            .Field("fillClockwise", &Image::fillClockwise_)
            .Field("fillAmount", &Image::fillAmount_);
    }

private:
    Color color_{1.f, 1.f, 1.f, 1.f};
    std::string sprite_;
    bool sliced_ = false;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.f;
};

}  // namespace engine
