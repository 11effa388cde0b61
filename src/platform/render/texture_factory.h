#pragma once
// TextureFactory: the pictures the game draws, painted in code (no art
// files). Each function returns a fresh Bitmap; RenderAssets turns the
// built-in names below into shared textures on first use, painted when
// first drawn.
//
// Built-in texture names: "White", "Checker", "Stripes", "Arrow",
// "SoftCircle", "Smoke", "Confetti", "EmojiHappy", "EmojiLove", "EmojiWow",
// "EmojiLaugh", "ThumbsUp", "Waiting", "Tiles" (a floor tile pattern, 4 × 4
// tiles), "SoftSquare" (a soft rounded blot: contact shadows under
// furniture), and the area icons "IconCheckIn", "IconSecurity",
// "IconLounge", "IconImmigration", "IconBaggage", "IconCafe",
// "IconDutyFree", "IconTaxi", "IconParking" (white silhouettes, tinted by
// their material). A name "Bands:#RRGGBB,#RRGGBB,..." paints equal vertical
// bands of those colours from left to right (u 0 to 1): on a lathed shape
// (cylinder, capsule) they run along its length, which makes cheat lines.

#include <string_view>

#include "platform/render/bitmap.h"

namespace engine {

class TextureFactory {
public:
    static Bitmap Solid(int size, const Color& color);
    // Two-colour checkerboard of `cells` × `cells` squares.
    static Bitmap Checker(int size, int cells, const Color& a, const Color& b);
    // Diagonal stripes, `count` of each colour across the picture.
    static Bitmap Stripes(int size, int count, const Color& a, const Color& b);
    // Equal vertical bands of the comma-separated "#RRGGBB" colours, left
    // to right; empty when the list is malformed.
    static Bitmap Bands(std::string_view colours);
    // A chevron arrow pointing along +u (to the right), white on transparent,
    // for guide lines whose texture scrolls along their length.
    static Bitmap Arrow(int size);
    // White disc whose alpha falls off smoothly to the rim.
    static Bitmap SoftCircle(int size);
    // A lumpy soft puff for smoke.
    static Bitmap Smoke(int size);
    // A small rounded white rectangle for confetti pieces (tinted per particle).
    static Bitmap Confetti(int size);
    enum class Emoji { Happy, Love, Wow, Laugh };
    static Bitmap EmojiFace(int size, Emoji kind);
    static Bitmap ThumbsUp(int size);
    // Speech bubble with three dots: "waiting".
    static Bitmap Waiting(int size);
    // Light tiles with pale grout lines, `tiles` × `tiles` across.
    static Bitmap Tiles(int size, int tiles);
    static Bitmap SoftSquare(int size);
    enum class Icon {
        CheckIn,
        Security,
        Lounge,
        Immigration,
        Baggage,
        Cafe,
        DutyFree,
        Taxi,
        Parking
    };
    static Bitmap IconPicture(int size, Icon kind);

    // The picture for a built-in name, or an empty Bitmap for an unknown one.
    static Bitmap Builtin(std::string_view name);
    // The painter of a fixed built-in name (not a "Bands:" one), or null.
    static Bitmap (*BuiltinPainter(std::string_view name))();
};

}  // namespace engine
