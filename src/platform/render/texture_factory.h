#pragma once
// TextureFactory: the pictures the game draws, painted in code (no art
// files). Each function returns a fresh Bitmap; RenderAssets turns the
// built-in names below into shared textures on first use.
//
// Built-in texture names: "White", "Checker", "Stripes", "Arrow",
// "SoftCircle", "Smoke", "Confetti", "EmojiHappy", "EmojiLove", "EmojiWow",
// "EmojiLaugh", "ThumbsUp", "Waiting".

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

    // The picture for a built-in name, or an empty Bitmap for an unknown one.
    static Bitmap Builtin(std::string_view name);
};

}  // namespace engine
