#pragma once
// Material: how a surface looks, as named properties the game reads and
// writes ("_Color", "_MainTex", "_MainTex_ST", ...), plus a few drawing
// switches. The lit shader uses the colour "_Color", the texture named by
// mainTextureName (default "_MainTex") and that texture's scale/offset
// vector "<name>_ST" = (scale x, scale y, offset x, offset y).
//
// Shared materials belong to RenderAssets; a MeshRenderer owns the instance
// copies it makes for per-object changes. Textures are referred to, never
// owned. Properties absent from a material read as white / no texture /
// (1, 1, 0, 0) / zero.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Texture;

class Material {
public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Blended with depth writes off, drawn after opaque surfaces.
    bool transparent = false;
    // Ignores the light: full colour everywhere (signs, glowing lights).
    bool unlit = false;
    std::string mainTextureName = "_MainTex";

    bool HasProperty(std::string_view property) const;

    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    Texture* GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, Texture* texture);
    Texture* mainTexture() const { return GetTexture(mainTextureName); }
    void SetMainTexture(Texture* texture) { SetTexture(mainTextureName, texture); }

    Vec4 GetVector(std::string_view property) const;
    void SetVector(std::string_view property, const Vec4& value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    // The "<texture>_ST" vector's halves.
    Vec2 GetTextureOffset(std::string_view textureProperty) const;
    void SetTextureOffset(std::string_view textureProperty, const Vec2& offset);
    Vec2 GetTextureScale(std::string_view textureProperty) const;
    void SetTextureScale(std::string_view textureProperty, const Vec2& scale);
    Vec2 mainTextureOffset() const { return GetTextureOffset(mainTextureName); }
    void SetMainTextureOffset(const Vec2& o) { SetTextureOffset(mainTextureName, o); }
    // Scale and offset of the main texture, as the shader takes them.
    Vec4 mainTextureST() const;

    // Counts property changes so caches can tell an edited material.
    uint64_t version() const { return version_; }

private:
    template <class T>
    using Table = std::vector<std::pair<std::string, T>>;
    template <class T>
    static const T* Find(const Table<T>& table, std::string_view key);
    template <class T>
    void Put(Table<T>& table, std::string_view key, const T& value);

    std::string name_;
    Table<Color> colors_;
    Table<Texture*> textures_;
    Table<Vec4> vectors_;
    Table<float> floats_;
    uint64_t version_ = 0;
};

}  // namespace engine
