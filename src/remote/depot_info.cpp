/*
 * Joins three pieces of ciphertext held by separate objects, decrypts them with a phrase held by a
 * fourth, and checks the form of the result. Encrypt goes the other way and lets Split hand out
 * the pieces. Join and Split must use the same object order, or the bytes no longer fit together.
 */
#include "remote/depot_info.h"

#include <cctype>

#include "platform/core/transform.h"
#include "remote/car_mixer.h"
#include "remote/truck_info.h"

namespace tarmac {

namespace {

CarMixer* MixerOf(const engine::Ref<engine::GameObject>& go) { return go ? go->GetComponent<CarMixer>() : nullptr; }

bool IsHexRun(const std::string& s, std::size_t from, std::size_t count) {
  // Checked first so that a text that is too short gives false instead of being read past its end.
  if (from + count > s.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

}  // namespace

bool DepotInfo::IsIdentityPoolId(const std::string& text) {
  // region ("eu-west-1": lower-case letters, digits and '-') ':' uuid (8-4-4-4-12 hex).
  const auto colon = text.find(':');
  // The region part must have 1 to 32 characters.
  if (colon == std::string::npos || colon == 0 || colon > 32) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-'))
      return false;
  }
  const std::string uuid = text.substr(colon + 1);
  // 32 hex digits and 4 hyphens make 36 characters, with the hyphens at 8, 13, 18 and 23.
  if (uuid.size() != 36) return false;
  return IsHexRun(uuid, 0, 8) && uuid[8] == '-' && IsHexRun(uuid, 9, 4) && uuid[13] == '-' && IsHexRun(uuid, 14, 4) &&
         uuid[18] == '-' && IsHexRun(uuid, 19, 4) && uuid[23] == '-' && IsHexRun(uuid, 24, 12);
}

const TruckInfo* DepotInfo::PassPhraseHolder() const {
  if (!truck1) return nullptr;
  if (auto* t = truck1->GetComponent<TruckInfo>()) return t;
  return truck1->GetComponentInChildren<TruckInfo>();
}

// A missing object or mixer is skipped here, which is why Decrypt checks all three beforehand.
Bytes DepotInfo::Join() const {
  Bytes out;
  for (const auto* go : {&coche1, &coche2, &coche3}) {
    if (const CarMixer* m = MixerOf(*go)) out.insert(out.end(), m->carName.begin(), m->carName.end());
  }
  return out;
}

void DepotInfo::Split(const Bytes& b) {
  const std::size_t n = b.size();
  // The last piece takes the remainder: 32 bytes are cut into 10, 10 and 12.
  split = static_cast<int>(n / 3);
  lenght = static_cast<int>(n);
  const std::size_t s = n / 3;
  CarMixer* m1 = MixerOf(coche1);
  CarMixer* m2 = MixerOf(coche2);
  CarMixer* m3 = MixerOf(coche3);
  if (m1) m1->carName.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(s));
  if (m2) m2->carName.assign(b.begin() + static_cast<std::ptrdiff_t>(s), b.begin() + static_cast<std::ptrdiff_t>(2 * s));
  if (m3) m3->carName.assign(b.begin() + static_cast<std::ptrdiff_t>(2 * s), b.end());
}

DepotInfo::Result DepotInfo::Decrypt() const {
  const TruckInfo* holder = PassPhraseHolder();
  if (!holder) return {{}, "the pass phrase holder is missing"};
  if (!MixerOf(coche1) || !MixerOf(coche2) || !MixerOf(coche3)) return {{}, "a piece of the identity is missing"};
  CryptoResult plain = Encryptation::AES_Decrypt(Join(), Encryptation::GetBytes(holder->truckName.Get()));
  if (!plain.ok()) return {{}, "the identity does not decrypt: " + plain.error};
  std::string text = Encryptation::GetString(plain.bytes);
  if (!IsIdentityPoolId(text)) return {{}, "the identity does not decrypt to an identity-pool id"};
  return {std::move(text), {}};
}

bool DepotInfo::Encrypt(const std::string& l, std::string& error) {
  const TruckInfo* holder = PassPhraseHolder();
  if (!holder) {
    error = "the pass phrase holder is missing";
    return false;
  }
  CryptoResult cipher = Encryptation::AES_Encrypt(Encryptation::GetBytes(l), Encryptation::GetBytes(holder->truckName.Get()));
  if (!cipher.ok()) {
    error = cipher.error;
    return false;
  }
  // Reached only after encryption succeeded, so a failure leaves the old pieces in place.
  Split(cipher.bytes);
  return true;
}

}  // namespace tarmac
