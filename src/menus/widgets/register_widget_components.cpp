/*
 * Makes the widgets known to the engine's registry by name and ties their public members to named
 * scene fields, with a range on the scalar numbers. The quoted names are separate from the C++
 * ones ("isEnabled" fills startEnabled), so a member can be renamed freely, while a changed string
 * no longer matches the scenes that use it. The slideshow's mode names and its two press handlers
 * are registered too, for data that refers to them by name.
 */
#include "menus/widgets/register_widget_components.h"

#include "menus/widgets/auto_scroll.h"
#include "menus/widgets/button_components.h"
#include "menus/widgets/multi_toggled_objects.h"
#include "menus/widgets/selectable_button.h"
#include "menus/widgets/selection_buttons.h"
#include "menus/widgets/slideshow.h"
#include "menus/widgets/ui_localize_canvas.h"
#include "menus/widgets/ui_slide_button.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "platform/ui/ui_callback.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

void RegisterWidgetComponents(engine::ComponentRegistry& registry) {
  // selectionButtons may stay unset in the scene: the first click then looks for the group among
  // the button's parents.
  registry.Register<SelectableButton>("SelectableButton")
      .Field("selectionButtons", &SelectableButton::selectionButtons)
      .Field("sprite", &SelectableButton::sprite)
      .Field("defaultColor", &SelectableButton::defaultColor)
      .Field("disableColor", &SelectableButton::disableColor)
      .Field("transitionDuration", &SelectableButton::transitionDuration, engine::FieldRange{0, 3600});
  // currentButton should name the button that already looks chosen, since choosing the current one
  // again starts no fade.
  registry.Register<SelectionButtons>("SelectionButtons")
      .Field("buttons", &SelectionButtons::buttons)
      .Field("currentButton", &SelectionButtons::currentButton);
  // The scene's "currentState" fills initialState, not the live index, because Awake adds one to
  // it: with three objects a scene value of 2 shows object 0, and 0 shows object 1.
  registry.Register<MultiToggledObjects>("MultiToggledObjects")
      .Field("objects", &MultiToggledObjects::objects)
      .Field("currentState", &MultiToggledObjects::initialState, engine::FieldRange{0, 100000})
      .Field("onChangeValue", &MultiToggledObjects::onChangeValue);
  registry.Register<UILocalizeCanvas>("UILocalizeCanvas").Field("key", &UILocalizeCanvas::key);
  registry.Register<ButtonComponents>("ButtonComponents")
      .Field("label", &ButtonComponents::label)
      .Field("sprite", &ButtonComponents::sprite)
      .Field("widget", &ButtonComponents::widget);
  // The slide button keeps the scene fields of the toolkit's button.
  registry.Register<UISlideButton>("UISlideButton")
      .Field<engine::Ref<engine::UIWidget>>("tweenTarget", &UISlideButton::tweenTarget)
      .Field<engine::Color>("hover", &UISlideButton::hover)
      .Field<engine::Color>("pressed", &UISlideButton::pressed)
      .Field<engine::Color>("disabledColor", &UISlideButton::disabledColor)
      .Field<float>("duration", &UISlideButton::duration, engine::FieldRange{0, 3600})
      .Field<bool>("isEnabled", &UISlideButton::startEnabled)
      .Field<engine::UICallbackList>("onClick", &UISlideButton::onClick);
  // The names stand in the order of the enum's values, Carousel 0 and AutoScroll 1, so a new mode
  // needs its name at the matching place.
  engine::EnumNames::Register<Slideshow::AnimationMode>({"Carousel", "AutoScroll"});
  registry.Register<Slideshow>("Slideshow")
      .Field("animationMode", &Slideshow::animationMode)
      .Field("slideTime", &Slideshow::slideTime, engine::FieldRange{0, 3600})
      .Field("restAfterSeconds", &Slideshow::restAfterSeconds, engine::FieldRange{0, 86400})
      .Field("scrollSpeed", &Slideshow::scrollSpeed, engine::FieldRange{-10000, 10000});
  // A scrollDirection from the scene lasts only until Start, which overwrites it once a scroll
  // view is found. scrollSpeed is per frame here, but per second in Slideshow.
  registry.Register<AutoScroll>("AutoScroll")
      .Field("scrollSpeed", &AutoScroll::scrollSpeed, engine::FieldRange{-10000, 10000})
      .Field("scrollDirection", &AutoScroll::scrollDirection)
      .Field("restAfterSeconds", &AutoScroll::restAfterSeconds, engine::FieldRange{0, 86400});
  // The strings must stay as they are for callbacks that name these methods; CreateEmptyElement
  // connects the same two handlers in code.
  engine::UIMethodTable::Register<Slideshow>("Slideshow", "OnElementPress", &Slideshow::OnElementPress);
  engine::UIMethodTable::Register<Slideshow>("Slideshow", "OnElementRelease", &Slideshow::OnElementRelease);
}

}  // namespace tarmac
