#pragma once
#include <cstdint>
#include <string>

namespace engine {

// How the stand-in ad networks behave, so that a tester can force "no fill", "slow" or
// "always fails". Read from `ad_networks.json` in the data folder, then from the command
// line (which wins). Default: every request fills.
struct AdNetworkSettings {
  static constexpr const char* FILE_NAME = "ad_networks.json";

  // Chance that a load brings an ad (else the network answers "no fill").
  double fillRate = 1.0;
  // Chance that a load or a show fails with a network error.
  double failureRate = 0.0;
  // Seconds a load takes, drawn evenly between the two (real time, on the network's thread).
  double latencyMin = 0.3;
  double latencyMax = 1.5;
  // Length of a rewarded video in real seconds; a negative value means the default
  // (15 s, 3 s in a development build).
  double videoSeconds = -1.0;
  // Seconds before an interstitial's close button appears.
  double closeDelay = 3.0;
  // Seed of the networks' random draws; 0 draws a seed.
  std::uint32_t seed = 0;

  static constexpr double DEFAULT_VIDEO_SECONDS = 15.0;
  static constexpr double DEV_VIDEO_SECONDS = 3.0;
  double VideoSeconds(bool developmentBuild) const;

  // Sets one setting by name ("fill", "fail", "latency" as MIN or MIN:MAX, "video",
  // "close", "seed"); returns the error text, empty on success.
  std::string Set(const std::string& name, const std::string& value);
  // Reads a JSON object with the same names; a missing file is no error. Returns the
  // error text (bad values are skipped one by one, the others still apply).
  std::string LoadFile(const std::string& path);
  std::string ToString() const;
};

}  // namespace engine
