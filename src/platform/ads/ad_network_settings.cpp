/*
 * Turns text into ad network settings. Single name and value pairs and the entries of a JSON file
 * both end in Set, which checks a value before it stores it, so a rejected one leaves the earlier
 * setting in place. Errors travel as strings, and an empty string means success.
 */
#include "platform/ads/ad_network_settings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

bool ToNumber(const std::string& s, double& out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it can't use, so *end rejects "0.5s". An empty string
  // would leave end on the terminator and pass, hence its own test; isfinite drops "inf" and
  // "nan".
  if (s.empty() || *end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string SetRate(const std::string& value, double& out, const char* name) {
  double v = 0;
  if (!ToNumber(value, v) || v < 0 || v > 1) return std::string(name) + " needs a rate from 0 to 1";
  out = v;
  return {};
}

std::string SetSeconds(const std::string& value, double& out, const char* name) {
  double v = 0;
  if (!ToNumber(value, v) || v < 0 || v > 3600) return std::string(name) + " needs seconds from 0 to 3600";
  out = v;
  return {};
}

}  // namespace

double AdNetworkSettings::VideoSeconds(bool developmentBuild) const {
  if (videoSeconds >= 0) return videoSeconds;
  return developmentBuild ? DEV_VIDEO_SECONDS : DEFAULT_VIDEO_SECONDS;
}

std::string AdNetworkSettings::Set(const std::string& name, const std::string& value) {
  if (name == "fill") return SetRate(value, fillRate, "fill");
  if (name == "fail") return SetRate(value, failureRate, "fail");
  if (name == "video") return SetSeconds(value, videoSeconds, "video");
  if (name == "close") return SetSeconds(value, closeDelay, "close");
  if (name == "latency") {
    auto colon = value.find(':');
    double lo = 0, hi = 0;
    // Without a colon both ends take the whole text: "2" gives 2 and 2, "0.5:2" gives 0.5 and 2.
    // Both are parsed into locals, so a bad MAX can't leave a new MIN behind.
    std::string err = SetSeconds(value.substr(0, colon), lo, "latency");
    if (err.empty()) err = SetSeconds(colon == std::string::npos ? value : value.substr(colon + 1), hi, "latency");
    if (!err.empty() || hi < lo) return "latency needs seconds MIN or MIN:MAX with MIN <= MAX";
    latencyMin = lo;
    latencyMax = hi;
    return {};
  }
  if (name == "seed") {
    char* end = nullptr;
    unsigned long v = std::strtoul(value.c_str(), &end, 10);
    // strtoul accepts a minus sign and wraps the value round, so the sign is refused here.
    if (value.empty() || *end || value[0] == '-' || v > 0xffffffffUL) return "seed needs a whole number";
    seed = static_cast<std::uint32_t>(v);
    return {};
  }
  return "unknown ad network setting " + name;
}

std::string AdNetworkSettings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  // With exceptions off, malformed text gives a discarded value, which also fails the object test
  // below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) return path + ": not a JSON object";
  std::string errors;
  for (auto& [key, value] : j.items()) {
    std::string text;
    if (value.is_string()) text = value.get<std::string>();
    else if (value.is_number()) text = value.dump();
    else {
      errors += path + ": " + key + ": needs a number or text; ";
      continue;
    }
    if (std::string err = Set(key, text); !err.empty()) errors += path + ": " + err + "; ";
  }
  return errors;
}

std::string AdNetworkSettings::ToString() const {
  std::ostringstream s;
  s << "fill " << fillRate << ", fail " << failureRate << ", latency " << latencyMin << ":" << latencyMax
    << " s, video " << videoSeconds << " s, close " << closeDelay << " s, seed " << seed;
  return s.str();
}

}  // namespace engine
