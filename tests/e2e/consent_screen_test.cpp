// First and later starts through the consent screen, played on the real scene list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/gdpr.h"
#include "app/manager_scenario_loader.h"
#include "game_base/title_settings_service.h"
#include "platform/storage/preferences.h"
#include "platform/ui/screen_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

constexpr int START_SCENE = 0;
constexpr int MENU_SCENE = 1;

// Counts GDPR::GDPRAccepted for the lifetime of the test.
class AcceptedCounter {
 public:
  // The event is static and outlives this object, so the handler is registered under `this` as its
  // owner key and the destructor removes it by the same key. Without that removal a later accept
  // would run a lambda holding a dangling pointer.
  AcceptedCounter() { GDPR::GDPRAccepted.Add([this] { ++count; }, this); }
  ~AcceptedCounter() { GDPR::GDPRAccepted.RemoveOwner(this); }
  int count = 0;
};

// The default of -1 tells "never answered" apart from a stored value; accepting stores 1.
int StoredConsent(engine::Engine& e) { return engine::Preferences::Of(e).plain().GetInt("gdpr", -1); }

// A missing object or label gives a text such as "<no LbAccept>" instead of a null dereference, so
// the failed comparison names what was not found.
std::string LabelText(ScriptedGame& game, const char* object) {
  engine::GameObject* go = game.Find(object);
  auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
  return label ? label->text : std::string("<no ") + object + ">";
}

TEST(ConsentScreenTest, FirstStartShowsTheScreenAndAcceptLoadsTheMenuThroughTheLoadingBar) {
  TempDataDir dir;
  AcceptedCounter accepted;
  ScriptedGame game(dir.path());
  game.Step(10);
  ASSERT_EQ(game.ActiveSceneIndex(), START_SCENE);
  ASSERT_NE(game.Find("GDPR"), nullptr) << "the consent screen stays until the player answers";
  EXPECT_FALSE(GDPR::isGDPRAccepted());
  EXPECT_EQ(StoredConsent(game.engine()), -1);
  EXPECT_EQ(LabelText(game, "LbConsentTitle"),
            TitleSettingsService::Find(game.engine())->analytics.productName);

  std::vector<int> asyncLoads;
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  ASSERT_NE(loader, nullptr);
  // The vector's address serves as the owner key here, since a free test body has no `this` of its
  // own to register for this purpose.
  loader->OnAsyncLoadSceneStart.Add([&](int index) { asyncLoads.push_back(index); }, &asyncLoads);
  auto* bar = game.Find("MenuLoadingBar")->GetComponent<engine::UISprite>();
  // The bar belongs to the start scene and goes with it during the load below, so the stepping
  // loop tests this reference before each read instead of using the raw pointer.
  engine::Ref<engine::UISprite> barRef(bar);
  float barFill = bar->fillAmount;
  // A tight creation budget spreads the menu's objects over frames, as on a slow phone,
  // so the bar has frames in which to move before the start scene goes.
  game.engine().scenes().SetFrameBudget(1e-7);

  // Two fingers on accept in the same frame: the second press finds consent given.
  game.Play("0 click BtAccept\n+0 click BtAccept\n", 0);
  EXPECT_TRUE(GDPR::isGDPRAccepted());
  EXPECT_EQ(StoredConsent(game.engine()), 1);
  EXPECT_EQ(accepted.count, 1);
  // The highest fill is gathered while stepping, because the bar can no longer be read once the
  // menu is the active scene.
  EXPECT_TRUE(game.StepUntil([&] {
    if (barRef) barFill = std::max(barFill, barRef->fillAmount);
    return game.ActiveSceneIndex() == MENU_SCENE;
  }));
  // Comparing the whole vector checks the count as well as the index: a second load started by the
  // second click would give {1, 1}.
  EXPECT_EQ(asyncLoads, std::vector<int>{MENU_SCENE}) << "one menu load, announced to the loading bars";
  EXPECT_GT(barFill, 0.0f) << "the start scene's bar followed the menu load";
  EXPECT_EQ(game.Find("GDPR"), nullptr);
  EXPECT_NE(game.Find("MenuUI"), nullptr);
  EXPECT_EQ(accepted.count, 1);
  // `asyncLoads` is declared after `game` and so is destroyed before it; the handler that captures
  // it by reference has to go first.
  loader->OnAsyncLoadSceneStart.RemoveOwner(&asyncLoads);
}

TEST(ConsentScreenTest, LaterStartGoesStraightToTheMenuWithoutTheEvent) {
  TempDataDir dir;
  {
    // The inner scope ends the first game before the second one starts on the same data directory,
    // which carries the stored consent over.
    ScriptedGame first(dir.path());
    first.Step(5);
    first.Play("0 click BtAccept\n");
    ASSERT_TRUE(first.WaitForScene(MENU_SCENE));
  }
  // Created only after the first run, so the accept made there is not counted and zero means the
  // second start raised no event.
  AcceptedCounter accepted;
  ScriptedGame second(dir.path());
  second.Step();
  EXPECT_TRUE(GDPR::isGDPRAccepted()) << "known from the first frame on";
  ASSERT_TRUE(second.WaitForScene(MENU_SCENE, 120));
  EXPECT_EQ(second.Find("GDPR"), nullptr);
  EXPECT_EQ(accepted.count, 0);
  EXPECT_TRUE(GDPR::isGDPRAccepted());
}

TEST(ConsentScreenTest, LanguageButtonCyclesStoresEachStepAndRelocalises) {
  TempDataDir dir;
  ScriptedGame game(dir.path());
  game.Step(5);
  auto* flag = game.Find("BtLanguage")->GetComponent<engine::ScreenImage>();
  EXPECT_EQ(flag->sprite, "flag_english");
  EXPECT_EQ(LabelText(game, "LbAccept"), "Accept");

  struct Step {
    int language;
    const char* flag;
    const char* accept;
    const char* languageName;
  };
  // The steps run from the initial English, 0, through 1 and 2 and back to 0, so the third click
  // checks the wrap-around.
  for (const Step& s : {Step{1, "flag_spanish", "Aceptar", "Español"}, Step{2, "flag_portuguese", "Aceitar", "Português"},
                        Step{0, "flag_english", "Accept", "English"}}) {
    SCOPED_TRACE(s.flag);
    game.Play("0 click BtLanguage\n");
    // With -1 as the default, the last step's expected 0 must really have been stored; a missing
    // entry would not pass as English.
    EXPECT_EQ(engine::Preferences::Of(game.engine()).scrambled().GetInt("language", -1), s.language);
    EXPECT_EQ(flag->sprite, s.flag);
    EXPECT_EQ(LabelText(game, "LbAccept"), s.accept);
    EXPECT_EQ(LabelText(game, "LbLanguageName"), s.languageName);
  }
  EXPECT_EQ(game.ActiveSceneIndex(), START_SCENE) << "changing the language does not accept";
}

TEST(ConsentScreenTest, PagesOpenTheTitlesAddressesAndQuitStoresNothing) {
  TempDataDir dir;
  ScriptedGame game(dir.path());
  game.Step(5);
  const TitleSettings* title = TitleSettingsService::Find(game.engine());
  game.Play("0 click BtTerms\n");
  EXPECT_EQ(game.engine().app().lastOpenedUrl(), title->consent.termsUrl);
  game.Play("0 click BtPrivacy\n");
  EXPECT_EQ(game.engine().app().lastOpenedUrl(), title->consent.privacyUrl);
  // Checked before the quit click, so that the true value afterwards can only come from that
  // click.
  EXPECT_FALSE(game.engine().app().quitRequested());

  game.Play("0 click BtQuit\n", 1);
  EXPECT_TRUE(game.engine().app().quitRequested());
  EXPECT_EQ(StoredConsent(game.engine()), -1);
  EXPECT_FALSE(GDPR::isGDPRAccepted());
}

}  // namespace
}  // namespace tarmac::e2e
