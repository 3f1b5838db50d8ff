/*
 * Checks the encryption helper from the bottom up. The primitives, PBKDF2-HMAC-SHA1 and
 * AES-256-CBC, run first against published test vectors and need no salt. The passphrase-level
 * calls are then compared with fixed ciphertexts made elsewhere. Those calls read a salt held as
 * static state, so their fixture sets it before a test and clears it afterwards. Failures come
 * back as a CryptoResult with an error text, which the tests check as well.
 */
#include "game_base/encryptation.h"

#include <gtest/gtest.h>

#include <string>

namespace tarmac {
namespace {

// Two digits make one byte, so "0c60" gives 12 and 96. A last unpaired digit is dropped, and
// std::stoi throws on text that does not start with a hex digit.
Bytes Hex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Copies the string's full length, so a zero byte inside it survives.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Sixteen hex digits, which is the eight bytes that SetSaltBytes insists on.
const char* const SALT_HEX = "7461726d61633031";
const char* const PASS_PHRASE = "correct horse";
// These 46 characters need two padding bytes, which makes the 48 bytes of ciphertext below.
const char* const IDENTITY = "eu-west-1:00000000-1111-2222-3333-444444444444";
// Made with a separate tool (a command-line AES-256-CBC with PBKDF2-SHA1, 1000 rounds and
// this salt), so these pin the derivation layout, not just a round trip.
const char* const IDENTITY_CIPHERTEXT =
    "09f5ebd8bcc9b65998b8b4588c7134c2a8b5b5b45a3210baa8f156f960936d259f84dcc78c34bec11788f7230bc3bc50";
// Empty input still yields 16 bytes, one whole block of padding.
const char* const EMPTY_CIPHERTEXT = "fea8d1f7688b5753e7522430be9c7405";

class EncryptationTest : public ::testing::Test {
 protected:
  // The assertion is fatal, so a rejected salt stops the test before its body can report
  // misleading mismatches.
  void SetUp() override { ASSERT_TRUE(Encryptation::SetSaltBytes(Hex(SALT_HEX))); }
  // The salt is static and would otherwise carry over into whichever test runs next.
  void TearDown() override { Encryptation::ClearSalt(); }
};

TEST(EncryptationPrimitives, Pbkdf2MatchesRfc6070) {
  struct Case {
    std::string password, salt;
    int iterations;
    const char* derived;
  };
  // The 25-byte result is longer than one 20-byte SHA-1 output, so it needs a second block cut
  // short. The last row passes explicit lengths because a plain literal would end at its embedded
  // zero byte.
  const Case cases[] = {
      {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iterations);
    const Bytes expected = Hex(c.derived);
    // The expected value sets the length asked for, so a new row needs no separate length.
    CryptoResult r = Encryptation::Pbkdf2HmacSha1(Text(c.password), Text(c.salt), c.iterations, expected.size());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.bytes, expected);
  }
}

TEST(EncryptationPrimitives, CbcMatchesNistSp800_38a) {
  // F.2.5 / F.2.6 CBC-AES256; our cipher always pads, so one padding block follows.
  const Bytes key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = Hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const Bytes cipher = Hex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

  CryptoResult enc = Encryptation::Aes256Cbc(true, plain, key, iv);
  ASSERT_TRUE(enc.ok()) << enc.error;
  // 64 bytes of plaintext plus one 16-byte padding block.
  ASSERT_EQ(enc.bytes.size(), 80u);
  // The vector has no padding block, so only the first 64 bytes can be compared with it.
  EXPECT_EQ(Bytes(enc.bytes.begin(), enc.bytes.begin() + 64), cipher);

  CryptoResult dec = Encryptation::Aes256Cbc(false, enc.bytes, key, iv);
  ASSERT_TRUE(dec.ok()) << dec.error;
  // Equality here also shows that decryption removed the padding block.
  EXPECT_EQ(dec.bytes, plain);

  // AES-256 takes a 32-byte key; a 16-byte one must be refused, not stretched.
  EXPECT_FALSE(Encryptation::Aes256Cbc(true, plain, Bytes(16), iv).ok());
}

TEST_F(EncryptationTest, MatchesKnownCiphertexts) {
  const Bytes pass = Encryptation::GetBytes(PASS_PHRASE);
  CryptoResult enc = Encryptation::AES_Encrypt(Encryptation::GetBytes(IDENTITY), pass);
  ASSERT_TRUE(enc.ok()) << enc.error;
  EXPECT_EQ(enc.bytes, Hex(IDENTITY_CIPHERTEXT));  // ciphertext alone: no salt or IV in front

  // Starts from the constant, not from the bytes just encrypted, so a matching change to both
  // directions cannot slip through.
  CryptoResult dec = Encryptation::AES_Decrypt(Hex(IDENTITY_CIPHERTEXT), pass);
  ASSERT_TRUE(dec.ok()) << dec.error;
  EXPECT_EQ(Encryptation::GetString(dec.bytes), IDENTITY);

  CryptoResult empty = Encryptation::AES_Encrypt({}, pass);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.bytes, Hex(EMPTY_CIPHERTEXT));
}

TEST_F(EncryptationTest, CiphertextIsDeterministicAndWholeBlocks) {
  const Bytes pass = Encryptation::GetBytes(PASS_PHRASE);
  const Bytes text = Encryptation::GetBytes("Conducción en la montaña, ç ã õ");
  // Equal text and passphrase must give equal bytes, since the output carries no IV that could
  // differ between calls.
  EXPECT_EQ(Encryptation::AES_Encrypt(text, pass).bytes, Encryptation::AES_Encrypt(text, pass).bytes);
  EXPECT_NE(Encryptation::AES_Encrypt(text, pass).bytes,
            Encryptation::AES_Encrypt(text, Encryptation::GetBytes("correct horsE")).bytes);

  // The lengths sit on both sides of block edges. 15 bytes pad to 16, while 16 bytes already fill
  // a block and grow to 32; 47 gives 48, and 48 gives 64.
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 47u, 48u}) {
    CryptoResult r = Encryptation::AES_Encrypt(Bytes(length, 'x'), pass);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.bytes.size(), (length / 16 + 1) * 16) << length;
  }

  CryptoResult back = Encryptation::AES_Decrypt(Encryptation::AES_Encrypt(text, pass).bytes, pass);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(Encryptation::GetString(back.bytes), "Conducción en la montaña, ç ã õ");
}

TEST_F(EncryptationTest, BadInputFailsWithoutQuotingSecrets) {
  const Bytes pass = Encryptation::GetBytes(PASS_PHRASE);
  Bytes good = Hex(IDENTITY_CIPHERTEXT);
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes damaged = good;
  // Changing the last ciphertext byte garbles the whole last block when decrypted, padding
  // included.
  damaged.back() ^= 0x5a;

  // Inputs are fixed, so the padding check gives the same verdict on each run. Truncation leaves
  // 47 bytes, not a whole number of blocks, and empty input lacks even the padding block.
  const CryptoResult failures[] = {
      Encryptation::AES_Decrypt(good, Encryptation::GetBytes("wrong phrase")),
      Encryptation::AES_Decrypt(damaged, pass),
      Encryptation::AES_Decrypt(truncated, pass),
      Encryptation::AES_Decrypt({}, pass),
  };
  for (const CryptoResult& r : failures) {
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(r.error.find(PASS_PHRASE), std::string::npos);
    EXPECT_EQ(r.error.find("eu-west-1"), std::string::npos);
  }
}

TEST_F(EncryptationTest, SaltMustBeSetAndEightBytes) {
  EXPECT_FALSE(Encryptation::SetSaltBytes(Bytes(7, 1)));
  EXPECT_FALSE(Encryptation::SetSaltBytes(Bytes(9, 1)));
  // A rejected salt leaves the one in force.
  EXPECT_EQ(Encryptation::AES_Encrypt(Encryptation::GetBytes(IDENTITY), Encryptation::GetBytes(PASS_PHRASE)).bytes,
            Hex(IDENTITY_CIPHERTEXT));

  Encryptation::ClearSalt();
  EXPECT_FALSE(Encryptation::HasSalt());
  CryptoResult r = Encryptation::AES_Encrypt(Encryptation::GetBytes(IDENTITY), Encryptation::GetBytes(PASS_PHRASE));
  EXPECT_FALSE(r.ok());
  // The message has to name the salt, so that a forgotten SetSaltBytes is not mistaken for a bad
  // passphrase.
  EXPECT_NE(r.error.find("salt"), std::string::npos);
}

}  // namespace
}  // namespace tarmac
