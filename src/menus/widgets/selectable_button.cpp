/*
 * A click goes from the button to its group, which records it as current and has each listed
 * button fade its sprite to the normal or the dimmed colour.
 */
#include "menus/widgets/selectable_button.h"

#include "menus/widgets/selection_buttons.h"
#include "platform/core/game_object.h"
#include "platform/ui/tween_color.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

void SelectableButton::OnClick() {
  if (!selectionButtons) selectionButtons = gameObject()->GetComponentInParent<SelectionButtons>();
  if (SelectionButtons* group = selectionButtons.Get()) group->SelectThisButton(this);
}

void SelectableButton::SetActive(bool active) {
  if (!sprite) sprite = GetComponent<engine::UISprite>();
  engine::UISprite* s = sprite.Get();
  if (!s) return;
  // Begin replaces a colour tween already running there and starts from the colour shown.
  engine::TweenColor::Begin(s->gameObject(), transitionDuration, active ? defaultColor : disableColor);
}

void SelectionButtons::SelectThisButton(SelectableButton* buttonSelected) {
  // Clicking the current button again restarts no fades.
  if (currentButton.Get() == buttonSelected) return;
  currentButton = buttonSelected;
  // Only listed buttons fade; one missing from the list can become current without changing
  // colour.
  for (auto& b : buttons)
    if (SelectableButton* button = b.Get()) button->SetActive(button == buttonSelected);
}

}  // namespace tarmac
