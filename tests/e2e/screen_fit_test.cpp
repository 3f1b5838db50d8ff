// Every screen of the game laid out at 4:3, 16:9 and 20:9 on the real scene list: no
// widget drawn outside the screen and no text printed outside its label's box.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/manager_scenario_loader.h"
#include "platform/input/input.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widget.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

constexpr int MENU_SCENE = 1;

struct ScreenSize {
  int width, height;
};

// Half a pixel of slack: edges computed in units land on fractions of a pixel.
constexpr float SLACK = 0.5f;

// What of a widget is drawn: its rectangle cut by the clipping panels it sits in (the
// cards of a scroll view outside its window are not drawn).
engine::Rect DrawnRect(engine::UIWidget* w) {
  engine::Rect r = w->screenRect();
  for (engine::Transform* t = w->transform().parent(); t; t = t->parent())
    if (auto* panel = t->gameObject()->GetComponent<engine::UIPanel>(); panel && panel->clipping)
      r = engine::Rect::Intersect(r, panel->screenClipRect());
  return r;
}

// What is out of place on the screen as it is laid out now, one line each.
std::vector<std::string> Misfits(engine::Engine& engine, ScreenSize screen, const std::string& where) {
  std::vector<std::string> out;
  for (engine::UIWidget* w : engine.FindObjectsOfType<engine::UIWidget>()) {
    if (!w->isVisible() || w->width <= 0 || w->height <= 0) continue;
    const engine::Rect r = DrawnRect(w);
    if (r.width <= 0 || r.height <= 0) continue;
    std::ostringstream name;
    name << where << ": " << w->gameObject()->name();
    if (r.x < -SLACK || r.y < -SLACK || r.xMax() > screen.width + SLACK || r.yMax() > screen.height + SLACK) {
      std::ostringstream s;
      s << name.str() << " outside the screen (" << r.x << ", " << r.y << ") - (" << r.xMax() << ", " << r.yMax()
        << ")";
      out.push_back(s.str());
    }
    auto* label = dynamic_cast<engine::UILabel*>(w);
    if (!label || label->text.empty() || label->overflow == engine::UILabelOverflow::ResizeFreely) continue;
    const engine::Vec2 printed = label->printedSize();
    if (printed.x > label->width + SLACK || printed.y > label->height + SLACK) {
      std::ostringstream s;
      s << name.str() << " text \"" << label->text << "\" " << printed.x << " x " << printed.y
        << " outside its box " << label->width << " x " << label->height;
      out.push_back(s.str());
    }
  }
  return out;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.xMax() - SLACK && b.x < a.xMax() - SLACK && a.y < b.yMax() - SLACK && b.y < a.yMax() - SLACK;
}

// The HUD's odometer, with a long distance on it, against the driver-aid toggles under
// it: its block and every figure in it clear of each toggle, the figures clear of each
// other.
std::vector<std::string> OdometerOverlaps(ScriptedGame& game, const std::string& where) {
  std::vector<std::string> out;
  engine::GameObject* odometer = game.Find("Odometer");
  if (!odometer) return {where + ": no odometer on the HUD"};
  game.Find("LbOdometer")->GetComponent<engine::UILabel>()->text = "99999.9";
  game.Step(2);
  std::vector<engine::UIWidget*> parts = {odometer->GetComponent<engine::UIWidget>()};
  for (const char* name : {"LbOdometerCaption", "LbOdometer", "LbOdometerUnit"})
    parts.push_back(game.Find(name)->GetComponent<engine::UIWidget>());
  for (const char* aid : {"TgABS", "TgTC", "TgESP"}) {
    const engine::Rect toggle = game.Find(aid)->GetComponent<engine::UIWidget>()->screenRect();
    for (engine::UIWidget* part : parts)
      if (Overlap(part->screenRect(), toggle)) out.push_back(where + ": " + part->gameObject()->name() + " over " + aid);
  }
  for (size_t i = 1; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      if (Overlap(parts[i]->screenRect(), parts[j]->screenRect()))
        out.push_back(where + ": " + parts[i]->gameObject()->name() + " over " + parts[j]->gameObject()->name());
  return out;
}

class ScreenFitTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void Check(ScriptedGame& game, const std::string& where) {
    game.Step(2);  // laid out for this screen
    for (const std::string& misfit : Misfits(game.engine(), GetParam(), where)) ADD_FAILURE() << misfit;
    ++screensChecked;
  }
  TempDataDir dir;
  int screensChecked = 0;
};

TEST_P(ScreenFitTest, EveryScreenFits) {
  const ScreenSize size = GetParam();
  ScriptedGame game(dir.path());
  // The UI lays out for the screen and the input reads fingers on the same screen.
  engine::UISystem::Of(game.engine()).SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
  engine::Input::Of(game.engine()).SetScreenSize(size.width, size.height);
  game.Step(3);
  Check(game, "consent");
  game.Play("0 click BtAccept\n");
  ASSERT_TRUE(game.WaitForScene(MENU_SCENE));
  Check(game, "main menu");
  game.Play("0 click BtDrive\n");
  Check(game, "game modes");
  game.Play("0 key Escape\n+0.1 key Escape\n");
  Check(game, "quit question");
  game.Play("0 click BtYes\n");  // reads "No": stay

  ASSERT_TRUE(game.DriveFromMenu("BtFreeMode"));
  ASSERT_NE(game.Find("GameLoadingScreen"), nullptr) << "the loading screen covers the set-up";
  Check(game, "loading");
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("GameLoadingScreen") == nullptr; }));
  Check(game, "driving");
  for (const std::string& overlap : OdometerOverlaps(game, "driving")) ADD_FAILURE() << overlap;
  game.Play("0 click BtPause\n");
  Check(game, "pause");
  EXPECT_EQ(screensChecked, 7);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFitTest,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 720}, ScreenSize{2400, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tarmac::e2e
