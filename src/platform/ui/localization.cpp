/*
 * Keeps a table of texts by key, one column per language, and answers lookups in the current
 * language. Loading parses and checks everything in local variables and replaces the members only
 * at the end, so a failed load leaves the old table working. languageIndex_ and language_ describe
 * the same choice and must change together.
 */
#include "platform/ui/localization.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/ui/csv_reader.h"

namespace engine {

bool Localization::LoadFromString(std::string_view csv, const std::string& sourceName) {
  std::vector<CsvReader::Row> rows;
  std::string error;
  if (!CsvReader::Parse(csv, rows, error)) {
    Log::Error("Localization: " + sourceName + ": " + error);
    return false;
  }
  // Requiring two columns guarantees at least one language, which languages_[0] below relies on.
  if (rows.empty() || rows[0].size() < 2 || (rows[0][0] != "key" && rows[0][0] != "KEY")) {
    Log::Error("Localization: " + sourceName + ": the first record must be key,<language>,...");
    return false;
  }
  std::vector<std::string> languages(rows[0].begin() + 1, rows[0].end());
  std::unordered_map<std::string, std::vector<std::string>> entries;
  for (size_t r = 1; r < rows.size(); ++r) {
    CsvReader::Row& row = rows[r];
    if (row.empty() || row[0].empty()) continue;
    if (entries.count(row[0])) Log::Warning("Localization: " + sourceName + ": key '" + row[0] + "' appears twice; the last one wins");
    // A short record leaves the missing languages empty.
    std::vector<std::string> texts(languages.size());
    // Field i belongs to language i - 1, as field 0 is the key; with two languages a fourth field
    // is dropped.
    for (size_t i = 1; i < row.size() && i - 1 < texts.size(); ++i) texts[i - 1] = std::move(row[i]);
    entries[row[0]] = std::move(texts);
  }
  const std::string previous = language_;
  languages_ = std::move(languages);
  entries_ = std::move(entries);
  reportedMissing_.clear();
  languageIndex_ = 0;
  language_ = languages_[0];
  // Keeps the player's language across a reload, even if its column moved; otherwise the first
  // language stays selected. No languageChanged is raised here.
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == previous) languageIndex_ = static_cast<int>(i), language_ = previous;
  return true;
}

bool Localization::LoadFromFile(const std::string& path) {
  // Binary mode leaves the line breaks as they are for the parser to handle.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Localization: cannot open " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadFromString(ss.str(), path);
}

bool Localization::SetLanguage(const std::string& name) {
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i] != name) continue;
    if (static_cast<int>(i) == languageIndex_ && language_ == name) return true;
    languageIndex_ = static_cast<int>(i);
    language_ = name;
    // Raised after both members are set, so a handler that calls Get already receives the new
    // language.
    languageChanged.Raise(language_);
    return true;
  }
  Log::Warning("Localization: unknown language '" + name + "'");
  return false;
}

std::string Localization::Get(std::string_view key) const {
  auto it = entries_.find(std::string(key));
  if (it == entries_.end()) {
    // insert reports true only for a new key, so each missing key is logged once until the next
    // successful load.
    if (reportedMissing_.insert(std::string(key)).second)
      Log::Warning("Localization: no text for key '" + std::string(key) + "'");
    return std::string(key);
  }
  // The index is in range because every entry was sized to the language count. A blank cell comes
  // back as an empty string, not as the key.
  return it->second[languageIndex_];
}

}  // namespace engine
