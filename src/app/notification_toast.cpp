/*
 * Fills the labels and restarts the age, then each update fades the body by age and at the end
 * destroys the toast's whole hierarchy from its root.
 */
#include "app/notification_toast.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace tarmac {

void NotificationToast::Show(const std::string& title, const std::string& text) {
  title_ = title;
  age_ = 0;
  if (lbTitle) lbTitle->SetText(title);
  if (lbText) {
    lbText->SetText(text);
    lbText->gameObject()->SetActive(!text.empty());
  }
}

void NotificationToast::Update() {
  age_ += engine().time().unscaledDeltaTime();
  const float fadeStart = showSeconds - fadeSeconds;
  // With the defaults, alpha is 1 until 4.5 s, 0.5 at 4.75 s and 0 at 5 s.
  if (body) body->SetAlpha(age_ < fadeStart ? 1.0f : std::clamp((showSeconds - age_) / fadeSeconds, 0.0f, 1.0f));
  if (age_ >= showSeconds) engine().Destroy(gameObject()->transform().root()->gameObject());
}

}  // namespace tarmac
