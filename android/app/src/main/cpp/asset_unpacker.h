#pragma once
#include <string>
#include <vector>

// Copies the game's assets out of the APK into a folder of the app's internal storage,
// where the game's loaders open them as ordinary files. SDL_RWFromFile reads a relative
// path from the APK's assets on Android (and from the working folder elsewhere).
// A stamp file with the build's asset list marks a finished copy: a newer build with a
// different list copies again; an interrupted copy (no stamp) starts over.
class AssetUnpacker {
 public:
  AssetUnpacker(std::vector<std::string> files, std::string stamp);

  // Returns the number of files copied (0 when the stamp says they are there), -1 when a
  // file could not be read or written (logged; the stamp is then not written).
  int Unpack(const std::string& sourcePrefix, const std::string& destination) const;

  static std::vector<std::string> SplitLines(const std::string& text);

 private:
  std::vector<std::string> files_;
  std::string stamp_;
};
