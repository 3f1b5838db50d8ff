/*
 * Copies a list of files into a folder through SDL and remembers a finished copy by its stamp
 * text. Unpack compares the stored text with its own and returns early on a match; otherwise the
 * old stamp goes first and the new one is written last, after the final file.
 */
#include "asset_unpacker.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

AssetUnpacker::AssetUnpacker(std::vector<std::string> files, std::string stamp)
    : files_(std::move(files)), stamp_(std::move(stamp)) {}

// Blank lines are dropped, so "a\n\nb\n" gives two names, a and b.
std::vector<std::string> AssetUnpacker::SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

int AssetUnpacker::Unpack(const std::string& sourcePrefix, const std::string& destination) const {
  namespace fs = std::filesystem;
  const fs::path dest(destination);
  const fs::path stampFile = dest / ".unpacked";
  {
    std::ifstream in(stampFile, std::ios::binary);
    std::stringstream had;
    had << in.rdbuf();
    if (in && had.str() == stamp_) return 0;
  }
  std::error_code ec;
  // Left in place, the old stamp would match again if its list came back after an interrupted copy
  // of another list.
  fs::remove(stampFile, ec);
  int copied = 0;
  std::vector<char> buffer(1 << 16);
  for (const std::string& name : files_) {
    // Only relative names below the asset root: the list is ours, but a path must never
    // leave the destination.
    const fs::path rel = fs::path(name).lexically_normal();
    // Normalising moves any surplus ".." to the front ("a/../../b" becomes "../b"), so checking
    // the first component is enough; the empty test must precede begin().
    if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
      SDL_Log("Assets: refusing %s", name.c_str());
      return -1;
    }
    SDL_RWops* src = SDL_RWFromFile((sourcePrefix + name).c_str(), "rb");
    if (!src) {
      SDL_Log("Assets: cannot read %s: %s", name.c_str(), SDL_GetError());
      return -1;
    }
    const fs::path out = dest / rel;
    // The error code is not checked here: without the folder the file below fails to open, and
    // that is reported.
    fs::create_directories(out.parent_path(), ec);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    size_t n = 0;
    while (file && (n = SDL_RWread(src, buffer.data(), 1, buffer.size())) > 0) file.write(buffer.data(), n);
    SDL_RWclose(src);
    if (!file) {
      SDL_Log("Assets: cannot write %s", out.string().c_str());
      return -1;
    }
    ++copied;
  }
  std::ofstream(stampFile, std::ios::binary) << stamp_;
  return copied;
}
