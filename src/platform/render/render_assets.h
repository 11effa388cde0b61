#pragma once
// RenderAssets: the process-wide library of shared textures and materials,
// by name. It owns them for the life of the process (scenes come and go;
// the pictures they use stay), so components and materials can hold plain
// pointers. Built-in textures (TextureFactory's names) are made on first
// request and painted when first drawn. Main thread only.
//
// Scenes name their materials; the game or the app defines them first, in
// code or from MaterialDesc records read from data.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace engine {

// A material as data: what a scene or settings file says about it.
struct MaterialDesc {
    std::string name;
    Color color{1, 1, 1, 1};
    std::string texture;  // a texture name, empty for none
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    bool transparent = false;
    bool unlit = false;

    static void DeclareFields(Fields<MaterialDesc>& f) {
        f.Field("name", &MaterialDesc::name)
            .Field("color", &MaterialDesc::color)
            .Field("texture", &MaterialDesc::texture)
            .Field("textureScale", &MaterialDesc::textureScale)
            .Field("textureOffset", &MaterialDesc::textureOffset)
            .Field("transparent", &MaterialDesc::transparent)
            .Field("unlit", &MaterialDesc::unlit);
    }
};

class RenderAssets {
public:
    static RenderAssets& Instance();

    // The texture of that name, painting a built-in one on first use; null
    // when there is no such texture.
    Texture* FindTexture(std::string_view name);
    // Adds a texture; one with the same name gets the new pixels instead
    // (pointers to it stay valid).
    Texture& AddTexture(std::string name, Bitmap image, Texture::Wrap wrap = Texture::Wrap::Repeat,
                        bool smooth = true);

    Material* FindMaterial(std::string_view name) const;
    // Makes an empty (white) material, or returns the existing one of that name.
    Material& GetOrCreateMaterial(std::string_view name);
    // Makes or updates the material `desc.name`. An unknown texture name is
    // an error naming the material, the texture and the built-in names.
    Material& Define(const MaterialDesc& desc);
    // White, lit, untextured: drawn where a renderer names no material.
    Material& defaultMaterial() { return GetOrCreateMaterial("Default"); }

    // A shared copy of `base` whose colour `property` is `color`, made on
    // first use: a crowd dressed from palettes (PaletteTint) draws one
    // material per base and colour instead of an instance in every
    // renderer. The copy follows the base: asked for after the base changed
    // (a scene defining its materials again), it is taken from the base anew.
    Material& Tinted(const Material& base, std::string_view property, const Color& color);

private:
    struct Tint {
        const Material* base;
        std::string property;
        Color color;
        uint64_t baseVersion;
        std::unique_ptr<Material> material;
    };

    RenderAssets() = default;
    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<Tint> tints_;
};

}  // namespace engine
