#pragma once

namespace engine {

class ComponentRegistry;

// Scene-file names of the audio components: "AudioSource", "AudioListener",
// "AudioReverbFilter" (fields in their headers).
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
