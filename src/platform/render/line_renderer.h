#pragma once
// LineRenderer: a flat ribbon through a list of points, for the tutorial's
// guide line. Its material's main texture repeats along the line once per
// `width` of length (Tile) or stretches once over it (Stretch); scrolling the
// texture offset (material().SetTextureOffset("_MainTex", {x, 0})) moves the
// arrows along. The ribbon faces the camera, or lies flat facing up.
//
// The material is a shared one from RenderAssets named by `materialName`;
// material() makes and owns this line's instance, as MeshRenderer does.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/render/render_component.h"

namespace engine {

class Material;

enum class LineTextureMode { Tile, Stretch };
enum class LineAlignment { View, Flat };

class LineRenderer : public ComponentOf<LineRenderer, RenderComponent> {
public:
    static constexpr std::string_view kTypeName = "LineRenderer";

    std::vector<Vec3> positions;
    float width = 0.5f;
    bool useWorldSpace = true;  // else points are in the object's space
    LineTextureMode textureMode = LineTextureMode::Tile;
    LineAlignment alignment = LineAlignment::Flat;
    std::string materialName;

    static void DeclareFields(Fields<LineRenderer>& f) {
        using L = LineRenderer;
        f.Field("positions", &L::positions)
            .Field("width", &L::width)
            .Field("useWorldSpace", &L::useWorldSpace)
            .Enum("textureMode", &L::textureMode,
                  {{"Tile", LineTextureMode::Tile}, {"Stretch", LineTextureMode::Stretch}})
            .Enum("alignment", &L::alignment,
                  {{"View", LineAlignment::View}, {"Flat", LineAlignment::Flat}})
            .Field("materialName", &L::materialName);
    }

    LineRenderer() = default;
    LineRenderer(const LineRenderer& other);
    ~LineRenderer() override;

    int positionCount() const { return int(positions.size()); }
    void SetPositionCount(int count) { positions.resize(size_t(std::max(count, 0))); }
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const { return positions.at(size_t(index)); }

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    // This line's own instance, copied from the shared material on first use.
    Material& material();
    const Material& drawnMaterial() const;

    void Collect(DrawFrame& frame) const override;

private:
    mutable Material* shared_ = nullptr;
    mutable std::string resolvedName_;
    std::unique_ptr<Material> instance_;
};

}  // namespace engine
