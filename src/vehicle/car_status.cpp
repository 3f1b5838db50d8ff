/*
 * Connects the car's physics and audio components to whatever displays the car. Awake looks up the
 * child objects and sibling components and subscribes to steering updates; Start then paints the
 * body and passes camera settings on; OnDestroy ends the subscription. The getters read through
 * those references on every call and fall back to a neutral value when one is empty. Colour takes
 * two separate paths: storing writes preferences only, previewing paints the material only, and
 * loading joins them by reading the store and then painting.
 */
#include "vehicle/car_status.h"

#include <cmath>
#include <limits>
#include <string>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/vehicle/vehicle_audio.h"
#include "platform/vehicle/vehicle_physics.h"
#include "game_base/converter.h"
#include "vehicle/curve_fov.h"
#include "vehicle/vehicle_varnel_camera_controller.h"

namespace tarmac {

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

// Accepts a null parent so that FindPlacements can look up the anchors even when their container
// is missing; each then comes back null.
GameObject* ChildObject(const Transform* parent, const char* name) {
  if (!parent) return nullptr;
  Transform* t = parent->Find(name);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

void CarStatus::Awake() {
  FindPlacements();
  vehicleController = GetComponent<engine::VehiclePhysics>();
  vehicleAudio = GetComponent<engine::VehicleAudio>();
  // The controller tells us each steered wheel's angle as soon as it has it.
  if (auto* controller = vehicleController.Get())
    controller->steeringUpdated.Add([this](float angle, float max) { TurnSteeringWheel(angle, max); }, this);
}

void CarStatus::FindPlacements() {
  CoM = ChildObject(&transform(), COM_NAME);
  Transform* positions = transform().Find(CAMERA_POSITIONS_NAME);
  camera_DriverSeat = ChildObject(positions, DRIVER_SEAT_NAME);
  camera_LeftFrontWheel = ChildObject(positions, LEFT_FRONT_WHEEL_NAME);
  camera_Bonnet = ChildObject(positions, BONNET_NAME);
  camera_ThirdPerson = ChildObject(positions, THIRD_PERSON_NAME);
  // A missing anchor still takes its slot as an empty reference, so the list keeps four entries in
  // a fixed order and users must check each one.
  cameraTransforms = {camera_ThirdPerson, camera_LeftFrontWheel, camera_Bonnet, camera_DriverSeat};
  if (!CoM) engine::Log::Warning(std::string("The player car has no child \"") + COM_NAME + "\"", gameObject());
  if (!positions)
    engine::Log::Warning(std::string("The player car has no child \"") + CAMERA_POSITIONS_NAME + "\"", gameObject());
}

void CarStatus::Start() {
  LoadCarMaterialColor();
  HandOverToMainCamera();
}

// The steering handler captures `this`, so it has to be removed before the component goes away.
// The owner passed to Add in Awake is the key that finds it here.
void CarStatus::OnDestroy() {
  if (auto* controller = vehicleController.Get()) controller->steeringUpdated.RemoveOwner(this);
}

// CurveFOV is the gate: without it on the main camera, the follow distance and height are not
// handed over either.
void CarStatus::HandOverToMainCamera() {
  engine::Camera* camera = engine::Camera::Main(engine());
  CurveFOV* fov = camera ? camera->GetComponent<CurveFOV>() : nullptr;
  if (!fov) return;
  fov->fovAnimationCurve = fovAnimationCurve;
  fov->speedMaxFOV = speedMaxFOV;
  fov->carStatus = this;
  if (auto* controller = camera->GetComponent<VehicleVarnelCameraController>()) {
    controller->smoothFollowSettings.distance = thirdPersionCameraDistance;
    controller->smoothFollowSettings.height = thirdPersonCameraHeight;
  }
}

// Not const, because it records the scaled speed in speedMS. With no controller, speedMS keeps its
// previous value and the converter is given an empty speed.
std::string CarStatus::GetSpeed() {
  const engine::VehiclePhysics* controller = vehicleController.Get();
  if (!controller) return Converter::MSToCurrentUnits(std::nullopt, false);
  speedMS = controller->speed() * multiplier;
  return Converter::MSToCurrentUnits(speedMS, false);
}

float CarStatus::GetSpeedMSFloat() const {
  const engine::VehiclePhysics* controller = vehicleController.Get();
  return controller ? controller->speed() : 0.0f;
}

std::string CarStatus::GearText(int gear) {
  if (gear >= 1) return std::to_string(gear);
  return gear == 0 ? "N" : "R";
}

// The gear comes from the audio component, not the physics; without one the car reads as neutral.
std::string CarStatus::GetGear() const {
  const engine::VehicleAudio* audio = vehicleAudio.Get();
  return GearText(audio ? audio->currentGear() : 0);
}

// With idle at 1000 and gear-up at 6000, the bottom is 500 and the span 5500, so 3250 revs give
// 0.5 and 0 revs give about -0.09.
float CarStatus::RevsRange(float revs, float idleRevs, float gearUpRevs) {
  const float bottom = idleRevs - REVS_BAR_BELOW_IDLE;
  const float span = gearUpRevs - bottom;
  // An engine whose gear-up point sits at the bar's bottom has no bar to fill.
  if (span == 0.0f || !std::isfinite(span)) return 0.0f;
  return (revs - bottom) / span;
}

float CarStatus::GetRevs01Range() const {
  const engine::VehicleAudio* audio = vehicleAudio.Get();
  if (!audio) return 0.0f;
  return RevsRange(audio->engineRpm(), audio->idleRpm(), audio->gearUpRpm());
}

Color CarStatus::LoadCarMaterialColor() {
  // Kept in the field before painting, so GetCarMaterialColor can still answer when there is no
  // body material.
  currentCarColor = ReadStoredCarColor(engine(), defaultCarColor);
  currentCarColor.w = 1.0f;
  PreviewCarMaterialColor(currentCarColor);
  return currentCarColor;
}

Color CarStatus::ReadStoredCarColor(engine::Engine& engine, const Color& fallback) {
  engine::ScrambledPreferenceStore& store = engine::Preferences::Of(engine).scrambled();
  // A channel never stored falls back on its own; a stored one that is tampered with
  // (read as NaN) or out of range spoils the whole colour, since a mix of it and the
  // default is no colour the player chose.
  const char* keys[3] = {KEY_CAR_CURRENT_COLOR_R, KEY_CAR_CURRENT_COLOR_G, KEY_CAR_CURRENT_COLOR_B};
  Color color(fallback.x, fallback.y, fallback.z, 1.0f);
  bool valid = true;
  for (int i = 0; i < 3; ++i) {
    if (!store.HasKey(keys[i])) continue;
    const float c = store.GetFloat(keys[i], std::numeric_limits<float>::quiet_NaN());
    valid = valid && std::isfinite(c) && c >= 0.0f && c <= 1.0f;
    // Written even when invalid, so that the warning below can print the offending value; the
    // fallback is returned from scratch afterwards.
    color[i] = c;
  }
  if (valid) return color;
  engine::Log::Warning("The stored car colour (" + std::to_string(color.x) + ", " + std::to_string(color.y) + ", " +
                       std::to_string(color.z) + ") is corrupt or out of range: the car keeps its own colour");
  return Color(fallback.x, fallback.y, fallback.z, 1.0f);
}

void CarStatus::SetCarMaterialColor(const Color& color) { StoreCarMaterialColor(engine(), color); }

void CarStatus::StoreCarMaterialColor(engine::Engine& engine, const Color& color) {
  engine::ScrambledPreferenceStore& store = engine::Preferences::Of(engine).scrambled();
  // One transaction: a kill part-way never leaves a colour mixed from two choices.
  store.SetFloats({{KEY_CAR_CURRENT_COLOR_R, color.x}, {KEY_CAR_CURRENT_COLOR_G, color.y}, {KEY_CAR_CURRENT_COLOR_B, color.z}});
}

// Changes neither the store nor currentCarColor. The missing-body warning appears once per
// component, however often this is called.
void CarStatus::PreviewCarMaterialColor(const Color& color) {
  engine::MeshRenderer* body = rendererBody.Get();
  engine::Material* material = body ? body->material() : nullptr;
  if (!material) {
    if (!warnedNoBody_) engine::Log::Warning("The player car has no body renderer to paint", gameObject());
    warnedNoBody_ = true;
    return;
  }
  material->SetMainColor(color);
}

Color CarStatus::GetCarMaterialColor() const {
  engine::MeshRenderer* body = rendererBody.Get();
  engine::Material* material = body ? body->material() : nullptr;
  return material ? material->color() : currentCarColor;
}

// Captures whatever the body shows at this moment, so calling it after a load or preview makes
// that colour the fallback for later loads.
void CarStatus::OverWriteDefaultColor() {
  engine::MeshRenderer* body = rendererBody.Get();
  if (engine::Material* material = body ? body->material() : nullptr) defaultCarColor = material->color();
}

// With steeringWheelMax at 520, an angle of 20 out of 40 gives z = -260. Only z is replaced, which
// keeps the wheel's tilt, and the value is absolute, so repeated calls don't add up.
void CarStatus::TurnSteeringWheel(float angle, float steerMax) {
  // A controller without steering lock leaves the wheels straight.
  const float z = steerMax != 0.0f ? -static_cast<float>(steeringWheelMax) * angle / steerMax : 0.0f;
  for (const auto& model : SteeringWheels) {
    GameObject* wheel = model.Get();
    if (!wheel) continue;
    const engine::Vec3 euler = wheel->transform().localEulerAngles();
    wheel->transform().SetLocalEulerAngles({euler.x, euler.y, z});
  }
}

void CarStatus::TurnInteriorCamera(float /*angle*/, float /*steerMax*/) {}

}  // namespace tarmac
