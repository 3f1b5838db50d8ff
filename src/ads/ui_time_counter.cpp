/*
 * Forwards text to the label, which is looked up on every call.
 */
#include "ads/ui_time_counter.h"

namespace tarmac {

void UI_TimeCounter::SetCounterLabelText(const std::string& text) {
  if (engine::UILabel* label = counterLabel.Get()) label->SetText(text);
}

}  // namespace tarmac
