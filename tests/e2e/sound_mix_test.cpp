// What a player hears at the default volumes, mixed through a loopback device in the
// running game: the music sits well under the engine at full throttle, the engine sounds
// different on and off the throttle, and the wind comes up with speed. The levels are
// printed for docs/audio.md.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "menus/manager_game_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "scripted_game.h"
#include "vehicle/car_audio_player.h"
#include "vehicle/car_impact_sound.h"

namespace tarmac::e2e {
namespace {

double Db(const std::vector<float>& v) {
  double sum = 0;
  for (float s : v) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / std::max<size_t>(v.size(), 1));
  return 20.0 * std::log10(std::max(rms, 1e-9));
}

class SoundMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptedGame::Options o;
    o.consentGiven = true;
    o.physics = true;
    o.loopbackAudio = true;
    game = std::make_unique<ScriptedGame>(dir.path(), o);
    audio = &engine::AudioSystem::Of(game->engine());
    ASSERT_TRUE(game->WaitForScene(1));
    game->Step(30);
    // The menus are silent: no mixer is made for them.
    EXPECT_FALSE(audio->hasDevice());
    ASSERT_TRUE(game->DriveFromMenu("BtFreeMode"));
    if (!audio->device().isLoopback()) GTEST_SKIP() << "OpenAL Soft loopback rendering is not available here";
    ASSERT_TRUE(game->StepUntil([&] { return game->Find("PlayerCar") != nullptr; }, 3000));
    game->Step(60);
    player = game->Find("PlayerCar")->GetComponent<CarAudioPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(game->Find("PlayerCar")->GetComponent<CarImpactSound>(), nullptr) << "the car bangs when it hits";
    music = Manager_GameMenu::instance() ? Manager_GameMenu::instance()->audioSource.Get() : nullptr;
    ASSERT_NE(music, nullptr);
  }
  // One frame of the game, then what the device mixed for it.
  std::vector<float> Hear(int frames) {
    std::vector<float> all;
    for (int i = 0; i < frames; ++i) {
      game->Step();
      std::vector<float> part = audio->Render(audio->device().sampleRate() / 60);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }
  // Level of the car alone and of the music alone, over the next `frames` frames each.
  void Levels(int frames, double& car, double& tune) {
    const float musicVolume = music->volume();
    music->SetVolume(0.0f);
    car = Db(Hear(frames));
    music->SetVolume(musicVolume);
    // The car player sets its loops' volumes every frame from these loudness fields.
    float* loudness[] = {&player->engineVolume, &player->engineOffLoadVolume, &player->skidVolume,
                         &player->windVolume};
    float kept[4];
    for (int i = 0; i < 4; ++i) kept[i] = *loudness[i], *loudness[i] = 0.0f;
    tune = Db(Hear(frames));
    for (int i = 0; i < 4; ++i) *loudness[i] = kept[i];
  }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::AudioSystem* audio = nullptr;
  CarAudioPlayer* player = nullptr;
  engine::AudioSource* music = nullptr;
};

TEST_F(SoundMixTest, TheMusicSitsUnderTheEngineAndTheEngineFollowsTheThrottle) {
  double idleCar = 0, idleMusic = 0;
  Levels(60, idleCar, idleMusic);
  game->Play("0 keydown UpArrow\n", 0);
  game->Step(60 * 4);
  double fullCar = 0, fullMusic = 0;
  Levels(60, fullCar, fullMusic);
  game->Step();
  const float onLoad = player->engineSource()->volume(), offLoad = player->engineOffLoadSource()->volume();
  game->Play("0 keyup UpArrow\n", 0);
  game->Step(90);
  const float liftedOn = player->engineSource()->volume(), liftedOff = player->engineOffLoadSource()->volume();
  std::printf("[ mix      ] idle: car %.1f dBFS, music %.1f dBFS; full throttle: car %.1f dBFS, music %.1f dBFS "
              "(music %.1f dB under the car); wind %.2f\n",
              idleCar, idleMusic, fullCar, fullMusic, fullCar - fullMusic, player->windSource()->volume());
  EXPECT_GE(fullCar - fullMusic, 6.0) << "the music must sit well under the engine at full throttle";
  EXPECT_GT(fullCar, idleCar + 3.0) << "full throttle is louder than idling";
  EXPECT_GT(fullMusic, -60.0) << "the music still plays";
  // On the throttle the harsh loop leads; lifting off hands over to the softer one.
  EXPECT_GT(onLoad, 2 * offLoad);
  EXPECT_GT(liftedOff, liftedOn);
  EXPECT_GT(player->windSource()->volume(), 0.01f) << "the wind is up at speed";
}

}  // namespace
}  // namespace tarmac::e2e
