// The car's engine and skid loops follow the values the vehicle audio works out.
#include "drive_fixture.h"
#include "platform/audio/audio_source.h"
#include "vehicle/car_audio_player.h"

namespace tarmac::drive_test {
namespace {

class CarAudioPlayerTest : public DriveFixture {
 protected:
  void SetUp() override { World(false); }
};

TEST_F(CarAudioPlayerTest, TwoLoopsPlayFromTheCarAndFollowRevsAndSlip) {
  GameObject* car = SpawnCar();
  auto* player = On<CarAudioPlayer>(car);
  ASSERT_NE(player, nullptr);
  engine::AudioSource* engineLoop = player->engineSource();
  engine::AudioSource* skidLoop = player->skidSource();
  ASSERT_TRUE(engineLoop && skidLoop);
  for (auto* source : {engineLoop, skidLoop}) {
    ASSERT_TRUE(source->clip());
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(source->spatialBlend(), 0.5f);
  }
  EXPECT_EQ(engineLoop->clip()->name(), "EngineTone");
  Step(10);
  auto* audio = On<engine::VehicleAudio>(car);
  EXPECT_FLOAT_EQ(engineLoop->pitch(), audio->enginePitch());
  EXPECT_FLOAT_EQ(engineLoop->volume(), audio->engineVolume() * player->engineVolume);
  const float idlePitch = engineLoop->pitch();

  // Full throttle with the handbrake on: the revs rise and the rear tyres slide.
  auto* input = On<VehicleVarnelInput>(car);
  input->Gas(true);
  Seconds(2.0);
  input->Handbrake(true);
  input->DirRight(true);
  Seconds(0.6);
  EXPECT_GT(engineLoop->pitch(), idlePitch);
  EXPECT_FLOAT_EQ(skidLoop->volume(), audio->skidVolume() * player->skidVolume);
  EXPECT_GT(skidLoop->volume(), 0.0f);
}

}  // namespace
}  // namespace tarmac::drive_test
