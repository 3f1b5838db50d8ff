/*
 * Converts key codes to names and back, and reads a key from JSON. Irregular names come from a
 * table, while letters, digits, keypad digits and function keys are computed from their position
 * in an unbroken run of enum values. The reverse lookup tests candidates against the forward one,
 * and validity means having a name, so a key without a name here cannot be read from a scene file
 * either.
 */
#include "platform/input/key_code.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {

struct NamedKey {
  KeyCode key;
  const char* name;
};

constexpr NamedKey SPECIAL[] = {
    {KeyCode::Backspace, "Backspace"},     {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},           {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},             {KeyCode::Delete, "Delete"},
    {KeyCode::UpArrow, "UpArrow"},         {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},     {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftShift, "LeftShift"},     {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftAlt, "LeftAlt"},         {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::KeypadPlus, "KeypadPlus"},   {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadEnter, "KeypadEnter"}, {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},                 {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},       {KeyCode::Insert, "Insert"},
};

bool InRange(KeyCode k, KeyCode first, KeyCode last) {
  return static_cast<int>(k) >= static_cast<int>(first) && static_cast<int>(k) <= static_cast<int>(last);
}
int Offset(KeyCode k, KeyCode first) { return static_cast<int>(k) - static_cast<int>(first); }

}  // namespace

std::string KeyCodes::Name(KeyCode key) {
  for (const auto& n : SPECIAL)
    if (n.key == key) return n.name;
  if (InRange(key, KeyCode::A, KeyCode::Z)) return std::string(1, static_cast<char>('A' + Offset(key, KeyCode::A)));
  if (InRange(key, KeyCode::Alpha0, KeyCode::Alpha9)) return "Alpha" + std::to_string(Offset(key, KeyCode::Alpha0));
  if (InRange(key, KeyCode::Keypad0, KeyCode::Keypad9)) return "Keypad" + std::to_string(Offset(key, KeyCode::Keypad0));
  // The offset counts from 0 but key caps count from 1, so F1 + 4 becomes "F5".
  if (InRange(key, KeyCode::F1, KeyCode::F12)) return "F" + std::to_string(Offset(key, KeyCode::F1) + 1);
  return {};
}

KeyCode KeyCodes::FromName(std::string_view name) {
  for (const auto& n : SPECIAL)
    if (name == n.name) return n.key;
  for (int k = 1; k < COUNT; ++k) {
    KeyCode code = static_cast<KeyCode>(k);
    // Codes in the gaps have the empty name, so without this range test an empty string would
    // match code 1 instead of giving None.
    if (InRange(code, KeyCode::A, KeyCode::Z) || InRange(code, KeyCode::Alpha0, KeyCode::Alpha9) ||
        InRange(code, KeyCode::Keypad0, KeyCode::Keypad9) || InRange(code, KeyCode::F1, KeyCode::F12)) {
      if (Name(code) == name) return code;
    }
  }
  return KeyCode::None;
}

bool FieldTraits<KeyCode>::Read(const nlohmann::json& j, KeyCode& out, FieldContext&, std::string& err) {
  KeyCode k = KeyCode::None;
  if (j.is_number_integer()) k = static_cast<KeyCode>(j.get<int>());
  else if (j.is_string()) k = KeyCodes::FromName(j.get<std::string>());
  else return err = "expected a key name or number", false;
  // A number is cast unchecked above, so this test rejects codes that name no key: 13 passes as
  // Return, while 14 and 0 (None) fail. On failure the caller's value stays untouched.
  if (!KeyCodes::IsValid(k)) return err = "unknown key " + j.dump(), false;
  out = k;
  return true;
}

}  // namespace engine
