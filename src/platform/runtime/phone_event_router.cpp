/*
 * Passes an SDL event to the input bridge first, then turns the lifecycle and focus types into
 * calls on the application; the second step keeps no state, so it also works without a router.
 */
#include "platform/runtime/phone_event_router.h"

#include "platform/core/application.h"

namespace engine {

PhoneEventRouter::PhoneEventRouter(Input& input, Application& app) : bridge_(input), app_(app) {}

void PhoneEventRouter::Deliver(const SDL_Event& event) {
  bridge_.HandleEvent(event);
  ApplyLifecycle(event, app_);
}

void PhoneEventRouter::ApplyLifecycle(const SDL_Event& e, Application& app) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND: app.SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: app.SetPaused(false); break;
    case SDL_APP_LOWMEMORY: app.ReportLowMemory(); break;
    // Other window events, a resize for example, match neither test.
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.SetFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.SetFocus(false);
      break;
    default: break;
  }
}

}  // namespace engine
