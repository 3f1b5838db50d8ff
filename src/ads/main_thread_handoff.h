#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tarmac {

// Wraps a component's handler so that a network's thread only posts it to the main
// thread; there it runs if the component still lives. Built on the main thread.
template <typename C, typename... Args>
std::function<void(Args...)> OnMainThread(C* component,
                                           std::type_identity_t<std::function<void(C&, Args...)>> handler) {
  engine::MainThreadQueue* queue = &component->engine().mainThread();
  engine::Ref<C> ref(component);
  return [queue, ref, handler = std::move(handler)](Args... args) {
    queue->Post([ref, handler, args...] {
      if (C* c = ref.Get()) handler(*c, args...);
    });
  };
}

}  // namespace tarmac
