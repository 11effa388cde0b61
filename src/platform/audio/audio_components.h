#pragma once
// Registration of the audio module's components with the scene loader's
// registry; the app calls it once at start-up.

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
