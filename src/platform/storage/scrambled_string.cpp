/*
 * Keeps a text XORed with a salt-derived SHA-256 stream and converts it to and from a checked
 * base64 form. Set draws a salt and masks the text; Get runs the same Mask over a copy, since XOR
 * undoes itself. SetEncoded goes through Parse and touches the members only on success. The masked
 * bytes can be read only with the salt they were made with, so the two members change as a pair.
 */
#include "platform/storage/scrambled_string.h"

#include "platform/core/log.h"
#include "platform/storage/storage_crypto.h"

namespace engine {

namespace sc = storage_crypto;

namespace {
constexpr char MASK_LABEL[] = "scrambled string v1";
constexpr char LOG_PREFIX[] = "ScrambledString: ";
}  // namespace

// Going through Set gives even the empty text a full salt, which Parse's fixed offsets rely on.
ScrambledString::ScrambledString() { Set({}); }

// A 40-byte text takes block 0 for bytes 0 to 31 and the first 8 bytes of block 1 for the rest.
void ScrambledString::Mask(std::string& bytes, std::string_view salt) {
  std::string block;
  for (std::size_t offset = 0, counter = 0; offset < bytes.size(); offset += sc::HASH_SIZE, ++counter) {
    block.assign(MASK_LABEL);
    block += salt;
    for (int shift = 24; shift >= 0; shift -= 8) block += static_cast<char>((counter >> shift) & 0xFF);
    const sc::Hash mask = sc::Sha256(block);
    for (std::size_t i = 0; i < sc::HASH_SIZE && offset + i < bytes.size(); ++i)
      bytes[offset + i] = static_cast<char>(bytes[offset + i] ^ mask[i]);
  }
}

std::string ScrambledString::Check(std::string_view salt, std::string_view plain) {
  std::string data(salt);
  data += plain;
  return std::string(sc::AsChars(sc::Sha256(data)).substr(0, CHECK_SIZE));
}

std::string ScrambledString::Get() const {
  std::string plain = masked_;
  Mask(plain, salt_);
  return plain;
}

void ScrambledString::Set(std::string_view plain) {
  std::uint8_t salt[SALT_SIZE];
  if (!sc::RandomBytes(salt)) {
    // Without a random source the salt only loses its variety; the encoding stays valid.
    for (std::size_t i = 0; i < SALT_SIZE; ++i) salt[i] = static_cast<std::uint8_t>(i * 37 + plain.size());
  }
  salt_.assign(sc::AsChars(salt));
  masked_.assign(plain);
  Mask(masked_, salt_);
}

std::string ScrambledString::Encoded() const {
  const std::string plain = Get();
  return std::string(PREFIX) + sc::Base64Encode(salt_ + masked_ + Check(salt_, plain));
}

const char* ScrambledString::Parse(std::string_view encoded, std::string& salt,
                                   std::string& masked) {
  if (!encoded.starts_with(PREFIX)) return "does not start with \"scr1:\"";
  const auto raw = sc::Base64Decode(encoded.substr(PREFIX.size()));
  if (!raw) return "is not valid base64";
  // Exactly 12 bytes is the empty text; 20 bytes would carry 8 bytes of text. The check also keeps
  // the size subtraction below from wrapping.
  if (raw->size() < SALT_SIZE + CHECK_SIZE) return "is too short";
  salt = raw->substr(0, SALT_SIZE);
  masked = raw->substr(SALT_SIZE, raw->size() - SALT_SIZE - CHECK_SIZE);
  std::string plain = masked;
  Mask(plain, salt);
  if (Check(salt, plain) != raw->substr(raw->size() - CHECK_SIZE)) return "fails its check";
  return "";
}

bool ScrambledString::SetEncoded(std::string_view encoded, std::string_view where) {
  std::string salt, masked;
  const char* why = Parse(encoded, salt, masked);
  if (*why) {
    std::string message(LOG_PREFIX);
    if (!where.empty()) message.append(where).append(": ");
    Log::Warning(message + "ignored a scrambled value that " + why);
    return false;
  }
  salt_ = std::move(salt);
  masked_ = std::move(masked);
  return true;
}

}  // namespace engine
