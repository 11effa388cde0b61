/*
 * Looks up shared textures and materials by name with a linear scan and makes what is missing.
 * Both are held through unique_ptr, so a growing vector moves the pointers and not the objects,
 * and references already handed out stay valid. Define resolves its texture through FindTexture
 * before it touches a material. Tinted keeps its copies in a list of their own, where FindMaterial
 * does not see them.
 */
#include "platform/render/render_assets.h"

#include <algorithm>
#include <stdexcept>

#include "platform/render/texture_factory.h"

namespace engine {

RenderAssets& RenderAssets::Instance() {
    static RenderAssets instance;
    return instance;
}

Texture* RenderAssets::FindTexture(std::string_view name) {
    for (auto& t : textures_)
        if (t->name() == name) return t.get();
    // Icons and soft shapes must not bleed into their neighbours when tiled.
    bool tiles = name == "Checker" || name == "Stripes" || name == "Arrow" || name == "White" ||
                 name == "Tiles" || name.substr(0, 6) == "Bands:";
    const Texture::Wrap wrap = tiles ? Texture::Wrap::Repeat : Texture::Wrap::Clamp;
    // A fixed picture is painted when first drawn; a band list is small and
    // is painted now, as painting is what tells a malformed one.
    if (Texture::Painter paint = TextureFactory::BuiltinPainter(name)) {
        textures_.push_back(std::make_unique<Texture>(std::string(name), paint, wrap));
        return textures_.back().get();
    }
    Bitmap builtin = TextureFactory::Builtin(name);
    // Nothing is stored for an unknown name, so a later AddTexture under it still chooses its own
    // wrap and smoothing.
    if (builtin.empty()) return nullptr;
    return &AddTexture(std::string(name), std::move(builtin), wrap);
}

Texture& RenderAssets::AddTexture(std::string name, Bitmap image, Texture::Wrap wrap, bool smooth) {
    for (auto& t : textures_)
        if (t->name() == name) {
            // Only the pixels change: `wrap` and `smooth` are ignored here, and the texture keeps
            // the settings it was made with.
            t->SetImage(std::move(image));
            return *t;
        }
    textures_.push_back(std::make_unique<Texture>(std::move(name), std::move(image), wrap, smooth));
    return *textures_.back();
}

Material* RenderAssets::FindMaterial(std::string_view name) const {
    for (auto& m : materials_)
        if (m->name() == name) return m.get();
    return nullptr;
}

Material& RenderAssets::GetOrCreateMaterial(std::string_view name) {
    if (Material* m = FindMaterial(name)) return *m;
    materials_.push_back(std::make_unique<Material>(std::string(name)));
    return *materials_.back();
}

// Entries match on the address of `base`, the property and the exact colour. If a copy was taken
// at base version 3, calls return it untouched until the version differs, say 4; then the same
// Material is filled again.
Material& RenderAssets::Tinted(const Material& base, std::string_view property,
                               const Color& color) {
    auto it = std::find_if(tints_.begin(), tints_.end(), [&](const Tint& t) {
        return t.base == &base && t.property == property && t.color == color;
    });
    if (it == tints_.end()) {
        tints_.push_back({&base, std::string(property), color, 0, std::make_unique<Material>()});
        // push_back may move the storage, so the old iterator cannot be used. The 0 stored as
        // version is not compared on this path.
        it = tints_.end() - 1;
    } else if (it->baseVersion == base.version()) {
        return *it->material;
    }
    Material& m = *it->material;
    // Assigning in place keeps the copy's address for whoever holds it. It also overwrites the
    // name and colour, so those are set afterwards.
    m = base;
    m.SetName(base.name() + " (Tinted)");
    m.SetColor(property, color);
    it->baseVersion = base.version();
    return m;
}

Material& RenderAssets::Define(const MaterialDesc& desc) {
    if (desc.name.empty())
        throw std::invalid_argument(
            "material definition without a name: give every material a "
            "\"name\"");
    Texture* texture = nullptr;
    if (!desc.texture.empty()) {
        texture = FindTexture(desc.texture);
        if (!texture)
            throw std::invalid_argument(
                "material '" + desc.name + "' names texture '" + desc.texture +
                "', which does not exist: add it with RenderAssets::AddTexture or use a built-in "
                "(White, Checker, Stripes, Arrow, SoftCircle, Smoke, Confetti, EmojiHappy, "
                "EmojiLove, EmojiWow, EmojiLaugh, ThumbsUp, Waiting, Tiles, SoftSquare, "
                "IconCheckIn, IconSecurity, IconLounge, IconImmigration, IconBaggage, IconCafe, "
                "IconDutyFree, IconTaxi, IconParking)");
    }
    // The texture is resolved by now, so an unknown one throws without creating or altering a
    // material.
    Material& m = GetOrCreateMaterial(desc.name);
    m.SetColor(desc.color);
    m.SetMainTexture(texture);
    m.SetTextureScale(m.mainTextureName, desc.textureScale);
    m.SetTextureOffset(m.mainTextureName, desc.textureOffset);
    m.transparent = desc.transparent;
    m.unlit = desc.unlit;
    return m;
}

}  // namespace engine
