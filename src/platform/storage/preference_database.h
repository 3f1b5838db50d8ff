#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/storage/wal_index_watch.h"

namespace SQLite {
class Database;
class Statement;
class Exception;
}  // namespace SQLite

namespace engine {

using PreferenceValue = std::variant<std::int64_t, double, std::string>;

// How a store may use its file: ReadOnly when the data folder cannot be written, so the
// store reads what is there and keeps changes in memory without trying (and warning) on
// every write.
enum class StorageAccess { ReadWrite, ReadOnly };

struct PreferenceRow {
  std::string key;
  int type = 0;  // the owning store's own type code
  PreferenceValue value;
};

// The SQLite file behind a preference store: one table of (key, type, value) rows.
//
// Durability: WAL journal with synchronous=NORMAL. A commit appends its frames to the WAL
// with write() before it returns, so a set that has returned survives the process being
// killed at any point; only a power cut can roll back the last few commits, and it never
// corrupts the file. synchronous=FULL would add an fsync to every set, which the volume
// slider (one set per drag step) cannot afford on the main thread of a phone.
//
// Two processes may share the file: a busy timeout makes a writer wait for the other instead
// of failing, and the last writer wins. A file that is not a database or fails SQLite's
// quick check is moved aside to "<file>.corrupt" and replaced by an empty one.
class PreferenceDatabase {
 public:
  // How keys and string values are stored: readable text (plain store) or raw bytes.
  enum class Binding { Text, Blob };
  enum class WriteResult {
    Committed,
    Failed,     // nothing written (busy past the timeout, disk full, no file); logged
    Recreated,  // the file was broken and has been replaced by an empty one: nothing written
  };

  // `logName` prefixes every message ("PreferenceStore", "ScrambledPreferenceStore").
  PreferenceDatabase(std::filesystem::path path, std::string logName, Binding binding);
  ~PreferenceDatabase();
  PreferenceDatabase(const PreferenceDatabase&) = delete;
  PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

  // Opens (creating the file and its folder when missing) and returns every stored row. When
  // no file can be used at all the database stays closed and every write fails: the store
  // then keeps its values in memory for this run.
  std::vector<PreferenceRow> Open();
  // Reads every row without writing anything (the data folder cannot be written): the
  // database stays closed, so every write fails quietly and the store keeps changes in
  // memory. A file that cannot be read gives no rows; the folder's one warning covers it.
  std::vector<PreferenceRow> OpenReadOnly();
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

  // One transaction: optionally clear the table, then erase and put the given rows.
  WriteResult Apply(const std::vector<PreferenceRow>& puts, const std::vector<std::string>& erases,
                    bool eraseAllFirst);

  // True when another connection has committed since the last look (PRAGMA data_version,
  // asked only when the wal-index shows a commit by anyone since the last look).
  bool ChangedElsewhere();
  // Every stored row, or nullopt when the file cannot be read just now.
  std::optional<std::vector<PreferenceRow>> LoadAll();

  // Creates a missing folder (and its parents) owner-only (0700), whatever the umask.
  static void CreateFolder(const std::filesystem::path& folder);
  // The first free backup name for a broken file: "<file>.corrupt", "<file>.corrupt.2", ...
  static std::filesystem::path FreeBackupName(const std::filesystem::path& path);

  static constexpr int BUSY_TIMEOUT_MS = 2000;
  static constexpr int OPEN_RETRY_MS = 5;

 private:
  void Connect();
  std::vector<PreferenceRow> ReadRows();
  static std::vector<PreferenceRow> ReadRows(SQLite::Statement& select);
  // The rows of a file that cannot be opened for writing, read through a read-only connection.
  std::optional<std::vector<PreferenceRow>> ReadOnlyRows();
  static std::optional<std::vector<PreferenceRow>> ReadRowsFrom(const std::string& name, int flags);
  bool Recover(const std::string& reason);
  std::filesystem::path MoveBrokenFileAside();
  void Close();
  void BindText(SQLite::Statement& st, int index, const std::string& s) const;
  WriteResult WriteFailed(const SQLite::Exception& e);

  std::filesystem::path path_;
  std::string logName_;
  Binding binding_;
  std::unique_ptr<SQLite::Database> db_;
  std::unique_ptr<SQLite::Statement> upsert_;
  std::unique_ptr<SQLite::Statement> erase_;
  std::unique_ptr<SQLite::Statement> selectAll_;
  std::unique_ptr<SQLite::Statement> dataVersion_;
  std::int64_t lastDataVersion_ = -1;
  WalIndexWatch walWatch_;
  bool writeFailing_ = false;  // a failure is logged once until a write succeeds again
  bool expectTable_ = false;  // the file held data when opened: a missing table is worth a warning
};

}  // namespace engine
