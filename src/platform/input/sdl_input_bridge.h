#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/input/input.h"

namespace engine {

// Turns SDL events into Input injections. The window backend hands it every SDL_Event
// it pumps; nothing here needs a window, so tests feed it hand-made events.
//  - Window pixels are converted to the bottom-left origin of the input system.
//  - SDL finger ids become small ids (lowest free one, from 0).
//  - Mouse events that SDL makes up from fingers (and fingers made up from the mouse)
//    are not counted twice: the finger is the finger; the made-up mouse motion only
//    feeds the "Mouse X"/"Mouse Y" axes, as the phone's pointer axes.
//  - The phone's back key (AC_BACK) arrives as Escape.
//  - Losing focus or going to the background releases everything held.
class SdlInputBridge {
 public:
  explicit SdlInputBridge(Input& input);
  ~SdlInputBridge();
  SdlInputBridge(const SdlInputBridge&) = delete;
  SdlInputBridge& operator=(const SdlInputBridge&) = delete;

  // Starts SDL's game controller and sensor parts and opens the accelerometer if the
  // device has one. Without them (or with SDL not initialised) input still works
  // without pads and with the emulated tilt. Returns whether both parts started.
  bool OpenDevices();
  void CloseDevices();

  void HandleEvent(const SDL_Event& event);

  // KeyCode::None for keys the game does not know.
  static KeyCode TranslateKey(SDL_Keycode sym, SDL_Scancode scancode);
  // A sensor reading (m/s^2, device axes) as the input system's reading (g, screen axes).
  static Vec3 ToScreenAcceleration(const float values[3], SDL_DisplayOrientation orientation);

 private:
  void HandleMouse(const SDL_Event& e);
  void HandleFinger(const SDL_Event& e);
  void HandleController(const SDL_Event& e);
  void HandleWindow(const SDL_Event& e);
  int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool allocate);
  Vec2 FromWindow(Uint32 windowId, int x, int y) const;
  void ReleaseEverything();

  Input& input_;
  bool subsystemsStarted_ = false;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::vector<SDL_GameController*> pads_;
  SDL_Sensor* accelerometer_ = nullptr;
  SDL_SensorID accelerometerId_ = -1;
  SDL_DisplayOrientation orientation_ = SDL_ORIENTATION_UNKNOWN;
};

}  // namespace engine
