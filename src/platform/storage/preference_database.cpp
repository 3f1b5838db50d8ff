#include "platform/storage/preference_database.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/core/log.h"

namespace engine {

namespace {

constexpr char SCHEMA[] =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr char UPSERT[] =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr char ERASE[] = "DELETE FROM prefs WHERE key = ?1";
constexpr char SELECT_ALL[] = "SELECT key, type, value FROM prefs";
constexpr char BROKEN_SUFFIX[] = ".corrupt";

bool IsBrokenFile(const SQLite::Exception& e) {
  const int code = e.getErrorCode() & 0xFF;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool IsBusy(const SQLite::Exception& e) {
  const int code = e.getErrorCode() & 0xFF;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::string ColumnBytes(const SQLite::Column& c) {
  const void* data = c.getBlob();  // text or blob: the raw bytes either way
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(c.getBytes()))
              : std::string();
}

PreferenceValue ColumnValue(const SQLite::Column& c) {
  switch (c.getType()) {
    case SQLITE_INTEGER: return c.getInt64();
    case SQLITE_FLOAT: return c.getDouble();
    default: return ColumnBytes(c);
  }
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  std::filesystem::path out = p;
  out += suffix;
  return out;
}

}  // namespace

PreferenceDatabase::PreferenceDatabase(std::filesystem::path path, std::string logName,
                                       Binding binding)
    : path_(std::move(path)), logName_(std::move(logName)), binding_(binding) {}

PreferenceDatabase::~PreferenceDatabase() { Close(); }

void PreferenceDatabase::Close() {
  upsert_.reset();
  erase_.reset();
  selectAll_.reset();
  dataVersion_.reset();
  db_.reset();
  lastDataVersion_ = -1;
}

std::vector<PreferenceRow> PreferenceDatabase::Open() {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (!std::filesystem::exists(path_, ec))
    Log::Info(logName_ + ": no preference file yet, creating " + path_.string());
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS);
  for (;;) {
    try {
      Connect();
      return ReadRows();
    } catch (const SQLite::Exception& e) {
      Close();
      // Switching a new file to WAL while another process opens it can report "locked" without
      // going through the busy handler: wait for the other process like a write would.
      if (IsBusy(e) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(OPEN_RETRY_MS));
        continue;
      }
      if (IsBrokenFile(e) && Recover(e.what())) return {};
      Log::Warning(logName_ + ": cannot open " + path_.string() + " (" + e.what() +
                   "); values are kept in memory only during this run");
      return {};
    }
  }
}

void PreferenceDatabase::Connect() {
  db_ = std::make_unique<SQLite::Database>(path_.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                           BUSY_TIMEOUT_MS);
  db_->exec("PRAGMA journal_mode=WAL");
  db_->exec("PRAGMA synchronous=NORMAL");
  const std::string check = db_->execAndGet("PRAGMA quick_check").getString();
  if (check != "ok") throw SQLite::Exception("quick check failed: " + check, SQLITE_CORRUPT);
  db_->exec(SCHEMA);
  upsert_ = std::make_unique<SQLite::Statement>(*db_, UPSERT);
  erase_ = std::make_unique<SQLite::Statement>(*db_, ERASE);
  selectAll_ = std::make_unique<SQLite::Statement>(*db_, SELECT_ALL);
  dataVersion_ = std::make_unique<SQLite::Statement>(*db_, "PRAGMA data_version");
  ChangedElsewhere();  // takes the baseline
}

std::vector<PreferenceRow> PreferenceDatabase::ReadRows() {
  std::vector<PreferenceRow> rows;
  selectAll_->reset();
  while (selectAll_->executeStep()) {
    PreferenceRow row;
    row.key = ColumnBytes(selectAll_->getColumn(0));
    row.type = selectAll_->getColumn(1).getInt();
    row.value = ColumnValue(selectAll_->getColumn(2));
    rows.push_back(std::move(row));
  }
  selectAll_->reset();
  return rows;
}

bool PreferenceDatabase::Recover(const std::string& reason) {
  Close();
  MoveBrokenFileAside();
  Log::Warning(logName_ + ": " + path_.string() + " is not a usable preference file (" + reason +
               "); moved it to " + WithSuffix(path_, BROKEN_SUFFIX).string() +
               " and started a new one with default values");
  try {
    Connect();
    return true;
  } catch (const SQLite::Exception& e) {
    Close();
    Log::Warning(logName_ + ": cannot create " + path_.string() + " (" + e.what() +
                 "); values are kept in memory only during this run");
    return false;
  }
}

void PreferenceDatabase::MoveBrokenFileAside() {
  // The journal files belong to the broken file: a fresh database must not replay them.
  std::error_code ec;
  std::filesystem::rename(path_, WithSuffix(path_, BROKEN_SUFFIX), ec);
  for (const char* journal : {"-wal", "-shm"}) {
    std::filesystem::rename(WithSuffix(path_, journal),
                            WithSuffix(WithSuffix(path_, BROKEN_SUFFIX), journal), ec);
  }
}

void PreferenceDatabase::BindText(SQLite::Statement& st, int index, const std::string& s) const {
  if (binding_ == Binding::Text)
    st.bind(index, s);
  else
    st.bind(index, s.data(), static_cast<int>(s.size()));
}

PreferenceDatabase::WriteResult PreferenceDatabase::Apply(const std::vector<PreferenceRow>& puts,
                                                          const std::vector<std::string>& erases,
                                                          bool eraseAllFirst) {
  if (!db_) return WriteResult::Failed;
  try {
    // IMMEDIATE takes the write lock up front, so a second process waits in the busy handler
    // instead of failing half-way through.
    SQLite::Transaction tx(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    if (eraseAllFirst) db_->exec("DELETE FROM prefs");
    for (const std::string& key : erases) {
      erase_->reset();
      BindText(*erase_, 1, key);
      erase_->exec();
    }
    for (const PreferenceRow& row : puts) {
      upsert_->reset();
      BindText(*upsert_, 1, row.key);
      upsert_->bind(2, row.type);
      if (const auto* i = std::get_if<std::int64_t>(&row.value))
        upsert_->bind(3, *i);
      else if (const auto* d = std::get_if<double>(&row.value))
        upsert_->bind(3, *d);
      else
        BindText(*upsert_, 3, std::get<std::string>(row.value));
      upsert_->exec();
    }
    tx.commit();
    writeFailing_ = false;
    return WriteResult::Committed;
  } catch (const SQLite::Exception& e) {
    if (upsert_) upsert_->tryReset();
    if (erase_) erase_->tryReset();
    return WriteFailed(e);
  }
}

PreferenceDatabase::WriteResult PreferenceDatabase::WriteFailed(const SQLite::Exception& e) {
  if (IsBrokenFile(e)) return Recover(e.what()) ? WriteResult::Recreated : WriteResult::Failed;
  if (!writeFailing_)
    Log::Warning(logName_ + ": cannot write " + path_.string() + " (" + e.what() +
                 "); the value is kept in memory and written with the next change");
  writeFailing_ = true;
  return WriteResult::Failed;
}

bool PreferenceDatabase::ChangedElsewhere() {
  if (!dataVersion_) return false;
  try {
    dataVersion_->reset();
    std::int64_t version = dataVersion_->executeStep() ? dataVersion_->getColumn(0).getInt64() : -1;
    dataVersion_->reset();
    const bool changed = lastDataVersion_ >= 0 && version != lastDataVersion_;
    lastDataVersion_ = version;
    return changed;
  } catch (const SQLite::Exception&) {
    dataVersion_->tryReset();
    return false;
  }
}

std::optional<std::vector<PreferenceRow>> PreferenceDatabase::LoadAll() {
  if (!db_) return std::nullopt;
  try {
    return ReadRows();
  } catch (const SQLite::Exception& e) {
    selectAll_->tryReset();
    Log::Warning(logName_ + ": cannot read " + path_.string() + " (" + e.what() + ")");
    return std::nullopt;
  }
}

}  // namespace engine
