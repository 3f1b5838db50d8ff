#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game_base/title_settings.h"

namespace tarmac {

// Finds and reads the profile of one title: <directory>/title_NN.json, NN from 00 to 12.
// A missing or broken profile gives no settings and a message that names the file and the
// problem; the message is also logged as an error. Whether to carry on is the caller's call.
class TitleSettingsLoader {
 public:
  static constexpr int TITLE_COUNT = 13;

  struct Result {
    std::optional<TitleSettings> settings;
    std::string error;
    bool ok() const { return settings.has_value(); }
  };

  // The profiles shipped with the game, under the asset directory.
  static std::filesystem::path DefaultDirectory();
  static std::string FileName(int number);

  TitleSettingsLoader() : TitleSettingsLoader(DefaultDirectory()) {}
  explicit TitleSettingsLoader(std::filesystem::path directory) : directory_(std::move(directory)) {}

  std::filesystem::path ProfilePath(int number) const;
  Result Load(int number) const;

  // "line L, column C" of byte `byte` (counted from 1, as the JSON parser reports it).
  static std::string TextPosition(const std::string& text, std::size_t byte);

 private:
  Result Fail(const std::string& message) const;

  std::filesystem::path directory_;
};

}  // namespace tarmac
