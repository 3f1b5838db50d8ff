#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Small wrappers over OpenSSL used by the scrambled stores. Byte strings are std::string so
// they move cheaply in and out of SQLite and the caches; nothing here logs or throws.
namespace engine::storage_crypto {

constexpr std::size_t KEY_SIZE = 32;     // AES-256 and HMAC-SHA256 keys
constexpr std::size_t HASH_SIZE = 32;    // SHA-256 / HMAC-SHA256 output
constexpr std::size_t NONCE_SIZE = 12;   // AES-GCM's natural nonce size
constexpr std::size_t TAG_SIZE = 16;     // full-length GCM tag

using Key = std::array<std::uint8_t, KEY_SIZE>;
using Hash = std::array<std::uint8_t, HASH_SIZE>;

// Cryptographically strong random bytes; false when the generator is unavailable.
bool RandomBytes(std::span<std::uint8_t> out);

Hash Sha256(std::string_view data);
Hash HmacSha256(std::span<const std::uint8_t> key, std::string_view data);

// Derives an independent sub-key for one purpose from the install key, so the value cipher and
// the name hashing never share key material.
Key DeriveKey(const Key& master, std::string_view purpose);

// AES-256-GCM. Sealed layout: nonce (12) | ciphertext | tag (16). The nonce is fresh random
// bytes for every call: values are few and rewritten rarely, far from the 2^32 limit.
std::optional<std::string> Seal(const Key& key, std::string_view plaintext, std::string_view aad);
// nullopt when the tag does not verify (tampered, truncated, wrong key or wrong aad).
std::optional<std::string> Open(const Key& key, std::string_view sealed, std::string_view aad);

std::string Base64Encode(std::string_view bytes);
// nullopt on any character outside the standard alphabet or a malformed length / padding.
std::optional<std::string> Base64Decode(std::string_view text);

std::string_view AsChars(std::span<const std::uint8_t> bytes);

}  // namespace engine::storage_crypto
