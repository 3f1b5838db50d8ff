#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tarmac {

// A manager's lazy companion property (`configuration`, `data`, ...): the cached
// companion while it lives, otherwise the component of that type on the manager's own
// object, taken now and cached (null when the object has none).
//
//   Config_Ads* configuration() { return configuration_.Get(*this); }
//   LazyComponent<Config_Ads> configuration_;
template <typename C>
class LazyComponent {
 public:
  C* Get(const engine::Component& owner) {
    if (!cached_) cached_ = owner.GetComponent<C>();
    return cached_.Get();
  }
  // The cached companion without a lookup (null when none is cached or it died).
  C* Cached() const { return cached_.Get(); }

 private:
  engine::Ref<C> cached_;
};

}  // namespace tarmac
