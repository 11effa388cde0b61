#pragma once
// Registration of the render module's components (Camera, Light,
// MeshRenderer, ParticleSystem, LineRenderer, PaletteTint, TextMesh) with
// the scene loader's registry; the app calls it once at start-up.

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
