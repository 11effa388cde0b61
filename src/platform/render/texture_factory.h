#pragma once
// TextureFactory: the pictures the game draws, painted in code (no art
// files). Each function returns a fresh Image; RenderAssets turns the
// built-in names below into shared textures on first use.
//
// Built-in texture names: "White", "Checker", "Stripes", "Arrow",
// "SoftCircle", "Smoke", "Confetti", "EmojiHappy", "EmojiLove", "EmojiWow",
// "EmojiLaugh", "ThumbsUp", "Waiting".

#include <string_view>

#include "platform/render/image.h"

namespace engine {

class TextureFactory {
public:
    static Image Solid(int size, const Color& color);
    // Two-colour checkerboard of `cells` × `cells` squares.
    static Image Checker(int size, int cells, const Color& a, const Color& b);
    // Diagonal stripes, `count` of each colour across the picture.
    static Image Stripes(int size, int count, const Color& a, const Color& b);
    // A chevron arrow pointing along +u (to the right), white on transparent,
    // for guide lines whose texture scrolls along their length.
    static Image Arrow(int size);
    // White disc whose alpha falls off smoothly to the rim.
    static Image SoftCircle(int size);
    // A lumpy soft puff for smoke.
    static Image Smoke(int size);
    // A small rounded white rectangle for confetti pieces (tinted per particle).
    static Image Confetti(int size);
    enum class Emoji { Happy, Love, Wow, Laugh };
    static Image EmojiFace(int size, Emoji kind);
    static Image ThumbsUp(int size);
    // Speech bubble with three dots: "waiting".
    static Image Waiting(int size);

    // The picture for a built-in name, or an empty Image for an unknown one.
    static Image Builtin(std::string_view name);
};

}  // namespace engine
