#pragma once
#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace tarmac {

class ProfileReader;

// One row of the title table: the settings that make one of the titles built from this
// code what it is.
struct GameInfo {
  // Same members and values as the scenario loader's zones.
  enum class Zones : std::int32_t { None = 0, City_A = 1, City_B = 2, Forest = 3 };
  enum class Environment : std::int32_t { City = 0, Forest = 1 };

  std::string amazonS3Key;
  std::string gameName;
  std::string bundleId;
  int carId = 0;
  Zones startingZone = Zones::City_A;
  engine::Vec3 spawnPosition{0.0f};
  engine::Vec3 spawnRotation{0.0f};  // Euler angles, degrees
  std::string admobAndroidAppId;
  std::string admobInterstitial;
  std::string admobBanner;
  std::string fyberAppId;
  std::string fyberSecurityToken;
  // The identity-pool id is never kept in the clear in a profile file: it travels only as
  // the encrypted pieces of the profile's identity section, so this stays empty there.
  std::string s3Identity;
  std::string s3Bucket;
  std::string analyticsId;
  Environment environment = Environment::City;

  // Reads every field but `s3Identity`; problems go to the reader.
  static GameInfo Read(const ProfileReader& reader);
};

}  // namespace tarmac
