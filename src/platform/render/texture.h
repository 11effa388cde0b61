#pragma once
// Texture: a named picture that materials sample. The pixels live on the CPU
// (an Bitmap); a drawing back-end uploads them and re-uploads when version()
// changes, so headless runs keep textures without any GPU. Textures are
// owned by RenderAssets and live for the whole process; materials refer to
// them by pointer.
//
// A texture may be made with a painter instead of pixels: it paints them
// the first time anything asks about the picture (its size, pixels or
// opacity), so a run that never draws it (headless) never holds them.
// Main thread only, as RenderAssets.

#include <cstdint>
#include <string>

#include "platform/render/bitmap.h"

namespace engine {

class Texture {
public:
    enum class Wrap { Repeat, Clamp };
    using Painter = Bitmap (*)();

    Texture(std::string name, Bitmap image, Wrap wrap = Wrap::Repeat, bool smooth = true)
        : name_(std::move(name)), image_(std::move(image)), wrap_(wrap), smooth_(smooth) {
        opaque_ = AllOpaque(image_);
    }
    Texture(std::string name, Painter paint, Wrap wrap = Wrap::Repeat, bool smooth = true)
        : name_(std::move(name)), paint_(paint), wrap_(wrap), smooth_(smooth) {}

    const std::string& name() const { return name_; }
    int width() const { return image().width; }
    int height() const { return image().height; }
    const Bitmap& image() const {
        if (paint_) Paint();
        return image_;
    }
    Wrap wrap() const { return wrap_; }
    // Linear filtering with mipmaps; false gives crisp nearest-pixel sampling.
    bool smooth() const { return smooth_; }
    // Every pixel fully opaque: a surface drawn with it never cuts a hole,
    // so the back-end may skip the alpha test (and keep its early depth test).
    bool opaque() const {
        if (paint_) Paint();
        return opaque_;
    }
    // Whether the pixels exist yet (false only before a painter has run).
    bool painted() const { return !paint_; }

    // Replaces the pixels; the back-end uploads them before the next draw.
    void SetImage(Bitmap image) {
        paint_ = nullptr;
        image_ = std::move(image);
        opaque_ = AllOpaque(image_);
        ++version_;
    }
    uint64_t version() const { return version_; }

private:
    static bool AllOpaque(const Bitmap& image) {
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            if (image.rgba[i] != 255) return false;
        return true;
    }
    // The first look at a painted-on-demand picture; the version stays, as
    // nothing has seen other pixels.
    void Paint() const {
        image_ = paint_();
        opaque_ = AllOpaque(image_);
        paint_ = nullptr;
    }

    std::string name_;
    mutable Bitmap image_;
    mutable Painter paint_ = nullptr;
    Wrap wrap_;
    bool smooth_;
    mutable bool opaque_ = true;
    uint64_t version_ = 1;
};

}  // namespace engine
