/*
 * Makes the workshop's building, door triggers, screen, buttons and simple controller known to the
 * engine by name. Fields become settable from scene data, and three methods become available to UI
 * callbacks.
 */
#include "menus/register_workshop_components.h"

#include "menus/gui_workshop.h"
#include "menus/gui_workshop_buttons.h"
#include "menus/ui_workshop.h"
#include "menus/workshop2_game_behaviour.h"
#include "menus/workshop_door_event_trigger.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "platform/ui/ui_callback.h"

namespace tarmac {

void RegisterWorkshopComponents(engine::ComponentRegistry& r) {
  // These names, like those of the controls below, are listed without values, so a reordered enum
  // needs the same change here.
  engine::EnumNames::Register<WorkshopDoorEventTriggerType>({"None", "OpenDoor", "CarInside"});
  engine::EnumNames::Register<WorkshopControls>({"DRIVE", "VIDEO_REWARD", "APPLY"});
  r.Register<Workshop2GameBehaviour>("Workshop2GameBehaviour")
      .Field("triggers", &Workshop2GameBehaviour::triggers)
      .Field("WorkshopCarSpawnPoint", &Workshop2GameBehaviour::WorkshopCarSpawnPoint)
      .Field("doorAnimation", &Workshop2GameBehaviour::doorAnimation);
  // One component type serves each kind of trigger; the eventTriggerType field tells them apart in
  // the scene.
  r.Register<WorkshopDoorEventTrigger>("WorkshopDoorEventTrigger")
      .Field("eventTriggerType", &WorkshopDoorEventTrigger::eventTriggerType);
  r.Register<GUI_Workshop>("GUI_Workshop")
      .Field("currentCarStatus", &GUI_Workshop::currentCarStatus)
      .Field("colorPicker", &GUI_Workshop::colorPicker);
  r.Register<GUI_Workshop_Buttons>("GUI_Workshop_Buttons")
      .Field("workshopControl", &GUI_Workshop_Buttons::workshopControl);
  // It has no scene fields; its two actions are reached through the method table below.
  r.Register<UI_Workshop>("UI_Workshop");

  using engine::UIMethodTable;
  UIMethodTable::Register<GUI_Workshop>("GUI_Workshop", "ShowColorPreview", &GUI_Workshop::ShowColorPreview);
  UIMethodTable::Register<UI_Workshop>("UI_Workshop", "BtDrive", &UI_Workshop::BtDrive);
  UIMethodTable::Register<UI_Workshop>("UI_Workshop", "BtVideoReward", &UI_Workshop::BtVideoReward);
}

}  // namespace tarmac
