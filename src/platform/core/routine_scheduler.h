#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class Component;

struct RoutineState {
  Routine::Handle handle;
  Ref<Component> owner;
  bool hasOwner = false;
  std::string name;
  long suspendedFrame = -1;  // never resumed again in the frame it suspended
  bool done = false;
  bool stopped = false;
  bool running = false;
  std::shared_ptr<RoutineState> child;  // nested routine being awaited
};

// Runs every started routine once a frame, after Update (docs/frame_order.md).
class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineHandle Start(Routine routine, Component* owner, std::string name);
  // Runs the first step of a nested routine; returns it (done or not).
  std::shared_ptr<RoutineState> StartChild(Routine routine, const RoutineState* parent);
  void StopByName(const Component* owner, std::string_view name);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  void StopEverything();
  // The frame number routines suspended in; they resume no earlier than the next one.
  void BeginFrame(long frame) { frame_ = frame; }
  void Tick();

  std::size_t RunningCount() const;
  // What the waiting routines wait for: the earliest timed wait by game and by real time
  // (infinity: none), and whether one goes on at the next frame whatever happens.
  struct Due {
    double game = std::numeric_limits<double>::infinity();
    double real = std::numeric_limits<double>::infinity();
    bool nextFrame = false;
  };
  Due NextDue() const;
  long currentFrame() const { return frame_; }

 private:
  void Advance(RoutineState& s, long frame);
  void ResumeNow(RoutineState& s, long frame);
  void StopState(RoutineState& s);
  void DestroyIfIdle(RoutineState& s);

  std::vector<std::shared_ptr<RoutineState>> routines_;
  long frame_ = 0;
};

}  // namespace engine
