#pragma once
#include "menus/widgets/multi_toggled_objects.h"
#include "menus/widgets/selectable_button.h"
#include "menus/widgets/selection_buttons.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_toggle.h"

namespace tarmac {

// The pause screen of the game scene: its panel, its settings controls and the pause,
// resume and exit sequences.
class GUI_GameMenu : public engine::Component {
 public:
  // Shown while paused.
  engine::Ref<engine::GameObject> pnPause;
  engine::Ref<SelectionButtons> sbControlButtons;
  engine::Ref<SelectableButton> arrowsControl;
  engine::Ref<SelectableButton> steeringWheelControl;
  engine::Ref<SelectableButton> accelerometerControl;
  // On means km/h, off mph.
  engine::Ref<engine::UIToggle> tgUnits;
  // Music volume, 0 to 1.
  engine::Ref<engine::UISlider> slVolume;
  engine::AudioClipPtr backgroundSong;
  // Its state index is the language (English, Spanish, Portuguese).
  engine::Ref<MultiToggledObjects> mTLanguage;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void Pause();
  void Resume();
  void Exit();
  void ArrowsControl();
  void SteerControl();
  void AccelControl();
  void ToggleUnits();
  void SetLanguage();
  void SetSoundVolume();

  void RefreshControlsType();
  void RefreshUnits();
  void RefreshSoundVolume();
  void RefreshLanguage();

  static constexpr int MENU_SCENE_INDEX = 1;
};

}  // namespace tarmac
