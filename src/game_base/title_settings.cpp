/*
 * Builds a TitleSettings from a JSON profile, or returns nothing and a message about the first
 * problem. FromJson checks the title number, reads every section, then compares values across
 * sections. All steps share one error string through ProfileReader, so reading carries on after a
 * failure and the result is judged once at the end.
 */
#include "game_base/title_settings.h"

#include <algorithm>
#include <cctype>

#include "game_base/profile_reader.h"

namespace tarmac {
namespace {

// The texts are required. The other fields pass their own initial value as the fallback, so an
// absent key leaves the default of the struct in place.
TitleSettings::Analytics ReadAnalytics(const ProfileReader& r) {
  TitleSettings::Analytics a;
  a.productName = r.String("productName");
  a.bundleIdentifier = r.String("bundleIdentifier");
  a.bundleVersion = r.String("bundleVersion");
  a.androidTrackingCode = r.String("androidTrackingCode");
  a.iOSTrackingCode = r.String("iOSTrackingCode");
  a.otherTrackingCode = r.String("otherTrackingCode");
  a.dispatchPeriod = r.OptionalInt("dispatchPeriod", a.dispatchPeriod, 0, 86400);
  a.sampleFrequency = r.OptionalInt("sampleFrequency", a.sampleFrequency, 0, 100);
  a.sessionTimeout = r.OptionalInt("sessionTimeout", a.sessionTimeout, 0, 86400);
  a.anonymizeIP = r.OptionalBool("anonymizeIP", a.anonymizeIP);
  a.uncaughtExceptionReporting = r.OptionalBool("uncaughtExceptionReporting", a.uncaughtExceptionReporting);
  a.sendLaunchEvent = r.OptionalBool("sendLaunchEvent", a.sendLaunchEvent);
  a.dryRun = r.OptionalBool("dryRun", a.dryRun);
  return a;
}

TitleSettings::HiddenIdentity ReadIdentity(const ProfileReader& r) {
  TitleSettings::HiddenIdentity id;
  id.saltBytes = r.Hex("saltHex");
  // Hex accepts any number of whole bytes, so the salt length is checked here, and only if reading
  // succeeded.
  if (r.ok() && id.saltBytes.size() != Encryptation::SALT_SIZE) r.Fail("saltHex", "must be 8 bytes (16 hex digits)");
  id.passPhrase.Set(r.String("passPhrase"));
  const std::vector<Bytes> pieces = r.HexArray("pieces", 3);
  // After a failed read some pieces may be empty, and the size arithmetic below would mean
  // nothing.
  if (!r.ok()) return id;
  std::copy(pieces.begin(), pieces.end(), id.pieces.begin());
  // The pieces are one ciphertext cut n/3, n/3, n/3 + n%3; anything else is a bad copy.
  const std::size_t n = pieces[0].size() + pieces[1].size() + pieces[2].size();
  // For n = 32 the cut must be 10, 10 and 12 bytes; for n = 48 it is 16 each. Checking the first
  // two pieces is enough, since the third is whatever remains of n.
  if (n % Encryptation::BLOCK_SIZE != 0) {
    r.Fail("pieces", "together must be a whole number of 16-byte blocks, found " + std::to_string(n) + " bytes");
  } else if (pieces[0].size() != n / 3 || pieces[1].size() != n / 3) {
    r.Fail("pieces", "must be cut " + std::to_string(n / 3) + ", " + std::to_string(n / 3) + ", " +
                         std::to_string(n / 3 + n % 3) + " bytes for a " + std::to_string(n) + "-byte ciphertext");
  }
  return id;
}

// An empty string passes, so the caller checks the length as well. The cast is needed because
// isxdigit is undefined for negative char values.
bool IsHex(const std::string& s) {
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::optional<TitleSettings> TitleSettings::FromJson(const nlohmann::json& profile, int expectedNumber,
                                                     std::string& error) {
  // Readers take a non-empty string as an earlier failure, so text left over from a previous call
  // would make every read return empty.
  error.clear();
  const ProfileReader root(profile, "", error);
  TitleSettings settings;
  settings.number = root.Int("title", 0, 1000);
  if (root.ok() && settings.number != expectedNumber) {
    root.Fail("title", "is " + std::to_string(settings.number) + " in the profile of title " +
                           std::to_string(expectedNumber));
  }
  settings.ReadSections(root);
  // A profile that is no object has already set the error through the root reader, so the test
  // below stops at ok() before it touches the iterator.
  const auto info = profile.is_object() ? profile.find("gameInfo") : profile.end();
  if (root.ok() && info != profile.end() && info->contains("s3Identity")) {
    // This key is read nowhere else here; its mere presence makes the profile fail, whatever its
    // value.
    root.Fail("gameInfo.s3Identity", "the identity-pool id must not be stored in the clear; use the identity pieces");
  }
  settings.CheckConsistency(root);
  if (!root.ok()) return std::nullopt;
  return settings;
}

// The order of the reads decides which problem is reported: if an analytics text and a consent
// address are both missing, only the analytics one is named. No check is needed between sections,
// because reads after a failure return empty values.
void TitleSettings::ReadSections(const ProfileReader& root) {
  analytics = ReadAnalytics(root.Section("analytics"));
  gameInfo = GameInfo::Read(root.Section("gameInfo"));
  mediation.appKey = root.Section("mediation").String("appKey");
  identity = ReadIdentity(root.Section("identity"));
  const ProfileReader promo = root.Section("crossPromotion");
  crossPromotion.publisherName = promo.String("publisherName");
  crossPromotion.idOrvikGooglePlay = promo.String("idOrvikGooglePlay");
  crossPromotion.idTalusGooglePlay = promo.String("idTalusGooglePlay");
  crossPromotion.idMerrowGooglePlay = promo.String("idMerrowGooglePlay");
  crossPromotion.idQuintGooglePlay = promo.String("idQuintGooglePlay");
  const ProfileReader consentReader = root.Section("consent");
  consent.termsUrl = consentReader.String("termsUrl");
  consent.privacyUrl = consentReader.String("privacyUrl");
  // The only optional part read here; without it the map is empty.
  endpoints = root.OptionalStringMap("endpoints");
}

void TitleSettings::CheckConsistency(const ProfileReader& root) const {
  // After a failed read the fields may be empty, and comparing them would be pointless.
  if (!root.ok()) return;
  // The table row repeats the store identity of the analytics settings; the two must agree,
  // and row n of the table drives car n.
  if (gameInfo.gameName != analytics.productName) {
    root.Fail("gameInfo.gameName", "\"" + gameInfo.gameName + "\" differs from analytics.productName \"" +
                                       analytics.productName + "\"");
  } else if (gameInfo.bundleId != analytics.bundleIdentifier) {
    root.Fail("gameInfo.bundleId", "\"" + gameInfo.bundleId + "\" differs from analytics.bundleIdentifier \"" +
                                       analytics.bundleIdentifier + "\"");
  } else if (gameInfo.carId != number) {
    root.Fail("gameInfo.carId", "is " + std::to_string(gameInfo.carId) + " but title " + std::to_string(number) +
                                    " drives car " + std::to_string(number));
  } else if (mediation.appKey.size() != APP_KEY_LENGTH || !IsHex(mediation.appKey)) {
    // Length and digits are tested separately, since IsHex accepts text of any length.
    root.Fail("mediation.appKey", "must be eight hexadecimal characters");
  } else if (consent.termsUrl.rfind("https://", 0) != 0 || consent.privacyUrl.rfind("https://", 0) != 0) {
    root.Fail("consent", "the terms and privacy pages must be https addresses");
  }
}

}  // namespace tarmac
