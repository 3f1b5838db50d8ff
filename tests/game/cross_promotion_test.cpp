// Cross promotion on its own objects: the link and picture tables, the stored ids with
// their launched flags, the promo panel, the pop-up's opener and contents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_base/promo_target.h"
#include "game_base/remote_popup_target.h"
#include "game_base/title_settings_service.h"
#include "menus/cross_promo_activator.h"
#include "menus/cross_promo_contents.h"
#include "menus/gui_cross_promotion.h"
#include "menus/manager_cross_promotion.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"
#include "scene_flow_fixture.h"

namespace tarmac::testing {
namespace {

// Runs the cross-promotion manager in a small engine on a data folder that outlasts the engine, so
// a test can restart the game and see what was stored. Ids go in through the manager or through
// PromoTarget, and the panels made by Panel() react to them.
class CrossPromotionTest : public ::testing::Test {
 protected:
  CrossPromotionTest() { Boot(); }

  // One run of the game on the data folder: a second call is a restart.
  void Boot() {
    // The old engine goes before the new one is made. Pointers to its objects, panels included,
    // are dead after this; manager is the one pointer set again below.
    t.reset();
    t = std::make_unique<engine::testing::TestEngine>();
    (*t)->app().SetPersistentDataPath(data.path());
    RegisterGameComponents((*t)->registry());
    // Installed before the components are added, so the settings are in place whenever those
    // components read them.
    TitleSettings title;
    title.analytics.bundleIdentifier = "com.tarmacworks.citydrive";
    title.crossPromotion = {"Tarmac Works", "com.tarmacworks.orvik", "com.tarmacworks.talus",
                            "com.tarmacworks.merrow", "com.tarmacworks.quint"};
    TitleSettingsService::Install(t->engine(), title);
    // The configuration and the data share the manager's object and are added first, so both exist
    // by the time the manager wakes.
    engine::GameObject* go = t->Create("Manager_CrossPromotion");
    go->AddComponent<Config_CrossPromotion>();
    go->AddComponent<Data_CrossPromotion>();
    manager = go->AddComponent<Manager_CrossPromotion>();
    t->Step();
  }
  // Belongs to the current engine, so the reference must not be kept across Boot().
  engine::ScrambledPreferenceStore& store() { return engine::Preferences::Of(t->engine()).scrambled(); }

  // A promo panel as the scenes build it: the component on a holder, the panel below.
  GUI_CrossPromotion* Panel(GUI_CrossPromotion::PromoLocation where) {
    engine::GameObject* root = t->Create("UI");
    root->AddComponent<engine::UIRoot>();
    engine::GameObject* holder = t->Create("PromoHolder");
    holder->transform().SetParent(&root->transform(), false);
    engine::GameObject* pn = t->Create("PnPromo");
    pn->transform().SetParent(&holder->transform(), false);
    engine::GameObject* sp = t->Create("SpPromo");
    sp->transform().SetParent(&pn->transform(), false);
    // The component sits on the holder, not on the panel it hides, so hiding the panel leaves the
    // component active and able to show it again.
    auto* gui = holder->AddComponent<GUI_CrossPromotion>();
    gui->promoLocation = where;
    gui->pnPromo = pn->AddComponent<engine::UIPanel>();
    gui->spPromoImage = sp->AddComponent<engine::UISprite>();
    // The place and the widgets are assigned before this step, so the component's first frame
    // finds them set.
    t->Step();
    return gui;
  }
  static bool Shown(GUI_CrossPromotion* gui) { return gui->pnPromo->gameObject()->activeSelf(); }

  // Declared before the engine, so it is built first and destroyed last: members go in reverse
  // order, and the engine ends while its folder object still exists.
  FreshDataDir data;
  std::unique_ptr<engine::testing::TestEngine> t;
  Manager_CrossPromotion* manager = nullptr;
};

TEST_F(CrossPromotionTest, EveryTitleLinksToItsStorePageWithThisTitlesReferrerAndHasItsPicture) {
  // %3D and %26 are an escaped = and &. They keep the source and the campaign inside the one
  // referrer parameter instead of starting new ones.
  const std::string referrer = "&referrer=utm_source%3Dcom.tarmacworks.citydrive%26utm_campaign%3DInhouse";
  struct Row { Promo promo; const char* store; const char* picture; };
  // Two promos of one title share the store page but not the picture, so the link and the picture
  // are checked separately for each row.
  const Row rows[] = {{Promo::Orvik_1, "com.tarmacworks.orvik", "Promo_Orvik"},
                      {Promo::Orvik_2, "com.tarmacworks.orvik", "Promo_Orvik2"},
                      {Promo::Talus_1, "com.tarmacworks.talus", "Promo_Talus"},
                      {Promo::Talus_2, "com.tarmacworks.talus", "Promo_Talus2"},
                      {Promo::Merrow_1, "com.tarmacworks.merrow", "Promo_Merrow"},
                      {Promo::Quint_1, "com.tarmacworks.quint", "Promo_Quint"}};
  Config_CrossPromotion* config = manager->configuration();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->campaingID, "&referrer=utm_source%3Dcom.tarmacworks.citydrive%26utm_campaign%3DInhouse");
  for (const Row& r : rows) {
    EXPECT_EQ(config->GetURLOfPromo(r.promo), std::string("market://details?id=") + r.store + referrer);
    EXPECT_EQ(config->GetSpriteNameOfPromo(r.promo), r.picture);
  }
  EXPECT_EQ(config->GetURLOfPromo(Promo::None), "");
  // A number that is no title must give an empty link, like None, and not a store address with a
  // gap in it.
  EXPECT_EQ(config->GetURLOfPromo(static_cast<Promo>(5)), "");

  manager->LaunchPromo(Promo::Talus_2);
  EXPECT_EQ(t->engine().app().lastOpenedUrl(), "market://details?id=com.tarmacworks.talus" + referrer);
  manager->LaunchMoreGames();
  EXPECT_EQ(t->engine().app().lastOpenedUrl(), "market://search?q=pub:Tarmac%20Works")
      << "the publisher's blank is escaped, so the link stays one argument";
}

TEST_F(CrossPromotionTest, IdsThatNameNoTitleAreKeptAsNoneWithAWarning) {
  int changes = 0;
  manager->OnPromoIDChange.Add([&] { ++changes; });
  for (int id : {0, 5, 6, 7, 10, -2}) {
    // Starting from 3 makes the later fall to -1 a real change. From -1 the bad id would change
    // nothing and the callback count would say less.
    manager->SetPromoMenuID(3);
    manager->SetPromoPauseID(3);
    // Cleared after the valid ids, so the two warnings counted below come from the bad id alone,
    // one for each place.
    t->log.Clear();
    manager->SetPromoMenuID(id);
    manager->SetPromoPauseID(id);
    EXPECT_EQ(manager->GetPromoMenu(), -1) << id;
    EXPECT_EQ(manager->GetPromoPause(), -1) << id;
    EXPECT_EQ(t->log.CountContaining("names no promoted title"), 2) << id;
  }
  // Each of the six ids makes four changes: both places go from -1 to 3, then both from 3 to -1.
  EXPECT_EQ(changes, 6 * 4);
  t->log.Clear();
  manager->SetPromoMenuID(0);  // -1 already: nothing changes, but the id is still reported
  EXPECT_EQ(t->log.CountContaining("names no promoted title"), 1);
  EXPECT_EQ(changes, 6 * 4);
}

TEST_F(CrossPromotionTest, LaunchedFlagFollowsTheIdSequencesOfRemoteConfiguration) {
  // Each row: ids delivered in turn after the menu promo 4 was followed; shown at the end?
  struct Row { std::vector<int> ids; bool shown; const char* why; };
  // An id of -1 hides the panel but does not forget which promo was followed. A different id does:
  // after 3, the 4 counts as new.
  const Row rows[] = {
      {{4}, false, "the same id again changes nothing"},
      {{-1, 4}, false, "the fallback of an offline run, then the same id: still followed"},
      {{-1, -1, 4}, false, "several offline runs"},
      {{3}, true, "a different promo shows again"},
      {{-1, 3}, true, "offline, then a different promo"},
      {{3, 4}, true, "a different promo in between: 4 is a new choice again"},
      {{-1}, false, "no promo hides the panel"},
  };
  for (const Row& r : rows) {
    // Each row starts as if no promo had been delivered or followed. The three keys are written
    // straight to the store, before the panel exists, so the panel starts from this state.
    store().SetInt(Data_CrossPromotion::KEY_PROMO_MENU, -1);
    store().SetInt(Data_CrossPromotion::KEY_PROMO_MENU_LAUNCHED_ID, -1);
    store().SetBool(Data_CrossPromotion::KEY_PROMO_MENU_LAUNCHED, false);
    GUI_CrossPromotion* gui = Panel(GUI_CrossPromotion::PromoLocation::PROMO_MENU);
    PromoTarget::Find()->SetPromoMenuID(4);
    ASSERT_TRUE(Shown(gui));
    // Following the promo is what marks it as launched and hides the panel. The ids of the row
    // then arrive on top of that state.
    gui->ShowPromo();
    ASSERT_FALSE(Shown(gui));
    for (int id : r.ids) PromoTarget::Find()->SetPromoMenuID(id);
    EXPECT_EQ(Shown(gui), r.shown) << r.why;
    EXPECT_EQ(manager->GetPromoPause(), -1) << "the pause place is untouched";
    // Removes the whole UI tree at once, so the next row's panel does not share the manager with
    // this one.
    t->engine().DestroyImmediate(gui->gameObject()->transform().root()->gameObject());
  }
}

TEST_F(CrossPromotionTest, PanelsFollowTheirOwnPlaceAndSurviveARestart) {
  GUI_CrossPromotion* menu = Panel(GUI_CrossPromotion::PromoLocation::PROMO_MENU);
  GUI_CrossPromotion* pause = Panel(GUI_CrossPromotion::PromoLocation::PROMO_PAUSE);
  EXPECT_FALSE(Shown(menu));
  EXPECT_FALSE(Shown(pause));
  // Only the pause place gets an id, so the menu panel must stay hidden even though both panels
  // listen to the same manager.
  manager->SetPromoPauseID(8);
  EXPECT_FALSE(Shown(menu));
  ASSERT_TRUE(Shown(pause));
  EXPECT_EQ(pause->spPromoImage->sprite(), "Promo_Merrow");
  EXPECT_EQ(pause->selectedPromo, Promo::Merrow_1);
  pause->ShowPromo();
  EXPECT_FALSE(Shown(pause));
  // The key is spelled out here, so renaming the stored entry, which would lose what players have
  // saved, makes this test fail.
  EXPECT_TRUE(store().GetBool("promo_pause_launched", false));
  EXPECT_EQ(manager->GetPromoMenu(), -1) << "the menu's place is its own";

  // A panel destroyed before the manager leaves no handler behind.
  t->engine().DestroyImmediate(menu->gameObject()->transform().root()->gameObject());
  // This id also serves the second half: it is stored, and the menu panel made after the restart
  // must find it and show Promo_Orvik.
  manager->SetPromoMenuID(1);

  // Same data folder, new engine: what the panels show from here on comes from the store. The
  // pointers menu and pause are no longer valid.
  Boot();
  GUI_CrossPromotion* again = Panel(GUI_CrossPromotion::PromoLocation::PROMO_PAUSE);
  EXPECT_FALSE(Shown(again)) << "followed in an earlier run";
  GUI_CrossPromotion* menuAgain = Panel(GUI_CrossPromotion::PromoLocation::PROMO_MENU);
  ASSERT_TRUE(Shown(menuAgain));
  EXPECT_EQ(menuAgain->spPromoImage->sprite(), "Promo_Orvik");
}

TEST_F(CrossPromotionTest, AStoredIdThatNamesNoTitleShowsNoPanelAndOpensNothing) {
  // SetPromoMenuID would turn 6 into -1, so the store is written directly to get the bad id as far
  // as the code that reads it.
  store().SetInt("promoMenu", 6);  // written by hand or an older build
  GUI_CrossPromotion* gui = Panel(GUI_CrossPromotion::PromoLocation::PROMO_MENU);
  EXPECT_FALSE(Shown(gui));
  gui->ShowPromo();
  EXPECT_EQ(t->engine().app().lastOpenedUrl(), "");
}

// The pop-up's opener and contents, fed as the remote-config service feeds them.
class CrossPromoPopUpTest : public CrossPromotionTest {
 protected:
  // The base constructor has already booted the engine, so the scene objects can be added here.
  // They belong to that engine and die with the next Boot().
  CrossPromoPopUpTest() {
    engine::GameObject* root = t->Create("UI");
    root->AddComponent<engine::UIRoot>();
    screen = t->Create("Screen");
    screen->transform().SetParent(&root->transform(), false);
    popup = t->Create("PopUp");
    popup->transform().SetParent(&root->transform(), false);
    // Hidden before the contents component is added, so it does not wake until the pop-up is
    // shown, when its labels and pictures are assigned.
    popup->SetActive(false);
    header = t->Create("Header")->AddComponent<engine::UILabel>();
    text = t->Create("Text")->AddComponent<engine::UILabel>();
    image = t->Create("Image")->AddComponent<engine::UISprite>();
    // A recognisable name, so a test can tell an untouched picture from one chosen by the remote
    // id.
    image->SetSprite("scene_picture");
    contents = popup->AddComponent<CrossPromoContents>();
    // The remote picture id is an index into this list: 0 to 2 are valid, and the default of 1 in
    // Remote() picks Promo_Talus.
    contents->Images = {"Promo_Orvik", "Promo_Talus", "Promo_Quint"};
    contents->PopupHeaderLabel = header;
    contents->PromoLabel = text;
    contents->PromoImage = image;
    activator = screen->AddComponent<CrossPromoActivator>();
    activator->CrossPromoPopUp = popup;
  }
  // The defaults describe a complete, valid promo, so a test changes just the value it is about.
  // The parameter image hides the sprite member of the same name.
  void Remote(bool enabled, bool constantly, int image = 1, std::string link = "https://example.org/game") {
    RemotePopupTarget::Find()->SetCrossPromoRemoteValues(
        {enabled, constantly, "Race the dunes in the new rally!", image, std::move(link)});
  }
  // Hides and shows the opener's screen, as leaving and entering the menu's main panel does.
  void Revisit() {
    screen->SetActive(false);
    // One frame passes with the screen hidden, and two after it is shown again give the opener
    // time to act.
    t->Step();
    screen->SetActive(true);
    t->Step(2);
  }

  engine::GameObject* screen = nullptr;
  engine::GameObject* popup = nullptr;
  engine::UILabel* header = nullptr;
  engine::UILabel* text = nullptr;
  engine::UISprite* image = nullptr;
  CrossPromoContents* contents = nullptr;
  CrossPromoActivator* activator = nullptr;
};

TEST_F(CrossPromoPopUpTest, OpensOncePerRunOrOnEveryVisitWithConstantlyShow) {
  t->Step(3);
  EXPECT_FALSE(popup->activeSelf()) << "nothing delivered: disabled";
  // The values arrive while the screen is already showing, as with a slow download. The pop-up
  // must open without the player leaving and coming back.
  Remote(true, false);
  t->Step();
  ASSERT_TRUE(popup->activeSelf());
  EXPECT_EQ(header->text, "Race the dunes in the new rally!");
  EXPECT_EQ(text->text, "Race the dunes in the new rally!");
  EXPECT_EQ(image->sprite(), "Promo_Talus");
  activator->CloseCrossPromo();
  Revisit();
  EXPECT_FALSE(popup->activeSelf()) << "once per run";

  // The pop-up has been shown in this run already, so it is the second flag that lets it open
  // again.
  Remote(true, true);
  Revisit();
  EXPECT_TRUE(popup->activeSelf());
  activator->CloseCrossPromo();
  t->Step(2);
  EXPECT_FALSE(popup->activeSelf()) << "closed stays closed while the screen stays";
  Revisit();
  EXPECT_TRUE(popup->activeSelf());

  // The data folder is kept, so a flag written to the store would come back as true. Screen, popup
  // and the other scene pointers are dead from here; the test uses the new manager alone.
  Boot();  // a new run: the flag lives in memory only
  EXPECT_FALSE(Manager_CrossPromotion::instance()->popupShownInSession);
}

TEST_F(CrossPromoPopUpTest, PictureIdsOutsideTheListKeepTheScenesPictureButTheTextIsFilled) {
  // One below the first index, one past the last of three pictures, and one far outside.
  for (int id : {-1, 3, 99}) {
    image->SetSprite("scene_picture");
    Remote(true, true, id);
    // Hiding first makes the next line a real activation in each round; on a pop-up still open
    // from the round before it would do nothing.
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_EQ(image->sprite(), "scene_picture") << id;
    EXPECT_EQ(text->text, "Race the dunes in the new rally!") << id;
  }
  // The picture id and the link are both valid here, so the disabled flag is the one reason left
  // for the text to stay and the link not to open.
  Remote(false, true, 2);
  text->SetText("scene text");
  popup->SetActive(false);
  popup->SetActive(true);
  EXPECT_EQ(text->text, "scene text") << "disabled: not filled";
  contents->ClickButton();
  EXPECT_EQ(t->engine().app().lastOpenedUrl(), "") << "disabled: no link followed";
}

TEST_F(CrossPromoPopUpTest, TheLinkOpensOnlyWithAnAllowedSchemeAndRefusalsLogNoControlCharacters) {
  struct Row { const char* link; bool opens; };
  // The refused links cover two schemes that are not allowed, an allowed scheme followed by a line
  // break, and an empty link.
  const Row rows[] = {{"https://example.org/game", true}, {"market://details?id=com.x", true},
                      {"http://example.org", true},       {"javascript:alert(1)", false},
                      {"file:///etc/passwd", false},      {"https://a.org/\n[error] forged", false},
                      {"", false}};
  for (const Row& r : rows) {
    // The engine remembers the last address opened, so this sets a known one. A refused link must
    // leave it there, and a link opened by an earlier row cannot be mistaken for this one.
    t->engine().app().OpenURL("https://reset.example");
    t->log.Clear();
    Remote(true, false, 0, r.link);
    contents->ClickButton();
    EXPECT_EQ(t->engine().app().lastOpenedUrl(), r.opens ? r.link : "https://reset.example") << r.link;
    if (!r.opens) {
      EXPECT_EQ(t->log.Count(engine::LogLevel::Warning), 1) << r.link;
      // A raw line break in a message would let the link's text pass for a log line of its own,
      // like the forged one in the table.
      for (const auto& e : t->log.Entries()) EXPECT_EQ(e.message.find('\n'), std::string::npos);
    }
  }
}

TEST_F(CrossPromoPopUpTest, LongOrOddRemoteTextIsCutAtACharacterAndCleaned) {
  // Line breaks stay, and other control characters become a blank each, hence two blanks before
  // bell. The blank after \x01 also ends the escape: b is a hex digit and would be read as part of
  // it.
  EXPECT_EQ(CrossPromoContents::Displayable("two\nlines\tand\x01 bell"), "two\nlines and  bell");
  std::string longText;
  while (longText.size() < 400) longText += "ñandú ";  // two-byte letters
  const std::string shown = CrossPromoContents::Displayable(longText);
  // The limit is for the text itself. The ellipsis added after a cut takes three more bytes in
  // UTF-8, the ones compared below.
  EXPECT_LE(shown.size(), CrossPromoContents::MAX_DESCRIPTION_BYTES + 3);
  EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
  const std::string body = shown.substr(0, shown.size() - 3);
  EXPECT_EQ(longText.compare(0, body.size(), body), 0);
  // In UTF-8 a byte of the form 10xxxxxx continues a letter. If the first byte left out were one,
  // the cut would have split a letter: ñ is C3 B1, and B1 & C0 is 80.
  EXPECT_NE(static_cast<unsigned char>(longText[body.size()]) & 0xC0, 0x80) << "no half letter";
  Remote(true, false);
  // Replaces the values just delivered. No frame has run in this test, so the pop-up is still
  // hidden and showing it on the next line makes the contents read the empty text.
  RemotePopupTarget::Find()->SetCrossPromoRemoteValues({true, false, "", 0, ""});
  popup->SetActive(true);
  EXPECT_TRUE(t->log.Contains("the remote text is empty"));
}

}  // namespace
}  // namespace tarmac::testing
