/*
 * Replaces the label's text at start with the product name from the analytics configuration.
 */
#include "menus/product_name_label.h"

#include "platform/core/log.h"
#include "platform/ui/ui_label.h"
#include "remote/manager_analytics.h"

namespace tarmac {

void ProductNameLabel::Start() {
  auto* label = GetComponent<engine::UILabel>();
  Manager_Analytics* analytics = Manager_Analytics::instance();
  Config_Analytics* config = analytics ? analytics->configuration() : nullptr;
  // An empty name counts as missing, so the label is not blanked by an incomplete configuration.
  if (!label || !config || config->productName.empty()) {
    engine::Log::Warning("No product name to show; the label keeps its text", gameObject());
    return;
  }
  label->key.clear();
  label->SetText(config->productName);
}

}  // namespace tarmac
