// Cross promotion in the running game: the promo panels of the menu and the pause
// screen, the "more games" carousel and list, and the remote pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/manager_scenario_loader.h"
#include "game_base/promo_target.h"
#include "game_base/remote_popup_target.h"
#include "menus/manager_cross_promotion.h"
#include "menus/widgets/slideshow.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

// Plays the menu, drive and pause screens with scripted clicks, then checks which promotion
// objects are active, what picture or text they hold and which link was opened last. A test starts
// a run with StartRun, which brings the menu up before remote values are handed to their targets,
// and reads the screen by object name through Shown, Picture and Text. Runs within one test share
// the fixture's data directory, so what a player did in one run can be checked in the next.
constexpr int MENU_SCENE = 1;
// The inner = and & are percent-encoded (%3D, %26) so the whole referrer stays one parameter of
// the store link: decoded, it holds utm_source=com.tarmacworks.citydrive and utm_campaign=Inhouse.
const std::string REFERRER = "&referrer=utm_source%3Dcom.tarmacworks.citydrive%26utm_campaign%3DInhouse";

class CrossPromotionE2ETest : public ::testing::Test {
 protected:
  // A second call in the same test acts as a restart of the game, provided the earlier game has
  // gone out of scope. EXPECT is used because a gtest ASSERT cannot return from a function that
  // has a result.
  std::unique_ptr<ScriptedGame> StartRun() {
    auto game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true});
    EXPECT_TRUE(game->WaitForScene(MENU_SCENE));
    game->Step(2);
    return game;
  }
  // The scene awaited has the same number as the menu being left, so one step passes between the
  // request and the wait. A failed ASSERT leaves only this helper, not the calling test.
  static void VisitMenuAgain(ScriptedGame& game) {
    Manager_ScenarioLoader::instance()->LoadMenuScene(false);
    game.Step();
    ASSERT_TRUE(game.WaitForScene(MENU_SCENE));
    game.Step(2);
  }
  // An object that does not exist counts as not shown, and so does an active one under an inactive
  // parent.
  static bool Shown(ScriptedGame& game, const char* object) {
    engine::GameObject* go = game.Find(object);
    return go && go->activeInHierarchy();
  }
  static std::string Picture(ScriptedGame& game, const char* object) {
    engine::GameObject* go = game.Find(object);
    auto* s = go ? go->GetComponent<engine::UISprite>() : nullptr;
    return s ? s->sprite() : "<none>";
  }
  static std::string Text(ScriptedGame& game, const char* object) {
    engine::GameObject* go = game.Find(object);
    auto* l = go ? go->GetComponent<engine::UILabel>() : nullptr;
    return l ? l->text : "<none>";
  }
  static void DeliverMenuPromo(ScriptedGame& game, int id) {
    ASSERT_NE(PromoTarget::Find(), nullptr);
    PromoTarget::Find()->SetPromoMenuID(id);
    game.Step();
  }
  static void DeliverPopup(ScriptedGame& game, bool constantly, std::string text = "Race the dunes at night!") {
    ASSERT_NE(RemotePopupTarget::Find(), nullptr);
    // The text serves as both header and body, picture id 1 is expected to show as Promo_Orvik2,
    // and the link is what the play button must open.
    RemotePopupTarget::Find()->SetCrossPromoRemoteValues(
        {true, constantly, std::move(text), 1, "https://games.tarmacworks.example/orvik2"});
    game.Step(2);
  }

  // gtest builds a new fixture for each test, so stored choices pass between runs of one test but
  // not between tests.
  TempDataDir dir;
};

TEST_F(CrossPromotionE2ETest, MenuPanelShowsTheRemoteChoiceOpensItsStorePageAndStaysHiddenUntilANewChoice) {
  {
    // The enclosing block ends this game before the next StartRun opens the same data directory.
    auto game = StartRun();
    EXPECT_FALSE(Shown(*game, "PnPromoMenu")) << "fresh install";
    DeliverMenuPromo(*game, 4);
    ASSERT_TRUE(Shown(*game, "PnPromoMenu")) << "at once";
    EXPECT_EQ(Picture(*game, "SpPromoMenu"), "Promo_Talus2");
    game->Play("0 click SpPromoMenu\n");
    EXPECT_EQ(game->engine().app().lastOpenedUrl(), "market://details?id=com.tarmacworks.talus" + REFERRER);
    EXPECT_FALSE(Shown(*game, "PnPromoMenu"));
  }
  auto game = StartRun();
  EXPECT_FALSE(Shown(*game, "PnPromoMenu")) << "followed in the earlier run";
  DeliverMenuPromo(*game, 4);
  EXPECT_FALSE(Shown(*game, "PnPromoMenu")) << "the same id again changes nothing";
  DeliverMenuPromo(*game, -1);  // a run without the remote document: the fallback
  DeliverMenuPromo(*game, 4);
  EXPECT_FALSE(Shown(*game, "PnPromoMenu")) << "fallback, then the same id: still followed";
  DeliverMenuPromo(*game, 9);
  ASSERT_TRUE(Shown(*game, "PnPromoMenu")) << "a new id shows the panel again";
  EXPECT_EQ(Picture(*game, "SpPromoMenu"), "Promo_Quint");
  DeliverMenuPromo(*game, 6);  // names no title
  EXPECT_FALSE(Shown(*game, "PnPromoMenu"));
  EXPECT_EQ(Manager_CrossPromotion::instance()->GetPromoMenu(), -1);
}

TEST_F(CrossPromotionE2ETest, PauseScreenHasItsOwnPanelAndAListThatScrollsWhilePaused) {
  auto game = StartRun();
  // Set while still in the menu: the id has to survive the scene change into the drive.
  PromoTarget::Find()->SetPromoPauseID(8);
  EXPECT_FALSE(Shown(*game, "PnPromoMenu")) << "the menu's place is its own";
  ASSERT_TRUE(game->DriveFromMenu("BtFreeMode"));
  game->Step(5);
  game->Play("0 key Escape\n", 5);
  ASSERT_TRUE(Shown(*game, "PnPause"));
  ASSERT_TRUE(Shown(*game, "PnPromoPause"));
  EXPECT_EQ(Picture(*game, "SpPromoPause"), "Promo_Merrow");

  engine::GameObject* list = game->Find("SvPauseGames");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(game->engine().time().timeScale(), 0.0f) << "the game is paused";
  const float y0 = list->transform().localPosition().y;
  game->Step(30);
  // Time scale is 0 here, so movement that relied on scaled time would leave the list where it
  // was. Either direction counts.
  EXPECT_GT(std::abs(list->transform().localPosition().y - y0), 5.0f) << "the list scrolls while paused";

  game->Play("0 click SpPromoPause\n");
  EXPECT_EQ(game->engine().app().lastOpenedUrl(), "market://details?id=com.tarmacworks.merrow" + REFERRER);
  EXPECT_FALSE(Shown(*game, "PnPromoPause"));
}

TEST_F(CrossPromotionE2ETest, TheCarouselCentresTheNextSiblingEverySlideTimeAndPausesWhileHeld) {
  auto game = StartRun();
  engine::GameObject* view = game->Find("SvMoreGames");
  ASSERT_NE(view, nullptr);
  auto* show = view->GetComponent<Slideshow>();
  auto* centre = game->Find("GridMoreGames")->GetComponent<engine::UICenterOnChild>();
  ASSERT_TRUE(show && centre);
  std::vector<std::pair<double, std::string>> slides;
  // The address of slides is the owner key that RemoveOwner needs later; the callback holds a
  // reference to this local.
  centre->onCenter.Add([&](engine::GameObject* e) {
    slides.emplace_back(game->engine().time().time(), e->name());
  }, &slides);
  const float period = show->slideTime;
  // Slides are due after about 2, 3 and 4 periods, so five periods at 60 steps a second leave one
  // spare. A 3 s period would allow 900 steps.
  game->StepUntil([&] { return slides.size() >= 3; }, int(period * 60 * 5));
  ASSERT_GE(slides.size(), 3u);
  EXPECT_EQ(slides[0].second, "CardOrvik_2");
  EXPECT_EQ(slides[1].second, "CardTalus_1");
  EXPECT_EQ(slides[2].second, "CardTalus_2");
  // Measured between the second and third slides, because the wait before the first is longer.
  EXPECT_NEAR(slides[2].first - slides[1].first, period, 0.05);

  // Held (once the view has slid there) for three periods: no slide; let go: the slides
  // start again, the first two periods later as at the start.
  slides.clear();
  // Taken before Play so the script's relative 0.8 s can be compared with game time afterwards.
  const double pressAt = game->engine().time().time() + 0.8;
  const double releaseAt = pressAt + 3 * period;
  game->Play("0.8 press CardTalus_2\n" + std::to_string(0.8 + 3 * period) + " release CardTalus_2\n", 0);
  EXPECT_TRUE(slides.empty()) << slides.size() << " slides while held";
  EXPECT_TRUE(show->isCarouselPlaying) << "let go";
  game->StepUntil([&] { return !slides.empty(); }, int(period * 60 * 3));
  ASSERT_FALSE(slides.empty());
  // The card after CardTalus_2: holding delays the order but does not skip or restart it.
  EXPECT_EQ(slides[0].second, "CardMerrow_1");
  EXPECT_NEAR(slides[0].first - releaseAt, 2 * period, 0.1);
  EXPECT_GT(releaseAt, pressAt);
  centre->onCenter.RemoveOwner(&slides);

  // A tap on the centred card opens its title; the button the publisher's page.
  game->Play("0.8 click CardMerrow_1\n");
  EXPECT_EQ(game->engine().app().lastOpenedUrl(), "market://details?id=com.tarmacworks.merrow" + REFERRER);
  game->Play("0 click BtMoreGames\n");
  EXPECT_EQ(game->engine().app().lastOpenedUrl(), "market://search?q=pub:Tarmac%20Works");
}

TEST_F(CrossPromotionE2ETest, ThePopUpOpensOncePerRunOrOnEveryMenuVisitWithConstantlyShow) {
  {
    auto game = StartRun();
    EXPECT_FALSE(Shown(*game, "CrossPromoPopUp")) << "nothing delivered";
    DeliverPopup(*game, false);
    ASSERT_TRUE(Shown(*game, "CrossPromoPopUp"));
    EXPECT_EQ(Text(*game, "LbPopupHeader"), "Race the dunes at night!");
    EXPECT_EQ(Text(*game, "LbPopupText"), "Race the dunes at night!");
    EXPECT_EQ(Picture(*game, "SpPopupImage"), "Promo_Orvik2");
    game->Play("0 click BtPopupPlay\n");
    EXPECT_EQ(game->engine().app().lastOpenedUrl(), "https://games.tarmacworks.example/orvik2");
    game->Play("0 click BtPopupClose\n");
    EXPECT_FALSE(Shown(*game, "CrossPromoPopUp"));
    VisitMenuAgain(*game);
    DeliverPopup(*game, false);
    EXPECT_FALSE(Shown(*game, "CrossPromoPopUp")) << "once per run";
  }
  // A fresh run on the same data directory: the pop-up shown in the earlier run must not block
  // this one.
  auto game = StartRun();
  DeliverPopup(*game, true);
  ASSERT_TRUE(Shown(*game, "CrossPromoPopUp")) << "a new run";
  game->Play("0 click BtPopupClose\n");
  VisitMenuAgain(*game);
  DeliverPopup(*game, true);
  EXPECT_TRUE(Shown(*game, "CrossPromoPopUp")) << "constantly: on every visit";
  game->Play("0 click BtPopupClose\n");
  // Leaving the main panel for the modes and coming back shows it again too.
  game->Play("0 click BtDrive\n0.2 key Escape\n", 3);
  EXPECT_TRUE(Shown(*game, "MainMenu"));
  // No values were delivered since the last close, so the pop-up reopens from those it already
  // has.
  EXPECT_TRUE(Shown(*game, "CrossPromoPopUp"));
}

}  // namespace
}  // namespace tarmac::e2e
