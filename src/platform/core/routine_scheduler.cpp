/*
 * Drives coroutines one step at a time from the frame loop. An awaiter leaves a `ready` test, and
 * for timed waits a due time, in the promise; a later Tick reaches Advance, which tests it and
 * calls ResumeNow for the next step. Top-level routines sit in `routines_`, while a nested one
 * hangs from its parent's `child` and is reached through it. BeginFrame has to raise the frame
 * number between ticks, because a routine is not resumed in the frame it suspended in. Stopping
 * destroys the coroutine at once, or, if its step is on the stack, when that step returns.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/async_operation.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

// Swallowing the exception here keeps it from leaving `resume()` and cutting short the Tick loop;
// the coroutine goes on to its final suspend point instead.
void Routine::promise_type::unhandled_exception() {
  Log::Error("A routine threw an exception and was stopped");
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  auto& sched = Engine::Current().routines();
  // The exchange empties the awaiter, so the coroutine handle has a single owner from here on.
  auto c = sched.StartChild(Routine(std::exchange(child, {})), ps);
  if (!c || c->done) return false;  // the nested routine ended on its first step: go on at once
  if (ps) ps->child = c;
  return true;
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done && !s->stopped;
}

void RoutineHandle::await_suspend(Routine::Handle h) {
  // The test holds a weak copy: it needs neither the awaited handle to live on nor keeps the
  // finished state alive. An expired state counts as ended.
  auto w = state_;
  h.promise().ready = [w] {
    auto s = w.lock();
    return !s || s->done || s->stopped;
  };
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
  // The end is fixed once, at suspension: 2 seconds awaited at game time 10 gives 12, whatever the
  // frame lengths. `dueGame` repeats it so that NextDue can read it without calling the test.
  double end = Engine::Current().time().time() + seconds;
  h.promise().ready = [end] { return Engine::Current().time().time() >= end; };
  h.promise().dueGame = end;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
  double end = Engine::Current().time().realtimeSinceStartup() + seconds;
  h.promise().ready = [end] { return Engine::Current().time().realtimeSinceStartup() >= end; };
  h.promise().dueReal = end;
}

bool WaitForOperation::await_ready() const { return op && op->isDone(); }

void WaitForOperation::await_suspend(Routine::Handle h) {
  if (!op) {
    h.promise().ready = nullptr;  // next frame
    return;
  }
  auto o = op;
  h.promise().ready = [o] { return o->isDone(); };
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::string name) {
  if (!routine.valid()) return {};
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.Release();
  s->handle.promise().state = s.get();
  s->owner = owner;
  // Kept apart from `owner` so that a routine that never had an owner can be told from one whose
  // owner is gone.
  s->hasOwner = owner != nullptr;
  s->name = std::move(name);
  ResumeNow(*s, frame_);
  // The first step has already run inside this call. A routine that ended in it is never listed,
  // its state dies on return, and the handle reads as not running.
  if (!s->done && !s->stopped) routines_.push_back(s);
  return RoutineHandle(s);
}

std::shared_ptr<RoutineState> RoutineScheduler::StartChild(Routine routine, const RoutineState* parent) {
  if (!routine.valid()) return nullptr;
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.Release();
  s->handle.promise().state = s.get();
  // The child takes its parent's owner, so both end under the same owner check.
  if (parent) {
    s->owner = parent->owner;
    s->hasOwner = parent->hasOwner;
  }
  ResumeNow(*s, frame_);
  return s;
}

void RoutineScheduler::ResumeNow(RoutineState& s, long frame) {
  // Cleared before the step, not after: the next await fills these fields while `resume()` runs.
  s.handle.promise().ready = nullptr;
  s.handle.promise().dueGame = s.handle.promise().dueReal = std::numeric_limits<double>::infinity();
  // While this is set, DestroyIfIdle leaves the coroutine alone, so a routine can stop itself
  // without its frame vanishing under it. The call at the end then does the destroying.
  s.running = true;
  s.handle.resume();
  s.running = false;
  s.suspendedFrame = frame;
  if (s.handle.done()) s.done = true;
  if (s.done || s.stopped) DestroyIfIdle(s);
}

void RoutineScheduler::Advance(RoutineState& s, long frame) {
  if (s.done || s.stopped) return;
  if (s.hasOwner) {
    Component* o = s.owner.Get();
    // An inactive object ends its routines for good; they are not paused until it is active again.
    if (!o || !o->gameObject() || !o->gameObject()->activeInHierarchy()) {
      StopState(s);
      return;
    }
  }
  // A waiting parent only passes the tick down, so the innermost routine of a chain is the one
  // whose test is checked.
  if (s.child && !s.child->done && !s.child->stopped) {
    Advance(*s.child, frame);
    if (!s.child->done && !s.child->stopped) return;
    s.child.reset();
    ResumeNow(s, frame);  // the parent goes on in the frame its child ended
    return;
  }
  s.child.reset();
  // A routine suspended in frame 7 is skipped while the frame is 7 and can go on from frame 8. An
  // empty `ready` then means no further condition.
  if (s.suspendedFrame >= frame) return;
  auto& ready = s.handle.promise().ready;
  if (ready && !ready()) return;
  ResumeNow(s, frame);
}

void RoutineScheduler::DestroyIfIdle(RoutineState& s) {
  if (s.running || !s.handle) return;
  s.handle.destroy();
  s.handle = {};
}

// Marks the whole chain below too, destroying nested coroutines before their parents. The list
// entry itself stays until a later erase.
void RoutineScheduler::StopState(RoutineState& s) {
  s.stopped = true;
  if (s.child) StopState(*s.child);
  DestroyIfIdle(s);
}

void RoutineScheduler::Tick() {
  long frame = frame_;
  // Index loop: routines started during the tick are appended and wait for the next frame.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = routines_[i];  // keep alive while it runs
    Advance(*s, frame);
  }
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return (s->done || s->stopped) && !s->running; });
}

RoutineScheduler::Due RoutineScheduler::NextDue() const {
  Due due;
  for (const auto& top : routines_) {
    const RoutineState* s = top.get();
    while (s && !s->done && !s->stopped && s->child && !s->child->done && !s->child->stopped) s = s->child.get();
    if (!s || s->done || s->stopped || !s->handle) continue;
    const Routine::promise_type& p = s->handle.promise();
    // A condition (WaitUntil, another routine, a load) is checked whenever frames run.
    if (!p.ready) due.nextFrame = true;
    // Routines without a timed wait carry infinity and so never win: due times 12, 15 and infinity
    // give 12.
    due.game = std::min(due.game, p.dueGame);
    due.real = std::min(due.real, p.dueReal);
  }
  return due;
}

// Searches top-level routines only, since nested ones get no name; they stop along with their
// parent.
void RoutineScheduler::StopByName(const Component* owner, std::string_view name) {
  for (auto& s : routines_)
    if (s->hasOwner && s->owner.Get() == owner && s->name == name) StopState(*s);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto s = handle.state().lock()) StopState(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& s : routines_)
    if (s->hasOwner && (s->owner.Get() == owner || !s->owner)) StopState(*s);
}

void RoutineScheduler::StopEverything() {
  for (auto& s : routines_) StopState(*s);
  // A routine that called this is still on the stack, so its state must stay until its step
  // returns.
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return !s->running; });
}

std::size_t RoutineScheduler::RunningCount() const {
  return std::count_if(routines_.begin(), routines_.end(),
                       [](const std::shared_ptr<RoutineState>& s) { return !s->done && !s->stopped; });
}

}  // namespace engine
