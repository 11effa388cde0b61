/*
 * Keeps a material's properties in one small table per value type, searched in order by name.
 * Getters fall back to a default when the name is absent, while setters go through Put, which also
 * raises the version that caches compare. A texture's scale and offset share one vector, so
 * setting either reads that vector first and writes it back whole.
 */
#include "platform/render/material.h"

namespace engine {

namespace {
std::string StKey(std::string_view texture) {
    return std::string(texture) + "_ST";
}
}  // namespace

template <class T>
const T* Material::Find(const Table<T>& table, std::string_view key) {
    // The result points into the table's vector, so it holds only until a Put adds a new name
    // there.
    for (auto& [k, v] : table)
        if (k == key) return &v;
    return nullptr;
}

template <class T>
void Material::Put(Table<T>& table, std::string_view key, const T& value) {
    // Counts each write, even one that stores the value already there.
    ++version_;
    for (auto& [k, v] : table)
        if (k == key) {
            v = value;
            return;
        }
    table.emplace_back(std::string(key), value);
}

// A texture set to null still counts as present, since the entry itself is what Find looks for.
bool Material::HasProperty(std::string_view p) const {
    return Find(colors_, p) || Find(textures_, p) || Find(vectors_, p) || Find(floats_, p);
}

Color Material::GetColor(std::string_view p) const {
    const Color* c = Find(colors_, p);
    return c ? *c : Color{1, 1, 1, 1};
}
void Material::SetColor(std::string_view p, const Color& v) {
    Put(colors_, p, v);
}

Texture* Material::GetTexture(std::string_view p) const {
    Texture* const* t = Find(textures_, p);
    return t ? *t : nullptr;
}
void Material::SetTexture(std::string_view p, Texture* t) {
    Put(textures_, p, t);
}

Vec4 Material::GetVector(std::string_view p) const {
    const Vec4* v = Find(vectors_, p);
    if (v) return *v;
    // Texture transforms default to identity so an untouched texture maps 1:1.
    if (p.size() > 3 && p.substr(p.size() - 3) == "_ST") return {1, 1, 0, 0};
    return Vec4(0);
}
void Material::SetVector(std::string_view p, const Vec4& v) {
    Put(vectors_, p, v);
}

float Material::GetFloat(std::string_view p) const {
    const float* f = Find(floats_, p);
    return f ? *f : 0.f;
}
void Material::SetFloat(std::string_view p, float v) {
    Put(floats_, p, v);
}

Vec2 Material::GetTextureOffset(std::string_view t) const {
    Vec4 st = GetVector(StKey(t));
    return {st.z, st.w};
}
void Material::SetTextureOffset(std::string_view t, const Vec2& o) {
    // On an untouched texture this reads (1, 1, 0, 0), so an offset of (0.25, 0) stores (1, 1,
    // 0.25, 0) and keeps the scale at 1.
    Vec4 st = GetVector(StKey(t));
    SetVector(StKey(t), {st.x, st.y, o.x, o.y});
}
Vec2 Material::GetTextureScale(std::string_view t) const {
    Vec4 st = GetVector(StKey(t));
    return {st.x, st.y};
}
void Material::SetTextureScale(std::string_view t, const Vec2& s) {
    Vec4 st = GetVector(StKey(t));
    SetVector(StKey(t), {s.x, s.y, st.z, st.w});
}

Vec4 Material::mainTextureST() const {
    return GetVector(StKey(mainTextureName));
}

}  // namespace engine
