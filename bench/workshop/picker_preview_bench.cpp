// Heap allocations of the workshop's colour preview, counted by a replaced operator
// new: the real workshop scene (reached from a free game through the scene flow), then
// per selection on the picker as a finger drag makes it (UIColorPicker::Select, which runs
// the change callback the scene binds to GUI_Workshop.ShowColorPreview, which paints the
// display car), and per call of ShowColorPreview alone.
//
//   build/bench/workshop/bench_picker_preview [selections]
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "allocation_counter.h"
#include "app/manager_scenario_loader.h"
#include "headless_game.h"
#include "menus/gui_workshop.h"
#include "menus/manager_workshop.h"
#include "platform/core/log.h"

namespace {

template <typename F>
double CountPerCall(int calls, F fn) {
  const long before = AllocationsOnAllThreads();
  for (int i = 0; i < calls; ++i) fn(i);
  return double(AllocationsOnAllThreads() - before) / calls;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarmac;
  const int calls = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
  HeadlessGame game("picker_preview");
  if (!game.ok() || !game.StartMode(GameMode::Free)) return 1;
  Manager_ScenarioLoader::instance()->LoadWorkshopScene();
  if (!game.Until([] { return Manager_Workshop::instance()->gui_Workshop() != nullptr; }, 600)) {
    std::fprintf(stderr, "bench_picker_preview: no workshop screen\n");
    return 1;
  }
  game.Step(5);
  GUI_Workshop* gui = Manager_Workshop::instance()->gui_Workshop();
  engine::UIColorPicker* picker = gui->colorPicker.Get();
  if (!picker || !gui->currentCarStatus) {
    std::fprintf(stderr, "bench_picker_preview: the workshop scene has no picker or display car\n");
    return 1;
  }
  // Warm up: the first preview may create what later ones reuse.
  picker->Select(engine::Vec2(0.3f, 0.6f));
  const double perSelect = CountPerCall(calls, [&](int i) {
    picker->Select(engine::Vec2(float(i % 97) / 97.0f, 0.25f + float(i % 31) / 62.0f));
  });
  const double perPreview = CountPerCall(calls, [&](int) { gui->ShowColorPreview(); });
  std::printf("allocations per picker selection (with its preview): %.2f\n", perSelect);
  std::printf("allocations per ShowColorPreview: %.2f\n", perPreview);
  return 0;
}
