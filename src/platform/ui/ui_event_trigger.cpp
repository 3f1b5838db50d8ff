/*
 * Asks for a collider on waking, as UILayout's hit tests look only at colliders.
 */
#include "platform/ui/ui_event_trigger.h"

#include "platform/ui/ui_collider.h"

namespace engine {

void UIEventTrigger::Awake() { UICollider::Ensure(gameObject()); }

}  // namespace engine
