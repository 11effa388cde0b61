/*
 * Passes the render module's component types to the given registry, one template call each and
 * without making an instance. Each type is named here, so its header must be included, while
 * callers need only the registry's forward declaration.
 */
#include "platform/render/render_components.h"

#include "platform/render/material.h"

#include "platform/data/component_registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/palette_tint.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<LineRenderer>();
    registry.Register<PaletteTint>();
    registry.Register<TextMesh>();
}

}  // namespace engine
