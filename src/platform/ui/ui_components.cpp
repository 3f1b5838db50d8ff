/*
 * Tells the component registry which UI types exist for scene files and how each file key reaches
 * a member. Keys that several types share sit in templates that take a type's builder and add
 * them; the type's own keys are chained on afterwards. Most keys fill a member through its
 * pointer, while a few run a small reader that calls a setter or fills part of a member. Enum
 * names and callback methods go into their own tables before the types are registered.
 */
#include "platform/ui/ui_components.h"

#include "platform/core/component_registration.h"
#include "platform/ui/screen_button.h"
#include "platform/ui/screen_image.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/tween_color.h"
#include "platform/ui/tween_rotation.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_center_on_child.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_color_picker.h"
#include "platform/ui/ui_drag_scroll_view.h"
#include "platform/ui/ui_event_trigger.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"

namespace engine {

namespace {

// Inherited members need the member type spelled out: T::width is a UIWidget member.
template <typename T>
ComponentTypeBuilder<T> WidgetFields(ComponentTypeBuilder<T> b) {
  // For UILabel, &T::width is a float UIWidget::*, so the member type is given and the pointer
  // converts to the derived class. The word template is needed because the type of b depends on T.
  b.template Field<float>("width", &T::width, FieldRange{0, 100000})
      .template Field<float>("height", &T::height, FieldRange{0, 100000})
      .template Field<Vec2>("pivot", &T::pivot)
      .template Field<Color>("color", &T::color)
      .template Field<int>("depth", &T::depth, FieldRange{-100000, 100000})
      .template Field<bool>("visible", &T::visible)
      .template Field<bool>("anchored", &T::anchored)
      .template Field<Vec2>("anchor", &T::anchor)
      .template Field<Vec2>("anchorOffset", &T::anchorOffset)
      .template Field<UIStretch>("stretch", &T::stretch)
      .template Field<Vec2>("stretchInset", &T::stretchInset)
      .Custom("alpha", [](T& w, const nlohmann::json& j, FieldContext& c, std::string& e) {
        // No member is called alpha: this key writes only the w of color, so a file can fade a
        // widget without repeating its red, green and blue. Both keys reach the same float, so
        // they overlap when a file gives both.
        return FieldTraits<float>::Read(j, w.color.w, c, e);
      });
  // Handing the builder back lets the caller chain the type's own keys after the shared ones, as
  // UIPanel and UISprite do.
  return b;
}

template <typename T>
void LabelFields(ComponentTypeBuilder<T> b) {
  // T needs only members with these names and types, so one list serves both UILabel and
  // ScreenText.
  WidgetFields<T>(b)
      .template Field<std::string>("text", &T::text)
      .template Field<std::string>("key", &T::key)
      .template Field<float>("fontSize", &T::fontSize, FieldRange{1, 1000})
      .template Field<UITextAlignment>("alignment", &T::alignment)
      .template Field<UILabelOverflow>("overflow", &T::overflow);
}

template <typename T>
void ButtonFields(ComponentTypeBuilder<T> b) {
  // The key isEnabled fills startEnabled, the one place in this list where key and member names
  // differ.
  b.template Field<Ref<UIWidget>>("tweenTarget", &T::tweenTarget)
      .template Field<Color>("hover", &T::hover)
      .template Field<Color>("pressed", &T::pressed)
      .template Field<Color>("disabledColor", &T::disabledColor)
      .template Field<float>("duration", &T::duration, FieldRange{0, 3600})
      .template Field<bool>("isEnabled", &T::startEnabled)
      .template Field<UICallbackList>("onClick", &T::onClick);
}

// Takes the builder by reference and returns nothing, so the caller has to hold it in a variable:
// the temporary from Register can't bind to a non-const reference.
template <typename T>
void TweenFields(ComponentTypeBuilder<T>& b) {
  b.template Field<float>("duration", &T::duration, FieldRange{0, 3600})
      .template Field<float>("delay", &T::delay, FieldRange{0, 3600})
      .template Field<UITweenStyle>("style", &T::style)
      .template Field<UITweenMethod>("method", &T::method)
      .template Field<bool>("ignoreTimeScale", &T::ignoreTimeScale)
      .template Field<UICallbackList>("onFinished", &T::onFinished);
}

// The strings are tied to the enumerators by position alone: FitWidth, at index 1, names the
// second UIScaleMode. An enumerator added or moved in its header needs the same change in its list
// here, or files would select the wrong one.
void RegisterEnums() {
  EnumNames::Register<UIStretch>({"None", "Horizontal", "Vertical", "Both"});
  EnumNames::Register<UIScaleMode>({"FitHeight", "FitWidth", "FitInside"});
  EnumNames::Register<UISpriteType>({"Simple", "Sliced", "Filled"});
  EnumNames::Register<UIFillDirection>({"Horizontal", "Vertical", "Radial360"});
  EnumNames::Register<UITextAlignment>({"Left", "Center", "Right"});
  EnumNames::Register<UILabelOverflow>({"ResizeFreely", "ShrinkContent", "WrapContent"});
  EnumNames::Register<UISliderDirection>({"Horizontal", "Vertical"});
  EnumNames::Register<UIScrollMovement>({"Horizontal", "Vertical", "Unrestricted"});
  EnumNames::Register<UIDragEffect>({"None", "Momentum", "MomentumAndSpring"});
  EnumNames::Register<UIGridArrangement>({"Horizontal", "Vertical"});
  EnumNames::Register<UIGridSorting>({"None", "Alphabetic"});
  EnumNames::Register<UITweenStyle>({"Once", "Loop", "PingPong"});
  EnumNames::Register<UITweenMethod>({"Linear", "EaseIn", "EaseOut", "EaseInOut"});
}

// The two strings are what a scene file writes around the dot in a callback, such as
// UIGrid.Reposition. They are separate from the C++ names, so a method can be renamed without
// touching files as long as its string stays.
void RegisterMethods() {
  UIMethodTable::Register<UITweener>("UITweener", "PlayForward", &UITweener::PlayForward);
  UIMethodTable::Register<UITweener>("UITweener", "PlayReverse", &UITweener::PlayReverse);
  UIMethodTable::Register<UITweener>("UITweener", "ResetToBeginning", &UITweener::ResetToBeginning);
  UIMethodTable::Register<UIGrid>("UIGrid", "Reposition", &UIGrid::Reposition);
  UIMethodTable::Register<UIScrollView>("UIScrollView", "ResetPosition", &UIScrollView::ResetPosition);
  UIMethodTable::Register<UICenterOnChild>("UICenterOnChild", "Recenter", &UICenterOnChild::Recenter);
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& r) {
  RegisterEnums();
  RegisterMethods();
  r.Register<UIRoot>("UIRoot")
      .Field("referenceWidth", &UIRoot::referenceWidth, FieldRange{1, 100000})
      .Field("referenceHeight", &UIRoot::referenceHeight, FieldRange{1, 100000})
      .Field("scaleMode", &UIRoot::scaleMode)
      .Field("sortOrder", &UIRoot::sortOrder, FieldRange{-100000, 100000});
  WidgetFields(r.Register<UIWidget>("UIWidget"));
  WidgetFields(r.Register<UIPanel>("UIPanel"))
      .Field("clipping", &UIPanel::clipping)
      .Field("clipOffset", &UIPanel::clipOffset)
      .Field("backgroundSprite", &UIPanel::backgroundSprite);
  LabelFields(r.Register<UILabel>("UILabel"));
  LabelFields(r.Register<ScreenText>("ScreenText"));
  WidgetFields(r.Register<UISprite>("UISprite"))
      .Field("spriteName", &UISprite::spriteName)
      // "type" names the component in a scene file, so files set the sprite's kind here.
      .Field("spriteType", &UISprite::type)
      .Field("fillDirection", &UISprite::fillDirection)
      .Field("fillAmount", &UISprite::fillAmount, FieldRange{0, 1})
      .Field("invertFill", &UISprite::invertFill);
  WidgetFields(r.Register<ScreenImage>("ScreenImage"))
      .Field("sprite", &ScreenImage::sprite)
      .Field("preserveAspect", &ScreenImage::preserveAspect);
  r.Register<UICollider>("UICollider")
      .Field("autoSize", &UICollider::autoSize)
      .Field("size", &UICollider::size)
      .Field("center", &UICollider::center);
  ButtonFields(r.Register<UIButton>("UIButton"));
  ButtonFields(r.Register<ScreenButton>("ScreenButton"));
  r.Register<UIToggle>("UIToggle")
      .Field("group", &UIToggle::group, FieldRange{0, 100000})
      .Field("optionCanBeNone", &UIToggle::optionCanBeNone)
      .Field("activeSprite", &UIToggle::activeSprite)
      .Field("onChange", &UIToggle::onChange)
      .Custom("value", [](UIToggle& t, const nlohmann::json& j, FieldContext& c, std::string& e) {
        // Read into a local first: if reading fails the toggle is left untouched, and a good value
        // goes through SetInitialValue rather than straight into a member.
        bool v = false;
        if (!FieldTraits<bool>::Read(j, v, c, e)) return false;
        t.SetInitialValue(v);
        return true;
      });
  r.Register<UISlider>("UISlider")
      .Field("direction", &UISlider::direction)
      .Field("numberOfSteps", &UISlider::numberOfSteps, FieldRange{0, 100000})
      .Field("foreground", &UISlider::foreground)
      .Field("thumb", &UISlider::thumb)
      .Field("onChange", &UISlider::onChange)
      .Custom("value", [](UISlider& s, const nlohmann::json& j, FieldContext& c, std::string& e) {
        // As with the toggle, the slider changes only once the number has been read. No FieldRange
        // is given here, so SetInitialValue gets the number without a range from this table.
        float v = 0;
        if (!FieldTraits<float>::Read(j, v, c, e)) return false;
        s.SetInitialValue(v);
        return true;
      });
  r.Register<UIScrollView>("UIScrollView")
      .Field("movement", &UIScrollView::movement)
      .Field("dragEffect", &UIScrollView::dragEffect)
      .Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel)
      .Field("disableDragIfFits", &UIScrollView::disableDragIfFits)
      .Field("momentumAmount", &UIScrollView::momentumAmount, FieldRange{0, 100000})
      .Field("dampenStrength", &UIScrollView::dampenStrength, FieldRange{0, 1000})
      .Field("springStrength", &UIScrollView::springStrength, FieldRange{0, 1000});
  // The key may be left out: target() then looks for a view through the object's parents.
  r.Register<UIDragScrollView>("UIDragScrollView").Field("scrollView", &UIDragScrollView::scrollView);
  r.Register<UIGrid>("UIGrid")
      .Field("arrangement", &UIGrid::arrangement)
      .Field("sorting", &UIGrid::sorting)
      .Field("cellWidth", &UIGrid::cellWidth, FieldRange{0, 100000})
      .Field("cellHeight", &UIGrid::cellHeight, FieldRange{0, 100000})
      .Field("maxPerLine", &UIGrid::maxPerLine, FieldRange{0, 100000})
      .Field("hideInactive", &UIGrid::hideInactive);
  // Separate from the scroll view's own springStrength: CenterOn passes this one to SpringTo.
  r.Register<UICenterOnChild>("UICenterOnChild").Field("springStrength", &UICenterOnChild::springStrength, FieldRange{0, 1000});
  r.Register<UIColorPicker>("UIColorPicker")
      .Field("selectionWidget", &UIColorPicker::selectionWidget)
      .Field("onChange", &UIColorPicker::onChange)
      .Custom("value", [](UIColorPicker& p, const nlohmann::json& j, FieldContext& c, std::string& e) {
        // SetInitialValue also works out the marker's place. If selectionWidget isn't resolved
        // yet, PlaceMarker does nothing, and the call in Awake positions the marker later.
        Color v;
        if (!FieldTraits<Color>::Read(j, v, c, e)) return false;
        p.SetInitialValue(v);
        return true;
      });
  // The builder gets a name because TweenFields needs an lvalue, and it is used again for from and
  // to, which are listed separately for each tween class.
  auto tc = r.Register<TweenColor>("TweenColor");
  TweenFields(tc);
  tc.Field("from", &TweenColor::from).Field("to", &TweenColor::to);
  auto tr = r.Register<TweenRotation>("TweenRotation");
  TweenFields(tr);
  tr.Field("from", &TweenRotation::from).Field("to", &TweenRotation::to);
  // Ten keys cover the eight UIEventHandler notifications, since OnHover and OnPress each carry a
  // bool and are split in two: onHoverOver and onHoverOut, onPress and onRelease.
  r.Register<UIEventTrigger>("UIEventTrigger")
      .Field("onHoverOver", &UIEventTrigger::onHoverOver)
      .Field("onHoverOut", &UIEventTrigger::onHoverOut)
      .Field("onPress", &UIEventTrigger::onPress)
      .Field("onRelease", &UIEventTrigger::onRelease)
      .Field("onClick", &UIEventTrigger::onClick)
      .Field("onDragStart", &UIEventTrigger::onDragStart)
      .Field("onDrag", &UIEventTrigger::onDrag)
      .Field("onDragEnd", &UIEventTrigger::onDragEnd)
      .Field("onDragOver", &UIEventTrigger::onDragOver)
      .Field("onDragOut", &UIEventTrigger::onDragOut);
}

}  // namespace engine
