#include "platform/storage/preference_database.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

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

bool IsReadOnly(const SQLite::Exception& e) {
  const int code = e.getErrorCode() & 0xFF;
  return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM;
}

// SQLite reads a name that starts with "file:" as a URI whose query can change how the file
// is opened: such a path is given as "./file:...", which names the same file.
std::string DatabaseName(const std::filesystem::path& p) {
  const std::string name = p.string();
  return name.rfind("file:", 0) == 0 ? "./" + name : name;
}

// "file:" and the absolute path with every byte outside the unreserved set percent-encoded,
// then "?immutable=1".
std::string ImmutableUri(const std::filesystem::path& p) {
  std::error_code ec;
  const std::string path = std::filesystem::absolute(p, ec).string();
  std::string uri = "file:";
  static const char HEX[] = "0123456789ABCDEF";
  for (const unsigned char c : path) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (alnum || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += HEX[c >> 4];
      uri += HEX[c & 0xF];
    }
  }
  return uri + "?immutable=1";
}

constexpr auto OWNER_ONLY_FILE = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// A new database file is created empty (SQLite reads that as an empty database) with
// owner-only access; SQLite gives its journal files the same permissions.
void CreateOwnerOnly(const std::filesystem::path& p) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  std::filesystem::path out = p;
  out += suffix;
  return out;
}

}  // namespace

PreferenceDatabase::PreferenceDatabase(std::filesystem::path path, std::string logName,
                                       Binding binding)
    : path_(std::move(path)), logName_(std::move(logName)), binding_(binding), walWatch_(path_) {}

PreferenceDatabase::~PreferenceDatabase() { Close(); }

void PreferenceDatabase::Close() {
  upsert_.reset();
  erase_.reset();
  selectAll_.reset();
  dataVersion_.reset();
  db_.reset();
  lastDataVersion_ = -1;
  walWatch_.Reset();
}

void PreferenceDatabase::CreateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::exists(folder, ec)) return;
  // Created owner-only whatever the umask: the folder holds the player's settings and key.
  if (std::filesystem::create_directories(folder, ec))
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
}

std::vector<PreferenceRow> PreferenceDatabase::Open() {
  std::error_code ec;
  if (path_.has_parent_path()) CreateFolder(path_.parent_path());
  if (std::filesystem::is_symlink(path_, ec)) {
    // Another program's database must never be changed through a link to it.
    Log::Warning(logName_ + ": " + path_.string() +
                 " is a symbolic link; it is not opened and values are kept in memory only during this run");
    return {};
  }
  const bool existed = std::filesystem::exists(path_, ec);
  if (!existed) {
    Log::Info(logName_ + ": no preference file yet, creating " + path_.string());
    CreateOwnerOnly(path_);
  } else if (std::filesystem::file_size(path_, ec) == 0 && !ec && !std::filesystem::exists(WithSuffix(path_, "-wal"), ec)) {
    Log::Warning(logName_ + ": " + path_.string() + " is empty (0 bytes); every setting starts from its default");
  }
  expectTable_ = existed && std::filesystem::file_size(path_, ec) > 0 && !ec;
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
      if (IsReadOnly(e) && existed) {
        if (auto rows = ReadOnlyRows()) {
          Log::Warning(logName_ + ": " + path_.string() + " cannot be written (" + e.what() +
                       "); its values were read, and changes are kept in memory only during this run");
          return *rows;
        }
      }
      Log::Warning(logName_ + ": cannot open " + path_.string() + " (" + e.what() +
                   "); values are kept in memory only during this run");
      return {};
    }
  }
}

std::vector<PreferenceRow> PreferenceDatabase::OpenReadOnly() {
  std::error_code ec;
  if (std::filesystem::is_symlink(path_, ec) || !std::filesystem::is_regular_file(path_, ec)) return {};
  return ReadOnlyRows().value_or(std::vector<PreferenceRow>{});
}

std::optional<std::vector<PreferenceRow>> PreferenceDatabase::ReadOnlyRows() {
  if (auto rows = ReadRowsFrom(DatabaseName(path_), SQLite::OPEN_READONLY | SQLITE_OPEN_NOFOLLOW)) return rows;
  // A WAL file closed cleanly has no "-shm" beside it, and a read-only connection cannot make
  // one in a folder that cannot be written: read it as a file nothing changes. The URI is
  // built here from the percent-encoded path, so nothing in the path is read as a parameter.
  return ReadRowsFrom(ImmutableUri(path_), SQLite::OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI);
}

std::optional<std::vector<PreferenceRow>> PreferenceDatabase::ReadRowsFrom(const std::string& name, int flags) {
  try {
    SQLite::Database db(name, flags, BUSY_TIMEOUT_MS);
    if (!db.tableExists("prefs")) return std::vector<PreferenceRow>{};
    SQLite::Statement select(db, SELECT_ALL);
    return ReadRows(select);
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

void PreferenceDatabase::Connect() {
  // No links followed and no URI read from the path (see DatabaseName).
  db_ = std::make_unique<SQLite::Database>(
      DatabaseName(path_), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, BUSY_TIMEOUT_MS);
  if (db_->getHandle() && sqlite3_db_readonly(db_->getHandle(), "main") == 1)
    throw SQLite::Exception("the file is read-only", SQLITE_READONLY);
  db_->exec("PRAGMA journal_mode=WAL");
  db_->exec("PRAGMA synchronous=NORMAL");
  const std::string check = db_->execAndGet("PRAGMA quick_check").getString();
  if (check != "ok") throw SQLite::Exception("quick check failed: " + check, SQLITE_CORRUPT);
  if (expectTable_ && !db_->tableExists("prefs")) {
    Log::Warning(logName_ + ": " + path_.string() +
                 " has no preference table (dropped or never written); every setting starts from its default");
  }
  expectTable_ = false;
  db_->exec(SCHEMA);
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::filesystem::path file = WithSuffix(path_, suffix);
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_symlink(file, ec))
      std::filesystem::permissions(file, OWNER_ONLY_FILE, std::filesystem::perm_options::replace, ec);
  }
  upsert_ = std::make_unique<SQLite::Statement>(*db_, UPSERT);
  erase_ = std::make_unique<SQLite::Statement>(*db_, ERASE);
  selectAll_ = std::make_unique<SQLite::Statement>(*db_, SELECT_ALL);
  dataVersion_ = std::make_unique<SQLite::Statement>(*db_, "PRAGMA data_version");
  ChangedElsewhere();  // takes the baseline
}

std::vector<PreferenceRow> PreferenceDatabase::ReadRows() { return ReadRows(*selectAll_); }

std::vector<PreferenceRow> PreferenceDatabase::ReadRows(SQLite::Statement& select) {
  std::vector<PreferenceRow> rows;
  select.reset();
  while (select.executeStep()) {
    PreferenceRow row;
    row.key = ColumnBytes(select.getColumn(0));
    row.type = select.getColumn(1).getInt();
    row.value = ColumnValue(select.getColumn(2));
    rows.push_back(std::move(row));
  }
  select.reset();
  return rows;
}

bool PreferenceDatabase::Recover(const std::string& reason) {
  Close();
  expectTable_ = false;  // the fresh file has no table yet, and that is no news
  const std::filesystem::path aside = MoveBrokenFileAside();
  Log::Warning(logName_ + ": " + path_.string() + " is not a usable preference file (" + reason +
               "); moved it to " + aside.string() + " and started a new one with default values");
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

std::filesystem::path PreferenceDatabase::FreeBackupName(const std::filesystem::path& path) {
  // "<file>.corrupt", then "<file>.corrupt.2", ".3"...: a later breakage keeps the earlier copies.
  std::error_code ec;
  std::filesystem::path aside = WithSuffix(path, BROKEN_SUFFIX);
  for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec); ++n)
    aside = WithSuffix(path, (std::string(BROKEN_SUFFIX) + "." + std::to_string(n)).c_str());
  return aside;
}

std::filesystem::path PreferenceDatabase::MoveBrokenFileAside() {
  // The journal files belong to the broken file: a fresh database must not replay them.
  std::error_code ec;
  const std::filesystem::path aside = FreeBackupName(path_);
  std::filesystem::rename(path_, aside, ec);
  for (const char* journal : {"-wal", "-shm"}) std::filesystem::rename(WithSuffix(path_, journal), WithSuffix(aside, journal), ec);
  CreateOwnerOnly(path_);
  return aside;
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
  // The header is read before SQLite is asked: a commit between the two shows at the next look.
  if (walWatch_.Unchanged() && lastDataVersion_ >= 0) return false;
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
