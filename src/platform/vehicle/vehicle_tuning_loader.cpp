/*
 * Turns a JSON document into a VehicleTuning by overwriting only the fields that are present and
 * acceptable. LoadFile resets the target to defaults, parses the file and passes the document to
 * FromJson, which makes one Reader and hands it to ReadSections. From there the section functions
 * call the Reader's typed getters with a path prefix, a key, the field to fill and its limits. The
 * Reader is the shared state: it carries the name used in warnings and the count that FromJson
 * returns. Its getters write a field only after their checks pass, so a refused value leaves the
 * earlier one in place.
 */
#include "platform/vehicle/vehicle_tuning_loader.h"

#include <cmath>
#include <cstdint>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr double MAX_MAGNITUDE = 1e9;
// Applies to the entries of forwardRatios; the reverse and final drive ratios go through
// Reader::Float and its wider limit.
constexpr double MAX_GEAR_RATIO = 100.0;

// Collects the rejected fields of one document so they can be logged with their path.
struct Reader {
  // Copied from out.name before reading starts, so the warnings keep one name even after the
  // document's own name has been read.
  std::string file;
  int rejected = 0;

  // Only counts and logs. A caller that has already written a bad value must put the default back
  // itself, as ReadClutch does. `path` is the full dotted name, such as "engine.idleRpm".
  void Reject(const std::string& path, const char* why) {
    ++rejected;
    Log::Warning("Vehicle tuning " + file + ": field '" + path + "' " + why + ", default kept");
  }

  // `min` is the smallest accepted value; tuning values are never negative. No real car needs
  // a value beyond MAX_MAGNITUDE, and anything larger overflows the physics.
  void Float(const json& obj, const std::string& prefix, const char* key, float& out, float min = 0.0f) {
    auto it = obj.find(key);
    // An absent key is not an error: the field stays as it was and nothing is counted.
    if (it == obj.end()) return;
    if (!it->is_number()) return Reject(prefix + key, "is not a number");
    // The range is checked as a double, before narrowing, because a number such as 1e300 does not
    // fit a float.
    double v = it->get<double>();
    if (!std::isfinite(v) || v < min || v > MAX_MAGNITUDE) return Reject(prefix + key, "is out of range");
    out = static_cast<float>(v);
  }

  // Passes the negative of MAX_MAGNITUDE as the minimum, so the accepted range becomes -1e9 to
  // 1e9.
  void SignedFloat(const json& obj, const std::string& prefix, const char* key, float& out) {
    Float(obj, prefix, key, out, -1e9f);
  }

  // Accepts whole numbers from min to max, both included. A value written as 4.0 is stored by the
  // JSON library as floating point and is rejected. `max` must not be negative, since it is also
  // compared as an unsigned number.
  void Int(const json& obj, const std::string& prefix, const char* key, int& out, int min, int max) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number_integer()) return Reject(prefix + key, "is not an integer");
    // A number above the signed 64-bit range would turn negative in the conversion below, so large
    // values are refused while still unsigned.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
      return Reject(prefix + key, "is out of range");
    const long long v = it->get<long long>();
    if (v < min || v > max) return Reject(prefix + key, "is out of range");
    // The value lies between two ints here, so the narrowing loses nothing.
    out = v;
  }

  // Only the JSON words true and false are taken; 0, 1 or a quoted "true" is rejected.
  void Bool(const json& obj, const std::string& prefix, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_boolean()) return Reject(prefix + key, "is not true or false");
    out = it->get<bool>();
  }

  // With signedValues false each element must be above zero, so 0 is refused too, unlike in Float,
  // whose default minimum accepts it.
  void Vec(const json& obj, const std::string& prefix, const char* key, Vec3f& out, bool signedValues) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_array() || it->size() != 3) return Reject(prefix + key, "is not an array of 3 numbers");
    // Elements are gathered here first, so a bad third element cannot leave `out` half changed.
    float v[3];
    for (int i = 0; i < 3; ++i) {
      const json& e = (*it)[i];
      if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > MAX_MAGNITUDE ||
          (!signedValues && e.get<double>() <= 0))
        return Reject(prefix + key, "has a bad element");
      v[i] = e.get<float>();
    }
    out = {v[0], v[1], v[2]};
  }

  // Returns null both for an absent key and for a value that is not an object, but only the second
  // is counted. The pointer refers into `obj` and is valid only while that document lives
  // unchanged.
  const json* Section(const json& obj, const std::string& prefix, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_object()) {
      Reject(prefix + key, "is not an object");
      return nullptr;
    }
    return &*it;
  }
};

// Inertia and half extents must be above zero on all three axes, while the two centre positions
// may lie on either side of the origin.
void ReadBody(Reader& r, const json& j, BodyTuning& b) {
  const std::string p = "body.";
  r.Float(j, p, "massKg", b.massKg, 1.0f);
  r.Vec(j, p, "inertiaKgM2", b.inertiaKgM2, false);
  r.Vec(j, p, "centreOfMassM", b.centreOfMassM, true);
  r.Vec(j, p, "halfExtentsM", b.halfExtentsM, false);
  r.Vec(j, p, "boxCentreM", b.boxCentreM, true);
}

void ReadAero(Reader& r, const json& j, AeroTuning& a) {
  const std::string p = "aero.";
  r.Float(j, p, "dragCoefficient", a.dragCoefficient);
  r.Float(j, p, "frontalAreaM2", a.frontalAreaM2);
  r.Float(j, p, "airDensityKgPerM3", a.airDensityKgPerM3);
  r.Float(j, p, "downforceNsqPerMsq", a.downforceNsqPerMsq);
}

// Takes the curve whole or not at all. [[1000, 90], [2500, 140]] is accepted; in the opposite
// order the second point fails, because 1000 is not above 2500, and the earlier curve stays.
void ReadTorqueCurve(Reader& r, const json& j, EngineTuning& e) {
  auto it = j.find("torqueCurveRpmNm");
  if (it == j.end()) return;
  std::vector<std::pair<float, float>> curve;
  // A curve needs at least two points. Once `ok` turns false the loop ends, so later points are
  // not looked at.
  bool ok = it->is_array() && it->size() >= 2;
  for (size_t i = 0; ok && i < it->size(); ++i) {
    const json& pt = (*it)[i];
    ok = pt.is_array() && pt.size() == 2 && pt[0].is_number() && pt[1].is_number();
    if (!ok) break;
    const double rpm = pt[0].get<double>(), nm = pt[1].get<double>();
    // The rpm must be strictly above that of the point before, so a repeated rpm fails as well.
    // Torque may be zero but not negative.
    ok = std::fabs(rpm) <= MAX_MAGNITUDE && nm <= MAX_MAGNITUDE && std::isfinite(rpm) && std::isfinite(nm) && nm >= 0 && (curve.empty() || rpm > curve.back().first);
    if (ok) curve.emplace_back(static_cast<float>(rpm), static_cast<float>(nm));
  }
  // However many points are bad, the curve counts as one rejected field.
  if (!ok) return r.Reject("engine.torqueCurveRpmNm", "is not a list of [rpm, Nm] pairs in rising rpm");
  e.torqueCurveRpmNm = std::move(curve);
}

void ReadEngine(Reader& r, const json& j, EngineTuning& e) {
  const std::string p = "engine.";
  r.Float(j, p, "idleRpm", e.idleRpm, 100.0f);
  r.Float(j, p, "redlineRpm", e.redlineRpm, 500.0f);
  r.Float(j, p, "inertiaKgM2", e.inertiaKgM2, 0.01f);
  r.Float(j, p, "frictionTorqueNm", e.frictionTorqueNm);
  r.Float(j, p, "frictionTorqueNmPerKrpm", e.frictionTorqueNmPerKrpm);
  r.Float(j, p, "throttleExponent", e.throttleExponent, 0.2f);
  ReadTorqueCurve(r, j, e);
}

void ReadClutch(Reader& r, const json& j, ClutchTuning& c) {
  const std::string p = "clutch.";
  r.Float(j, p, "maxTorqueNm", c.maxTorqueNm, 1.0f);
  r.Float(j, p, "engageRpmNoThrottle", c.engageRpmNoThrottle, 100.0f);
  r.Float(j, p, "engageRpmFullThrottle", c.engageRpmFullThrottle, 100.0f);
  r.Float(j, p, "stallTorqueRatio", c.stallTorqueRatio, 1.0f);
  r.Float(j, p, "couplingSpeedRatio", c.couplingSpeedRatio, 0.1f);
  // Float checks a minimum but has no parameter for a maximum, so a value such as 1.4 has already
  // been stored by now. It is rejected here and replaced by the default of a fresh ClutchTuning,
  // not by what `c` held before.
  if (c.couplingSpeedRatio > 1.0f) {
    r.Reject("clutch.couplingSpeedRatio", "is above 1");
    c.couplingSpeedRatio = ClutchTuning{}.couplingSpeedRatio;
  }
}

void ReadGearbox(Reader& r, const json& j, GearboxTuning& g) {
  const std::string p = "gearbox.";
  auto it = j.find("forwardRatios");
  if (it != j.end()) {
    std::vector<float> ratios;
    // The list needs 1 to 10 entries; an empty one is refused and does not clear the gears already
    // set.
    bool ok = it->is_array() && !it->empty() && it->size() <= 10;
    for (size_t i = 0; ok && i < it->size(); ++i) {
      // An entry that is not a number becomes 0, which the test for a positive ratio then refuses,
      // so no separate type check is needed.
      const double ratio = (*it)[i].is_number() ? (*it)[i].get<double>() : 0.0;
      // Each gear must be strictly lower than the one before: 3.5, 2.0, 1.25 passes, while 3.5,
      // 3.5 fails at the second entry and the whole list is dropped.
      ok = ratio > 0 && ratio <= MAX_GEAR_RATIO && (ratios.empty() || ratio < ratios.back());
      if (ok) ratios.push_back(static_cast<float>(ratio));
    }
    if (ok) g.forwardRatios = std::move(ratios);
    else r.Reject(p + "forwardRatios", "is not a list of 1 to 10 falling positive ratios");
  }
  r.Float(j, p, "reverseRatio", g.reverseRatio, 0.1f);
  r.Float(j, p, "finalDriveRatio", g.finalDriveRatio, 0.1f);
  r.Float(j, p, "efficiency", g.efficiency, 0.1f);
  r.Float(j, p, "shiftTimeS", g.shiftTimeS);
  r.Float(j, p, "upshiftRpmLightThrottle", g.upshiftRpmLightThrottle, 100.0f);
  r.Float(j, p, "upshiftRpmFullThrottle", g.upshiftRpmFullThrottle, 100.0f);
  r.Float(j, p, "downshiftRpmLightThrottle", g.downshiftRpmLightThrottle, 100.0f);
  r.Float(j, p, "downshiftRpmFullThrottle", g.downshiftRpmFullThrottle, 100.0f);
  r.Float(j, p, "reverseSelectSpeedMps", g.reverseSelectSpeedMps);
  r.Float(j, p, "minTimeInGearS", g.minTimeInGearS);
}

void ReadDifferential(Reader& r, const json& j, DifferentialTuning& d) {
  auto it = j.find("type");
  if (it != j.end()) {
    // Comparing a JSON value of another type with a string gives false, so a number or null ends
    // in the rejection below without a type check. The match is case-sensitive.
    if (*it == "open") d.type = DifferentialType::Open;
    else if (*it == "limited") d.type = DifferentialType::Limited;
    else r.Reject("differential.type", "is neither \"open\" nor \"limited\"");
  }
  r.Float(j, "differential.", "lockingNmPerRadPerS", d.lockingNmPerRadPerS);
}

// Serves both axles; `name` only builds the path shown in warnings, for example
// "axles.front.suspension.springNPerM". The two mounting coordinates may be negative, the other
// numbers may not.
void ReadAxle(Reader& r, const json& j, const std::string& name, AxleTuning& a) {
  const std::string p = "axles." + name + ".";
  r.SignedFloat(j, p, "zM", a.zM);
  r.Float(j, p, "halfTrackM", a.halfTrackM, 0.1f);
  r.SignedFloat(j, p, "mountYM", a.mountYM);
  r.Float(j, p, "wheelRadiusM", a.wheelRadiusM, 0.05f);
  r.Float(j, p, "wheelInertiaKgM2", a.wheelInertiaKgM2, 0.05f);
  r.Bool(j, p, "steered", a.steered);
  r.Bool(j, p, "handbrake", a.handbrake);
  // A missing or malformed suspension leaves that part unchanged and does not stop the tyre from
  // being read.
  if (const json* s = r.Section(j, p, "suspension")) {
    const std::string q = p + "suspension.";
    SuspensionTuning& t = a.suspension;
    r.Float(*s, q, "restLengthM", t.restLengthM, 0.01f);
    r.Float(*s, q, "springNPerM", t.springNPerM, 1.0f);
    r.Float(*s, q, "damperCompressionNsPerM", t.damperCompressionNsPerM);
    r.Float(*s, q, "damperReboundNsPerM", t.damperReboundNsPerM);
    r.Float(*s, q, "bumpStopLengthM", t.bumpStopLengthM);
    r.Float(*s, q, "bumpStopNPerM", t.bumpStopNPerM);
    r.Float(*s, q, "antiRollNPerM", t.antiRollNPerM);
  }
  if (const json* t = r.Section(j, p, "tyre")) {
    const std::string q = p + "tyre.";
    TyreTuning& y = a.tyre;
    r.Float(*t, q, "peakFrictionLong", y.peakFrictionLong, 0.01f);
    r.Float(*t, q, "peakFrictionLat", y.peakFrictionLat, 0.01f);
    r.Float(*t, q, "slideFrictionShare", y.slideFrictionShare, 0.05f);
    r.Float(*t, q, "peakSlipRatio", y.peakSlipRatio, 0.005f);
    r.Float(*t, q, "peakSlipAngleDeg", y.peakSlipAngleDeg, 0.2f);
    r.Float(*t, q, "relaxationLengthLongM", y.relaxationLengthLongM, 0.01f);
    r.Float(*t, q, "relaxationLengthLatM", y.relaxationLengthLatM, 0.01f);
    r.Float(*t, q, "loadSensitivity", y.loadSensitivity);
    r.Float(*t, q, "nominalLoadN", y.nominalLoadN, 1.0f);
    r.Float(*t, q, "dampingNsPerM", y.dampingNsPerM);
    r.Float(*t, q, "rollingResistance", y.rollingResistance);
  }
}

void ReadSections(Reader& r, const json& doc, VehicleTuning& out) {
  // A name that is not a string is passed over without a warning and without being counted.
  if (auto it = doc.find("name"); it != doc.end() && it->is_string()) out.name = it->get<std::string>();
  if (auto it = doc.find("drive"); it != doc.end()) {
    if (*it == "front") out.drive = DriveLayout::FrontWheelDrive;
    else if (*it == "rear") out.drive = DriveLayout::RearWheelDrive;
    else r.Reject("drive", "is neither \"front\" nor \"rear\"");
  }
  // The sections do not depend on each other: one that is absent or not an object is skipped and
  // reading goes on with the next.
  if (const json* s = r.Section(doc, "", "body")) ReadBody(r, *s, out.body);
  if (const json* s = r.Section(doc, "", "aero")) ReadAero(r, *s, out.aero);
  if (const json* s = r.Section(doc, "", "engine")) ReadEngine(r, *s, out.engine);
  if (const json* s = r.Section(doc, "", "clutch")) ReadClutch(r, *s, out.clutch);
  if (const json* s = r.Section(doc, "", "gearbox")) ReadGearbox(r, *s, out.gearbox);
  if (const json* s = r.Section(doc, "", "differential")) ReadDifferential(r, *s, out.differential);
  if (const json* s = r.Section(doc, "", "brakes")) {
    r.Float(*s, "brakes.", "maxTorqueNm", out.brakes.maxTorqueNm);
    r.Float(*s, "brakes.", "frontBias", out.brakes.frontBias);
    r.Float(*s, "brakes.", "handbrakeTorqueNm", out.brakes.handbrakeTorqueNm);
    // Same pattern as the clutch ratio: Float has already stored the value, so one above 1 is
    // replaced by the default.
    if (out.brakes.frontBias > 1) {
      r.Reject("brakes.frontBias", "is above 1");
      out.brakes.frontBias = BrakeTuning{}.frontBias;
    }
  }
  if (const json* s = r.Section(doc, "", "steering")) {
    r.Float(*s, "steering.", "lockDeg", out.steering.lockDeg, 1.0f);
    r.Float(*s, "steering.", "lockAtSpeedDeg", out.steering.lockAtSpeedDeg, 0.5f);
    r.Float(*s, "steering.", "lockSpeedMps", out.steering.lockSpeedMps, 0.1f);
    r.Float(*s, "steering.", "highSpeedMps", out.steering.highSpeedMps, 0.1f);
    r.Float(*s, "steering.", "sweepAtSpeedS", out.steering.sweepAtSpeedS, 0.0f);
    r.Float(*s, "steering.", "sweepSpanMps", out.steering.sweepSpanMps, 0.1f);
  }
  // The outer object is checked first, then each axle by itself, so a file may tune only the front
  // or only the rear.
  if (const json* axles = r.Section(doc, "", "axles")) {
    if (const json* s = r.Section(*axles, "axles.", "front")) ReadAxle(r, *s, "front", out.front);
    if (const json* s = r.Section(*axles, "axles.", "rear")) ReadAxle(r, *s, "rear", out.rear);
  }
  if (const json* s = r.Section(doc, "", "aids")) {
    DriverAidTuning& a = out.aids;
    r.Float(*s, "aids.", "absSlipRatio", a.absSlipRatio, 0.01f);
    r.Float(*s, "aids.", "tcSlipRatio", a.tcSlipRatio, 0.01f);
    r.Float(*s, "aids.", "escYawDeadbandRadPerS", a.escYawDeadbandRadPerS);
    r.Float(*s, "aids.", "escBrakeNmPerRadPerS", a.escBrakeNmPerRadPerS);
    r.Float(*s, "aids.", "escMaxBrakeNm", a.escMaxBrakeNm);
    r.Float(*s, "aids.", "escSlipAngleDeg", a.escSlipAngleDeg, 0.5f);
  }
  if (const json* s = r.Section(doc, "", "simulation")) {
    // These are step counts and an interval, so they must be whole numbers of at least 1.
    r.Int(*s, "simulation.", "subSteps", out.simulation.subSteps, 1, 32);
    r.Int(*s, "simulation.", "trafficSubSteps", out.simulation.trafficSubSteps, 1, 32);
    r.Int(*s, "simulation.", "trafficRayInterval", out.simulation.trafficRayInterval, 1, 8);
  }
}

}  // namespace

// Does not reset `out`: fields missing from the document keep what the caller put there, which
// lets a document be laid over an existing tuning. A document that is not an object counts as one
// rejection and changes nothing.
int VehicleTuningLoader::FromJson(const json& doc, VehicleTuning& out) {
  Reader r;
  r.file = out.name;
  if (!doc.is_object()) {
    r.Reject("(document)", "is not an object");
    return r.rejected;
  }
  ReadSections(r, doc, out);
  return r.rejected;
}

// Returns true once the file holds valid JSON, even if fields were rejected; those show only in
// the log.
bool VehicleTuningLoader::LoadFile(const std::string& path, VehicleTuning& out) {
  out = VehicleTuning{};
  std::ifstream in(path);
  if (!in) {
    Log::Error("Vehicle tuning " + path + " cannot be read; using the default car");
    return false;
  }
  // The false argument turns exceptions off, so broken text gives a discarded value that is tested
  // below.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("Vehicle tuning " + path + " is not valid JSON; using the default car");
    return false;
  }
  // Warnings name the file until the document's own "name" replaces it.
  out.name = path;
  // If the document has no usable name, out.name keeps the path after this call.
  FromJson(doc, out);
  return true;
}

// Only builds the text; whether the file exists shows when LoadFile opens it.
std::string VehicleTuningLoader::AssetPath(const std::string& carName) {
  return std::string(TARMAC_ASSET_DIR) + "/vehicles/" + carName + ".json";
}

}  // namespace engine
