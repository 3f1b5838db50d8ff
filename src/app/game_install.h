#pragma once
#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/runtime/launch_options.h"

namespace tarmac {

// Registers every component type the game's scenes use and sets up the game's
// services on a new engine, before the start scene loads. Reads the title profile the
// options name; when it is missing or broken, prints a message naming the file, asks
// the engine to quit before its first frame and returns false (the executable then
// exits with a non-zero code).
bool InstallGame(engine::Engine& engine, const engine::LaunchOptions& options);
// The same with the profiles read from another folder (tests).
bool InstallGame(engine::Engine& engine, const engine::LaunchOptions& options,
                 const std::filesystem::path& titleDirectory);

class TitleSettings;
// The online services' addresses of this run: the title profile's "endpoints", then the
// command line's `--endpoint NAME=URL` over them; plain http only to loopback hosts.
void InstallEndpoints(engine::Engine& engine, const TitleSettings& title, const engine::LaunchOptions& options);
// The stand-in ad networks with their settings: DATA_DIR/ad_networks.json, then the
// command line's --ads-* options, which win.
void InstallAdNetworks(engine::Engine& engine, const engine::LaunchOptions& options);

// Every component type of the game, without the title or services (component tests).
void RegisterGameComponents(engine::ComponentRegistry& registry);

// The timed input of `tarmac --demo`: accept the terms, pick free driving, drive a while.
std::string DemoScript();

}  // namespace tarmac
