#pragma once
#include <string>

#include "game_base/encryptation.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace tarmac {

class TruckInfo;

// The hidden cloud identity: AES ciphertext cut into three pieces on three objects (each
// with a CarMixer) and the pass phrase on a fourth (TruckInfo). Decrypt joins and opens
// them; Encrypt and Split place a new identity.
class DepotInfo : public engine::Component {
 public:
  struct Result {
    std::string text;
    std::string error;  // never quotes the pieces, the pass phrase or the text
    bool ok() const { return error.empty(); }
  };

  engine::Ref<engine::GameObject> coche1, coche2, coche3;
  engine::Ref<engine::GameObject> truck1;
  int split = 0;
  int lenght = 0;

  // The identity-pool id. Anything but the "region:uuid" form is a failure: a wrong pass
  // phrase passes the padding check about one time in 256 and yields noise.
  Result Decrypt() const;
  Bytes Join() const;
  bool Encrypt(const std::string& l, std::string& error);
  void Split(const Bytes& b);

  static bool IsIdentityPoolId(const std::string& text);

 private:
  // The one lookup of the pass phrase, for both directions: on truck1 or a child of it.
  const TruckInfo* PassPhraseHolder() const;
};

}  // namespace tarmac
