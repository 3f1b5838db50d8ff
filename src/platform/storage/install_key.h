#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/storage_crypto.h"

namespace engine {

// The per-install secret of the scrambled store: 32 random bytes in a key file of its own
// beside the database, readable by this user only (mode 0600). Nothing in the code or the
// assets knows it, so two installs never share a key and a value copied from one device does
// not open on another.
class InstallKey {
 public:
  enum class Origin { Loaded, Created, Replaced };

  struct Result {
    storage_crypto::Key key{};
    Origin origin = Origin::Loaded;
  };

  // Reads the key, or creates it on first use. A key file of the wrong size is moved aside to
  // "<file>.corrupt" and replaced (Origin::Replaced, logged). nullopt when no key can be read
  // or written (logged): the caller then keeps its values in memory only.
  static std::optional<Result> LoadOrCreate(const std::filesystem::path& file,
                                            const std::string& logName);
  // Reads the key and changes nothing: nullopt when it is missing, damaged or unreadable.
  static std::optional<storage_crypto::Key> LoadExisting(const std::filesystem::path& file);

 private:
  enum class ReadStatus { Ok, Missing, WrongSize, Error };
  // `tighten`: make a key file others can read owner-only again.
  static ReadStatus Read(const std::filesystem::path& file, storage_crypto::Key& key, bool tighten = true);
  // 0 or the errno of the step that failed.
  static int Create(const std::filesystem::path& file, const storage_crypto::Key& key);
};

}  // namespace engine
