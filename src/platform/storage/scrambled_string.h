#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A text field of scene data that is never held or written in the clear: the bucket name and
// the pass phrase that the remote configuration needs sit in scene files as scrambled strings.
//
// Encoding (the form in scene files, and what Encoded()/SetEncoded() speak):
//   "scr1:" + base64( salt[8] | masked text | check[4] )
//   mask   = SHA-256("scrambled string v1" | salt | block counter, 4 bytes big-endian),
//            one 32-byte block after another, XORed over the UTF-8 bytes of the text
//   check  = first 4 bytes of SHA-256(salt | text)
// The salt is random for every Set, so the same text encodes differently each time. This is
// obfuscation, not encryption: it keeps the text out of plain sight in files and memory dumps
// and catches damaged or hand-edited values (the check fails), but anyone with this code can
// decode it. Real secrets belong in settings, not scene files.
//
// In memory the value stays in its masked form; Get() unmasks a copy.
class ScrambledString {
 public:
  static constexpr std::string_view PREFIX = "scr1:";

  ScrambledString();  // the empty text
  explicit ScrambledString(std::string_view plain) { Set(plain); }

  std::string Get() const;
  void Set(std::string_view plain);

  std::string Encoded() const;
  // Takes an encoded value as found in a scene file. Garbage (wrong prefix, bad base64, too
  // short, failed check) is logged as a warning, prefixed by `where` (file and object, say),
  // and leaves the value unchanged; returns false.
  bool SetEncoded(std::string_view encoded, std::string_view where = {});
  // Encoded form of a text, for tools that write scene files.
  static std::string Encode(std::string_view plain) { return ScrambledString(plain).Encoded(); }

  bool operator==(const ScrambledString& other) const { return Get() == other.Get(); }

 private:
  static constexpr std::size_t SALT_SIZE = 8;
  static constexpr std::size_t CHECK_SIZE = 4;

  // Why `encoded` is not a valid value, or empty when it is (then salt and masked are set).
  static const char* Parse(std::string_view encoded, std::string& salt, std::string& masked);
  static void Mask(std::string& bytes, std::string_view salt);
  static std::string Check(std::string_view salt, std::string_view plain);

  std::string salt_;
  std::string masked_;
};

}  // namespace engine
