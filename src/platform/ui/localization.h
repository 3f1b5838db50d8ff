#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/event.h"

namespace engine {

// The table of interface texts: assets/localization.csv with the header
// "key,English,Spanish,Portuguese" (one column per language, named in the header).
// The current language starts as the first column and is chosen by its name.
//
// Get(key) gives the text in the current language; a key the table lacks gives the key
// itself (and one warning per key), so a missing entry shows up on screen instead of an
// empty label; a key whose cell is empty in this language gives "" and callers keep
// the text they had.
class Localization {
 public:
  static constexpr const char* DEFAULT_PATH = "localization.csv";

  // Replaces the table. False (logged, table unchanged) when the text is not a valid
  // table: bad quoting, no "key" header, fewer than two columns.
  bool LoadFromString(std::string_view csv, const std::string& sourceName = "localization");
  bool LoadFromFile(const std::string& path);
  bool loaded() const { return !languages_.empty(); }

  const std::vector<std::string>& languages() const { return languages_; }
  const std::string& language() const { return language_; }
  int languageIndex() const { return languageIndex_; }
  // Switches to the named language and raises languageChanged (only when it changes).
  // An unknown name is logged and changes nothing. Returns whether the name is known.
  bool SetLanguage(const std::string& name);

  std::string Get(std::string_view key) const;
  bool Exists(std::string_view key) const { return entries_.count(std::string(key)) != 0; }
  std::size_t size() const { return entries_.size(); }

  // Raised with the new language's name after every change.
  Event<const std::string&> languageChanged;

 private:
  std::vector<std::string> languages_;
  std::unordered_map<std::string, std::vector<std::string>> entries_;
  std::string language_;
  int languageIndex_ = 0;
  mutable std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine
