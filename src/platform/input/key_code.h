#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/field_traits.h"

namespace engine {

// Keys the game can ask about. Printable keys carry their ASCII value (Return is 13,
// Escape 27, 'a' is 97, '0' is 48), so a key code written as a number in a scene
// file reads naturally; the others sit above 255. Letters name the key cap in the
// active keyboard layout. The phone's back key arrives as Escape.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,

  UpArrow = 256, DownArrow, LeftArrow, RightArrow,
  LeftControl, RightControl, LeftShift, RightShift, LeftAlt, RightAlt,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPlus, KeypadMinus, KeypadEnter,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, End, PageUp, PageDown, Insert,
  Last
};

// Names of key codes ("Return", "LeftControl", "A", "Alpha1") for scripts and scene files.
class KeyCodes {
 public:
  static constexpr int COUNT = static_cast<int>(KeyCode::Last);
  // "" for codes that name no key.
  static std::string Name(KeyCode key);
  // KeyCode::None when the name is unknown. Case-sensitive, as written above.
  static KeyCode FromName(std::string_view name);
  static bool IsValid(KeyCode key) { return !Name(key).empty(); }
};

// Scene files write a key as its name ("Return") or its number (13).
template <>
struct FieldTraits<KeyCode> {
  static bool Read(const nlohmann::json& j, KeyCode& out, FieldContext&, std::string& err);
};

}  // namespace engine
