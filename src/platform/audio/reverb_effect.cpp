/*
 * Owns an EFX reverb effect and the auxiliary slot it is loaded into, and switches the reverb by
 * filling or emptying that slot. Create clears any earlier pair, generates both objects, fills the
 * effect through LoadPreset and then applies the remembered switch. A failure on the way ends in
 * Destroy, which leaves both ids 0; in that state SetActive only records its value for the next
 * Create.
 */
#include "platform/audio/reverb_effect.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <AL/efx-presets.h>

#include "platform/core/log.h"

namespace engine {

namespace {

// Loads the preset with EAX reverb where the mixer has it, else with the standard
// reverb (which lacks echo, modulation and panning).
bool LoadPreset(ALuint effect, const EFXEAXREVERBPROPERTIES& p) {
  // Drops older errors, so the check after the next call tells only whether the EAX type was
  // accepted.
  alGetError();
  alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  if (alGetError() == AL_NO_ERROR) {
    alEffectf(effect, AL_EAXREVERB_DENSITY, p.flDensity);
    alEffectf(effect, AL_EAXREVERB_DIFFUSION, p.flDiffusion);
    alEffectf(effect, AL_EAXREVERB_GAIN, p.flGain);
    alEffectf(effect, AL_EAXREVERB_GAINHF, p.flGainHF);
    alEffectf(effect, AL_EAXREVERB_GAINLF, p.flGainLF);
    alEffectf(effect, AL_EAXREVERB_DECAY_TIME, p.flDecayTime);
    alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, p.flDecayHFRatio);
    alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, p.flDecayLFRatio);
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
    alEffectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, p.flReflectionsPan);
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
    alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, p.flLateReverbPan);
    alEffectf(effect, AL_EAXREVERB_ECHO_TIME, p.flEchoTime);
    alEffectf(effect, AL_EAXREVERB_ECHO_DEPTH, p.flEchoDepth);
    alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, p.flModulationTime);
    alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, p.flModulationDepth);
    alEffectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
    alEffectf(effect, AL_EAXREVERB_HFREFERENCE, p.flHFReference);
    alEffectf(effect, AL_EAXREVERB_LFREFERENCE, p.flLFReference);
    alEffectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
    alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
  } else {
    // The check above has already read and cleared the refusal, so it does not count against this
    // branch. The preset's low-frequency values and reference frequencies are left out here too.
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    alEffectf(effect, AL_REVERB_DENSITY, p.flDensity);
    alEffectf(effect, AL_REVERB_DIFFUSION, p.flDiffusion);
    alEffectf(effect, AL_REVERB_GAIN, p.flGain);
    alEffectf(effect, AL_REVERB_GAINHF, p.flGainHF);
    alEffectf(effect, AL_REVERB_DECAY_TIME, p.flDecayTime);
    alEffectf(effect, AL_REVERB_DECAY_HFRATIO, p.flDecayHFRatio);
    alEffectf(effect, AL_REVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
    alEffectf(effect, AL_REVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
    alEffectf(effect, AL_REVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
    alEffectf(effect, AL_REVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
    alEffectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
    alEffectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
    alEffecti(effect, AL_REVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
  }
  // OpenAL keeps the first error until it is read, so this one check covers all the parameter
  // calls of the branch taken.
  return alGetError() == AL_NO_ERROR;
}

}  // namespace

ReverbEffect::~ReverbEffect() { Destroy(); }

bool ReverbEffect::Create() {
  // A repeated Create would otherwise overwrite the ids and leak the old objects.
  Destroy();
  alGetError();
  alGenEffects(1, &effect_);
  alGenAuxiliaryEffectSlots(1, &slot_);
  const EFXEAXREVERBPROPERTIES tunnel = EFX_REVERB_PRESET_DRIVING_TUNNEL;
  // The generation check has to come first: LoadPreset clears the error state when it starts, and
  // it needs a valid effect.
  if (alGetError() != AL_NO_ERROR || !LoadPreset(effect_, tunnel)) {
    Log::Warning("Audio: the tunnel reverb is not available on this device");
    Destroy();
    return false;
  }
  // A SetActive(true) made before the slot existed takes effect here. It follows LoadPreset
  // because a slot copies the effect's parameters when the effect is assigned.
  SetActive(active_);
  return true;
}

void ReverbEffect::Destroy() {
  // Each id is tested by itself, so a half-made pair is cleaned up as well. OpenAL refuses to
  // delete a slot that a source still sends to, so voices have to be disconnected beforehand.
  if (slot_) {
    alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    alDeleteAuxiliaryEffectSlots(1, &slot_);
  }
  if (effect_) alDeleteEffects(1, &effect_);
  // Zeroed ids make a second call do nothing, as when the destructor follows a failed Create.
  slot_ = 0;
  effect_ = 0;
}

void ReverbEffect::SetActive(bool active) {
  active_ = active;
  if (!slot_) return;
  alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(active ? effect_ : AL_EFFECT_NULL));
}

}  // namespace engine
