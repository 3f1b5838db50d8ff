// The real game on a data folder it cannot write: it starts, reads the settings of an earlier
// run, says once in the log that changes are kept in memory, and tells the player on the
// main menu in their language. On a folder it can write, the menu shows no such line.
#include <gtest/gtest.h>

#include <iostream>

#include "game_base/settings_not_kept_notice.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_system.h"
#include "scripted_game.h"
#include "support/read_only_folder.h"

namespace tarmac::e2e {
namespace {

constexpr int MENU_SCENE = 1;
constexpr int SPANISH = 1;
constexpr char NOTICE[] = "LbSettingsNotKept";

// Find sees active objects only: a hidden notice is not found.
bool NoticeShown(ScriptedGame& game) {
  engine::GameObject* go = game.Find(NOTICE);
  return go && go->activeInHierarchy();
}

TEST(UnwritableDataDir, TheGameStartsOnWhatItCanReadAndTellsThePlayer) {
  TempDataDir dir;
  {
    // An earlier run: consent given, the menu in Spanish. No notice on a folder that keeps changes.
    ScriptedGame game(dir.path(), ScriptedGame::Options{.consentGiven = true});
    engine::Preferences::Of(game.engine()).scrambled().SetInt("language", SPANISH);
    ASSERT_TRUE(game.WaitForScene(MENU_SCENE));
    game.Step(2);
    const auto notices = game.engine().FindObjectsOfType<SettingsNotKeptNotice>(true);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->gameObject()->name(), NOTICE);
    EXPECT_FALSE(notices[0]->gameObject()->activeInHierarchy());
  }
  const auto result = engine::testing::RunWithReadOnlyFolder(dir.path(), [&] {
    int failed = 0;
    auto expect = [&failed](bool ok, const std::string& what) {
      if (!ok) std::cerr << "check failed: " << what << "\n";
      failed += ok ? 0 : 1;
    };
    ScriptedGame game(dir.path());
    // Consent read from the folder: the game goes straight to the menu.
    expect(game.WaitForScene(MENU_SCENE), "the menu is reached without the consent screen");
    game.Step(2);
    expect(NoticeShown(game), "the notice is on the menu");
    const auto* label = game.Find(NOTICE) ? game.Find(NOTICE)->GetComponent<engine::UILabel>() : nullptr;
    const auto& texts = engine::UISystem::Of(game.engine()).localization();
    expect(texts.language() == "Spanish", "the language read from the folder: " + texts.language());
    expect(label && label->text == texts.Get(SettingsNotKeptNotice::TEXT_KEY) &&
               label->text.rfind("Tus cambios no se pueden guardar", 0) == 0,
           "the notice is in Spanish: '" + (label ? label->text : "") + "'");
    expect(game.log().CountContaining("cannot be written") == 1, "one warning names the folder");
    for (const auto& e : game.log().Entries())
      if (e.level >= engine::LogLevel::Warning && e.message.find("cannot be written") == std::string::npos &&
          (e.message.find("Store") != std::string::npos || e.message.find("data folder") != std::string::npos))
        expect(false, "no other storage message: " + e.message);
    engine::Preferences::Of(game.engine()).scrambled().SetInt("language", 0);
    return failed;
  });
  if (!result) GTEST_SKIP() << "this machine cannot make a folder read-only for root (no mount namespace)";
  EXPECT_EQ(0, *result) << "see the child's checks above";
  // The change made on the read-only folder was not kept.
  ScriptedGame game(dir.path());
  EXPECT_EQ(SPANISH, engine::Preferences::Of(game.engine()).scrambled().GetInt("language", 0));
}

}  // namespace
}  // namespace tarmac::e2e
