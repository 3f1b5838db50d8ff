/*
 * Simulates the car's wheels, tyres, drivetrain and chassis on top of a Bullet body. Step copies
 * the body's state, finds the road under the wheels, settles the pedals, steering, gearbox and
 * aids once, then runs several short sub-steps on the copy. Only the resulting velocities go back
 * to Bullet, which moves the body and handles collisions. Wheel spin, tread deflection and
 * steering angle persist between steps. A state that is not finite sends the body back to its last
 * good pose with the wheels cleared.
 */
#include "platform/vehicle/vehicle_model.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

constexpr float RAD2DEG_F = 57.2957795f;
constexpr float DEG2RAD_F = 0.0174532925f;
constexpr float TWO_PI = 6.2831853f;
// A wheel whose suspension axis lies this flat against the road cannot stand on it.
constexpr float MIN_AXIS_DOT_NORMAL = 0.2f;
// The ray reaches this far past the fully drooped tyre, so a wheel that just lifts off on a
// crest still sees the road and keeps the same contact plane for the whole step.
constexpr float RAY_MARGIN_M = 0.05f;
// Reset puts the car down with this much air under the drooped tyres.
constexpr float RESET_CLEARANCE_M = 0.02f;
// Reset looks for the ground from this far above the car down to this far below it.
constexpr float RESET_PROBE_UP_M = 1.0f;
constexpr float RESET_PROBE_DOWN_M = 6.0f;

// The two overloads differ in kind: this one replaces a bad number with 0, the vector one only
// tests.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

}  // namespace

VehicleModel::VehicleModel(const VehicleTuning& tuning, btRigidBody* body, WheelRayCaster* caster)
    : tuning_(tuning),
      body_(body),
      caster_(caster),
      suspensions_{Suspension(tuning.front.suspension), Suspension(tuning.rear.suspension)},
      tyres_{TyreModel(tuning.front.tyre), TyreModel(tuning.rear.tyre)},
      drivetrain_(tuning),
      brakes_(tuning.brakes),
      steering_(tuning.steering),
      aero_(tuning.aero),
      aids_(tuning.aids) {
  // The minimum keeps the wheelbase positive even if the axles are tuned to the same place or
  // swapped.
  wheelbase_ = std::max(0.5f, tuning_.front.zM - tuning_.rear.zM);
  SetSubSteps(tuning_.simulation.subSteps);
  BuildWheels();
  // The car runs its own model every step; Bullet must not put it to sleep under it.
  if (body_) lastGoodTransform_ = body_->getWorldTransform();
}

void VehicleModel::BuildWheels() {
  const bool frontDriven = tuning_.drive == DriveLayout::FrontWheelDrive;
  for (int i = 0; i < WHEELS; ++i) {
    // Wheels run front left, front right, rear left, rear right. Other code relies on this order
    // to pair the wheels of an axle.
    WheelSim& w = wheels_[i];
    w.front = i < 2;
    w.left = (i % 2) == 0;
    const AxleTuning& a = w.front ? tuning_.front : tuning_.rear;
    w.mount = btVector3(w.left ? -a.halfTrackM : a.halfTrackM, a.mountYM, a.zM);
    w.radius = a.wheelRadiusM;
    w.inertia = a.wheelInertiaKgM2;
    w.steered = a.steered;
    w.handbrake = a.handbrake;
    // Exactly one axle is driven: any layout other than front-wheel drive drives the rear.
    w.driven = w.front == frontDriven;
    // The wheels point into this object's own suspensions_ and tyres_, so those arrays must stay
    // where they are for as long as the wheels are used.
    w.suspension = &suspensions_[w.front ? 0 : 1];
    w.tyre = &tyres_[w.front ? 0 : 1];
    w.length = a.suspension.restLengthM;
  }
}

// At least one sub-step is needed because Step divides dt by this count.
void VehicleModel::SetSubSteps(int n) { subSteps_ = std::clamp(n, 1, 32); }

void VehicleModel::SetRayInterval(int steps) {
  rayInterval_ = std::clamp(steps, 1, 8);
  // Makes the next step cast at once instead of waiting out the new interval.
  stepsSinceCast_ = rayInterval_;
}

void VehicleModel::UseTrafficMode() {
  SetSubSteps(tuning_.simulation.trafficSubSteps);
  SetRayInterval(tuning_.simulation.trafficRayInterval);
}

float VehicleModel::DroopHeightM() const {
  float h = 0;
  // Height of the body's origin over flat ground with the wheels hanging free, set by the lowest
  // tyre: a rest length of 0.3 m, radius 0.3 m and mount 0.1 m above the origin give 0.5 m.
  for (const WheelSim& w : wheels_) h = std::max(h, w.suspension->tuning().restLengthM + w.radius - w.mount.y());
  return h;
}

// ---------------------------------------------------------------------------------------
// Step

void VehicleModel::Step(float dt) {
  // The negated comparison also rejects a NaN dt.
  if (!body_ || !(dt > 0.0f) || !std::isfinite(dt)) return;
  // Whoever re-adds the body to its world may have let it sleep again.
  if (body_->getActivationState() != DISABLE_DEACTIVATION) body_->forceActivationState(DISABLE_DEACTIVATION);
  BodyState s;
  if (!ReadBody(s)) {
    RecoverFromBadState();
    return;
  }
  const float forward = s.velocity.dot(s.basis.getColumn(2));
  // Resolved before the gearbox update below, so it sees the gear as the previous step left it.
  const PedalDemand pedals = ResolvePedals(forward);
  CastWheelRays(s);
  UpdateSteering(s, dt);
  UpdateOncePerStep(dt, s, pedals);
  // The rays and pedals hold for the whole step; only the forces and motion are refined. A dt of
  // 0.02 s with 4 sub-steps gives 5 ms each.
  const float h = dt / static_cast<float>(subSteps_);
  for (int i = 0; i < subSteps_; ++i) SubStep(h, s, pedals);
  WriteBody(s, dt);
  UpdateReadouts(dt);
}

bool VehicleModel::ReadBody(BodyState& s) {
  const btTransform& t = body_->getWorldTransform();
  s.position = t.getOrigin();
  s.rotation = t.getRotation();
  s.basis = t.getBasis();
  s.velocity = body_->getLinearVelocity();
  s.angularVelocity = body_->getAngularVelocity();
  s.invInertiaWorld = body_->getInvInertiaTensorWorld();
  s.invMass = body_->getInvMass();
  s.gravity = body_->getGravity();
  // An infinite mass (inverse mass 0) fails as well, since forces could not move such a body.
  bool ok = Finite(s.position) && Finite(s.velocity) && Finite(s.angularVelocity) && std::isfinite(s.rotation.w()) &&
            s.invMass > 0.0f;
  // Recovery returns to this pose, so it is stored only after passing the checks.
  if (ok) lastGoodTransform_ = t;
  return ok;
}

void VehicleModel::CastWheelRays(const BodyState& s) {
  // Between casts the contact planes of the last cast serve; a wheel in the air always
  // looks again, so a car coming down finds the road at once.
  bool anyAirborne = false;
  for (const WheelSim& w : wheels_) anyAirborne |= !w.hit;
  // The count goes up first, so an interval of 3 casts on every third step. One wheel without a
  // hit makes all four look again.
  if (++stepsSinceCast_ < rayInterval_ && !anyAirborne) return;
  stepsSinceCast_ = 0;
  const btVector3 down = -s.basis.getColumn(1);
  for (WheelSim& w : wheels_) {
    const btVector3 from = s.position + s.basis * w.mount;
    const btVector3 to = from + down * (w.suspension->tuning().restLengthM + w.radius + RAY_MARGIN_M);
    WheelRayHit hit;
    // A hit with a bad point or normal counts as a miss, because the suspension would turn it into
    // a bad load.
    w.hit = caster_ && caster_->Cast(from, to, hit) && Finite(hit.point) && Finite(hit.normal);
    if (!w.hit) continue;
    w.hitPoint = hit.point;
    w.hitNormal = hit.normal;
    // An unreadable grip falls back to 1 and a negative one to 0.
    w.grip = std::isfinite(hit.grip) ? std::max(hit.grip, 0.0f) : 1.0f;
  }
}

void VehicleModel::UpdateSteering(const BodyState& s, float dt) {
  const float speed = std::fabs(s.velocity.dot(s.basis.getColumn(2)));
  maxSteerDeg_ = steering_.MaxAngleDeg(speed);
  // The angle moves from where it was last step towards the one asked for, so steerDeg_ must
  // survive between steps.
  steerDeg_ = steering_.Slew(steerDeg_, steering_.AngleDeg(input_.steering, speed), speed, dt);
  const float angle = steerDeg_;
  for (int i = 0; i < WHEELS; ++i) {
    WheelSim& w = wheels_[i];
    if (!w.steered) continue;
    w.steerRad = angle * DEG2RAD_F;
    // A positive angle swings the heading from forward (+z) towards the right (+x): 10 degrees
    // gives about (0.17, 0, 0.98).
    w.headingLocal = btVector3(std::sin(w.steerRad), 0, std::cos(w.steerRad));
    if (steeringHook_) steeringHook_(i, angle, maxSteerDeg_);
  }
}

// A backwards demand at forward speed (or a forward one while reversing) brakes first; the
// gearbox only changes direction once the car is slow enough.
VehicleModel::PedalDemand VehicleModel::ResolvePedals(float forwardSpeed) const {
  PedalDemand p;
  p.brake = input_.brake;
  const float demand = input_.throttle;
  const float select = tuning_.gearbox.reverseSelectSpeedMps;
  const int gear = drivetrain_.Gear();
  if (demand < 0 && forwardSpeed > select && gear >= 0) {
    // At 10 m/s in a forward gear, a throttle of -0.6 brakes with at least 0.6; a harder brake
    // pedal wins. Returning here leaves the gear demand and engine throttle unset.
    p.brake = std::max(p.brake, -demand);
    return p;
  }
  if (demand > 0 && forwardSpeed < -select && gear < 0) {
    p.brake = std::max(p.brake, demand);
    return p;
  }
  p.gearDemand = demand;
  const int target = drivetrain_.gearbox().TargetGear();
  // The engine gets throttle only once the gearbox is heading the way the driver asks, so the car
  // is not driven the wrong way during a change of direction.
  if ((target > 0 && demand > 0) || (target < 0 && demand < 0)) p.engineThrottle = std::fabs(demand);
  return p;
}

void VehicleModel::UpdateOncePerStep(float dt, const BodyState& s, const PedalDemand& pedals) {
  // In Bullet, vector * matrix multiplies by the transpose, which for a rotation goes from world
  // to car axes.
  const btVector3 local = s.velocity * s.basis;  // velocity in the car's frame
  const btVector3 localSpin = s.angularVelocity * s.basis;
  float drivenSpin = 0, worstSlip = 0;
  const float direction = drivetrain_.Gear() < 0 ? -1.0f : 1.0f;
  for (const WheelSim& w : wheels_) {
    if (!w.driven) continue;
    // Half of each of the two driven wheels gives their mean: 40 and 44 rad/s make 42.
    drivenSpin += 0.5f * w.spin;
    // The sign is turned in reverse so that wheelspin counts as positive both ways. Starting from
    // 0 leaves braking slip out. The read-outs used here are those of the previous step.
    if (w.out.grounded) worstSlip = std::max(worstSlip, w.out.slipRatio * direction);
  }
  drivetrain_.UpdateGearbox(dt, pedals.gearDemand, local.z(), drivenSpin);
  aids_.UpdateTraction(dt, worstSlip, pedals.engineThrottle);
  StabilityView view;
  view.forwardSpeedMps = local.z();
  view.lateralSpeedMps = local.x();
  view.yawRateRadPerS = localSpin.y();
  // One wheel is enough, as UpdateSteering gives the same angle to each steered wheel.
  view.frontSteerRad = wheels_[FRONT_LEFT].steered ? wheels_[FRONT_LEFT].steerRad : 0.0f;
  view.wheelbaseM = wheelbase_;
  aids_.UpdateStability(dt, view);
}

// ---------------------------------------------------------------------------------------
// Sub-step: suspension, tyres, wheel spin and drivetrain, then the chassis.

void VehicleModel::SubStep(float h, BodyState& s, const PedalDemand& pedals) {
  // The order matters: the tyres need the wheel loads, the spin step needs the tyre forces and
  // then corrects them, and the chassis must receive the corrected forces.
  EvaluateSuspension(s);
  EvaluateTyres(h, s);
  IntegrateWheelSpin(h, pedals);
  IntegrateBody(h, s);
}

// Suspension length from the contact plane the step's ray found, at the pose predicted for
// this sub-step: the wheel touches where its centre is one radius above the plane.
void VehicleModel::EvaluateSuspension(const BodyState& s) {
  const btVector3 down = -s.basis.getColumn(1);
  // Each grounded wheel carries a quarter of the downforce.
  const float downforce = aero_.Downforce(s.velocity.dot(s.basis.getColumn(2))) * 0.25f;
  for (WheelSim& w : wheels_) {
    const SuspensionTuning& st = w.suspension->tuning();
    w.arm = s.basis * w.mount;
    // Set before the early exits below, so a wheel that leaves the road keeps no load or
    // compression from the last sub-step.
    w.grounded = false;
    w.load = 0;
    w.length = st.restLengthM;
    w.lengthRate = 0;
    if (!w.hit) continue;
    const btVector3& arm = w.arm;
    const btVector3 mount = s.position + arm;
    // Cosine of the angle between the car's up axis and the road normal: 1 on level wheels, near 0
    // or negative for a car on its side or roof. The check also keeps the divisions below away
    // from zero.
    const float axisDot = -w.hitNormal.dot(down);
    if (axisDot < MIN_AXIS_DOT_NORMAL) continue;
    // The mount's height over the plane less the radius, measured along the tilted axis. Upright,
    // a mount 0.55 m up with a 0.3 m radius leaves 0.25 m.
    const float length = (w.hitNormal.dot(mount - w.hitPoint) - w.radius) / axisDot;
    // The ray reaches beyond full droop, so a hit alone does not mean that the tyre touches.
    if (length > st.restLengthM) continue;
    const btVector3 mountVelocity = s.velocity + s.angularVelocity.cross(arm);
    w.grounded = true;
    w.length = std::max(length, 0.0f);
    // Negative while the suspension is being compressed, as the mount then moves towards the road.
    w.lengthRate = w.hitNormal.dot(mountVelocity) / axisDot;
    w.load = w.suspension->Force(w.length, w.lengthRate) + downforce;
  }
  for (int axle = 0; axle < 2; ++axle) {
    WheelSim& l = wheels_[axle * 2];
    WheelSim& r = wheels_[axle * 2 + 1];
    // The bar adds to one side what it takes from the other. A wheel in the air takes part through
    // its full-droop length but receives no load, and no load goes below 0 because the road cannot
    // pull.
    const float roll = l.suspension->AntiRollForce(l.suspension->Compression(l.length), r.suspension->Compression(r.length));
    if (l.grounded) l.load = std::max(0.0f, l.load + roll);
    if (r.grounded) r.load = std::max(0.0f, r.load - roll);
  }
}

void VehicleModel::EvaluateTyres(float h, const BodyState& s) {
  const btVector3 down = -s.basis.getColumn(1);
  for (WheelSim& w : wheels_) {
    // Worked out before the grounded check because the read-outs need a centre for wheels in the
    // air too.
    w.centre = s.position + w.arm + down * w.length;
    if (!w.grounded) {
      w.force = TyreForce{};
      // An airborne tyre's tread springs back.
      w.slip = TyreSlipState{};
      continue;
    }
    const btVector3& n = w.hitNormal;
    // Runs from the centre of mass to the contact patch. IntegrateBody uses the same arm for the
    // torque.
    w.contactArm = w.centre - n * w.radius - s.position;
    const btVector3 heading = s.basis * w.headingLocal;
    // The heading is laid into the road plane so that the tyre forces act along the surface. If it
    // stands almost straight up from the road, the car's own forward axis is used instead.
    btVector3 forward = heading - n * n.dot(heading);
    const float len = forward.length();
    forward = len > 1e-4f ? forward / len : s.basis.getColumn(2);
    w.forward = forward;
    w.side = n.cross(forward);
    const btVector3 v = s.velocity + s.angularVelocity.cross(w.contactArm);
    w.vLong = v.dot(w.forward);
    const float vLat = v.dot(w.side);
    // The tread deflection in w.slip carries over from one sub-step to the next, so each wheel
    // needs exactly one call per sub-step.
    w.force = w.tyre->Step(w.slip, w.vLong, vLat, w.spin * w.radius, w.radius, w.load, w.grip, h);
  }
}

void VehicleModel::PrepareSpin(WheelSim& w, const PedalDemand& pedals) const {
  SpinningWheel& sw = w.spinning;
  sw.spinRadPerS = w.spin;
  sw.inertiaKgM2 = w.inertia;
  // A road force that drives the car forward slows the wheel: 2000 N at 0.3 m gives -600 Nm. The
  // slope below is passed without that minus sign.
  sw.roadTorqueNm = -w.radius * w.force.longN;
  sw.roadTorquePerSpinNms = w.radius * w.force.longPerSpinNsPerRad;
  // The index comes from the address, so w must be an element of wheels_ and not a copy.
  const int index = static_cast<int>(&w - wheels_.data());
  const float pedal = brakes_.PedalTorque(w.front, pedals.brake) + aids_.StabilityBrakeTorque(index);
  const float hand = w.handbrake ? brakes_.HandbrakeTorque(input_.handbrake) : 0.0f;
  // Counted as brake torque, and zero in the air because the load is. A factor of 0.015 at 4000 N
  // and 0.3 m gives 18 Nm.
  const float rolling = w.tyre->tuning().rollingResistance * w.load * w.radius;
  sw.brakeTorqueNm = pedal + hand + rolling;
  // The handbrake is a cable: anti-lock has no hold on it.
  sw.brakeReleaseSpin = (w.grounded && hand <= 0.0f) ? aids_.BrakeReleaseSpin(w.vLong, w.radius) : 0.0f;
  // Cleared first because w.spinning outlives the sub-step, and a torque from an earlier one would
  // otherwise stay in force.
  sw.tractionTorqueNm = 0;
  if (w.driven && w.grounded && pedals.engineThrottle > 0.0f) {
    const float direction = drivetrain_.Gear() < 0 ? -1.0f : 1.0f;
    sw.tractionTorqueNm = aids_.TractionBrakeTorque();
    sw.spinLimit = aids_.TractionSpinLimit(w.vLong, w.radius, direction);
  }
  sw.driveTorqueNm = 0;
}

void VehicleModel::IntegrateWheelSpin(float h, const PedalDemand& pedals) {
  // Both driven wheels must be ready before the drivetrain steps, since it solves them together.
  for (WheelSim& w : wheels_) PrepareSpin(w, pedals);
  const float throttle = pedals.engineThrottle * aids_.ThrottleFactor();
  const int drivenLeft = tuning_.drive == DriveLayout::FrontWheelDrive ? FRONT_LEFT : REAR_LEFT;
  // The right wheel follows the left one of its axle in the array.
  drivetrain_.Step(h, throttle, wheels_[drivenLeft].spinning, wheels_[drivenLeft + 1].spinning);
  for (WheelSim& w : wheels_)
    if (!w.driven) WheelSpin::StepFree(w.spinning, h);
  for (WheelSim& w : wheels_) {
    const float change = w.spinning.spinRadPerS - w.spin;
    // Wheels in the air take over their new spin as well; only the road corrections below are
    // skipped for them.
    w.spin = w.spinning.spinRadPerS;
    if (!w.grounded) continue;
    // The road force follows the spin change the implicit step assumed.
    w.force.longN += w.force.longPerSpinNsPerRad * change;
    // The correction is a straight line and could run past the peak of the tyre curve, so it is
    // held to what the road can give.
    w.force.longN = std::clamp(w.force.longN, -w.force.peakLongN, w.force.peakLongN);
    // The deflection moves with the force, so the next sub-step starts from a tread that matches
    // the new spin.
    w.slip.deflectionLongM += w.force.deflectionPerSpinMPerRad * change;
  }
}

void VehicleModel::IntegrateBody(float h, BodyState& s) const {
  btVector3 force = aero_.Drag(s.velocity);
  btVector3 torque(0, 0, 0);
  for (const WheelSim& w : wheels_) {
    if (!w.grounded) continue;
    const btVector3 f = w.hitNormal * w.load + w.forward * w.force.longN + w.side * w.force.latN;
    force += f;
    torque += w.contactArm.cross(f);
  }
  // Gravity is already an acceleration and is not scaled by the mass. Velocity is updated before
  // position, which keeps the stiff springs steadier than the reverse order would.
  s.velocity += (force * s.invMass + s.gravity) * h;
  s.angularVelocity += s.invInertiaWorld * torque * h;
  // Position and rotation are only a prediction for the next sub-step's contacts; WriteBody does
  // not hand them to Bullet.
  s.position += s.velocity * h;
  const btVector3& wv = s.angularVelocity;
  btQuaternion spin(wv.x(), wv.y(), wv.z(), 0);
  // First-order turn by the angular velocity. It slightly lengthens the quaternion, hence the
  // normalising, and the basis must be rebuilt to match.
  s.rotation += (spin * s.rotation) * (0.5f * h);
  s.rotation.normalize();
  s.basis.setRotation(s.rotation);
}

// Bullet adds gravity over the whole step itself, so it is taken out of the velocity handed
// over; Bullet's own step then moves the body and resolves its collisions.
void VehicleModel::WriteBody(const BodyState& s, float dt) {
  // With gravity at -9.81 and dt 0.02 s this adds 0.196 m/s upwards, which Bullet's own gravity
  // then cancels.
  const btVector3 v = s.velocity - s.gravity * dt;
  if (!Finite(v) || !Finite(s.angularVelocity)) return RecoverFromBadState();
  body_->setLinearVelocity(v);
  body_->setAngularVelocity(s.angularVelocity);
}

void VehicleModel::UpdateReadouts(float dt) {
  for (WheelSim& w : wheels_) {
    WheelState& o = w.out;
    o.grounded = w.grounded;
    o.suspensionLengthM = Finite(w.length);
    o.compressionM = Finite(w.suspension->Compression(w.length));
    o.loadN = Finite(w.load);
    o.spinRadPerS = Finite(w.spin);
    // Advanced once per step with the final spin. The wrap keeps the angle within one turn either
    // way, so it does not lose precision on a long drive.
    w.rotation = std::fmod(Finite(w.rotation + w.spin * dt), TWO_PI);
    o.rotationRad = w.rotation;
    o.steerDeg = Finite(w.steerRad * RAD2DEG_F);
    o.slipRatio = w.grounded ? Finite(w.force.slipRatio) : 0.0f;
    o.slipAngleDeg = w.grounded ? Finite(std::atan(w.force.slipAngleTan) * RAD2DEG_F) : 0.0f;
    o.longForceN = Finite(w.force.longN);
    o.latForceN = Finite(w.force.latN);
    o.brakeTorqueNm = Finite(w.spinning.brakeTorqueNm);
    o.driveTorqueNm = Finite(w.spinning.driveTorqueNm);
    // The anti-lock reads as active when it has set a release spin and the wheel has slowed to it,
    // within a small tolerance.
    o.absReleasing = w.spinning.brakeReleaseSpin != 0.0f && std::fabs(w.spin) <= std::fabs(w.spinning.brakeReleaseSpin) + 1e-3f;
    o.contactPoint = w.centre - w.hitNormal * w.radius;
    o.contactNormal = w.hitNormal;
    o.centre = w.centre;
  }
}

// ---------------------------------------------------------------------------------------
// Read-outs

float VehicleModel::ForwardSpeedMps() const {
  if (!body_) return 0.0f;
  // Read from the body itself, so it includes what Bullet's collisions did after the last step.
  return Finite(body_->getLinearVelocity().dot(body_->getWorldTransform().getBasis().getColumn(2)));
}

float VehicleModel::EngineRpm() const { return Finite(drivetrain_.EngineRpm()); }

float VehicleModel::CurrentMaxSteerDeg() const { return Finite(maxSteerDeg_); }

float VehicleModel::BodySlipAngleDeg() const {
  if (!body_) return 0.0f;
  const btVector3 local = body_->getLinearVelocity() * body_->getWorldTransform().getBasis();
  // Below 1 m/s the direction of travel is mostly noise, so the angle reads 0.
  if (local.z() * local.z() + local.x() * local.x() < 1.0f) return 0.0f;
  // The absolute value makes reversing straight read 0 and not 180 degrees: 2 m/s sideways at -10
  // m/s gives 11.3.
  return Finite(std::atan2(local.x(), std::fabs(local.z())) * RAD2DEG_F);
}

float VehicleModel::YawRateRadPerS() const {
  if (!body_) return 0.0f;
  return Finite((body_->getAngularVelocity() * body_->getWorldTransform().getBasis()).y());
}

int VehicleModel::GroundedWheels() const {
  int n = 0;
  for (const WheelSim& w : wheels_) n += w.out.grounded;
  return n;
}

// ---------------------------------------------------------------------------------------
// Reset

void VehicleModel::ClearWheelState() {
  // Contacts from the old place are worthless after a jump, so the next step must cast.
  stepsSinceCast_ = rayInterval_;
  for (WheelSim& w : wheels_) {
    w.hit = false;
    w.spin = 0;
    w.slip = TyreSlipState{};
    w.force = TyreForce{};
    w.spinning = SpinningWheel{};
    w.out = WheelState{};
    w.grounded = false;
  }
  drivetrain_.Reset();
  aids_.Reset();
  steerDeg_ = 0;
}

void VehicleModel::Reset() {
  if (!body_) return;
  btTransform t = body_->getWorldTransform();
  if (!Finite(t.getOrigin()) || !std::isfinite(t.getRotation().w())) t = lastGoodTransform_;
  // Up is against gravity; without any gravity the world's y axis serves.
  btVector3 up = -body_->getGravity();
  up = up.length2() > 1e-6f ? up.normalized() : btVector3(0, 1, 0);
  // Keep the heading: the forward axis laid flat, or the roof's direction for a car
  // standing on its nose or tail.
  const btMatrix3x3& b = t.getBasis();
  btVector3 forward = b.getColumn(2) - up * up.dot(b.getColumn(2));
  if (forward.length2() < 1e-4f) forward = b.getColumn(1) - up * up.dot(b.getColumn(1));
  if (forward.length2() < 1e-4f) forward = btVector3(0, 0, 1);
  forward.normalize();
  const btVector3 right = up.cross(forward);
  // The constructor takes rows, so the three axes end up as columns, as the rest of the model
  // reads them.
  btMatrix3x3 basis(right.x(), up.x(), forward.x(), right.y(), up.y(), forward.y(), right.z(), up.z(), forward.z());
  btVector3 position = t.getOrigin();
  WheelRayHit hit;
  // If no ground is found the car is righted where it is.
  if (caster_ && caster_->Cast(position + up * RESET_PROBE_UP_M, position - up * RESET_PROBE_DOWN_M, hit))
    position = hit.point + up * (DroopHeightM() + RESET_CLEARANCE_M);
  btTransform upright(basis, position);
  body_->setWorldTransform(upright);
  // Bullet keeps separate poses and velocities for interpolation; left alone, they could still
  // show the car at its old place.
  body_->setInterpolationWorldTransform(upright);
  if (body_->getMotionState()) body_->getMotionState()->setWorldTransform(upright);
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  // The world-space inertia depends on the rotation just changed, and ReadBody takes it from the
  // body.
  body_->updateInertiaTensor();
  body_->activate(true);
  lastGoodTransform_ = upright;
  ClearWheelState();
}

// A body that went bad (a broken collision, a wild impulse) is put back where it last was
// whole, at rest, so every read-out stays a number.
void VehicleModel::RecoverFromBadState() {
  // Unlike Reset, this restores the old pose as it was, without righting the car or looking for
  // ground. Callers have already made sure that body_ is set.
  body_->setWorldTransform(lastGoodTransform_);
  body_->setInterpolationWorldTransform(lastGoodTransform_);
  if (body_->getMotionState()) body_->getMotionState()->setWorldTransform(lastGoodTransform_);
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  ClearWheelState();
}

}  // namespace engine
