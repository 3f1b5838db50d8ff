// The back key's stack of one-shot actions.
#include <gtest/gtest.h>

#include "game_base/android_back_button.h"
#include "game_base/dont_destroy_on_load.h"
#include "platform/input/input.h"
#include "scene_flow_fixture.h"

namespace tarmac::testing {
namespace {

using engine::KeyCode;

class BackButtonTest : public SceneFlowFixture {
 protected:
  void SetUp() override { Start(); }
  // Pushed actions capture this fixture, so the stack must be emptied before the fixture goes
  // away. A test may have made no button, or have destroyed it already, hence the check before
  // instance().
  void TearDown() override {
    if (AndroidBackButton* b = AndroidBackButton::instanciated() ? AndroidBackButton::instance() : nullptr)
      b->Destroy();
  }
  void Push(const std::string& name) {
    // The name is captured by copy because the action runs long after Push has returned.
    AndroidBackButton::RegisterAndroidBackButtonAction([this, name] { ran.push_back(name); });
  }
  // A press of the back key as the device gives it: down in one frame, up in the next.
  void PressBack() {
    auto& input = engine::Input::Of(t.engine());
    // Each change of the key gets a frame of its own; injecting both before one Step would leave
    // no frame in which the key is down.
    input.InjectKey(KeyCode::Escape, true);
    t.Step();
    input.InjectKey(KeyCode::Escape, false);
    t.Step();
  }
  std::vector<std::string> ran;
};

TEST_F(BackButtonTest, FirstRegistrationMakesTheKeptObject) {
  // Neither a direct call nor a real key press may create the object; only a registration does.
  AndroidBackButton::OnBackButtonPressed();  // nothing to run, nothing made
  EXPECT_EQ(t->Find(AndroidBackButton::OBJECT_NAME), nullptr);
  PressBack();
  EXPECT_EQ(t->Find(AndroidBackButton::OBJECT_NAME), nullptr);

  Push("a");
  engine::GameObject* go = t->Find(AndroidBackButton::OBJECT_NAME);
  ASSERT_NE(go, nullptr);
  EXPECT_NE(go->GetComponent<DontDestroyOnLoad>(), nullptr);
  EXPECT_EQ(go->GetComponent<AndroidBackButton>(), AndroidBackButton::instance());
  EXPECT_TRUE(AndroidBackButton::instanciated());
  Push("b");
  EXPECT_EQ(t->FindObjectsOfType<AndroidBackButton>().size(), 1u);

  // A full load, which would take an ordinary scene object with it.
  loader().LoadMenuScene(false);
  t.Step(2);
  EXPECT_EQ(t->Find(AndroidBackButton::OBJECT_NAME), go) << "the object outlives scene loads";
}

TEST_F(BackButtonTest, EachPressRunsTheTopActionOnce) {
  Push("first");
  Push("second");
  Push("second");  // the same action twice is two entries
  // Last in, first out: two presses use up the two "second" entries, and "first" waits for the
  // third.
  PressBack();
  PressBack();
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "second"}));
  PressBack();
  PressBack();  // empty stack: nothing
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "second", "first"}));
  EXPECT_EQ(AndroidBackButton::PendingActions(), 0u);

  // Calling an empty std::function throws, so these entries must never be invoked. Two presses are
  // made because an empty entry on top may use up the first.
  AndroidBackButton::RegisterAndroidBackButtonAction(nullptr);  // dropped without running
  Push("under");
  AndroidBackButton::RegisterAndroidBackButtonAction(nullptr);
  AndroidBackButton::OnBackButtonPressed();
  AndroidBackButton::OnBackButtonPressed();
  EXPECT_EQ(ran.back(), "under");
}

TEST_F(BackButtonTest, PauseAndResumePushEachOther) {
  bool paused = false;
  // Both are declared before either is filled, and the lambdas capture by reference, because each
  // one registers the other.
  std::function<void()> pause, resume;
  pause = [&] {
    paused = true;
    // The entry has to come off before its action runs; removed afterwards, the removal would take
    // the newly pushed one instead.
    EXPECT_EQ(AndroidBackButton::PendingActions(), 0u) << "off the stack while it runs";
    AndroidBackButton::RegisterAndroidBackButtonAction(resume);
  };
  resume = [&] {
    paused = false;
    AndroidBackButton::RegisterAndroidBackButtonAction(pause);
  };
  pause();  // the pause button
  PressBack();
  EXPECT_FALSE(paused);
  PressBack();
  EXPECT_TRUE(paused);
  // Each run takes one entry and adds one, so toggling does not make the stack grow.
  EXPECT_EQ(AndroidBackButton::PendingActions(), 1u);
}

TEST_F(BackButtonTest, RunsOnReleaseNotWhileHeld) {
  Push("back");
  auto& input = engine::Input::Of(t.engine());
  input.InjectKey(KeyCode::Escape, true);
  // Five frames with the key down must not count as a press, let alone as five.
  t.Step(5);
  EXPECT_TRUE(ran.empty());
  input.InjectKey(KeyCode::Escape, false);
  t.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"back"}));
  input.InjectKey(KeyCode::Return, true);
  t.Step();
  input.InjectKey(KeyCode::Return, false);
  // Pushed before the frame that sees Return released, so an action is waiting if the wrong key
  // were accepted.
  Push("other");
  t.Step(2);
  EXPECT_EQ(ran.size(), 1u) << "only Escape is the back key";
}

TEST_F(BackButtonTest, ASceneChangeEmptiesTheStackButNotAnAdditiveLoad) {
  Push("old screen");
  // An additive load leaves the current screen in place, so its action is still wanted.
  t->scenes().LoadScene(WORLD, engine::LoadSceneMode::Additive);
  t.Step(2);
  EXPECT_EQ(AndroidBackButton::PendingActions(), 1u);
  loader().LoadMenuScene(false);
  t.Step(2);
  EXPECT_EQ(AndroidBackButton::PendingActions(), 0u);
  PressBack();
  EXPECT_TRUE(ran.empty());
}

TEST_F(BackButtonTest, DestroyResetsTheStateButKeepsTheObject) {
  Push("a");
  // Held through a Ref so the test can ask afterwards whether the object still exists.
  engine::Ref<engine::GameObject> go(t->Find(AndroidBackButton::OBJECT_NAME));
  AndroidBackButton::instance()->Destroy();
  EXPECT_FALSE(AndroidBackButton::instanciated());
  EXPECT_EQ(AndroidBackButton::PendingActions(), 0u);
  PressBack();
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(go);
}

}  // namespace
}  // namespace tarmac::testing
