#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/runtime/launch_options.h"
#include "platform/runtime/phone_event_router.h"

namespace engine {

class Engine;
class Input;

// The window side of a run: headless (nothing), or SDL with GL (a window or offscreen).
struct RunnerBackend {
  virtual ~RunnerBackend() = default;
  // What a window shows before the game's first frame is drawn.
  Color firstFrameColor{0, 0, 0, 1};
  // Adds the backend's systems to the engine; false when it cannot run.
  virtual bool Init(Engine& engine, Input& input, const LaunchOptions& options) = 0;
  // Pumps window events into the input; returns false when the window was closed.
  virtual bool PollEvents(Engine& engine, Input& input) = 0;
  virtual void Present() {}
  // Shows the frame presented last at once, when its swap was left queued to overlap
  // the next update (GlContext::overlapSwap): before the loop sleeps.
  virtual void FinishPresent() {}
  // Sleeps until an event comes in or `seconds` have passed (a still screen in a window).
  virtual void WaitForEvents(double /*seconds*/) {}
  virtual bool Screenshot(const std::string& /*file*/) { return false; }
  // An SDL event made by a script (a phone's finger, focus or lifecycle event): it goes
  // where the platform's own events of that kind go.
  virtual void DeliverSdlEvent(const SDL_Event& event) = 0;
  // Whether frames run in real time (a window) or as fast as they can (headless).
  virtual bool realTime() const { return false; }
  virtual const char* name() const = 0;
};

struct HeadlessBackend : RunnerBackend {
  bool Init(Engine& engine, Input& input, const LaunchOptions&) override;
  bool PollEvents(Engine&, Input&) override { return true; }
  void DeliverSdlEvent(const SDL_Event& event) override {
    if (router_) router_->Deliver(event);
  }
  const char* name() const override { return "headless"; }

 private:
  // With no SDL event queue, scripted phone events go straight to the router.
  std::unique_ptr<PhoneEventRouter> router_;
};

}  // namespace engine
