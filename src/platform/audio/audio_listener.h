#pragma once
#include "platform/core/component.h"

namespace engine {

class Engine;

// The ears of the game, usually on the main camera: every frame, after LateUpdate, the
// listener takes its object's world position and facing (the last one enabled wins
// when there are several).
//
// The listener pause (SetPause) holds every sound of the game at once - music, engine,
// one-shots, and sounds started while it lasts - until it is lifted; sources marked
// ignoreListenerPause keep playing. The volume scales the whole mix. Both belong to
// the engine, not to one listener object, so they hold across scene loads and apply
// even while no listener exists; the static forms act on the current engine.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void SetPause(bool paused);
  static bool pause();
  static void SetVolume(float volume);
  static float volume();

  static void SetPause(Engine& engine, bool paused);
  static bool pause(Engine& engine);
  static void SetVolume(Engine& engine, float volume);
  static float volume(Engine& engine);
};

}  // namespace engine
