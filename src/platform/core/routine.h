#pragma once
#include <coroutine>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/object.h"

namespace engine {

class Component;
class AsyncOperation;
struct RoutineState;

// A routine that runs across frames: a C++20 coroutine returning Routine.
//
//   Routine Blink(Light* l) {
//     for (;;) { l->SetEnabled(!l->enabled()); co_await WaitForSeconds{0.5f}; }
//   }
//   component->StartRoutine(Blink(light), "Blink");
//
// The body does not run until the routine is started; its first step then runs at once.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Holds the nested routine's frame until it is handed to the scheduler.
  struct ChildAwaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::function<bool()> ready;  // resume once true; empty: at the next frame
    // When a timed wait is over (seconds of game or of real time; infinity: not timed),
    // so that a screen with nothing else to do knows when to wake.
    double dueGame = std::numeric_limits<double>::infinity();
    double dueReal = std::numeric_limits<double>::infinity();
    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Awaiting another Routine runs it as a nested routine; the caller goes on when it ends.
    ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{child.Release()}; }
    template <typename A>
    A&& await_transform(A&& a) {
      return std::forward<A>(a);
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Observes a started routine. Awaiting it waits until that routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  bool IsDone() const { return !IsRunning(); }
  const std::weak_ptr<RoutineState>& state() const { return state_; }

  bool await_ready() const { return !IsRunning(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

// Awaitables.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().ready = nullptr; }
  void await_resume() const noexcept {}
};

// Game-time wait: stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Real-time wait: runs on while the time scale is 0.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Checked once a frame; ready at once if already true.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) { h.promise().ready = condition; }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Routine::Handle h) {
    auto c = condition;
    h.promise().ready = [c] { return !c(); };
  }
  void await_resume() const noexcept {}
};

// Waits until a scene load is done; a missing handle waits one frame.
struct WaitForOperation {
  std::shared_ptr<AsyncOperation> op;
  bool await_ready() const;
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
inline WaitForOperation operator co_await(std::shared_ptr<AsyncOperation> op) { return {std::move(op)}; }

}  // namespace engine
