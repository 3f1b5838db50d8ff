#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The folder that holds the player's settings. A folder that cannot be written (a read-only
// mount, a full or failing disk, a path that cannot be made) still lets the game start: the
// stores read what is in it and keep the player's changes in memory for the run.
class DataFolder {
 public:
  // Creates `dir` owner-only when it is missing and checks that a file can be made in it.
  // False when not, with one warning per folder and process, however many stores ask.
  static bool Prepare(const std::filesystem::path& dir);

 private:
  // Empty when a file could be made and removed in `dir`; otherwise the reason.
  static std::string WriteProblem(const std::filesystem::path& dir);
  static void WarnOnce(const std::filesystem::path& dir, const std::string& why);
};

}  // namespace engine
