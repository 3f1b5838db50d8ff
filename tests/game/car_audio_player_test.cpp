// The car's engine, skid and wind loops follow the values the vehicle audio works out;
// the engine sounds different on and off the throttle.
#include "drive_fixture.h"
#include "platform/audio/audio_source.h"
#include "vehicle/car_audio_player.h"

namespace tarmac::drive_test {
namespace {

class CarAudioPlayerTest : public DriveFixture {
 protected:
  void SetUp() override { World(false); }
};

TEST_F(CarAudioPlayerTest, LoopsPlayFromTheCarAndFollowRevsLoadSlipAndSpeed) {
  GameObject* car = SpawnCar();
  auto* player = On<CarAudioPlayer>(car);
  ASSERT_NE(player, nullptr);
  engine::AudioSource* engineLoop = player->engineSource();
  engine::AudioSource* offLoop = player->engineOffLoadSource();
  engine::AudioSource* skidLoop = player->skidSource();
  engine::AudioSource* windLoop = player->windSource();
  ASSERT_TRUE(engineLoop && offLoop && skidLoop && windLoop);
  for (auto* source : {engineLoop, offLoop, skidLoop, windLoop}) {
    ASSERT_TRUE(source->clip());
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(source->spatialBlend(), 0.5f);
  }
  EXPECT_EQ(engineLoop->clip()->name(), "EngineTone");
  Step(10);
  auto* audio = On<engine::VehicleAudio>(car);
  EXPECT_FLOAT_EQ(engineLoop->pitch(), audio->enginePitch());
  EXPECT_FLOAT_EQ(offLoop->pitch(), audio->enginePitch());
  // Idling: the off-throttle sound carries the engine, the on-load loop is low.
  EXPECT_GT(offLoop->volume(), engineLoop->volume());
  EXPECT_LT(windLoop->volume(), 1e-4f) << "no wind standing still";
  const float idlePitch = engineLoop->pitch();

  // Full throttle: the on-load loop takes over and the wind rises with speed.
  auto* input = On<VehicleVarnelInput>(car);
  input->Gas(true);
  Seconds(2.0);
  EXPECT_GT(audio->engineLoad(), 0.8f);
  EXPECT_GT(engineLoop->volume(), 2 * offLoop->volume());
  EXPECT_NEAR(engineLoop->volume(), audio->engineVolume() * player->engineVolume * (0.3f + 0.7f * audio->engineLoad()),
              1e-5f);
  EXPECT_GT(windLoop->volume(), 0.0f);
  EXPECT_FLOAT_EQ(windLoop->volume(), audio->windVolume() * player->windVolume);
  // The handbrake on: the rear tyres slide.
  input->Handbrake(true);
  input->DirRight(true);
  Seconds(0.6);
  EXPECT_GT(engineLoop->pitch(), idlePitch);
  EXPECT_FLOAT_EQ(skidLoop->volume(), audio->skidVolume() * player->skidVolume);
  EXPECT_GT(skidLoop->volume(), 0.0f);
}

}  // namespace
}  // namespace tarmac::drive_test
