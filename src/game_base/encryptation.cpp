/*
 * Encrypts and decrypts byte strings with a key derived from a pass phrase and a process-wide
 * salt. The salt has to be set first. Both directions then meet in Run, which derives the key and
 * IV and hands them to the cipher step. Failures come back as a reason text in the result, and
 * callers check ok() before using the bytes.
 */
#include "game_base/encryptation.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tarmac {
namespace {

std::optional<Bytes>& SaltSlot() {
  static std::optional<Bytes> salt;
  return salt;
}

// Key material is wiped before its memory is given back.
struct Wiped {
  // The destructor wipes on every way out of the owning scope, early returns included.
  Bytes bytes;
  explicit Wiped(std::size_t size) : bytes(size) {}
  ~Wiped() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// The reason must not be empty, since ok() takes an empty error for success.
CryptoResult Failure(std::string reason) { return CryptoResult{{}, std::move(reason)}; }

}  // namespace

bool Encryptation::SetSaltBytes(const Bytes& salt) {
  if (salt.size() != SALT_SIZE) return false;
  SaltSlot() = salt;
  return true;
}

bool Encryptation::HasSalt() { return SaltSlot().has_value(); }

void Encryptation::ClearSalt() {
  // Wiped before the reset, because afterwards the memory is no longer ours to overwrite.
  if (SaltSlot()) OPENSSL_cleanse(SaltSlot()->data(), SaltSlot()->size());
  SaltSlot().reset();
}

// Bytes are copied one to one without any re-encoding, so embedded zeros survive in both
// directions.
Bytes Encryptation::GetBytes(std::string_view str) { return Bytes(str.begin(), str.end()); }

std::string Encryptation::GetString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

CryptoResult Encryptation::AES_Encrypt(const Bytes& bytesToBeEncrypted, const Bytes& passwordBytes) {
  return Run(true, bytesToBeEncrypted, passwordBytes);
}

CryptoResult Encryptation::AES_Decrypt(const Bytes& bytesToBeDecrypted, const Bytes& passwordBytes) {
  // Padding makes every ciphertext at least one full block long, so lengths such as 0 or 17 are
  // refused before the costly key derivation.
  if (bytesToBeDecrypted.empty() || bytesToBeDecrypted.size() % BLOCK_SIZE != 0) {
    return Failure("ciphertext length " + std::to_string(bytesToBeDecrypted.size()) +
                   " is not a positive multiple of 16 bytes");
  }
  return Run(false, bytesToBeDecrypted, passwordBytes);
}

CryptoResult Encryptation::Run(bool encrypt, const Bytes& input, const Bytes& passwordBytes) {
  if (!SaltSlot()) return Failure("the key-derivation salt is not set");
  // One 48-byte stream is cut in two. Separate derivations for key and IV would start with the
  // same bytes, making the IV equal to the first half of the key.
  CryptoResult stream = Pbkdf2HmacSha1(passwordBytes, *SaltSlot(), ITERATIONS, KEY_SIZE + IV_SIZE);
  if (!stream.ok()) return stream;
  Wiped key(KEY_SIZE), iv(IV_SIZE);
  std::copy_n(stream.bytes.begin(), KEY_SIZE, key.bytes.begin());
  std::copy_n(stream.bytes.begin() + KEY_SIZE, IV_SIZE, iv.bytes.begin());
  // The stream is a plain vector that does not wipe itself, unlike the two copies.
  OPENSSL_cleanse(stream.bytes.data(), stream.bytes.size());
  return Aes256Cbc(encrypt, input, key.bytes, iv.bytes);
}

CryptoResult Encryptation::Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations,
                                          std::size_t length) {
  CryptoResult result{Bytes(length), {}};
  // OpenSSL wants a non-null pointer even for an empty pass phrase.
  static const char EMPTY = 0;
  const char* pass = password.empty() ? &EMPTY : reinterpret_cast<const char*>(password.data());
  if (PKCS5_PBKDF2_HMAC_SHA1(pass, static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                             iterations, static_cast<int>(length), result.bytes.data()) != 1) {
    return Failure("key derivation failed");
  }
  return result;
}

CryptoResult Encryptation::Aes256Cbc(bool encrypt, const Bytes& input, const Bytes& key, const Bytes& iv) {
  if (key.size() != KEY_SIZE || iv.size() != IV_SIZE) return Failure("AES-256-CBC needs a 32-byte key and a 16-byte IV");
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return Failure("the AES cipher could not be set up");
  }
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  // One spare block leaves room for the padding: 16 input bytes encrypt to 32, and 20 also to 32.
  Bytes output(input.size() + BLOCK_SIZE);
  int written = 0;
  int finalWritten = 0;
  if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    return Failure("AES processing failed");
  }
  // Continues right behind the bytes already written. When decrypting, the last block is held back
  // until this call, which checks its padding.
  if (EVP_CipherFinal_ex(ctx.get(), output.data() + written, &finalWritten) != 1) {
    // A failed decryption may already have put plaintext into the buffer.
    OPENSSL_cleanse(output.data(), output.size());
    // With CBC and PKCS#7 a wrong pass phrase and a damaged ciphertext look the same.
    return Failure(encrypt ? "AES encryption failed" : "wrong pass phrase or damaged ciphertext (bad padding)");
  }
  // Cut to the real length: a 32-byte ciphertext of 20 bytes yields 16 from the update and 4 from
  // the final call.
  output.resize(static_cast<std::size_t>(written + finalWritten));
  return CryptoResult{std::move(output), {}};
}

}  // namespace tarmac
