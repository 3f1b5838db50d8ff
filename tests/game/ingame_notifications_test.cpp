/*
 * Drives the notification dialogs through a running test engine: requests go in through
 * Manager_Notifications, clicks through the UI camera, and the tests read back the dialog on
 * screen and the number of pending requests. A request stays in that number while its dialog is
 * shown, so the count includes the one on screen. Closing a dialog shows the next one within the
 * same call, while the old object is destroyed only at the end of the frame. Dialogs need a scene
 * with a UI root; requests made without one wait in order.
 */
#include "app/ingame_notifications.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ingame_notification_object.h"
#include "app/manager_notifications.h"
#include "app/register_dialog_components.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tarmac {
namespace {

using engine::GameObject;
using engine::UICallback;

// The shipped dialog templates on a persistent notifications object, and a build list
// of two scenes that each carry a UI root, so dialogs can follow a scene change.
class IngameNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents(t->registry());
    RegisterDialogComponents(t->registry());
    // Build indices 0 and 1 have a UI root and index 2 has none, which the waiting test relies on.
    for (const char* path : {"code/ui_a", "code/ui_b", "code/no_ui"}) {
      bool withUi = std::string(path) != "code/no_ui";
      // withUi is captured by value because the builder runs later, when a scene is loaded and
      // this loop has ended.
      t->scenes().RegisterBuilder(path, [withUi](engine::Engine& e, engine::Scene s) {
        if (withUi) e.world().Create("Root", s.handle())->AddComponent<engine::UIRoot>();
      });
    }
    t->scenes().SetBuildList({"code/ui_a", "code/ui_b", "code/no_ui"});

    GameObject* manager = t.Create("Manager_Notifications");
    // The queue has to outlive scene loads, and the raw dialogs pointer is still used after them.
    t->DontDestroyOnLoad(manager);
    dialogs = manager->AddComponent<IngameNotifications>();
    dialogs->notificationOKTemplate = {"templates/ui/notification_ok.json"};
    dialogs->notificationYesNoTemplate = {"templates/ui/notification_yes_no.json"};
    dialogs->notificationFullScreenYesNoTemplate = {"templates/ui/notification_fullscreen_yes_no.json"};
    manager->AddComponent<Manager_Notifications>();
  }

  // Only the load itself is finished on return. A dialog carried over from the previous scene
  // needs one more step before it is shown.
  void LoadScene(int index) {
    t->scenes().LoadScene(index);
    t.Step();  // the load takes effect at the end of this frame
  }

  GameObject* OnScreen() const { return dialogs->currentNotificationInstance.Get(); }
  // Searches the children of the dialog on screen. With no dialog or no such label it returns a
  // marker such as "<no LbOK>", so a failed comparison prints what was missing instead of reading
  // through null.
  std::string Text(const char* labelObject) const {
    GameObject* go = OnScreen();
    for (auto* label : go ? go->GetComponentsInChildren<engine::UILabel>() : std::vector<engine::UILabel*>{})
      if (label->gameObject()->name() == labelObject) return label->text;
    return "<no " + std::string(labelObject) + ">";
  }
  // A finger's click on a dialog button, as the UI camera delivers it.
  void Click(const char* buttonObject) {
    GameObject* go = OnScreen();
    // A fatal assertion returns from Click only; the calling test goes on, so its next
    // expectations can fail too.
    ASSERT_NE(go, nullptr) << "no dialog on screen to click " << buttonObject;
    // Only direct children are looked at, so a button nested deeper is reported as missing.
    for (engine::Transform* child : go->transform().children())
      if (child->gameObject()->name() == buttonObject) {
        // The click can close the dialog, so the loop must return here and not go on over its
        // children.
        engine::UICamera::SendClick(child->gameObject());
        return;
      }
    FAIL() << "dialog has no " << buttonObject;
  }

  engine::testing::TestEngine t;
  IngameNotifications* dialogs = nullptr;
};

TEST_F(IngameNotificationsTest, RequestsShowOneAtATimeInTheirOrder) {
  LoadScene(0);
  Manager_Notifications* facade = Manager_Notifications::instance();
  ASSERT_NE(facade, nullptr);
  facade->RequestOkIngameNotification("first", "OK 1");
  // A Ref reads as null once its object is destroyed, which a raw pointer could not show after the
  // click below.
  engine::Ref<GameObject> first = OnScreen();
  ASSERT_NE(first, nullptr) << "the first request is shown at once";
  facade->RequestYesNoIngameNotification("T2", "second", std::nullopt, std::nullopt, {}, {});
  facade->RequestFullScreenYesNoIngameNotification("T3", "third", std::nullopt, std::nullopt, {}, {});
  EXPECT_EQ(OnScreen(), first) << "a later request does not replace the dialog on screen";
  // One request on screen and two waiting.
  EXPECT_EQ(dialogs->pendingCount(), 3u);
  EXPECT_EQ(Text("LbNotificationMessage"), "first");
  EXPECT_EQ(Text("LbOK"), "OK 1");
  EXPECT_EQ(first->transform().parent()->gameObject()->name(), "Root");

  t.Step();
  Click("BtOK");
  EXPECT_EQ(Text("LbNotificationMessage"), "second");
  EXPECT_EQ(OnScreen()->name(), "NotificationYesNo");
  t.Step();
  EXPECT_FALSE(first) << "the closed dialog is destroyed by the end of the frame";

  Click("BtNo");
  EXPECT_EQ(OnScreen()->name(), "NotificationFullScreenYesNo");
  EXPECT_EQ(Text("LbNotificationTitle"), "T3");
  t.Step();
  Click("BtYes");
  EXPECT_EQ(OnScreen(), nullptr);
  EXPECT_EQ(dialogs->pendingCount(), 0u);
}

TEST_F(IngameNotificationsTest, CallerFunctionRunsBeforeTheDialogClosesAndTheNextShows) {
  LoadScene(0);
  std::vector<std::string> calls;
  Manager_Notifications* facade = Manager_Notifications::instance();
  facade->RequestYesNoIngameNotification(
      "Quit?", "Really?", std::string("Stay"), std::string("Leave"), UICallback([&] { calls.push_back("no"); }),
      UICallback([&] {
        // What the caller sees while its action runs: its own dialog is still the current one.
        calls.push_back(dialogs->pendingCount() == 2 ? "yes with dialog open" : "yes after close");
      }));
  facade->RequestOkIngameNotification("after", "OK");
  EXPECT_EQ(Text("LbYes"), "Leave");
  EXPECT_EQ(Text("LbNo"), "Stay");
  t.Step();
  Click("BtYes");
  // A single entry also shows that the function of the other button did not run.
  EXPECT_EQ(calls, (std::vector<std::string>{"yes with dialog open"}));
  EXPECT_EQ(Text("LbNotificationMessage"), "after");
}

TEST_F(IngameNotificationsTest, MissingTextsAndFunctionsKeepTheTemplates) {
  LoadScene(0);
  auto& loc = engine::UISystem::Of(t.engine()).localization();
  Manager_Notifications::instance()->RequestYesNoIngameNotification("", "Keep?", std::nullopt, std::nullopt, {}, {});
  // Compared through the localization service and not with fixed words, so the test does not
  // depend on the language in use.
  EXPECT_EQ(Text("LbYes"), loc.Get("yes"));
  EXPECT_EQ(Text("LbNo"), loc.Get("no"));
  t.Step();
  Click("BtNo");  // no function: the template's callbacks, with close appended
  EXPECT_EQ(OnScreen(), nullptr);
}

TEST_F(IngameNotificationsTest, DialogOnScreenComesBackUnderTheNextScenesRoot) {
  LoadScene(0);
  int yes = 0;
  Manager_Notifications::instance()->RequestFullScreenYesNoIngameNotification(
      "Rate", "Help us", std::string("Nope"), std::string("Sure"), {}, UICallback([&] { ++yes; }));
  // Waits behind the shown dialog, so the end of the test can tell that the first request kept its
  // place at the front across the load.
  Manager_Notifications::instance()->RequestOkIngameNotification("queued behind", "OK");
  engine::Ref<GameObject> old = OnScreen();
  // Kept only to compare addresses; the root belongs to the old scene and must not be read after
  // the load.
  engine::UIRoot* oldRoot = dialogs->uiRoot();

  LoadScene(1);
  EXPECT_FALSE(old) << "the old scene took its dialog with it";
  EXPECT_EQ(OnScreen(), nullptr) << "shown again only one frame after the load";
  t.Step();
  ASSERT_NE(OnScreen(), nullptr);
  EXPECT_NE(dialogs->uiRoot(), oldRoot);
  EXPECT_EQ(OnScreen()->transform().parent()->gameObject()->GetComponent<engine::UIRoot>(), dialogs->uiRoot());
  EXPECT_EQ(Text("LbNotificationTitle"), "Rate");
  EXPECT_EQ(Text("LbYes"), "Sure");
  t.Step();
  Click("BtYes");
  EXPECT_EQ(yes, 1) << "the same function came along";
  EXPECT_EQ(Text("LbNotificationMessage"), "queued behind");
}

TEST_F(IngameNotificationsTest, RequestsWithoutAUiRootWaitForOne) {
  LoadScene(2);
  Manager_Notifications::instance()->RequestOkIngameNotification("oldest", "OK");
  Manager_Notifications::instance()->RequestOkIngameNotification("newer", "OK");
  // Several frames, so that waiting for a root cannot be mistaken for the one-frame delay after a
  // scene load.
  t.Step(3);
  EXPECT_EQ(OnScreen(), nullptr);
  EXPECT_EQ(dialogs->pendingCount(), 2u);

  LoadScene(0);
  // The load ended in the step before; this frame shows the oldest waiting request.
  t.Step();
  ASSERT_NE(OnScreen(), nullptr);
  EXPECT_EQ(Text("LbNotificationMessage"), "oldest");
}

TEST_F(IngameNotificationsTest, RequestWhoseTemplateIsNoDialogIsDroppedForTheNext) {
  LoadScene(0);
  // This template can be copied but holds no dialog component, so the request fails only after a
  // copy exists and has to be removed.
  t->templates().Put("code/not_a_dialog.json", nlohmann::json::parse(R"({"objects": [{"name": "Plain"}]})"));
  dialogs->notificationYesNoTemplate = {"code/not_a_dialog.json"};
  Manager_Notifications::instance()->RequestYesNoIngameNotification("", "broken", std::nullopt, std::nullopt, {}, {});
  // Checked without a step: the request is dropped within the call that made it.
  EXPECT_EQ(OnScreen(), nullptr);
  EXPECT_EQ(dialogs->pendingCount(), 0u);
  EXPECT_EQ(t.log.CountContaining("has no dialog of the requested kind"), 1);
  t.Step();
  EXPECT_EQ(t->Find("Plain"), nullptr) << "the unusable copy is not left on screen";

  Manager_Notifications::instance()->RequestOkIngameNotification("fine", "OK");
  EXPECT_EQ(Text("LbNotificationMessage"), "fine");
}

TEST_F(IngameNotificationsTest, AStaleDialogClosingDoesNotDropTheOneOnScreen) {
  LoadScene(0);
  Manager_Notifications::instance()->RequestOkIngameNotification("first", "OK");
  t.Step();
  // The pointer stays usable after its first OK() only because destruction waits for the end of
  // the frame, so no step may come before the second call.
  auto* stale = OnScreen()->GetComponent<OKIngameNotificationObject>();
  Manager_Notifications::instance()->RequestOkIngameNotification("second", "OK");
  // Called directly because Click reaches only the dialog on screen, and by the second call that
  // is another one.
  stale->OK();
  ASSERT_NE(OnScreen(), nullptr);
  EXPECT_EQ(Text("LbNotificationMessage"), "second");
  stale->OK();  // the same (now stale) dialog again, in the same frame
  EXPECT_EQ(Text("LbNotificationMessage"), "second");
  EXPECT_EQ(dialogs->pendingCount(), 1u);
}

}  // namespace
}  // namespace tarmac
