/*
 * Connects scene-file JSON to the audio components. Registration ties each field name to a reader
 * that checks the value's type or range, then calls the matching AudioSource setter; a reader that
 * fails fills in the error text and returns false. The setter runs last, so a refused value leaves
 * the source as it was.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_reverb_filter.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/component_registration.h"
#include "platform/core/engine.h"

namespace engine {

namespace {

using json = nlohmann::json;

// A float field inside `range`, written through the source's setter.
template <float (AudioSource::*Getter)() const, void (AudioSource::*Setter)(float), FieldRange range>
bool FloatSetter(AudioSource& s, const json& j, FieldContext&, std::string& err) {
  float v = (s.*Getter)();
  if (!ReadNumber(j, v, range, err)) return false;
  (s.*Setter)(v);
  return true;
}

// Strict about type: 1 or "true" is refused, not converted. The comma expression sets the message
// and returns false in one statement.
template <void (AudioSource::*Setter)(bool)>
bool BoolSetter(AudioSource& s, const json& j, FieldContext&, std::string& err) {
  if (!j.is_boolean()) return err = "expected a boolean", false;
  (s.*Setter)(j.get<bool>());
  return true;
}

// Null is a valid value and clears the clip. A name needs the engine, because both the audio
// system and the asset folder are reached through it; an unknown name keeps the previous clip.
bool ReadClip(AudioSource& s, const json& j, FieldContext& ctx, std::string& err) {
  if (j.is_null()) return s.SetClip(nullptr), true;
  if (!j.is_string()) return err = "expected a clip name", false;
  if (!ctx.engine) return err = "clips need an engine", false;
  AudioClipPtr clip = AudioSystem::Of(*ctx.engine).GetClip(j.get<std::string>(), ctx.engine->assetDir());
  if (!clip) return err = "no sound '" + j.get<std::string>() + "'", false;
  s.SetClip(std::move(clip));
  return true;
}

bool ReadDistance(AudioSource& s, const json& j, bool isMin, std::string& err) {
  float v = isMin ? s.minDistance() : s.maxDistance();
  if (!ReadNumber(j, v, FieldRange{0, 100000}, err)) return false;
  // Raising the minimum takes the maximum along, so the pair stays ordered: with a maximum of 500,
  // a minimum of 600 sets both to 600.
  if (isMin) s.SetDistances(v, std::max(v, s.maxDistance()));
  else s.SetDistances(s.minDistance(), v);
  return true;
}

}  // namespace

// Getter, setter and range are template arguments, so each float field gets its own plain
// function. playOnAwake has no setter and is bound straight to the member.
void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource")
      .Custom("clip", ReadClip)
      .Custom("volume", FloatSetter<&AudioSource::volume, &AudioSource::SetVolume, FieldRange{0, 1}>)
      .Custom("pitch", FloatSetter<&AudioSource::pitch, &AudioSource::SetPitch, FieldRange{0, AudioVoice::MAX_PITCH}>)
      .Custom("spatialBlend", FloatSetter<&AudioSource::spatialBlend, &AudioSource::SetSpatialBlend, FieldRange{0, 1}>)
      .Custom("loop", BoolSetter<&AudioSource::SetLoop>)
      .Custom("useReverb", BoolSetter<&AudioSource::SetUseReverb>)
      .Custom("ignoreListenerPause", BoolSetter<&AudioSource::SetIgnoreListenerPause>)
      .Custom("minDistance", [](AudioSource& s, const json& j, FieldContext&, std::string& e) {
        return ReadDistance(s, j, true, e);
      })
      .Custom("maxDistance", [](AudioSource& s, const json& j, FieldContext&, std::string& e) {
        return ReadDistance(s, j, false, e);
      })
      .Field("playOnAwake", &AudioSource::playOnAwake);
  registry.Register<AudioListener>("AudioListener");
  registry.Register<AudioReverbFilter>("AudioReverbFilter");
}

}  // namespace engine
