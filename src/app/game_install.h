#pragma once
#include <string>

#include "platform/core/engine.h"
#include "platform/runtime/launch_options.h"

namespace tarmac {

// Registers every component type the game's scenes use and sets up the game's
// services on a new engine, before the start scene loads.
void InstallGame(engine::Engine& engine, const engine::LaunchOptions& options);

// The timed input of `tarmac --demo`: accept the terms, pick free driving, drive a while.
std::string DemoScript();

}  // namespace tarmac
