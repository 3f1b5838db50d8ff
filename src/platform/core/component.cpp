/*
 * Forwards a component's requests to the engine's world, registry, routines and timed calls, which
 * it reaches through its game object. Passing itself as the owner ties routines and timed calls to
 * this component. SetEnabled, TypeName and IsInvoking cope with a component that has no game
 * object yet; the other methods need one.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attachment only the flag changes, as there is no world to tell.
  if (gameObject_) engine().world().RefreshComponent(this);
}

std::string Component::TypeName() const { return gameObject_ ? engine().registry().NameOf(*this) : std::string(); }

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return engine().routines().Start(std::move(routine), this, std::move(name));
}
void Component::StopRoutine(std::string_view name) { engine().routines().StopByName(this, name); }
void Component::StopRoutine(const RoutineHandle& handle) { engine().routines().Stop(handle); }
void Component::StopAllRoutines() { engine().routines().StopAll(this); }

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> fn) {
  // The delay becomes an absolute game time: 2.5 s asked for at time 10 is due at 12.5. The
  // interval of 0 sets a single call apart from InvokeRepeating.
  engine().invokes().Add(this, std::move(name), engine().time().time() + delaySeconds, 0, std::move(fn));
}
void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> fn) {
  engine().invokes().Add(this, std::move(name), engine().time().time() + delaySeconds, repeatSeconds, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { engine().invokes().Cancel(this, name); }
void Component::CancelInvoke() { engine().invokes().CancelAll(this); }
bool Component::IsInvoking(std::string_view name) const {
  return gameObject_ && gameObject_->engine().invokes().IsInvoking(this, name);
}

}  // namespace engine
