#pragma once
// Canvas: the root of one overlay element tree. Put a Canvas on a scene
// object and element components (RectElement, Image, Text, Button,
// InputField, WorldLabel) on its descendants: scenes, templates, show/hide
// and lookup by path then work for the HUD exactly as for 3D objects. The
// scene owns the objects; the Overlay subsystem only walks live canvases each
// frame (lowest sortOrder first, so higher orders draw on top and take taps
// first).
//
// Canvas space: units of the reference canvas (1080 x 1920 by default),
// origin at the bottom-left corner of the screen, y up. The canvas covers the
// whole screen; how many pixels one unit spans depends on scaleMode:
//   Fit         the smaller of width/refWidth and height/refHeight, so the
//               whole reference canvas is always visible (the default); on
//               a screen turned the other way (landscape for a portrait
//               reference) the reference is turned too, so 960 x 540 scales
//               like 540 x 960 and elements keep their size;
//   MatchWidth  width/refWidth;
//   MatchHeight height/refHeight.
// On a 540 x 960 window every mode gives 0.5 pixels per unit; on other aspect
// ratios the canvas grows along one axis and anchored elements follow the
// screen edges. Screen space: pixels, origin top-left, y down (as SDL and
// Camera::WorldToScreen use).

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/ui/canvas_rect.h"

namespace engine {

enum class CanvasScaleMode { Fit, MatchWidth, MatchHeight };

class Canvas : public ComponentOf<Canvas, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    static constexpr Vec2 kReferenceSize{1080.f, 1920.f};

    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    const Vec2& referenceSize() const { return referenceSize_; }
    // Both sides must be positive; others are refused with a logged error.
    void SetReferenceSize(const Vec2& size);
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }

    // Pixels of the screen this canvas covers: the Overlay's screen size, or
    // the reference size while the canvas is not in a world with an Overlay.
    Vec2 screenSize() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The screen in canvas units: the rectangle children are laid out in.
    Vec2 size() const { return screenSize() / scaleFactor(); }
    CanvasRect rect() const { return {Vec2(0.f), size()}; }

    Vec2 ScreenToCanvas(const Vec2& screenPixel) const;
    Vec2 CanvasToScreen(const Vec2& canvasPoint) const;

    static void DeclareFields(Fields<Canvas>& f) {
        f.Field("sortOrder", &Canvas::sortOrder_)
            .Field("referenceSize", &Canvas::referenceSize_)
            .Enum("scaleMode", &Canvas::scaleMode_,
                  {{"Fit", CanvasScaleMode::Fit},
                   {"MatchWidth", CanvasScaleMode::MatchWidth},
                   {"MatchHeight", CanvasScaleMode::MatchHeight}});
    }

private:
    int sortOrder_ = 0;
    Vec2 referenceSize_ = kReferenceSize;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::Fit;
};

}  // namespace engine
