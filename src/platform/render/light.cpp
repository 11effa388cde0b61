/*
 * Finds the light that lights a world and copies its settings into a RenderEnvironment; the
 * direction is read from the object's transform at that moment, so a later turn shows only after
 * another Apply.
 */
#include "platform/render/light.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/draw_frame.h"

namespace engine {

const Light* Light::main(const World& world) {
    // Live behaviours are exactly the enabled ones on active objects.
    return world.FindBehaviour<Light>();
}

void Light::Apply(RenderEnvironment& env) const {
    env.lightDirection = transform().forward();
    env.lightColor = color;
    env.lightIntensity = intensity;
    env.ambient = ambient;
    env.groundAmbient = groundAmbient;
    env.shadows = shadows;
    env.shadowStrength = shadowStrength;
    env.lightFollowsViewYaw = followViewYaw;
}

}  // namespace engine
