#pragma once
#include <cstdint>

namespace tarmac {

// Build index of a scene (assets/scenes/build.json). -1 names no scene.
using SceneIndex = std::int32_t;

// The three ways to play, chosen in the main menu.
enum class GameMode : std::int32_t { None = 0, Free = 1, Traffic = 2, Checkpoint = 3 };

// Member name ("Checkpoint"), for logs.
const char* GameModeName(GameMode mode);

}  // namespace tarmac
