/*
 * Looks up the text for a key and puts it on the object's text element, at Start, at each later
 * enable and whenever OnLocalize is called.
 */
#include "menus/widgets/ui_localize_canvas.h"

#include "platform/core/engine.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/ui_system.h"

namespace tarmac {

void UILocalizeCanvas::SetValue(const std::string& text) {
  if (text.empty()) return;
  if (auto* t = GetComponent<engine::ScreenText>()) t->SetText(text);
}

void UILocalizeCanvas::OnLocalize() {
  // The element's first text is kept as the key, so later lookups do not use a translated text.
  if (key.empty())
    if (auto* t = GetComponent<engine::ScreenText>()) key = t->GetText();
  if (!key.empty()) SetValue(engine::UISystem::Of(engine()).localization().Get(key));
}

void UILocalizeCanvas::Start() {
  mStarted = true;
  OnLocalize();
}

void UILocalizeCanvas::OnEnable() {
  if (mStarted) OnLocalize();
}

}  // namespace tarmac
