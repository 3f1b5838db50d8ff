// Input inside the running engine: the frame-begin hook applies what arrived since the
// last frame before any component runs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// Writes down, every Update, whether Return went down or up in this frame.
class KeyRecorder : public Component {
 public:
  void Update() override {
    Input& in = Input::Of(engine());
    downs.push_back(in.GetKeyDown(KeyCode::Return));
    ups.push_back(in.GetKeyUp(KeyCode::Return));
    lateDowns.push_back(false);
  }
  void LateUpdate() override { lateDowns.back() = Input::Of(engine()).GetKeyDown(KeyCode::Return); }
  std::vector<bool> downs, ups, lateDowns;
};

TEST(InputInEngine, FlagsHoldForTheWholeFrameAndClearAtTheNext) {
  engine::testing::TestEngine t;
  Input& input = Input::Of(t.engine());
  EXPECT_EQ(&Input::Of(t.engine()), &input) << "one input system per engine";
  auto* rec = t.Create("recorder")->AddComponent<KeyRecorder>();
  t.Step();
  input.InjectKey(KeyCode::Return, true);
  t.Step();
  t.Step();
  input.InjectKey(KeyCode::Return, false);
  t.Step();
  t.Step();
  EXPECT_EQ(rec->downs, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(rec->lateDowns, rec->downs) << "LateUpdate sees the same frame";
  EXPECT_EQ(rec->ups, (std::vector<bool>{false, false, false, true, false}));
}

TEST(InputInEngine, EmulatedTiltEasesInOnRealTimeEvenWhenTheGameIsPaused) {
  engine::testing::TestEngine t;
  Input& input = Input::Of(t.engine());
  t->time().SetTimeScale(0);
  input.InjectKey(KeyCode::E, true);
  t.Step(3, 0.05);
  EXPECT_NEAR(input.acceleration().x, 3 * 0.05f * Input::TILT_RATE, 1e-4f);
}

}  // namespace
