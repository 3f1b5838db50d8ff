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
#include "platform/render/model_library.h"
#include "vehicle/car_audio_player.h"
#include "vehicle/car_models.h"
#include "vehicle/car_status.h"
#include "vehicle/car_steering_wheel.h"
#include "vehicle/cars_colors.h"
#include "vehicle/config_car_loader.h"
#include "vehicle/desktop_drive_controls.h"
#include "vehicle/gui_drive.h"
#include "vehicle/gui_drive_buttons.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "vehicle/paint_car.h"
#include "vehicle/player_car_touch_reset.h"
#include "vehicle/register_camera_components.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac {

void RegisterDriveComponents(engine::ComponentRegistry& r) {
  // The player car's and the traffic cars' models, which their templates name.
  static const bool carsAdded = [] {
    AddCarModels(engine::ModelLibrary::Instance());
    return true;
  }();
  (void)carsAdded;
  PlayerCarTouchReset::Install();
  engine::EnumNames::Register<CarFeature>({"GAS", "BRAKES", "DIR_LEFT", "DIR_RIGHT", "HANDBRAKE", "NEXT_CAMERA",
                                           "RESET_CAR", "ABS", "TC", "ESP", "PAUSE", "REPAIR"});

  r.Register<Manager_CarLoader>("Manager_CarLoader");
  r.Register<Config_CarLoader>("Config_CarLoader")
      .Field("playerCarTemplate", &Config_CarLoader::playerCarTemplate)
      .Field("carPostitionInitialSpawnPoint", &Config_CarLoader::carPostitionInitialSpawnPoint)
      .Field("carEulerRotationInitialSpawnPoint", &Config_CarLoader::carEulerRotationInitialSpawnPoint);

  r.Register<VehicleVarnelInput>("VehicleVarnelInput")
      .Field("target", &VehicleVarnelInput::target)
      .Field("continuousForwardAndReverse", &VehicleVarnelInput::continuousForwardAndReverse)
      .Field("resetVehicleKey", &VehicleVarnelInput::resetVehicleKey)
      .Field("currentCar", &VehicleVarnelInput::currentCar)
      .Field("brakeLights", &VehicleVarnelInput::brakeLights)
      .Field("timeBreaking", &VehicleVarnelInput::timeBreaking);

  r.Register<CarStatus>("CarStatus")
      .Field("rendererBody", &CarStatus::rendererBody)
      .Field("defaultCarColor", &CarStatus::defaultCarColor)
      .Field("steeringWheelMax", &CarStatus::steeringWheelMax)
      .Field("SteeringWheels", &CarStatus::SteeringWheels)
      .Field("speedMaxFOV", &CarStatus::speedMaxFOV)
      .Field("fovAnimationCurve", &CarStatus::fovAnimationCurve)
      .Field("multiplier", &CarStatus::multiplier)
      .Field("thirdPersionCameraDistance", &CarStatus::thirdPersionCameraDistance)
      .Field("thirdPersonCameraHeight", &CarStatus::thirdPersonCameraHeight);

  r.Register<CarAudioPlayer>("CarAudioPlayer")
      .Field("engineClip", &CarAudioPlayer::engineClip)
      .Field("skidClip", &CarAudioPlayer::skidClip)
      .Field("engineVolume", &CarAudioPlayer::engineVolume)
      .Field("skidVolume", &CarAudioPlayer::skidVolume);

  RegisterCameraComponents(r);
  r.Register<Manager_Drive>("Manager_Drive");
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
  r.Register<PaintCar>("PaintCar").Field("carRenderer", &PaintCar::carRenderer).Field("paintGroup", &PaintCar::paintGroup);
  r.Register<CarsColors>("CarsColors")
      .Field("colorGroup0", &CarsColors::colorGroup0)
      .Field("colorGroup1", &CarsColors::colorGroup1)
      .Field("colorGroup2", &CarsColors::colorGroup2)
      .Field("colorGroups", &CarsColors::colorGroups);
}

}  // namespace tarmac
