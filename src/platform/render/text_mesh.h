#pragma once
// TextMesh: a word painted into the world — a floor label, the face of a
// sign. It draws its text as one textured quad of `height` metres (the
// font's full line height), as wide as the text needs, centred on its
// object: lying on the object's x–z plane facing up (`upright` false, the
// top of the letters toward +z), or standing in its x–y plane facing -z
// (`upright` true, read from a camera looking along +z). Turn the object to
// face another way.
//
// The picture is painted once per distinct text and style and shared
// through RenderAssets (which owns it); the component owns the material
// that shows it. Changing a field repaints on the next frame.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/render/render_component.h"

namespace engine {

class Material;
class Texture;

class TextMesh : public ComponentOf<TextMesh, RenderComponent> {
public:
    static constexpr std::string_view kTypeName = "TextMesh";

    std::string text;
    float height = 1.f;
    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 0};
    // Outline width as a fraction of the line height.
    float outline = 0.f;
    bool upright = false;
    bool unlit = false;

    static void DeclareFields(Fields<TextMesh>& f) {
        f.Field("text", &TextMesh::text)
            .Field("height", &TextMesh::height)
            .Field("color", &TextMesh::color)
            .Field("outlineColor", &TextMesh::outlineColor)
            .Field("outline", &TextMesh::outline)
            .Field("upright", &TextMesh::upright)
            .Field("unlit", &TextMesh::unlit);
    }

    TextMesh();
    TextMesh(const TextMesh& other);
    ~TextMesh() override;

    void Collect(DrawFrame& frame) const override;
    // Width in metres the text takes at its height (paints it if needed).
    float width() const;
    // The painted picture (null for empty text).
    const Texture* texture() const;

private:
    void Refresh() const;

    mutable std::unique_ptr<Material> material_;
    mutable const Texture* texture_ = nullptr;
    mutable std::string paintedKey_;
    mutable float aspect_ = 1.f;
};

}  // namespace engine
