#pragma once
// Definition structs of a car. Every field has a default that describes a plain compact
// hatchback, so a tuning file only names what it changes. Units are in the field names,
// the same names the tuning files under assets/vehicles/ use.
//
// The car's local frame has its origin at the centre of mass: +X right, +Y up, +Z forward.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Vec3f {
  float x = 0, y = 0, z = 0;
};

struct BodyTuning {
  float massKg = 1300;
  // Principal moments about the local axes: x pitch, y yaw, z roll.
  Vec3f inertiaKgM2 = {2000, 2200, 520};
  // Where the centre of mass sits in the car object's own frame (origin on the ground
  // under the middle of the car); the wheel mounts below are relative to this point.
  Vec3f centreOfMassM = {0, 0.57f, 0};
  // Collision box of the body, placed relative to the centre of mass (the proving
  // ground's body; in a scene the car's colliders come from its template).
  Vec3f halfExtentsM = {0.86f, 0.42f, 2.05f};
  Vec3f boxCentreM = {0, 0.22f, -0.15f};
};

struct AeroTuning {
  float dragCoefficient = 0.34f;
  float frontalAreaM2 = 2.2f;
  float airDensityKgPerM3 = 1.225f;
  // Downforce per squared speed, spread over the axles by their static load share.
  float downforceNsqPerMsq = 0.0f;
};

struct EngineTuning {
  float idleRpm = 700;
  float redlineRpm = 6500;
  float inertiaKgM2 = 0.18f;
  // Full-throttle torque against revs, ascending rpm.
  std::vector<std::pair<float, float>> torqueCurveRpmNm = {
      {700, 120}, {1500, 160}, {2500, 185}, {3500, 196}, {4500, 198}, {5500, 190}, {6000, 176}, {6500, 155}, {7000, 120}};
  // Drag of an engine with its throttle closed: constant part plus a part per 1000 rpm.
  float frictionTorqueNm = 14;
  float frictionTorqueNmPerKrpm = 5;
  // Pedal to throttle: 1 - (1 - pedal)^exponent. Above 1 the first part of the pedal
  // opens the throttle faster, so a light touch still pulls the car away.
  float throttleExponent = 2.0f;
};

// The automatic's launch coupling: it slips like a torque converter, multiplying the
// engine's torque while the gearbox input turns much slower than the engine.
struct ClutchTuning {
  // Capacity of the coupling when fully engaged.
  float maxTorqueNm = 420;
  // Engine revs at which the clutch is fully engaged, at no throttle and at full throttle:
  // a hard launch lets the engine rise to its torque before the clutch bites.
  float engageRpmNoThrottle = 1100;
  float engageRpmFullThrottle = 3400;
  // Torque multiplication with the gearbox input at rest, falling to 1 at the coupling
  // speed ratio (gearbox input revs / engine revs).
  float stallTorqueRatio = 1.8f;
  float couplingSpeedRatio = 0.85f;
};

struct GearboxTuning {
  std::vector<float> forwardRatios = {3.45f, 1.94f, 1.29f, 0.97f, 0.78f};
  float reverseRatio = 3.3f;
  float finalDriveRatio = 4.06f;
  float efficiency = 0.9f;
  float shiftTimeS = 0.22f;
  // Upshift revs at light and at full throttle; downshift revs likewise (kick-down at full).
  float upshiftRpmLightThrottle = 2600;
  float upshiftRpmFullThrottle = 6000;
  float downshiftRpmLightThrottle = 1200;
  float downshiftRpmFullThrottle = 2800;
  // Forward speed below which a backwards demand selects reverse (and the other way round).
  float reverseSelectSpeedMps = 1.0f;
  // No new shift until the car has spent this long in a gear, so the box never hunts.
  float minTimeInGearS = 0.6f;
};

enum class DifferentialType { Open, Limited };

struct DifferentialTuning {
  DifferentialType type = DifferentialType::Open;
  // Limited slip: torque that ties the two sides, per rad/s of speed difference.
  float lockingNmPerRadPerS = 0;
};

enum class DriveLayout { FrontWheelDrive, RearWheelDrive };

struct BrakeTuning {
  // Total brake torque of the four wheels at full pedal.
  float maxTorqueNm = 7000;
  float frontBias = 0.68f;
  // Torque of each rear wheel at full handbrake.
  float handbrakeTorqueNm = 1800;
};

struct SteeringTuning {
  float lockDeg = 34;
  // Lock narrows with speed toward this angle; at lockSpeedMps it is halfway there.
  float lockAtSpeedDeg = 4;
  float lockSpeedMps = 11;
  // Above highSpeedMps the lock narrows further, with the square of the speed, so that
  // full input asks for about the same sideways pull at any speed (as the ratio of a
  // road car with speed-sensitive steering does).
  float highSpeedMps = 22;
  // How fast the wheels may turn: at once up to highSpeedMps; above it, a sweep from
  // straight to full lock takes longer with speed, up to sweepAtSpeedS once the car is
  // sweepSpanMps faster.
  float sweepAtSpeedS = 0.25f;
  float sweepSpanMps = 15;
};

struct TyreTuning {
  float peakFrictionLong = 1.08f;
  float peakFrictionLat = 0.98f;
  // Grip left once the tyre slides far past its peak, as a share of the peak.
  float slideFrictionShare = 0.78f;
  float peakSlipRatio = 0.10f;
  float peakSlipAngleDeg = 7.5f;
  // Distance the tyre rolls before a new slip builds its force: it also gives the
  // tyre its grip at standstill, so a parked car stays where it is.
  float relaxationLengthLongM = 0.12f;
  float relaxationLengthLatM = 0.30f;
  // Friction falls by this share for each nominal load added on the tyre.
  float loadSensitivity = 0.12f;
  float nominalLoadN = 3500;
  float dampingNsPerM = 2500;
  float rollingResistance = 0.012f;
};

struct SuspensionTuning {
  float restLengthM = 0.26f;
  float springNPerM = 34000;
  float damperCompressionNsPerM = 2600;
  float damperReboundNsPerM = 3400;
  // Length below which the rubber bump stop takes over.
  float bumpStopLengthM = 0.05f;
  float bumpStopNPerM = 250000;
  float antiRollNPerM = 12000;
};

struct AxleTuning {
  // Position of the axle's suspension mounts relative to the centre of mass.
  float zM = 1.0f;
  float halfTrackM = 0.75f;
  float mountYM = -0.10f;
  float wheelRadiusM = 0.31f;
  float wheelInertiaKgM2 = 1.1f;
  bool steered = false;
  bool handbrake = false;
  SuspensionTuning suspension;
  TyreTuning tyre;
};

struct DriverAidTuning {
  float absSlipRatio = 0.11f;
  float tcSlipRatio = 0.10f;
  // Stability control: yaw-rate error (rad/s) that starts braking, brake torque per rad/s of
  // error beyond it, and the body slip angle beyond which it brakes hard whatever the yaw.
  float escYawDeadbandRadPerS = 0.06f;
  float escBrakeNmPerRadPerS = 5000;
  float escMaxBrakeNm = 2200;
  float escSlipAngleDeg = 6;
};

struct SimulationTuning {
  // Sub-steps inside one fixed step: the tyres and the wheel spin need short steps.
  int subSteps = 6;
  // Cheaper mode for traffic cars: fewer sub-steps, and the wheels' rays only every few
  // steps (the contact planes found serve in between).
  int trafficSubSteps = 2;
  int trafficRayInterval = 2;
};

struct VehicleTuning {
  std::string name = "compact";
  BodyTuning body;
  AeroTuning aero;
  EngineTuning engine;
  ClutchTuning clutch;
  GearboxTuning gearbox;
  DifferentialTuning differential;
  DriveLayout drive = DriveLayout::FrontWheelDrive;
  BrakeTuning brakes;
  SteeringTuning steering;
  AxleTuning front = DefaultFrontAxle();
  AxleTuning rear = DefaultRearAxle();
  DriverAidTuning aids;
  SimulationTuning simulation;

  static AxleTuning DefaultFrontAxle();
  static AxleTuning DefaultRearAxle();
};

}  // namespace engine
