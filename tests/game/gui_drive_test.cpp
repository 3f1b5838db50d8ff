// The driving HUD from the game's own template: binding a car, read-outs, units, the
// control groups, driver aids, camera cycling, reset, repair, fingers and keys.
#include <cmath>

#include "drive_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"
#include "vehicle/car_camera_position.h"
#include "vehicle/desktop_drive_controls.h"
#include "vehicle/gui_drive_buttons.h"

namespace tarmac::drive_test {
namespace {

using engine::KeyCode;
using TypeControl = Manager_PlayerSettings::TypeControl;

// Adds injected touches and keys to the full world. The input helpers run a frame after each
// change, so a check that follows sees the HUD's reaction.
class GuiDriveTest : public DriveFixture {
 protected:
  void SetUp() override {
    World();
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use gui
    // without checking it.
    ASSERT_NE(gui, nullptr);
    in = &engine::Input::Of(t.engine());
  }
  // Uses EXPECT because the ASSERT macros need a function returning void; a failed binding is
  // reported and the test carries on.
  GameObject* BoundCar() {
    GameObject* car = SpawnCar();
    EXPECT_TRUE(gui->isCarReady);
    return car;
  }
  // A finger on the HUD object of that name, as a player's would land on it.
  void Finger(const char* name, bool down, int id = 0) {
    // The widget's centre is looked up anew for both press and release. The id tells fingers
    // apart, so a release has to carry the id of its press.
    GameObject* go = t->Find(name);
    ASSERT_NE(go, nullptr) << name;
    const Vec3 c = go->GetComponent<engine::UIWidget>()->worldCenter();
    in->InjectTouch(id, c.x, c.y, down ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
    Step();
  }
  // Press and release fall in separate frames, so a tap moves the world on by two steps.
  void Tap(const char* name) {
    Finger(name, true);
    Finger(name, false);
  }
  // The name must exist in the scene, as the result of Find is used unchecked.
  bool Shown(const char* name) { return t->Find(name)->GetComponent<engine::UIWidget>()->isVisible(); }
  void Key(KeyCode key, bool down) {
    in->InjectKey(key, down);
    Step();
  }
  engine::Input* in = nullptr;
};

// Traction control alone is switched off before the car spawns. Finding it off while ABS and
// stability control are on shows that the stored values reach the right fields.
TEST_F(GuiDriveTest, TheHudRegistersAndTheLoadedCarIsBoundWithTheStoredAids) {
  EXPECT_EQ(drive->guiDrive.Get(), gui);
  EXPECT_FALSE(gui->isCarReady);
  settings->SetTc(false);
  GameObject* car = BoundCar();
  EXPECT_EQ(gui->currentCar.Get(), car);
  EXPECT_EQ(gui->cameraController.Get(), cameraController);
  EXPECT_EQ(gui->currentCarInputController.Get(), On<VehicleVarnelInput>(car));
  EXPECT_EQ(gui->currentVehicleDamage.Get(), On<engine::VehicleDamage>(car));
  EXPECT_EQ(gui->carStatus.Get(), On<CarStatus>(car));
  auto* controller = On<engine::VehiclePhysics>(car);
  EXPECT_TRUE(controller->abs);
  EXPECT_FALSE(controller->tractionControl);
  EXPECT_TRUE(controller->stabilityControl);
}

// The finger on the gas is not lifted, so the car keeps accelerating through the 200 frames of the
// four seconds.
TEST_F(GuiDriveTest, ReadoutsFollowTheCarInThePlayersUnit) {
  GameObject* car = BoundCar();
  Finger("BtGas", true);
  Seconds(4.0);
  auto* status = On<CarStatus>(car);
  const float ms = status->GetSpeedMSFloat();
  // Fatal, because a car standing still could match the read-outs without proving that they follow
  // it.
  ASSERT_GT(ms, 5.0f);
  EXPECT_EQ(gui->lbSpeed->text, Converter::MSToStringKMH(ms, false));
  EXPECT_EQ(gui->lbGear->text, status->GetGear());
  EXPECT_NE(gui->lbGear->text, "N");
  EXPECT_NEAR(gui->spRevs->fillAmount, engine::Clamp01(status->GetRevs01Range()), 1e-5f);
  EXPECT_GT(gui->spRevs->fillAmount, 0.0f);
  EXPECT_EQ(gui->lbSpeedUnit->text, "KMH");

  settings->SetUnits(Units::MPH);
  // The new unit is picked up on Resume, and the frame after it rewrites the texts.
  gui->Resume();
  Step();
  EXPECT_EQ(gui->lbSpeedUnit->text, "MPH");
  EXPECT_EQ(gui->lbOdometerUnit->text, "MI");
  EXPECT_EQ(gui->lbSpeed->text, Converter::MSToStringMPH(status->GetSpeedMSFloat(), false));
}

// The cases end on ARROWS, so the test also proves that a hidden group comes back. ACCEL shows
// neither group.
TEST_F(GuiDriveTest, ControlGroupFollowsTheControlTypeOnResume) {
  EXPECT_TRUE(Shown("Arrows"));
  EXPECT_FALSE(Shown("Steer"));
  const std::pair<TypeControl, std::pair<bool, bool>> cases[] = {
      {TypeControl::STEER, {false, true}}, {TypeControl::ACCEL, {false, false}}, {TypeControl::ARROWS, {true, false}}};
  for (const auto& [type, shown] : cases) {
    settings->SetTypeControl(type);
    gui->Resume();
    EXPECT_EQ(Shown("Arrows"), shown.first);
    EXPECT_EQ(Shown("Steer"), shown.second);
  }
}

// Two touch ids are down at once, so lifting the gas finger has to clear its own flag and leave
// the steering one set.
TEST_F(GuiDriveTest, PedalsAndArrowsAreHeldWhileAFingerIsDown) {
  GameObject* car = BoundCar();
  auto* input = On<VehicleVarnelInput>(car);
  Finger("BtGas", true);
  EXPECT_TRUE(input->isGas);
  Finger("BtLeft", true, 1);  // a second thumb steers at the same time
  EXPECT_TRUE(input->isLeft && input->isGas);
  Finger("BtGas", false);
  EXPECT_FALSE(input->isGas);
  EXPECT_TRUE(input->isLeft);
  Finger("BtLeft", false, 1);
  Finger("BtBrake", true);
  EXPECT_TRUE(input->isBraking);
  Finger("BtBrake", false);
  Finger("BtHandbrake", true);
  EXPECT_TRUE(input->isHandBrake);
  Finger("BtHandbrake", false);
  EXPECT_FALSE(input->isHandBrake || input->isBraking || input->isLeft);
}

TEST_F(GuiDriveTest, AbsOffIsStoredAndTheNextCarIsBoundWithIt) {
  Tap("TgABS");  // before any car: nothing changes, not even the store
  EXPECT_TRUE(settings->GetAbs());
  // Sets the toggles from the stored aids again, so the next tap on ABS turns it off. A toggle
  // left off by the tap above would be turned on instead.
  gui->ResetCarHelpers();

  GameObject* car = BoundCar();
  Tap("TgABS");
  EXPECT_FALSE(gui->tgABS->value());
  EXPECT_FALSE(On<engine::VehiclePhysics>(car)->abs);
  EXPECT_FALSE(settings->GetAbs());
  Tap("TgESP");
  EXPECT_FALSE(On<engine::VehiclePhysics>(car)->stabilityControl);
  EXPECT_FALSE(settings->GetEsp());

  // A second car shows that the stored choice is applied at binding: ABS stays off, while the
  // untouched traction control is on.
  GameObject* next = SpawnCar();
  EXPECT_FALSE(On<engine::VehiclePhysics>(next)->abs);
  EXPECT_TRUE(On<engine::VehiclePhysics>(next)->tractionControl);
  // A new HUD (the next game scene) starts with the toggles as stored.
  t->Destroy(gui->gameObject());
  // Lets the old HUD go before its successor is created. Until the next line assigns it, gui must
  // not be used.
  Step();
  gui = t->Instantiate(engine::TemplateRef{HUD_TEMPLATE})->GetComponent<GUI_Drive>();
  Step();
  EXPECT_FALSE(gui->tgABS->value());
  EXPECT_TRUE(gui->tgTC->value());
}

TEST_F(GuiDriveTest, CameraButtonCyclesTheAnchorsFromLeftFrontWheel) {
  GameObject* car = BoundCar();
  auto* status = On<CarStatus>(car);
  const CarCameraPosition::Positions kinds[] = {CarCameraPosition::Positions::ThirdPerson,
                                                CarCameraPosition::Positions::LeftFrontWheel,
                                                CarCameraPosition::Positions::Bonnet,
                                                CarCameraPosition::Positions::DriverSeat};
  // The template's anchors carry no CarCameraPosition, so the test adds one to each, in template
  // order.
  for (int i = 0; i < 4; ++i) status->cameraTransforms[i]->AddComponent<CarCameraPosition>()->position = kinds[i];
  EXPECT_FALSE(status->currentCameraPosition);
  const CarCameraPosition::Positions expected[] = {kinds[1], kinds[2], kinds[3], kinds[0], kinds[1]};
  // The index starts at 0 and moves on before it is applied, so five taps give 1, 2, 3, 0, 1. The
  // wrap after 3 is why ThirdPerson comes fourth.
  for (auto want : expected) {
    Tap("BtCamera");
    ASSERT_TRUE(status->currentCameraPosition);
    EXPECT_EQ(status->currentCameraPosition->position, want);
  }
  EXPECT_EQ(gui->currentCameraIndex, 1);
  EXPECT_EQ(t.log.CountExact(GUI_DriveButtons::LOG_NEXT_CAMERA), 5);
  // An anchor without a camera position moves the index and applies nothing.
  t->DestroyImmediate(status->cameraTransforms[2]->GetComponent<CarCameraPosition>());
  // The index goes from 1 to 2, where the component was just removed, so the status keeps the
  // LeftFrontWheel position from the tap before.
  Tap("BtCamera");
  EXPECT_EQ(gui->currentCameraIndex, 2);
  EXPECT_EQ(status->currentCameraPosition->position, kinds[1]);
}

TEST_F(GuiDriveTest, ResetButtonLiftsAndLevelsTheCar) {
  GameObject* car = BoundCar();
  // A roll of 100 degrees puts the car past its side, so the levelling check below cannot pass by
  // chance.
  car->transform().SetPositionAndRotation({2, 0.5f, 2}, engine::EulerToQuat({0, 60, 100}));
  Tap("BtReset");
  // From 0.5 m the lift reaches about 3.5 m, which leaves a metre of margin for the fall.
  EXPECT_GT(car->transform().position().y, 2.5f);  // 3 m up, then a frame of falling
  EXPECT_NEAR(car->transform().up().y, 1.0f, 0.01f);
  EXPECT_EQ(t.log.CountExact(GUI_DriveButtons::LOG_RESET_CAR), 1);
}

TEST_F(GuiDriveTest, RepairRestoresADentedBody) {
  GameObject* car = BoundCar();
  auto* damage = On<engine::VehicleDamage>(car);
  std::vector<Vec3> box;
  // Eight corners of a box 1.6 m wide, 1 m high and 4 m long stand in for the body mesh. The
  // impact below lands exactly on the last one.
  for (float x : {-0.8f, 0.8f})
    for (float y : {0.2f, 1.2f})
      for (float z : {-2.0f, 2.0f}) box.push_back({x, y, z});
  damage->SetMeshVertices(box);
  damage->ApplyImpact({0.8f, 1.2f, 2.0f}, {-1, 0, 0}, 20.0f);
  // Without a real dent the repair check would pass with nothing repaired.
  ASSERT_GT(damage->MaxDeformationM(), 0.05f);
  Tap("BtRepair");
  // Repair runs over several frames, so the test waits 100 of them before it expects the shape
  // back and the flag cleared.
  Seconds(2.0);
  EXPECT_LT(damage->MaxDeformationM(), 1e-4f);
  EXPECT_FALSE(damage->repairing);
}

TEST_F(GuiDriveTest, KeysPressTheSameControlsAsFingers) {
  GameObject* car = BoundCar();
  auto* input = On<VehicleVarnelInput>(car);
  // Pairs each key with the input flag it holds, so one loop covers both the letter and the arrow
  // keys. A new binding needs just one more entry.
  const std::pair<KeyCode, bool VehicleVarnelInput::*> held[] = {
      {KeyCode::W, &VehicleVarnelInput::isGas},         {KeyCode::UpArrow, &VehicleVarnelInput::isGas},
      {KeyCode::S, &VehicleVarnelInput::isBraking},     {KeyCode::DownArrow, &VehicleVarnelInput::isBraking},
      {KeyCode::A, &VehicleVarnelInput::isLeft},        {KeyCode::LeftArrow, &VehicleVarnelInput::isLeft},
      {KeyCode::D, &VehicleVarnelInput::isRight},       {KeyCode::RightArrow, &VehicleVarnelInput::isRight},
      {KeyCode::Space, &VehicleVarnelInput::isHandBrake}};
  for (const auto& [key, flag] : held) {
    SCOPED_TRACE(engine::KeyCodes::Name(key));
    Key(key, true);
    EXPECT_TRUE(input->*flag);
    Key(key, false);
    EXPECT_FALSE(input->*flag);
  }
  // The ramps are the only way to the controller: a key moves the ramp one step a step.
  Key(KeyCode::W, true);  // seen in this frame's update, after its physics step
  EXPECT_FLOAT_EQ(input->gas, 0.0f);
  Step();
  EXPECT_NEAR(input->gas, VehicleVarnelInput::STEP_INCREMENT, 1e-6f);
  Key(KeyCode::W, false);

  Key(KeyCode::C, true);
  Key(KeyCode::C, false);
  EXPECT_EQ(gui->currentCameraIndex, 1);
  // Puts the car back near the ground, so a height above 2.5 m afterwards can only come from the
  // reset.
  car->transform().SetPosition({0, 0.3f, 0});
  Key(KeyCode::R, true);
  Key(KeyCode::R, false);
  EXPECT_GT(car->transform().position().y, 2.5f);
}

TEST_F(GuiDriveTest, GamepadTriggersAndStickPressTheControls) {
  GameObject* car = BoundCar();
  auto* input = On<VehicleVarnelInput>(car);
  in->InjectGamepadConnected(true);
  in->InjectGamepadAxis(engine::GamepadAxis::RightTrigger, 0.9f);
  // Negative X is stick left, so this has to set isLeft and not isRight.
  in->InjectGamepadAxis(engine::GamepadAxis::LeftX, -0.8f);
  Step();
  EXPECT_TRUE(input->isGas && input->isLeft);
  // Both axes return to zero in the frame that presses X, so the flags must clear while another
  // control is being pressed.
  in->InjectGamepadAxis(engine::GamepadAxis::RightTrigger, 0.0f);
  in->InjectGamepadAxis(engine::GamepadAxis::LeftX, 0.0f);
  in->InjectGamepadButton(engine::GamepadButton::X, true);
  Step();
  EXPECT_FALSE(input->isGas || input->isLeft);
  EXPECT_TRUE(input->isHandBrake);
}

TEST_F(GuiDriveTest, TiltControlSteersFromTheTiltKeys) {
  GameObject* car = BoundCar();
  settings->SetTypeControl(TypeControl::ACCEL);
  gui->Resume();
  Key(KeyCode::E, true);  // the desktop's tilt to the right
  Seconds(0.5);
  EXPECT_FLOAT_EQ(On<engine::VehiclePhysics>(car)->steerInput, 1.0f);
  Key(KeyCode::E, false);
  Key(KeyCode::D, true);  // the arrow keys press arrows that tilt steering ignores
  Seconds(0.5);
  EXPECT_TRUE(On<VehicleVarnelInput>(car)->isRight);
  // Steering was at full right when E was released. If D steered as well it would stay there, so a
  // drop below 0.5 shows the arrow flag is ignored.
  EXPECT_LT(On<engine::VehiclePhysics>(car)->steerInput, 0.5f);
}

TEST_F(GuiDriveTest, AKeyHeldBeforeTheCarArrivesPressesTheNewCar) {
  Key(KeyCode::W, true);
  GameObject* car = BoundCar();
  // Spawning already runs the frame that binds the car; one more lets the key still held reach the
  // new car's input.
  Step();
  EXPECT_TRUE(On<VehicleVarnelInput>(car)->isGas);
}

TEST_F(GuiDriveTest, PauseHidesTheHudAndResumeShowsIt) {
  BoundCar();
  Tap("BtPause");
  EXPECT_FALSE(gui->isShown());
  EXPECT_FALSE(Shown("BtGas"));
  // Resumes through the drive manager and not the HUD, which shows that the manager brings the HUD
  // back.
  drive->Resume();
  EXPECT_TRUE(gui->isShown());
}

TEST_F(GuiDriveTest, AfterAnAdButtonsUnderAFingerLookNormalAgain) {
  BoundCar();
  Finger("BtGas", true);
  Step(20);
  auto* button = t->Find("BtGas")->GetComponent<engine::UIButton>();
  EXPECT_EQ(button->state(), engine::UIButtonState::Pressed);
  // No frame runs between the event and the check, so the handler itself has to reset the button
  // while the finger is still down.
  ads->OnAdEnded.Raise();
  EXPECT_EQ(button->state(), engine::UIButtonState::Normal);
  EXPECT_EQ(t.log.CountExact(GUI_Drive::LOG_AD_ENDED), 1);
  EXPECT_TRUE(gui->currentCarInputController->isGas);  // the flags are the ads manager's to clear
}

TEST_F(GuiDriveTest, NeutralControlsWithTheHandbrakeHoldTheCarOnASlope) {
  // A 12 % ramp; the car parks across nothing but the slope.
  GameObject* ramp = t.Create("Ramp");
  // tan 7° is about 0.123, which gives the 12 % grade. The car is spawned with the same pitch, so
  // it starts parallel to the surface.
  ramp->transform().SetPositionAndRotation({0, 3, 60}, engine::EulerToQuat({-7, 0, 0}));
  ramp->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 60});
  GameObject* car = SpawnCar({0, 6.5f, 60}, {-7, 0, 0});
  Seconds(0.5);
  // Free wheels roll back down the slope...
  const Vec3 settled = car->transform().position();
  Seconds(1.0);
  EXPECT_GT(glm::distance(car->transform().position(), settled), 0.2f);
  // ...the handbrake stops them and holds the car.
  Key(KeyCode::Space, true);
  // Time to come to rest before the parked position is taken; braking distance would otherwise
  // count as creep.
  Seconds(1.5);
  const Vec3 parked = car->transform().position();
  Seconds(5.0);
  // Five centimetres in five seconds allows an average creep of at most 1 cm/s.
  EXPECT_LT(glm::distance(car->transform().position(), parked), 0.05f);
  EXPECT_LT(std::fabs(On<engine::VehiclePhysics>(car)->speed()), 0.02f);
}

// Uses a bare engine and not the fixture, because World would create the managers whose absence is
// tested here.
TEST(GuiDriveAlone, WithoutTheDriveManagerTheHudWarnsAndStaysUnregistered) {
  engine::testing::TestEngine t;
  t.Create("Hud")->AddComponent<GUI_Drive>();
  t.Step();
  EXPECT_EQ(t.log.CountExact(GUI_Drive::WARNING_NO_DRIVE), 1);
  EXPECT_EQ(t.log.CountExact(GUI_Drive::WARNING_NO_SETTINGS), 2);  // units and control group
}

}  // namespace
}  // namespace tarmac::drive_test
