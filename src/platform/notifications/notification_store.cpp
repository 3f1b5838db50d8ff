/*
 * Keeps channels and notifications in two SQLite tables. Open must run before the other calls: it
 * connects to the file, or to a database in memory when the folder cannot be prepared. A damaged
 * file is moved aside and replaced by a new one. The reads and writes return an empty or false
 * result while db_ is null, and turn exceptions into such results through Failed, which shares the
 * failing_ flag to keep the log short.
 */
#include "platform/notifications/notification_store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/data_folder.h"

namespace engine {

namespace {

constexpr char LOG_NAME[] = "NotificationStore: ";
// IF NOT EXISTS lets this run on each open without touching existing rows. AUTOINCREMENT keeps
// SQLite from giving the id of a deleted notification to a later one.
constexpr char SCHEMA[] =
    "CREATE TABLE IF NOT EXISTS channels(id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
    "importance INTEGER NOT NULL, description TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL, "
    "text TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, channel TEXT NOT NULL, "
    "fire_time INTEGER NOT NULL, shown INTEGER NOT NULL DEFAULT 0)";

bool IsBrokenFile(const SQLite::Exception& e) {
  // Extended result codes keep the primary code in their low byte, so 267 (a kind of
  // SQLITE_CORRUPT) & 0xFF gives 11, SQLITE_CORRUPT itself.
  const int code = e.getErrorCode() & 0xFF;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

}  // namespace

NotificationStore::NotificationStore(std::filesystem::path path) : path_(std::move(path)) {}

// Defined here because the header only forward-declares SQLite::Database, and unique_ptr needs the
// full type to delete it.
NotificationStore::~NotificationStore() = default;

bool NotificationStore::Open() {
  // A data folder that cannot be written is named once, by DataFolder; the reminders then
  // live in memory for this run, like the settings.
  if (path_.has_parent_path() && !DataFolder::Prepare(path_.parent_path())) return ConnectInMemory();
  return Connect();
}

bool NotificationStore::ConnectInMemory() {
  try {
    db_ = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db_->exec(SCHEMA);
    return true;
  } catch (const SQLite::Exception& e) {
    db_.reset();
    Log::Error(std::string(LOG_NAME) + "no database in memory either (" + e.what() + "); notifications are not kept");
    return false;
  }
}

bool NotificationStore::Connect() {
  // The second pass is for the fresh file that takes the place of a damaged one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      // An absolute path, so that a data folder named "file:..." is never read as a URI.
      const std::string file = std::filesystem::absolute(path_).string();
      db_ = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      // Waits up to 2000 ms for a lock held by another connection before giving up.
      db_->setBusyTimeout(2000);
      db_->exec("PRAGMA journal_mode=WAL");
      db_->exec("PRAGMA synchronous=NORMAL");
      SQLite::Statement check(*db_, "PRAGMA quick_check");
      // A sound database answers with the single row "ok"; otherwise the first row describes a
      // problem.
      if (check.executeStep() && check.getColumn(0).getString() != "ok") {
        db_.reset();
        MoveBrokenFileAside("the quick check failed");
        continue;
      }
      db_->exec(SCHEMA);
      return true;
    } catch (const SQLite::Exception& e) {
      // Closes the file before it is renamed. The statement, if there was one, is already gone by
      // the time the handler runs.
      db_.reset();
      // Only damage is worth a second try. Other errors, such as a lock or a missing permission,
      // must not cost the player the stored file.
      if (IsBrokenFile(e) && attempt == 0) {
        MoveBrokenFileAside(e.what());
        continue;
      }
      Log::Error(std::string(LOG_NAME) + "cannot open " + path_.string() + " (" + e.what() +
                 "); notifications are not kept");
      return false;
    }
  }
  return false;
}

void NotificationStore::MoveBrokenFileAside(const std::string& reason) {
  std::error_code ec;
  std::filesystem::path aside = path_;
  aside += ".corrupt";
  std::filesystem::rename(path_, aside, ec);
  // The journal files belong to the old database by name. Left behind, they would sit beside the
  // new file and could be taken for its own. With ec passed in, one that does not exist is no
  // error.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = path_;
    side += suffix;
    std::filesystem::remove(side, ec);
  }
  Log::Warning(std::string(LOG_NAME) + path_.string() + " is not a usable database (" + reason +
               "): moved aside to " + aside.string() + ", starting with no notifications");
}

// Always returns false, so that a write can end with "return Failed(...)". Only the first failure
// of a row is logged; a later successful write clears failing_ and the next failure is logged
// again.
bool NotificationStore::Failed(const std::string& what, const std::exception& e) {
  if (!failing_) Log::Error(std::string(LOG_NAME) + what + " failed: " + e.what());
  failing_ = true;
  return false;
}

bool NotificationStore::PutChannel(const NotificationChannel& c) {
  if (!db_) return false;
  try {
    // Registering a known id updates its row in place, so a game can register its channels at
    // every start and change their names or importance.
    SQLite::Statement st(*db_,
                         "INSERT INTO channels(id, name, importance, description) VALUES(?1, ?2, ?3, ?4) "
                         "ON CONFLICT(id) DO UPDATE SET name = excluded.name, importance = excluded.importance, "
                         "description = excluded.description");
    st.bind(1, c.id);
    st.bind(2, c.name);
    st.bind(3, static_cast<int>(c.importance));
    st.bind(4, c.description);
    st.exec();
    failing_ = false;
    return true;
  } catch (const std::exception& e) {
    return Failed("registering channel " + c.id, e);
  }
}

std::optional<NotificationChannel> NotificationStore::Channel(const std::string& id) {
  if (!db_) return std::nullopt;
  try {
    SQLite::Statement st(*db_, "SELECT id, name, importance, description FROM channels WHERE id = ?1");
    st.bind(1, id);
    // No row means the channel is not registered. A failed read gives the same nullopt, but goes
    // through Failed first.
    if (!st.executeStep()) return std::nullopt;
    return NotificationChannel{st.getColumn(0).getString(), st.getColumn(1).getString(),
                               static_cast<NotificationImportance>(st.getColumn(2).getInt()),
                               st.getColumn(3).getString()};
  } catch (const std::exception& e) {
    Failed("reading channel " + id, e);
    return std::nullopt;
  }
}

std::optional<std::int64_t> NotificationStore::Add(const LocalNotification& n) {
  if (!db_) return std::nullopt;
  try {
    // The id is left out, so n.id is ignored and SQLite assigns one.
    SQLite::Statement st(*db_,
                         "INSERT INTO notifications(title, text, small_icon, large_icon, channel, fire_time, shown) "
                         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    st.bind(1, n.title);
    st.bind(2, n.text);
    st.bind(3, n.smallIcon);
    st.bind(4, n.largeIcon);
    st.bind(5, n.channelId);
    st.bind(6, static_cast<std::int64_t>(n.fireTime));
    st.bind(7, n.shown ? 1 : 0);
    st.exec();
    failing_ = false;
    // The id of the row inserted just above, on this same connection.
    return db_->getLastInsertRowid();
  } catch (const std::exception& e) {
    Failed("scheduling a notification", e);
    return std::nullopt;
  }
}

bool NotificationStore::RemoveAll() {
  if (!db_) return false;
  try {
    // The channels table is left alone, so notifications can be sent again without registering
    // anew.
    db_->exec("DELETE FROM notifications");
    failing_ = false;
    return true;
  } catch (const std::exception& e) {
    return Failed("cancelling the notifications", e);
  }
}

bool NotificationStore::MarkShown(std::int64_t id) {
  if (!db_) return false;
  try {
    // An id with no row changes nothing and still counts as success.
    SQLite::Statement st(*db_, "UPDATE notifications SET shown = 1 WHERE id = ?1");
    st.bind(1, static_cast<std::int64_t>(id));
    st.exec();
    failing_ = false;
    return true;
  } catch (const std::exception& e) {
    return Failed("marking a notification shown", e);
  }
}

std::vector<LocalNotification> NotificationStore::All() {
  std::vector<LocalNotification> out;
  if (!db_) return out;
  try {
    // The id settles equal fire times, so notifications due in the same second come out in the
    // order they were added.
    SQLite::Statement st(*db_,
                         "SELECT id, title, text, small_icon, large_icon, channel, fire_time, shown "
                         "FROM notifications ORDER BY fire_time, id");
    while (st.executeStep()) {
      LocalNotification n;
      n.id = st.getColumn(0).getInt64();
      n.title = st.getColumn(1).getString();
      n.text = st.getColumn(2).getString();
      n.smallIcon = st.getColumn(3).getString();
      n.largeIcon = st.getColumn(4).getString();
      n.channelId = st.getColumn(5).getString();
      n.fireTime = st.getColumn(6).getInt64();
      n.shown = st.getColumn(7).getInt() != 0;
      out.push_back(std::move(n));
    }
  } catch (const std::exception& e) {
    // Rows read before the failure are still returned, so the list may be partial.
    Failed("reading the notifications", e);
  }
  return out;
}

}  // namespace engine
