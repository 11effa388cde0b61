#pragma once
// SpriteLibrary: the overlay's textures, made in code and looked up by name.
// Built in: "circle" (a disc), "ring" (a circle outline), "coin" (a gold
// coin), "arrow" (pointing up), "play" (a triangle pointing right, the
// advert mark), "roundedRect" (sliceable, border 24 texels), "star" (the
// level-complete stars), "speaker" and "vibrate" (the switches' pictograms),
// "slash" (a red bar laid over a switch that is off), and the reward pictures
// "suitcase", "aeroplane" and "goldStar". Shapes other than the coin, the
// slash and the pictures are white with soft edges so an Image's colour tints
// them. More sprites can be added at run time; the painter notices the change
// (version) and rebuilds its texture atlas. A built-in is painted the first
// time its pixels are asked for (Find, all), so a run that draws no overlay
// (headless) holds none; SizeOf tells its size without painting.
//
// The Overlay owns the library; the library owns the pixels.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SpritePixels {
    int width = 0;
    int height = 0;
    // Texels kept at their size when the sprite is drawn sliced (one value
    // for all four sides).
    int border = 0;
    // Rows from the top, 4 bytes per texel: R, G, B, A, not premultiplied.
    std::vector<uint8_t> rgba;
};

struct SpriteSize {
    int width = 0;
    int height = 0;
    int border = 0;
};

class SpriteLibrary {
public:
    SpriteLibrary();

    // Null when no sprite has that name.
    const SpritePixels* Find(std::string_view name) const;
    // A sprite's size and border, without painting it; empty for no sprite.
    std::optional<SpriteSize> SizeOf(std::string_view name) const;
    // Adds or replaces a sprite. The pixel count must match the size;
    // returns false and logs how to fix it otherwise.
    bool Add(std::string name, SpritePixels pixels);
    std::vector<std::string> names() const;
    // "circle, coin, ..." for messages.
    std::string NameList() const;
    // Raised by every Add.
    uint64_t version() const { return version_; }
    // Every sprite, painted.
    const std::map<std::string, SpritePixels, std::less<>>& all() const;

private:
    using Sprites = std::map<std::string, SpritePixels, std::less<>>;
    void PaintNow(Sprites::iterator it) const;

    // Built-ins not painted yet hold their size and no pixels.
    mutable Sprites sprites_;
    mutable std::map<std::string, SpritePixels (*)(), std::less<>> unpainted_;
    uint64_t version_ = 0;
};

}  // namespace engine
