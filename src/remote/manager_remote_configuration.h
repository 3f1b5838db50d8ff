#pragma once
// Placeholder on the start scene's Manager_RemoteConfiguration object: the remote
// configuration issue completes this manager and adds Config_RemoteConfiguration.
#include "game_base/singleton.h"

namespace tarmac {

class Manager_RemoteConfiguration : public Singleton<Manager_RemoteConfiguration> {};

}  // namespace tarmac
