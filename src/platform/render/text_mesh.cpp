/*
 * Turns a text component into a textured quad. Refresh compares a key of text and style with the
 * last one painted, and on a change takes the picture from RenderAssets or has TextRaster paint
 * it. texture(), width() and Collect call Refresh first, so they see the current fields, and the
 * cached members are mutable because these calls are const.
 */
#include "platform/render/text_mesh.h"

#include <cstdio>

#include "platform/core/scene_object.h"
#include "platform/render/draw_frame.h"
#include "platform/render/material.h"
#include "platform/render/render_assets.h"
#include "platform/render/text_raster.h"
#include "platform/render/texture.h"

namespace engine {

namespace {

// Pixels per line: sharp enough for a label filling a phone's width.
constexpr float kPixelHeight = 72.f;

// Names whatever changes the pixels; height, upright and unlit only affect drawing and stay out.
// Colours are compared to three decimals.
std::string StyleKey(const TextMesh& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%.3f,%.3f,%.3f,%.3f|%.3f,%.3f,%.3f,%.3f|%.3f", t.color.r,
                  t.color.g, t.color.b, t.color.a, t.outlineColor.r, t.outlineColor.g,
                  t.outlineColor.b, t.outlineColor.a, t.outline);
    return "Text:" + t.text + buf;
}

}  // namespace

TextMesh::TextMesh() : material_(std::make_unique<Material>("Text")) {
    material_->transparent = true;
}

// The copy gets its own material, so a later change to one component does not show on the other,
// but points to the same shared texture.
TextMesh::TextMesh(const TextMesh& other)
    : ComponentOf(other),
      text(other.text),
      height(other.height),
      color(other.color),
      outlineColor(other.outlineColor),
      outline(other.outline),
      upright(other.upright),
      unlit(other.unlit),
      material_(std::make_unique<Material>(*other.material_)),
      texture_(other.texture_),
      paintedKey_(other.paintedKey_),
      aspect_(other.aspect_) {}

// Defined here because the header only declares Material, and unique_ptr needs the full type to
// delete it.
TextMesh::~TextMesh() = default;

void TextMesh::Refresh() const {
    // Set before the early returns, since the key does not notice a change of `unlit`.
    material_->unlit = unlit;
    if (text.empty()) {
        texture_ = nullptr;
        paintedKey_.clear();
        return;
    }
    const std::string key = StyleKey(*this);
    if (key == paintedKey_ && texture_) return;
    RenderAssets& assets = RenderAssets::Instance();
    Texture* t = assets.FindTexture(key);
    if (!t) {
        TextStyle style;
        style.pixelHeight = kPixelHeight;
        style.fill = color;
        style.outlineColor = outlineColor;
        // Rounds the fraction to whole pixels: 0.05 x 72 + 0.5 = 4.1 gives 4.
        style.outline = int(outline * kPixelHeight + 0.5f);
        t = &assets.AddTexture(key, TextRaster::Render(text, style), Texture::Wrap::Clamp, true);
    }
    texture_ = t;
    paintedKey_ = key;
    // Includes the picture's padding, so `height` spans the whole bitmap and not just the letters.
    aspect_ = float(t->image().width) / float(std::max(t->image().height, 1));
    material_->SetMainTexture(t);
}

const Texture* TextMesh::texture() const {
    Refresh();
    return texture_;
}

float TextMesh::width() const {
    Refresh();
    return texture_ ? height * aspect_ : 0.f;
}

void TextMesh::Collect(DrawFrame& frame) const {
    Refresh();
    if (!texture_) return;
    const Mat4& world = transform().localToWorld();
    const float w = height * aspect_;
    if (upright) {
        frame.AddMesh(PrimitiveShape::Quad, *material_, world * glm::scale(Mat4(1), {w, height, 1}),
                      false);
    } else {
        frame.AddMesh(PrimitiveShape::Plane, *material_,
                      world * glm::scale(Mat4(1), {w, 1, height}), false);
    }
}

}  // namespace engine
