/*
 * Wraps OpenSSL's random, digest, HMAC and AES-256-GCM calls and adds a base64 codec. No state is
 * kept between calls: each Seal or Open owns its cipher context, which is released on every return
 * path. Seal lays nonce, ciphertext and tag in one string, and Open cuts it at the same offsets,
 * so the two must change together and be given the same key and associated data.
 */
#include "platform/storage/storage_crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

namespace engine::storage_crypto {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The pointer is null when OpenSSL cannot allocate a context, so callers test it before the first
// cipher call.
CipherCtx NewCipherCtx() { return CipherCtx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

constexpr char BASE64_ALPHABET[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Padding also gives -1, which Base64Decode relies on to reject a misplaced '='.
int Base64Index(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool RandomBytes(std::span<std::uint8_t> out) {
  return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

Hash Sha256(std::string_view data) {
  Hash h{};
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), h.data(), &len, EVP_sha256(), nullptr);
  return h;
}

Hash HmacSha256(std::span<const std::uint8_t> key, std::string_view data) {
  Hash h{};
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(data), data.size(), h.data(),
       &len);
  return h;
}

// The purpose is the HMAC message, so the same master and purpose give the same key again. Hash
// and key are both 32 bytes, so the copy fills the key exactly.
Key DeriveKey(const Key& master, std::string_view purpose) {
  Hash h = HmacSha256(master, purpose);
  Key k{};
  std::copy(h.begin(), h.end(), k.begin());
  return k;
}

// A 5-byte plaintext gives 33 bytes: nonce at 0 to 11, ciphertext at 12 to 16, tag at 17 to 32.
std::optional<std::string> Seal(const Key& key, std::string_view plaintext, std::string_view aad) {
  std::string out(NONCE_SIZE + plaintext.size() + TAG_SIZE, '\0');
  auto* nonce = Bytes(out);
  if (RAND_bytes(nonce, static_cast<int>(NONCE_SIZE)) != 1) return std::nullopt;
  CipherCtx ctx = NewCipherCtx();
  int len = 0;
  // The order matters: associated data goes in first, marked by the null output pointer, then the
  // text, and the tag can be fetched only after the final call. That call still sees the text's
  // length in len; GCM adds no padding, so it writes no further bytes.
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &len, Bytes(aad), static_cast<int>(aad.size())) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nonce + NONCE_SIZE, &len, Bytes(plaintext),
                              static_cast<int>(plaintext.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), nonce + NONCE_SIZE + len, &len) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TAG_SIZE),
                                nonce + NONCE_SIZE + plaintext.size()) == 1;
  if (!ok) return std::nullopt;
  return out;
}

std::optional<std::string> Open(const Key& key, std::string_view sealed, std::string_view aad) {
  // Without this the unsigned subtraction below would wrap. Exactly 28 bytes is allowed and is an
  // empty plaintext.
  if (sealed.size() < NONCE_SIZE + TAG_SIZE) return std::nullopt;
  const std::size_t textSize = sealed.size() - NONCE_SIZE - TAG_SIZE;
  std::string out(textSize, '\0');
  // OpenSSL wants a writable tag buffer even when it only reads it.
  std::string tag(sealed.substr(NONCE_SIZE + textSize));
  CipherCtx ctx = NewCipherCtx();
  int len = 0;
  // The tag has to be set before the final call, which is the one that verifies it. Until then the
  // output holds unverified text, so a failure at any step discards it.
  bool ok = ctx &&
            EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), Bytes(sealed)) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &len, Bytes(aad), static_cast<int>(aad.size())) == 1 &&
            EVP_DecryptUpdate(ctx.get(), Bytes(out), &len, Bytes(sealed) + NONCE_SIZE,
                              static_cast<int>(textSize)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TAG_SIZE),
                                tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + len, &len) == 1;
  if (!ok) return std::nullopt;
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes make 2 groups, hence 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned keeps a byte of 0x80 or more from sign-extending into the higher bits
    // of the chunk.
    std::uint32_t chunk = static_cast<std::uint8_t>(bytes[i]) << 16;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    if (n > 1) chunk |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (n > 2) chunk |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += BASE64_ALPHABET[(chunk >> 18) & 63];
    out += BASE64_ALPHABET[(chunk >> 12) & 63];
    // The single byte 0x4D makes the chunk 0x4D0000, whose first two indices are 19 and 16, so it
    // encodes as "TQ==".
    out += n > 1 ? BASE64_ALPHABET[(chunk >> 6) & 63] : '=';
    out += n > 2 ? BASE64_ALPHABET[chunk & 63] : '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Empty text passes and decodes to an empty string, not to nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    std::uint32_t chunk = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      int v = 0;
      // Padding counts only in the last two places of the last group; elsewhere '=' goes to the
      // lookup and fails.
      if (c == '=' && last && j >= 2) {
        ++pad;
      } else {
        v = Base64Index(c);
        if (v < 0 || pad > 0) return std::nullopt;  // data after padding is malformed
      }
      chunk = (chunk << 6) | static_cast<std::uint32_t>(v);
    }
    // Padding put zero bits into the chunk, so the shifts are the same for a short group: "TQ=="
    // has two pads and yields just 0x4D.
    out += static_cast<char>((chunk >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((chunk >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(chunk & 0xFF);
  }
  return out;
}

// The view borrows the bytes. Over a temporary hash it is valid only to the end of the full
// expression, so copy it there.
std::string_view AsChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace engine::storage_crypto
