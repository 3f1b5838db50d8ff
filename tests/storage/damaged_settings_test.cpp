// Settings files damaged, edited, linked or moved in ways a player's device can meet: each
// case reads what can be read, warns once in words that name the problem, and keeps saving.
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdio>
#include <functional>

#include "platform/core/log.h"
#include "platform/storage/preference_database.h"
#include "storage_test_util.h"
#include "support/read_only_folder.h"

using namespace storage_test;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::ScrambledPreferenceStore;
namespace fs = std::filesystem;

namespace {

// Uses a connection of its own that closes on return, so the change is in the file before a store
// opens it. A missing file is created, which the symlink test relies on to make its target.
void Exec(const fs::path& file, const char* sql) {
  SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec(sql);
}

// One way to spoil a plain settings file that was closed properly, with what the next start must
// say and read.
struct DamagedFile {
  const char* name;
  std::function<void(const fs::path& file)> damage;
  const char* warning;  // part of the one warning expected
  // It is 0 in each row, the default the test passes to GetInt: a damaged consent counts as not
  // given, never as a yes.
  int gdprAfter;        // what the consent row reads as afterwards
};

// The last three rows leave the database itself sound and spoil only the consent row. The first of
// them puts text under an integer type, the other two change the type as well. Even a stored '1'
// or 1.0 must not pass as consent.
const DamagedFile DAMAGED[] = {
    {"truncated to 0 bytes", [](const fs::path& f) { WriteFile(f, ""); }, "is empty (0 bytes)", 0},
    {"table dropped", [](const fs::path& f) { Exec(f, "DROP TABLE prefs"); }, "has no preference table", 0},
    {"consent edited to text", [](const fs::path& f) { Exec(f, "UPDATE prefs SET value = 'yes' WHERE key = 'gdpr'"); },
     "'gdpr' in", 0},
    {"consent stored as a string", [](const fs::path& f) { Exec(f, "UPDATE prefs SET type = 3, value = '1' WHERE key = 'gdpr'"); },
     "'gdpr' in", 0},
    {"consent stored as a float", [](const fs::path& f) { Exec(f, "UPDATE prefs SET type = 2, value = 1.0 WHERE key = 'gdpr'"); },
     "does not hold a whole number", 0},
};

TEST(DamagedSettings, EachDamagedPlainFileWarnsOnceAndKeepsSaving) {
  for (const DamagedFile& d : DAMAGED) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
      // The block closes the store before the damage is done, so the file is changed at rest.
      PreferenceStore store(file);
      store.SetInt("gdpr", 1);
      store.SetString("Units", "MPH");
    }
    d.damage(file);
    // Capturing starts before the store opens, so warnings from opening and from reading are
    // counted together.
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(d.gdprAfter, store.GetInt("gdpr", 0));
    EXPECT_EQ(d.gdprAfter, store.GetInt("gdpr", 0));  // read twice, warned once
    EXPECT_EQ(1, log.Count(LogLevel::Warning)) << (log.Entries().empty() ? "" : log.Entries().back().message);
    EXPECT_TRUE(log.Contains(d.warning));
    EXPECT_TRUE(store.IsPersistent());
    // Saving over the damaged row or table has to repair it: the reopened store below reads 1 and
    // has nothing left to warn about.
    EXPECT_TRUE(store.SetInt("gdpr", 1));
    log.Clear();
    PreferenceStore reopened(file);
    EXPECT_EQ(1, reopened.GetInt("gdpr", 0));
    EXPECT_EQ(0, log.Count(LogLevel::Warning));
  }
}

TEST(DamagedSettings, ALostOrDamagedKeyFileDropsTheOldRowsOnceWithOneWarning) {
  struct Damage {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* warning;  // part of the one warning
  };
  // The count in the warnings is that of the five settings saved below. A key of the right size
  // but with other bytes cannot be told apart by its length, so it shows only when the rows fail
  // to open.
  const Damage damages[] = {
      {"lost", [](const fs::path& key) { fs::remove(key); }, "5 values sealed with another key"},
      {"cut short", [](const fs::path& key) { WriteFile(key, ReadFile(key).substr(0, 7)); }, "is damaged; moved it to"},
      {"overwritten with other bytes of the right size", [](const fs::path& key) { WriteFile(key, std::string(32, 'k')); },
       "5 values sealed with another key"},
  };
  for (const auto& [name, damage, warning] : damages) {
    SCOPED_TRACE(name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    {
      ScrambledPreferenceStore store(file);
      for (const char* key : {"language", "Volume", "ABS", "TC", "ESP"}) store.SetInt(key, 1);
    }
    // The key lies beside the database under the same name plus .key; the database itself is left
    // untouched.
    damage(dir / "settings.db.key");
    {
      LogCapture log;
      ScrambledPreferenceStore store(file);
      EXPECT_EQ(0, store.GetInt("language", 0));
      EXPECT_EQ(0, store.GetInt("ESP", 0));  // each setting read: still the one warning
      EXPECT_EQ(1, log.Count(LogLevel::Warning)) << (log.Entries().empty() ? "" : log.Entries().back().message);
      EXPECT_TRUE(log.Contains(warning));
      // This is sealed with the key now in use, so the next start can read it.
      store.SetInt("ABS", 0);
    }
    LogCapture log;
    ScrambledPreferenceStore store(file);
    EXPECT_EQ(0, log.Count(LogLevel::Warning)) << "the warning is not repeated on later starts";
    // The default is 1, so reading 0 proves the value came from the file.
    EXPECT_EQ(0, store.GetInt("ABS", 1));
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    // Counted past the store: the five old rows are really gone and only the new ABS is left. Rows
    // merely skipped on reading would still be counted here.
    EXPECT_EQ(1, db.execAndGet("SELECT COUNT(*) FROM prefs").getInt());
  }
}

TEST(DamagedSettings, ASecondBreakageKeepsTheFirstBackup) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // The second pass writes its junk over the working database the first pass left, so the file
  // breaks twice while the first backup is still there.
  for (const char* junk : {"first junk, not a database at all.....", "second junk, not a database either...."}) {
    WriteFile(file, junk);
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.SetInt("gdpr", 1));
  }
  // The first backup keeps the plain name and the later one gets a number, so neither replaces the
  // other.
  EXPECT_EQ("first junk, not a database at all.....", ReadFile(dir / "prefs.db.corrupt"));
  EXPECT_EQ("second junk, not a database either....", ReadFile(dir / "prefs.db.corrupt.2"));
}

TEST(DamagedSettings, ASymlinkedDatabaseIsNeverOpened) {
  TempDir dir;
  const fs::path other = dir / "other_program.sqlite";
  Exec(other, "CREATE TABLE mine(x)");
  // The target's bytes are kept to show afterwards that neither opening the store nor setting a
  // value changed them.
  const std::string before = ReadFile(other);
  fs::create_symlink(other, dir / "prefs.db");
  LogCapture log;
  PreferenceStore store(dir / "prefs.db");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log.Contains("is a symbolic link"));
  store.SetInt("gdpr", 1);
  EXPECT_EQ(1, store.GetInt("gdpr", 0));  // kept for this run
  EXPECT_EQ(before, ReadFile(other));
  // A write-ahead log beside the target would show that SQLite had opened it through the link.
  EXPECT_FALSE(fs::exists(dir / "other_program.sqlite-wal"));
}

TEST(DamagedSettings, ADataDirNamedLikeAUriIsAPlainFolder) {
  TempDir dir;
  const fs::path folder = dir / "file:x?mode=ro";
  fs::create_directories(folder);
  // The relative form is the one SQLite would read as a URI.
  const fs::path cwd = fs::current_path();
  // The working directory belongs to the whole process, so it is put back once the store is
  // closed; later tests would otherwise run inside a folder that gets removed.
  fs::current_path(dir.path());
  {
    PreferenceStore store(fs::path("file:x?mode=ro") / "prefs.db");
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("gdpr", 1));
  }
  fs::current_path(cwd);
  // Read as a URI, the name would lose everything from the question mark on and open read-only;
  // the file under the literal folder name shows it was taken as a path.
  EXPECT_TRUE(fs::exists(folder / "prefs.db"));
  PreferenceStore reopened(folder / "prefs.db");
  EXPECT_EQ(1, reopened.GetInt("gdpr", 0));
}

TEST(DamagedSettings, FoldersAndFilesAreOwnerOnlyWhateverTheUmask) {
  TempDir dir;
  // With a umask of 0 the system takes no permission bits away, so the modes seen below are the
  // ones the store asked for. The old umask is restored before the checks.
  const mode_t old = ::umask(0);
  {
    ScrambledPreferenceStore store(dir / "data" / "settings.db");
    store.SetInt("language", 2);
  }
  ::umask(old);
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  EXPECT_EQ(fs::perms::owner_all, mode(dir / "data"));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, mode(dir / "data" / "settings.db"));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, mode(dir / "data" / "settings.db.key"));
}

TEST(DamagedSettings, AFileThatCannotBeWrittenIsReadAndChangesStayInMemory) {
  // Opened on its own, without the data folder's check: the store finds out when it opens.
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    PreferenceStore store(file);
    store.SetInt("gdpr", 1);
  }
  // The check answers with 0 or 1 instead of using EXPECT, and prints its readings to stderr when
  // it fails; the code is judged after the call.
  const auto result = engine::testing::RunWithReadOnlyFolder(dir.path(), [&] {
    LogCapture log;
    PreferenceStore store(file);
    const bool ok = store.GetInt("gdpr", 0) == 1 && !store.IsPersistent() && log.Count(LogLevel::Warning) == 1 &&
                    log.Contains("changes are kept in memory only");
    if (!ok) std::fprintf(stderr, "read %d, warnings %d\n", store.GetInt("gdpr", 0), log.Count(LogLevel::Warning));
    return ok ? 0 : 1;
  });
  // An empty result means the folder could not be made read-only, so nothing was tested and the
  // case is skipped rather than passed.
  if (!result) GTEST_SKIP() << "this machine cannot make a folder read-only for root (no mount namespace)";
  EXPECT_EQ(0, *result);
}

}  // namespace
