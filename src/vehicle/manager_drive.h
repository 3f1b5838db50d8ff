#pragma once
// Placeholder on the start scene's Manager_Drive object: the driving HUD issue completes
// this manager (its screen, the car binding, the driver aids).
#include "app/singleton.h"

namespace tarmac {

class Manager_Drive : public Singleton<Manager_Drive> {};

}  // namespace tarmac
