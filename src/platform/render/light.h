#pragma once
// Light: the scene's sun. A directional light shining along its object's
// forward axis, with the hemisphere ambient fill and the shadow switch of
// the scene.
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
    // Hemisphere ambient: `ambient` from the sky above, `groundAmbient` bounced
    // up from the floor; faces between blend the two.
    Color ambient{0.52f, 0.56f, 0.62f, 1};
    Color groundAmbient{0.47f, 0.45f, 0.43f, 1};
    bool shadows = true;
    float shadowStrength = 0.45f;
    // The light's yaw counts from the main camera's heading rather than from
    // world north, so every camera set-up (a layout looking north, one
    // looking south) sees its models lit from the same side.
    bool followViewYaw = false;

    static const Light* main(const World& world);

    static void DeclareFields(Fields<Light>& f) {
        f.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("ambient", &Light::ambient)
            .Field("groundAmbient", &Light::groundAmbient)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength)
            .Field("followViewYaw", &Light::followViewYaw);
    }
    // Writes this light's direction, colours and shadow settings.
    void Apply(RenderEnvironment& environment) const;
};

}  // namespace engine
