/*
 * Forwards every call to the engine's AudioSystem and keeps no state here. Enabling adds the
 * component to the system's list of listeners and disabling removes it, so when the newest one
 * goes, the one enabled before it takes over.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace engine {

void AudioListener::OnEnable() { AudioSystem::Of(engine()).AddListener(this); }

void AudioListener::OnDisable() { AudioSystem::Of(engine()).RemoveListener(this); }

void AudioListener::SetPause(Engine& engine, bool paused) { AudioSystem::Of(engine).SetListenerPaused(paused); }
bool AudioListener::pause(Engine& engine) { return AudioSystem::Of(engine).listenerPaused(); }
void AudioListener::SetVolume(Engine& engine, float volume) { AudioSystem::Of(engine).SetListenerVolume(volume); }
float AudioListener::volume(Engine& engine) { return AudioSystem::Of(engine).listenerVolume(); }

// The Engine argument selects the overload above, so these forms do not call themselves.
void AudioListener::SetPause(bool paused) { SetPause(Engine::Current(), paused); }
bool AudioListener::pause() { return pause(Engine::Current()); }
void AudioListener::SetVolume(float volume) { SetVolume(Engine::Current(), volume); }
float AudioListener::volume() { return volume(Engine::Current()); }

}  // namespace engine
