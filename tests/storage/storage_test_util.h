/*
 * Gives the storage tests a throwaway folder, binary reads and writes of whole files, and a way to
 * run one test on both stores. A StoreKind pairs a name with a function that opens its store as a
 * KeyValueStore, so a parameterised test calls GetParam().open and never names the class.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "platform/storage/key_value_store.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/scrambled_preference_store.h"

namespace storage_test {

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("tarmac_storage_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error_code form does not throw on a failed removal; an exception leaving a destructor
    // would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, with no error.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Both stores share the key-value operations; most behaviour is checked on each.
struct StoreKind {
  std::string name;
  std::function<std::unique_ptr<engine::KeyValueStore>(const std::filesystem::path&)> open;
};

inline StoreKind PlainKind() {
  return {"Plain", [](const std::filesystem::path& p) -> std::unique_ptr<engine::KeyValueStore> {
            return std::make_unique<engine::PreferenceStore>(p);
          }};
}

inline StoreKind ScrambledKind() {
  return {"Scrambled", [](const std::filesystem::path& p) -> std::unique_ptr<engine::KeyValueStore> {
            return std::make_unique<engine::ScrambledPreferenceStore>(p);
          }};
}

inline void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

// GoogleTest appends this to the test name, so kinds need distinct names made of letters, digits
// or underscores.
inline std::string KindName(const testing::TestParamInfo<StoreKind>& info) { return info.param.name; }

}  // namespace storage_test
