/*
 * Builds UI trees from JSON templates and checks that fields, text keys and click bindings arrive
 * on the live components. The fixture first loads a small string table and stores the dialog under
 * a template path; a test then instantiates a template below the UI root and inspects or touches
 * the result. The other tests cover templates with faulty bindings, which must still load, and
 * components that stand alone on their object.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/scene_instantiator.h"
#include "platform/core/world.h"
#include "platform/ui/tween_color.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/ui_tools.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

// A dialog as a scene file would hold it: a panel, a localised title, a sprite, an OK
// button whose click plays a colour tween on the panel, and a toggle.
const char* DIALOG = R"({"objects": [
  {"id": "panel", "name": "pnDialog", "transform": {"position": [0, 50, 0]},
   "components": [
     {"type": "UIPanel", "depth": 5, "width": 400, "height": 300, "backgroundSprite": "panel", "color": "#203040"},
     {"type": "TweenColor", "enabled": false, "from": [1, 1, 1, 1], "to": [1, 0, 0, 1], "duration": 0.5}],
   "children": [
     {"name": "lbTitle", "transform": {"position": [0, 100, 0]},
      "components": [{"type": "UILabel", "key": "yes", "fontSize": 40, "alignment": "Left"}]},
     {"name": "spFlag", "components": [{"type": "UISprite", "spriteName": "flag_spanish", "spriteType": "Filled",
                                         "fillDirection": "Radial360", "fillAmount": 0.5, "width": 120, "height": 80}]},
     {"id": "ok", "name": "btOK", "transform": {"position": [0, -100, 0]},
      "components": [
        {"type": "UISprite", "spriteName": "button", "spriteType": "Sliced", "width": 160, "height": 60},
        {"type": "UIButton", "onClick": [{"target": "@panel", "method": "UITweener.PlayForward"}]}]},
     {"name": "tgOption", "transform": {"position": [150, -100, 0]},
      "components": [{"type": "UISprite", "spriteName": "checkbox", "width": 48, "height": 48},
                     {"type": "UIToggle", "value": true, "group": 3}]}
   ]}
]})";

class UISceneFileTest : public UiTest {
 protected:
  void SetUp() override {
    // The header row names the languages and the first column holds the key, so the title's key
    // yes gives Yes in English and Sí in Spanish.
    ui->localization().LoadFromString("key,English,Spanish\nyes,Yes,Sí\n");
    // TemplateRef uses the same path in the test below, so the dialog comes from the string above.
    t->templates().Put("templates/dialog.json", nlohmann::json::parse(DIALOG));
  }
};

TEST_F(UISceneFileTest, AddChildBuildsATemplateUnderTheRootWithItsFieldsAndBindings) {
  // The template sets no layer, so the 5 expected on the dialog can only come from its new parent.
  // It has to be set before AddChild.
  rootObject->SetLayer(5);
  GameObject* dialog = UITools::AddChild(rootObject, TemplateRef{"templates/dialog.json"});
  ASSERT_NE(dialog, nullptr);
  // Checked before the fields, since a load problem that was merely logged would otherwise show up
  // only as a puzzling wrong value.
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0);
  EXPECT_EQ(dialog->transform().parent(), &rootObject->transform());
  EXPECT_EQ(dialog->transform().localPosition(), Vec3(0, 50, 0)) << "the template's placement, under the root";
  EXPECT_EQ(dialog->layer(), 5);
  EXPECT_EQ(UITools::FindRoot(dialog), root);

  auto* panel = dialog->GetComponent<UIPanel>();
  EXPECT_EQ(panel->depth, 5);
  // The hex colour is split into bytes and scaled to 0..1: 0x20 is 32, and 32 / 255 is about
  // 0.125.
  EXPECT_NEAR(panel->color.x, 0x20 / 255.0f, 1e-5);
  auto* title = dialog->transform().Find("lbTitle")->gameObject()->GetComponent<UILabel>();
  EXPECT_EQ(title->GetText(), "Yes");
  EXPECT_EQ(title->alignment, UITextAlignment::Left);
  auto* flag = dialog->transform().Find("spFlag")->gameObject()->GetComponent<UISprite>();
  EXPECT_EQ(flag->type, UISpriteType::Filled);
  EXPECT_EQ(flag->fillDirection, UIFillDirection::Radial360);
  auto* toggle = dialog->transform().Find("tgOption")->gameObject()->GetComponent<UIToggle>();
  EXPECT_TRUE(toggle->value());
  EXPECT_EQ(toggle->group, 3);

  t.Step();
  auto* tween = dialog->GetComponent<TweenColor>();
  // The file loads the tween disabled, which makes the later check meaningful: only the click can
  // have switched it on.
  EXPECT_FALSE(tween->enabled());
  Touch(0, {0, -50}, TouchPhase::Began);  // the OK button: 50 + (-100)
  t.Step();
  Touch(0, {0, -50}, TouchPhase::Ended);
  t.Step();
  EXPECT_TRUE(tween->enabled()) << "the scene-bound click played the panel's tween";
  // One second is well past the tween's 0.5 s, so the panel must show the end colour exactly, in
  // place of the colour from the file.
  t.StepSeconds(1);
  EXPECT_EQ(panel->color, Color(1, 0, 0, 1));

  // The label keeps its key, so a language switch changes the text of a dialog that is already
  // built.
  ui->SetLanguage("Spanish");
  EXPECT_EQ(title->GetText(), "Sí");
}

TEST_F(UISceneFileTest, BadCallbacksAreReportedAndTheRestLoads) {
  t->templates().Put("templates/bad.json", nlohmann::json::parse(R"({"objects": [
    {"name": "b", "components": [
      {"type": "UISprite", "spriteName": "button"},
      {"type": "UIButton", "onClick": [{"target": "@nobody", "method": "UITweener.PlayForward"}]},
      {"type": "UIEventTrigger", "onPress": {"target": "@x", "method": "NoSuch.Method"}}]}]})"));
  GameObject* b = UITools::AddChild(rootObject, TemplateRef{"templates/bad.json"});
  ASSERT_NE(b, nullptr);
  // The two bindings fail for different reasons: the trigger names a method that is not
  // registered, and the button points at an id that no object in the file has. Each needs its own
  // message.
  EXPECT_TRUE(t.log.Contains("no UI method named NoSuch.Method"));
  EXPECT_TRUE(t.log.Contains("dangling reference @nobody"));
  ASSERT_NE(b->GetComponent<UIButton>(), nullptr);
  // The failed binding leaves no usable callback behind, while the button itself is still there.
  EXPECT_FALSE(b->GetComponent<UIButton>()->onClick.IsValid());
  UICamera::SendClick(b);  // an invalid callback does nothing
}

TEST_F(UISceneFileTest, EveryUiComponentCanBeBuiltFromAFileOnItsOwn) {
  // Each alone on its object: nothing may depend on a sibling it did not ask for.
  const char* types[] = {"UIWidget", "UIPanel", "UILabel", "UISprite", "UIButton", "UIToggle",
                         "UISlider", "UIScrollView", "UIDragScrollView", "UIGrid", "UICenterOnChild",
                         "UIColorPicker", "TweenColor", "TweenRotation", "UIEventTrigger", "UICollider",
                         "ScreenImage", "ScreenText", "ScreenButton"};
  nlohmann::json doc = {{"objects", nlohmann::json::array()}};
  // Each object is named after its component type, which the last check relies on. The nested
  // braces give components the form of an array holding one object, as in a scene file.
  for (const char* type : types)
    doc["objects"].push_back({{"name", type}, {"components", {{{"type", type}}}}});
  t->templates().Put("templates/all.json", doc);
  std::vector<GameObject*> made;
  SceneInstantiator::InstantiateNow(t.engine(), "templates/all.json", t->world().activeScene(), &rootObject->transform(),
                                    &made);
  // Every type must yield one top-level object; a type that failed to build its object would make
  // the count fall short.
  EXPECT_EQ(made.size(), std::size(types));
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0);
  // Loading alone does not run per-frame code. These frames and the language switch exercise the
  // components with no sibling to lean on.
  t.Step(3);
  ui->SetLanguage("Spanish");
  // Looks at the first component, so a helper component that a type brings along must come after
  // it for the names to match.
  for (GameObject* go : made) EXPECT_EQ(t->registry().NameOf(*go->components().front()), go->name());
}

}  // namespace
}  // namespace engine::uitest
