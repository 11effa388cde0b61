#pragma once
// Light: the scene's sun. A directional light shining along its object's
// forward axis, with the ambient fill and the shadow switch of the scene.
// The first active Light of the world lights the frame; without one the
// Renderer's own environment() applies.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

class World;
struct RenderEnvironment;

class Light : public ComponentOf<Light, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Light";

    Color color{1.f, 0.97f, 0.92f, 1};
    float intensity = 0.75f;
    Color ambient{0.52f, 0.56f, 0.62f, 1};
    bool shadows = true;
    float shadowStrength = 0.45f;

    static const Light* main(const World& world);

    static void DeclareFields(Fields<Light>& f) {
        f.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("ambient", &Light::ambient)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength);
    }
    // Writes this light's direction, colours and shadow settings.
    void Apply(RenderEnvironment& environment) const;
};

}  // namespace engine
