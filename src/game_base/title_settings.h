#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game_base/encryptation.h"
#include "game_base/game_info.h"
#include "platform/storage/scrambled_string.h"

namespace tarmac {

class ProfileReader;

// Everything that differs between the titles built from this code, read from one profile
// file per title. Secrets (ad tokens, the identity salt and pass phrase) live here and in
// the files only, never in code.
class TitleSettings {
 public:
  // Store identity and tracker settings of the analytics configuration.
  struct Analytics {
    std::string productName;
    std::string bundleIdentifier;
    std::string bundleVersion;
    std::string androidTrackingCode;
    std::string iOSTrackingCode;
    std::string otherTrackingCode;
    int dispatchPeriod = 5;     // seconds
    int sampleFrequency = 100;  // percent
    int sessionTimeout = 1800;  // seconds
    bool anonymizeIP = false;
    bool uncaughtExceptionReporting = false;
    bool sendLaunchEvent = false;
    bool dryRun = false;
  };

  struct Mediation {
    std::string appKey;  // eight hexadecimal characters
  };

  // The cloud identity-pool id as AES ciphertext cut into three pieces, with what it takes
  // to decrypt it. Piece lengths follow the cut: n/3, n/3 and the rest.
  struct HiddenIdentity {
    Bytes saltBytes;  // Encryptation::SALT_SIZE bytes
    engine::ScrambledString passPhrase;  // masked for the whole run; Get() unmasks a copy
    std::array<Bytes, 3> pieces;
  };

  struct CrossPromotion {
    std::string publisherName;
    std::string idOrvikGooglePlay;
    std::string idTalusGooglePlay;
    std::string idMerrowGooglePlay;
    std::string idQuintGooglePlay;
  };

  struct Consent {
    std::string termsUrl;
    std::string privacyUrl;
  };

  static constexpr std::size_t APP_KEY_LENGTH = 8;

  int number = 0;
  // Addresses of the online services by name ("cognito", "s3", "remote-config",
  // "analytics"), from the optional "endpoints" section; none: nothing is sent.
  std::map<std::string, std::string> endpoints;
  Analytics analytics;
  GameInfo gameInfo;
  Mediation mediation;
  HiddenIdentity identity;
  CrossPromotion crossPromotion;
  Consent consent;

  // Reads and checks profile `expectedNumber`; on any problem returns nothing and puts a
  // message naming the offending field into `error`.
  static std::optional<TitleSettings> FromJson(const nlohmann::json& profile, int expectedNumber, std::string& error);

 private:
  void ReadSections(const ProfileReader& root);
  void CheckConsistency(const ProfileReader& root) const;
};

}  // namespace tarmac
