#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

using Bytes = std::vector<std::uint8_t>;

// Outcome of a cipher call: the bytes, or a reason that never quotes keys or plaintext.
struct CryptoResult {
  Bytes bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};

// AES-256-CBC with PKCS#7 padding; key and IV come from one PBKDF2-HMAC-SHA1 stream over
// the pass phrase and a fixed 8-byte salt (1000 iterations: bytes 0-31 key, 32-47 IV).
// The same text and pass phrase therefore always give the same ciphertext, which is what
// lets a ciphertext be cut into pieces and placed in scene data ahead of time.
//
// The salt is a secret of the title family and comes from the title settings; nothing is
// built in, and calls fail until SetSaltBytes has been given a valid salt.
class Encryptation {
 public:
  static constexpr std::size_t SALT_SIZE = 8;
  static constexpr std::size_t KEY_SIZE = 32;
  static constexpr std::size_t IV_SIZE = 16;
  static constexpr std::size_t BLOCK_SIZE = 16;
  static constexpr int ITERATIONS = 1000;

  // False (and the salt left as it was) unless `salt` has exactly SALT_SIZE bytes.
  static bool SetSaltBytes(const Bytes& salt);
  static bool HasSalt();
  static void ClearSalt();

  static CryptoResult AES_Encrypt(const Bytes& bytesToBeEncrypted, const Bytes& passwordBytes);
  static CryptoResult AES_Decrypt(const Bytes& bytesToBeDecrypted, const Bytes& passwordBytes);

  static Bytes GetBytes(std::string_view str);
  static std::string GetString(const Bytes& bytes);

  // The two primitives the calls above are made of, open for known-answer tests.
  static CryptoResult Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, std::size_t length);
  // PKCS#7 padding is always on: encryption adds 1 to 16 bytes, decryption checks and strips them.
  static CryptoResult Aes256Cbc(bool encrypt, const Bytes& input, const Bytes& key, const Bytes& iv);

 private:
  static CryptoResult Run(bool encrypt, const Bytes& input, const Bytes& passwordBytes);
};

}  // namespace tarmac
