#include "game_base/title_settings_loader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace tarmac {

std::filesystem::path TitleSettingsLoader::DefaultDirectory() {
  return std::filesystem::path(TARMAC_ASSET_DIR) / "titles";
}

std::string TitleSettingsLoader::FileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "title_%02d.json", number);
  return name;
}

std::filesystem::path TitleSettingsLoader::ProfilePath(int number) const { return directory_ / FileName(number); }

std::string TitleSettingsLoader::TextPosition(const std::string& text, std::size_t byte) {
  // The parser counts bytes from 1 and points one past the end on a cut file.
  const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;  // characters, not the bytes of one UTF-8 character
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

TitleSettingsLoader::Result TitleSettingsLoader::Fail(const std::string& message) const {
  engine::Log::Error(message);
  return Result{std::nullopt, message};
}

TitleSettingsLoader::Result TitleSettingsLoader::Load(int number) const {
  if (number < 0 || number >= TITLE_COUNT) {
    return Fail("There is no title profile " + std::to_string(number) + ": titles are numbered 0 to " +
                std::to_string(TITLE_COUNT - 1));
  }
  const std::filesystem::path path = ProfilePath(number);
  const std::string named = "Title profile " + path.string();
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(named + " cannot be read: " + (std::filesystem::exists(path) ? "access denied" : "no such file"));
  std::ostringstream text;
  text << file.rdbuf();

  // The profile holds secrets (pass phrases): a message names where the fault is, never the
  // parser's own text, which quotes what it last read.
  const std::string content = text.str();
  nlohmann::json profile;
  try {
    profile = nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's own message quotes the text it last read, which may be a secret of
    // the profile (the pass phrase, a token): only the place is reported.
    return Fail(named + " is not valid JSON at " + TextPosition(content, e.byte));
  } catch (const nlohmann::json::exception& e) {
    // "1e999" is thrown apart from the syntax errors.
    return Fail(named + " is not valid JSON (error " + std::to_string(e.id) + ", e.g. a number out of range)");
  }
  std::string problem;
  std::optional<TitleSettings> settings;
  try {
    settings = TitleSettings::FromJson(profile, number, problem);
  } catch (const nlohmann::json::exception& e) {
    // A value the readers did not foresee: still the file's fault, never the game's end.
    problem = "a value of an unexpected type or size (error " + std::to_string(e.id) + ")";
    settings.reset();
  }
  if (!settings) return Fail(named + " is broken: " + problem);
  return Result{std::move(settings), {}};
}

}  // namespace tarmac
