#pragma once

namespace engine {

// A platform service plugged into the frame (physics, renderer, audio, input, UI).
// The engine calls the hooks in the order of docs/frame_order.md; systems are called
// in the order of their `order` value, then in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  // Start of a frame, before any component runs (input polling, UI event routing).
  virtual void OnFrameBegin() {}
  // After every component's FixedUpdate in one fixed step: step physics, hand out reports.
  virtual void OnFixedStep(float /*dt*/) {}
  // Once per frame after the fixed steps (also when there were none), once fixedAlpha is
  // known and before Start/Update: physics shows interpolated body poses here.
  virtual void OnAfterFixedSteps() {}
  // After LateUpdate (audio listener, UI layout).
  virtual void OnLateFrame() {}
  // Drawing.
  virtual void OnRender() {}
  // After the end-of-frame work (destroys, scene swaps).
  virtual void OnFrameEnd() {}
  // The system is short of memory (Application::ReportLowMemory): drop what can be
  // made again later.
  virtual void OnLowMemory() {}
};

}  // namespace engine
