/*
 * Runs menu widgets on a small simulated UI and checks what a click, a slide or a language change
 * leaves behind. The tests build their widgets in code, drive them by direct calls or by feeding
 * touches, and step the engine where fades, touches or start-up work must run before the state is
 * read. A widget that acts at creation needs its fields set first, which the toggle test does on
 * an inactive object.
 */
#include <gtest/gtest.h>

#include "menus/widgets/multi_toggled_objects.h"
#include "menus/widgets/selectable_button.h"
#include "menus/widgets/selection_buttons.h"
#include "menus/widgets/ui_localize_canvas.h"
#include "menus/widgets/ui_slide_button.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/tween_color.h"
#include "ui/ui_test_fixture.h"

namespace tarmac {
namespace {

using engine::Color;
using engine::TouchPhase;
using engine::Vec2;

// Adds nothing to UiTest; it only gives these tests their own suite name.
class WidgetsTest : public engine::uitest::UiTest {};

TEST_F(WidgetsTest, SelectingAButtonFadesItInAndTheOthersOut) {
  auto* group = rootObject->AddComponent<SelectionButtons>();
  std::vector<SelectableButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* s = Widget<engine::UISprite>("b" + std::to_string(i), {i * 120.0f, 0}, {100, 100});
    auto* b = s->gameObject()->AddComponent<SelectableButton>();
    b->defaultColor = {1, 1, 1, 1};
    b->disableColor = {0.2f, 0.2f, 0.2f, 1};
    group->buttons.emplace_back(b);
    buttons.push_back(b);
  }
  buttons[1]->OnClick();
  EXPECT_EQ(group->currentButton.Get(), buttons[1]);
  // Button 0 goes from 1 to 0.2, so an even fade would be near 0.6 now; the wide bounds only prove
  // that it is neither at the start nor at the end.
  t.StepSeconds(0.1);
  Color mid = buttons[0]->GetComponent<engine::UISprite>()->color;
  EXPECT_GT(mid.x, 0.25f) << "halfway through the 0.2 s fade";
  EXPECT_LT(mid.x, 0.95f);
  // 0.3 s in total, past the end of the fade, so the final colours can be checked closely.
  t.StepSeconds(0.2);
  EXPECT_NEAR(buttons[0]->GetComponent<engine::UISprite>()->color.x, 0.2f, 1e-3);
  EXPECT_NEAR(buttons[1]->GetComponent<engine::UISprite>()->color.x, 1.0f, 1e-3);
  EXPECT_NEAR(buttons[2]->GetComponent<engine::UISprite>()->color.x, 0.2f, 1e-3);

  // The current button again: no colour changes and no new tween.
  buttons[0]->GetComponent<engine::UISprite>()->color = {0.5f, 0.5f, 0.5f, 1};
  // Grey 0.5 is neither the default 1 nor the disabled 0.2, so a restarted tween would show after
  // 0.3 s.
  buttons[1]->OnClick();
  t.StepSeconds(0.3);
  EXPECT_NEAR(buttons[0]->GetComponent<engine::UISprite>()->color.x, 0.5f, 1e-3);
}

TEST_F(WidgetsTest, MultiToggledObjectsAdvanceAtCreationThenCycle) {
  std::vector<engine::GameObject*> flags;
  for (int i = 0; i < 3; ++i) flags.push_back(t.Create("flag" + std::to_string(i)));
  auto* go = t.Create("language");
  go->SetActive(false);  // fields first, then creation, as the scene loader does
  auto* m = go->AddComponent<MultiToggledObjects>();
  for (auto* f : flags) m->objects.emplace_back(f);
  int callbacks = 0;
  m->onChangeValue.Add([&] { ++callbacks; });
  go->SetActive(true);
  auto shown = [&] {
    // Gives the index of the only active flag, -1 when none is active and -2 when several are; -2
    // is kept once reached, so a third active flag cannot hide it.
    int s = -1;
    for (int i = 0; i < 3; ++i)
      if (flags[i]->activeSelf()) s = (s == -1) ? i : -2;
    return s;
  };
  EXPECT_EQ(shown(), 1) << "a scene state of 0 shows the second object after creation";
  m->OnClick();
  EXPECT_EQ(shown(), 2);
  m->OnClick();
  EXPECT_EQ(shown(), 0);
  m->OnClick();
  EXPECT_EQ(shown(), 1);
  // Only the three clicks are counted: the callback was added before activation, yet the advance
  // at creation did not run it.
  EXPECT_EQ(callbacks, 3);
  m->SetCurrentState(2);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(callbacks, 3) << "writing the state from code runs no callback";

  // An empty list: a click changes nothing instead of dividing by zero.
  auto* empty = t.Create("empty")->AddComponent<MultiToggledObjects>();
  empty->Toggle();
  EXPECT_EQ(empty->currentState(), 0);
}

TEST_F(WidgetsTest, SlidingOntoASlideButtonMovesThePressWithoutLifting) {
  engine::UIButton* brake = Button("brake", {-200, 0});
  auto* s = Widget<engine::UISprite>("gas", {200, 0}, {100, 100});
  auto* gas = s->gameObject()->AddComponent<UISlideButton>();
  gas->duration = 0;
  s->gameObject()->AddComponent<engine::uitest::Probe>()->out = &events;
  t.Step();
  Touch(0, {-200, 0}, TouchPhase::Began);
  t.Step();
  EXPECT_EQ(brake->state(), engine::UIButtonState::Pressed);
  // Takes out the events of the first press, so the list read below holds only the slide.
  TakeEvents();
  Touch(0, {0, 0}, TouchPhase::Moved);
  t.Step();
  Touch(0, {200, 0}, TouchPhase::Moved);
  t.Step();
  auto e = TakeEvents();
  EXPECT_NE(std::find(e.begin(), e.end(), "brake:Release"), e.end());
  EXPECT_NE(std::find(e.begin(), e.end(), "gas:Press"), e.end());
  EXPECT_EQ(brake->state(), engine::UIButtonState::Normal);
  EXPECT_EQ(gas->state(), engine::UIButtonState::Pressed);
  EXPECT_EQ(ui->camera().FindTouch(0)->pressed->name(), "gas");
  // Sliding back off the slide button keeps it pressed.
  Touch(0, {0, 0}, TouchPhase::Moved);
  t.Step();
  // The finger is over neither button here, so this covers leaving gas, not sliding onto brake.
  EXPECT_EQ(ui->camera().FindTouch(0)->pressed->name(), "gas");
}

TEST_F(WidgetsTest, LocalizeCanvasUsesItsTextAsKeyAndKeepsTextWithoutTranslation) {
  ASSERT_TRUE(ui->localization().LoadFromString(
      "key,English,Spanish,Portuguese\nyes,Yes,Sí,Sim\nblank,Blank,,\n", "test"));
  auto* go = t.Create("label");
  go->transform().SetParent(&rootObject->transform(), false);
  auto* text = go->AddComponent<engine::ScreenText>();
  text->SetText("yes");
  auto* loc = go->AddComponent<UILocalizeCanvas>();
  t.Step();
  EXPECT_EQ(loc->key, "yes");
  EXPECT_EQ(text->GetText(), "Yes");
  // The toolkit's language change reaches it under its root.
  ui->localization().SetLanguage("Spanish");
  // No step in between: the label has already changed when SetLanguage returns.
  EXPECT_EQ(text->GetText(), "Sí");
  // Switched while it was off: enabled again, it catches up.
  go->SetActive(false);
  ui->localization().SetLanguage("Portuguese");
  EXPECT_EQ(text->GetText(), "Sí");
  go->SetActive(true);
  EXPECT_EQ(text->GetText(), "Sim");

  auto* go2 = t.Create("blank");
  auto* text2 = go2->AddComponent<engine::ScreenText>();
  text2->SetText("Before");
  auto* loc2 = go2->AddComponent<UILocalizeCanvas>();
  // With a key set by hand, "Before" is not taken as the key. The language is still Portuguese,
  // and that column is empty in the blank row.
  loc2->key = "blank";
  t.Step();
  EXPECT_EQ(text2->GetText(), "Before") << "an empty translation leaves the text unchanged";
}

}  // namespace
}  // namespace tarmac
