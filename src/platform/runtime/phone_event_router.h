#pragma once
#include <SDL.h>

#include <memory>

#include "platform/input/sdl_input_bridge.h"

namespace engine {

class Application;
class Input;

// Where the SDL events of a run without SDL's event queue go (headless runs and the
// end-to-end tests): the same input bridge the window uses, and the lifecycle mapping
// a phone's events get there (focus, system pause and resume, low memory). Scripted
// fingers and lifecycle events come through here as the SDL_Events a phone produces.
class PhoneEventRouter {
 public:
  PhoneEventRouter(Input& input, Application& app);

  void Deliver(const SDL_Event& event);

  // The application side of an SDL event. The window's own loop already applies the
  // focus and background events; applying one twice changes nothing.
  static void ApplyLifecycle(const SDL_Event& event, Application& app);

 private:
  SdlInputBridge bridge_;
  Application& app_;
};

}  // namespace engine
