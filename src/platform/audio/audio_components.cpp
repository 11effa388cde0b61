/*
 * Makes AudioSource known to the registry, so that scenes can name it.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_source.h"
#include "platform/data/component_registry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
}

}  // namespace engine
