/*
 * Makes the driving components known to the registry, so that data can name them and set their
 * fields. One call adds the car models, installs the touch reset finder, registers enum names and
 * then the components, including the camera ones through RegisterCameraComponents. Most fields are
 * a key and a member pointer, with a range on many numbers; the car paint list is the exception
 * and has its own reader, ReadCarMaterials. Components without fields are registered by name
 * alone.
 */
#include "vehicle/register_drive_components.h"

#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "platform/input/key_code.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/ui_widget.h"
#include "platform/vehicle/vehicle_physics.h"
#include "platform/render/material.h"
#include "platform/render/model_library.h"
#include "platform/render/model_renderer.h"
#include "platform/ui/ui_callback.h"
#include "vehicle/arrow.h"
#include "vehicle/billboard.h"
#include "vehicle/car_audio_player.h"
#include "vehicle/car_damage_look.h"
#include "vehicle/car_impact_sound.h"
#include "vehicle/car_models.h"
#include "vehicle/car_status.h"
#include "vehicle/car_steering_wheel.h"
#include "vehicle/cars_colors.h"
#include "vehicle/cockpit_gauges.h"
#include "vehicle/skid_marks.h"
#include "vehicle/tyre_smoke.h"
#include "vehicle/impact_sparks.h"
#include "vehicle/checkpoints.h"
#include "vehicle/config_car_loader.h"
#include "vehicle/crashable.h"
#include "vehicle/crashable_watch.h"
#include "vehicle/desktop_drive_controls.h"
#include "vehicle/gui_drive.h"
#include "vehicle/gui_drive_buttons.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/lap_timer.h"
#include "vehicle/limit_rotation.h"
#include "vehicle/manager_drive.h"
#include "vehicle/odometer.h"
#include "vehicle/paint_car.h"
#include "vehicle/player_car_touch_reset.h"
#include "vehicle/register_camera_components.h"
#include "vehicle/rotate.h"
#include "vehicle/traffic_attach_test.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac {

namespace {

// `carMaterial`: one material a renderer, each {"name": ..., "color": [r, g, b, a]}.
bool ReadCarMaterials(PaintCar& paint, const nlohmann::json& j, engine::FieldContext& ctx, std::string& err) {
  // The comma expression stores the message and returns false in one statement, so the caller
  // finds the reason in err.
  if (!j.is_array()) return err = "expected an array of materials", false;
  // Emptied first so that a repeated read replaces the list. A failure part way keeps what was
  // read before it: with a bad third entry the list holds two materials.
  paint.carMaterial.clear();
  // An empty array is accepted. The list then stays empty, which PaintCar::IniPaintMaterials takes
  // as painting the material each renderer already has, without a warning.
  for (const nlohmann::json& m : j) {
    if (!m.is_object()) return err = "expected a material object", false;
    // The name is optional and falls back to CarPaint, so an empty object is a valid entry.
    auto material = engine::Material::Create(m.value("name", std::string("CarPaint")));
    // Without this key the material keeps the colour that Create gave it.
    if (m.contains("color")) {
      engine::Color color(1);
      if (!engine::FieldTraits<engine::Color>::Read(m["color"], color, ctx, err)) return false;
      material->SetMainColor(color);
    }
    // The order of the array has to be kept, because IniPaintMaterials pairs entry i with renderer
    // i.
    paint.carMaterial.push_back(std::move(material));
  }
  return true;
}

}  // namespace

void RegisterDriveComponents(engine::ComponentRegistry& r) {
  // The player car's and the traffic cars' models, which their templates name.
  static const bool carsAdded = [] {
    // Runs on the first call only, as part of initialising the static. The model library is
    // shared, so filling a second registry does not add the models to it again.
    AddCarModels(engine::ModelLibrary::Instance());
    return true;
  }();
  (void)carsAdded;
  // Needs no car or loader yet: the finder only returns the reset object, which looks for the
  // player car at the moment it is asked to reset.
  PlayerCarTouchReset::Install();
  // Twelve names matched to CarFeature by position, so a feature added to the enum needs its name
  // at the same place here.
  engine::EnumNames::Register<CarFeature>({"GAS", "BRAKES", "DIR_LEFT", "DIR_RIGHT", "HANDBRAKE", "NEXT_CAMERA",
                                           "RESET_CAR", "ABS", "TC", "ESP", "PAUSE", "REPAIR"});

  r.Register<Manager_CarLoader>("Manager_CarLoader");
  // The key carPostitionInitialSpawnPoint repeats the member's spelling, and data has to spell it
  // the same way.
  r.Register<Config_CarLoader>("Config_CarLoader")
      .Field("playerCarTemplate", &Config_CarLoader::playerCarTemplate)
      .Field("carPostitionInitialSpawnPoint", &Config_CarLoader::carPostitionInitialSpawnPoint)
      .Field("carEulerRotationInitialSpawnPoint", &Config_CarLoader::carEulerRotationInitialSpawnPoint);

  // Manager_Drive looks for this component on the loaded car and hands it to the HUD; a car
  // template without it leaves the HUD's input controller null.
  r.Register<VehicleVarnelInput>("VehicleVarnelInput")
      .Field("target", &VehicleVarnelInput::target)
      .Field("continuousForwardAndReverse", &VehicleVarnelInput::continuousForwardAndReverse)
      .Field("resetVehicleKey", &VehicleVarnelInput::resetVehicleKey)
      .Field("currentCar", &VehicleVarnelInput::currentCar)
      .Field("brakeLights", &VehicleVarnelInput::brakeLights)
      .Field("timeBreaking", &VehicleVarnelInput::timeBreaking, engine::FieldRange{0, 3600});

  // Also handed to the HUD by Manager_Drive. The keys follow the members letter for letter, so
  // thirdPersionCameraDistance and thirdPersonCameraHeight differ in spelling and SteeringWheels
  // starts with a capital. The height may be negative, the distance may not.
  r.Register<CarStatus>("CarStatus")
      .Field("rendererBody", &CarStatus::rendererBody)
      .Field("defaultCarColor", &CarStatus::defaultCarColor)
      .Field("steeringWheelMax", &CarStatus::steeringWheelMax, engine::FieldRange{0, 3600})
      .Field("SteeringWheels", &CarStatus::SteeringWheels)
      .Field("speedMaxFOV", &CarStatus::speedMaxFOV, engine::FieldRange{0, 1000})
      .Field("fovAnimationCurve", &CarStatus::fovAnimationCurve)
      .Field("multiplier", &CarStatus::multiplier, engine::FieldRange{0, 100})
      .Field("thirdPersionCameraDistance", &CarStatus::thirdPersionCameraDistance, engine::FieldRange{0, 1000})
      .Field("thirdPersonCameraHeight", &CarStatus::thirdPersonCameraHeight, engine::FieldRange{-1000, 1000});

  r.Register<CarDamageLook>("CarDamageLook")
      .Field("body", &CarDamageLook::body)
      .Field("windows", &CarDamageLook::windows)
      .Field("crackedWindowsModel", &CarDamageLook::crackedWindowsModel)
      .Field("crackAtM", &CarDamageLook::crackAtM, engine::FieldRange{0, 10});
  // The three slip and speed thresholds have the same names and ranges as those of TyreSmoke below
  // but are separate members, so tuning the marks leaves the smoke as it was.
  r.Register<SkidMarks>("SkidMarks")
      .Field("minSlipRatio", &SkidMarks::minSlipRatio, engine::FieldRange{0, 100})
      .Field("minSlipAngleDeg", &SkidMarks::minSlipAngleDeg, engine::FieldRange{0, 90})
      .Field("minSpeedMps", &SkidMarks::minSpeedMps, engine::FieldRange{0, 1000})
      .Field("markWidthM", &SkidMarks::markWidthM, engine::FieldRange{0, 10})
      .Field("minSegmentM", &SkidMarks::minSegmentM, engine::FieldRange{0, 100});
  // The range of puffEveryS includes 0, so the component can be handed a zero interval.
  r.Register<TyreSmoke>("TyreSmoke")
      .Field("minSlipRatio", &TyreSmoke::minSlipRatio, engine::FieldRange{0, 100})
      .Field("minSlipAngleDeg", &TyreSmoke::minSlipAngleDeg, engine::FieldRange{0, 90})
      .Field("minSpeedMps", &TyreSmoke::minSpeedMps, engine::FieldRange{0, 1000})
      .Field("puffEveryS", &TyreSmoke::puffEveryS, engine::FieldRange{0, 3600})
      .Field("puffLifeS", &TyreSmoke::puffLifeS, engine::FieldRange{0, 60});
  // Each range bounds one field on its own; how minImpactMps and fullImpactMps relate to each
  // other is left to the data. The same holds for CarImpactSound.
  r.Register<ImpactSparks>("ImpactSparks")
      .Field("minImpactMps", &ImpactSparks::minImpactMps, engine::FieldRange{0, 1000})
      .Field("fullImpactMps", &ImpactSparks::fullImpactMps, engine::FieldRange{0, 1000})
      .Field("fewest", &ImpactSparks::fewest, engine::FieldRange{0, 10000});
  // Both angles accept either sign, while the full-scale speed starts at 0.
  r.Register<CockpitGauges>("CockpitGauges")
      .Field("speedNeedle", &CockpitGauges::speedNeedle)
      .Field("revNeedle", &CockpitGauges::revNeedle)
      .Field("fullScaleSpeedKmh", &CockpitGauges::fullScaleSpeedKmh, engine::FieldRange{0, 10000})
      .Field("restAngle", &CockpitGauges::restAngle, engine::FieldRange{-360, 360})
      .Field("sweepAngle", &CockpitGauges::sweepAngle, engine::FieldRange{-360, 360});

  r.Register<CarImpactSound>("CarImpactSound")
      .Field("clip", &CarImpactSound::clip)
      .Field("minImpactMps", &CarImpactSound::minImpactMps, engine::FieldRange{0, 1000})
      .Field("fullImpactMps", &CarImpactSound::fullImpactMps, engine::FieldRange{0, 1000});
  r.Register<CarAudioPlayer>("CarAudioPlayer")
      .Field("engineClip", &CarAudioPlayer::engineClip)
      .Field("skidClip", &CarAudioPlayer::skidClip)
      .Field("engineVolume", &CarAudioPlayer::engineVolume, engine::FieldRange{0, 1})
      .Field("skidVolume", &CarAudioPlayer::skidVolume, engine::FieldRange{0, 1});

  // Called from here, so code that registers the drive components gets the camera ones too and
  // needs no second call.
  RegisterCameraComponents(r);
  // No field for guiDrive: the HUD puts itself there when it is created, so data has nothing to
  // set.
  r.Register<Manager_Drive>("Manager_Drive");
  // Only the parts that belong to the HUD have keys. What depends on the car, such as currentCar,
  // carStatus and isCarReady, is filled in by Manager_Drive once a car has loaded.
  r.Register<GUI_Drive>("GUI_Drive")
      .Field("tgABS", &GUI_Drive::tgABS)
      .Field("tgTC", &GUI_Drive::tgTC)
      .Field("tgESP", &GUI_Drive::tgESP)
      .Field("lbSpeed", &GUI_Drive::lbSpeed)
      .Field("lbSpeedUnit", &GUI_Drive::lbSpeedUnit)
      .Field("lbOdometerUnit", &GUI_Drive::lbOdometerUnit)
      .Field("lbGear", &GUI_Drive::lbGear)
      .Field("spRevs", &GUI_Drive::spRevs)
      .Field("pnHUD", &GUI_Drive::pnHUD)
      .Field("steer", &GUI_Drive::steer)
      .Field("arrows", &GUI_Drive::arrows)
      .Field("carSteeringWheel", &GUI_Drive::carSteeringWheel);
  r.Register<GUI_DriveButtons>("GUI_DriveButtons").Field("carFeature", &GUI_DriveButtons::carFeature);
  r.Register<DesktopDriveControls>("DesktopDriveControls").Field("guiDrive", &DesktopDriveControls::guiDrive);

  // The paint of the cars that the references' traffic spawner makes.
  engine::EnumNames::Register<PaintCar::PaintGroup>({"paintGroup0", "paintGroup1", "paintGroup2"});
  engine::EnumNames::Register<CarsColors::ColorGroups>({"colorGroup0", "colorGroup1", "colorGroup2"});
  // carMaterial needs the custom reader because its entries are objects from which new materials
  // are built. It runs parallel to carRenderer, so the two lists in the data should have the same
  // length and order, unless carMaterial is left empty.
  r.Register<PaintCar>("PaintCar")
      .Field("carRenderer", &PaintCar::carRenderer)
      .Field("paintGroup", &PaintCar::paintGroup)
      .Custom("carMaterial", ReadCarMaterials);
  // The key colorGroups is a field of its own, one letter away from the three numbered ones.
  r.Register<CarsColors>("CarsColors")
      .Field("colorGroup0", &CarsColors::colorGroup0)
      .Field("colorGroup1", &CarsColors::colorGroup1)
      .Field("colorGroup2", &CarsColors::colorGroup2)
      .Field("colorGroups", &CarsColors::colorGroups);

  // The checkpoint course, the HUD's lap clock and odometer, the world's small behaviours.
  r.Register<Checkpoints>("Checkpoints").Field("arrow", &Checkpoints::arrow);
  r.Register<Waypoint>("Waypoint");
  // A negative rotationSpeed is within the range, so the sign can be chosen in the data.
  r.Register<Arrow>("Arrow")
      .Field("rotationSpeed", &Arrow::rotationSpeed, engine::FieldRange{-100000, 100000})
      .Field("offsetFromCamera", &Arrow::offsetFromCamera);
  r.Register<LapTimer>("LapTimer")
      .Field("pnLap", &LapTimer::pnLap)
      .Field("lbLapTime", &LapTimer::lbLapTime)
      .Field("lbBestLap", &LapTimer::lbBestLap);
  // Both references may be left out. Without guiDrive, Odometer::Awake takes the GUI_Drive on its
  // own object; without lbOdometer the distance is still added up and saved, and only the display
  // is skipped.
  r.Register<Odometer>("Odometer").Field("lbOdometer", &Odometer::lbOdometer).Field("guiDrive", &Odometer::guiDrive);
  // The key crashSound sets the member crashSoundName, the one place in this function where key
  // and member differ. The mass range starts at 0.001 instead of 0, which keeps out a zero mass,
  // whose inverse is not finite.
  r.Register<Crashable>("Crashable")
      .Field("crashSound", &Crashable::crashSoundName)
      .Field("resetDistance", &Crashable::resetDistance, engine::FieldRange{0, 100000})
      .Field("mass", &Crashable::mass, engine::FieldRange{0.001, 100000})
      .Field("respawnable", &Crashable::respawnable)
      .Field("isPlane", &Crashable::isPlane)
      .Field("onCrash", &Crashable::onCrash)
      .Field("onReset", &Crashable::onReset);
  // This component and the four after it expose no fields, so data can add them to an object but
  // not tune them.
  r.Register<CrashableWatch>("CrashableWatch");
  r.Register<Rotate>("Rotate");
  r.Register<Billboard>("Billboard");
  r.Register<LimitRotation>("LimitRotation");
  r.Register<TrafficAttachTest>("TrafficAttachTest");
}

}  // namespace tarmac
