#pragma once
#include "game_base/singleton.h"
#include "platform/core/object.h"
#include "remote/config_analytics.h"

namespace tarmac {

// Gives access to the title's store identity (Config_Analytics on the same object).
class Manager_Analytics : public Singleton<Manager_Analytics> {
 public:
  // Taken from this object on first use, and again if it was destroyed.
  Config_Analytics* configuration() {
    if (!configuration_) configuration_ = GetComponent<Config_Analytics>();
    return configuration_.Get();
  }

 private:
  engine::Ref<Config_Analytics> configuration_;
};

}  // namespace tarmac
