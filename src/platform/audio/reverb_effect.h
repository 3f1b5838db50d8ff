#pragma once

namespace engine {

// The tunnel reverb: one EFX auxiliary slot loaded with the driving-tunnel preset.
// Voices that opt in send to the slot all the time; switching the reverb off empties
// the slot, so their reverb tail fades out naturally and switching is instant.
// Does nothing on a device without the effects extension (or without a device).
class ReverbEffect {
 public:
  ReverbEffect() = default;
  ~ReverbEffect();
  ReverbEffect(const ReverbEffect&) = delete;
  ReverbEffect& operator=(const ReverbEffect&) = delete;

  // Creates the effect and slot on the current device; false when effects are missing.
  bool Create();
  void Destroy();
  void SetActive(bool active);
  bool active() const { return active_; }
  // The slot voices send to; 0 when there is none.
  unsigned slot() const { return slot_; }

 private:
  unsigned effect_ = 0;
  unsigned slot_ = 0;
  bool active_ = false;
};

}  // namespace engine
