/*
 * Fills one title's settings by asking a profile reader for the fields by key and returns them as
 * a value. The integer and the choices carry their permitted values with the request.
 */
#include "game_base/game_info.h"

#include "game_base/profile_reader.h"

namespace tarmac {

GameInfo GameInfo::Read(const ProfileReader& reader) {
  GameInfo info;
  info.amazonS3Key = reader.String("amazonS3Key");
  info.gameName = reader.String("gameName");
  info.bundleId = reader.String("bundleId");
  info.carId = reader.Int("carId", 0, 1000);
  // A title always starts in a real zone, so "None" is not accepted here.
  const int zone = reader.Choice("startingZone", {"City_A", "City_B", "Forest"});
  // The list leaves out None, so its positions are one below the enumeration: "City_B" is position
  // 1 and becomes 2. Keep both in the same order.
  info.startingZone = static_cast<Zones>(zone + 1);
  info.spawnPosition = reader.Vector3("spawnPosition");
  info.spawnRotation = reader.Vector3("spawnRotation");
  info.admobAndroidAppId = reader.String("admobAndroidAppId");
  info.admobInterstitial = reader.String("admobInterstitial");
  info.admobBanner = reader.String("admobBanner");
  info.fyberAppId = reader.String("fyberAppId");
  info.fyberSecurityToken = reader.String("fyberSecurityToken");
  info.s3Bucket = reader.String("s3Bucket");
  info.analyticsId = reader.String("analyticsId");
  // Here position and enumeration value agree, so no offset is added.
  info.environment = static_cast<Environment>(reader.Choice("environment", {"City", "Forest"}));
  return info;
}

}  // namespace tarmac
