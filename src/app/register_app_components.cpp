#include "app/register_app_components.h"

#include "app/dont_destroy_on_load.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"

namespace tarmac {

// One line per type; the scene files name them by these strings.
void RegisterAppComponents(engine::ComponentRegistry& registry) {
  registry.Register<DontDestroyOnLoad>(DontDestroyOnLoad::TYPE_NAME);
}

}  // namespace tarmac
