/*
 * Turns the car's entry into or exit from a volume into requests to the scenario loader. The mode
 * picks the request and isSubzone picks the zone or subzone variant. Each trigger has a single
 * mode, so loading and unloading the same scene takes two triggers.
 */
#include "app/zone_trigger.h"

#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::Log;

void ZoneTrigger::Awake() {
  int layer = engine().layers().NameToLayer(LAYER_NAME);
  // A negative index means the layer name is unknown, and the object then keeps its layer.
  if (layer >= 0 && gameObject()->layer() != layer) {
    gameObject()->SetLayer(layer);
    Log::Warning("Este ZoneTrigger no estaba en la capa correcta. Arreglado", gameObject());
  }
}

void ZoneTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  switch (triggerMode) {
    case ZoneTriggerMode::LoadingWait:
      if (loader) loader->CheckIfIsNecessaryEnablePanelWait();
      return;
    case ZoneTriggerMode::Load:
      if (!loader) return;
      if (isSubzone)
        loader->LoadSubzone(sceneIndex);
      else
        loader->LoadZone(sceneIndex);
      return;
    case ZoneTriggerMode::Unload:
      // A subzone goes when the car leaves its volume, a zone when it enters its own.
      if (loader && !isSubzone) loader->UnloadZone(sceneIndex);
      return;
    // None is the default mode, so a trigger left unconfigured logs this on every entry.
    default:
      Log::Error("Este ZoneTrigger no esta configurado ni para carga ni para descarga.¿Se te olvido configurarlo?",
                 gameObject());
  }
}

void ZoneTrigger::OnTriggerExit(engine::Collider& /*other*/) {
  // Only subzone unloading acts on exit; the other combinations were dealt with on entry.
  if (triggerMode != ZoneTriggerMode::Unload || !isSubzone) return;
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance())
    loader->UnloadSubzone(sceneIndex);
}

}  // namespace tarmac
