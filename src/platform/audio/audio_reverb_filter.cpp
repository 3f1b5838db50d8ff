/*
 * Counts an enabled filter once among the AudioSystem's reverb users; counted_ keeps repeated
 * enables or disables from upsetting that count.
 */
#include "platform/audio/audio_reverb_filter.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace engine {

void AudioReverbFilter::OnEnable() {
  if (counted_) return;
  AudioSystem::Of(engine()).AddReverbUser();
  counted_ = true;
}

void AudioReverbFilter::OnDisable() {
  if (!counted_) return;
  AudioSystem::Of(engine()).RemoveReverbUser();
  counted_ = false;
}

}  // namespace engine
