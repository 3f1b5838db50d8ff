#pragma once
// Placeholder on the start scene's Manager_RemoteConfiguration object: the remote
// configuration issue completes this manager and adds Config_RemoteConfiguration.
#include "app/singleton.h"

namespace tarmac {

class Manager_RemoteConfiguration : public Singleton<Manager_RemoteConfiguration> {};

}  // namespace tarmac
