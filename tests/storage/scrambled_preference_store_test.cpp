/*
 * Checks that the scrambled store keeps settings across a reopen, hides names and values in its
 * SQLite file, and reads anything that no longer opens as the caller's default. The usual path is:
 * a store in an inner scope writes and closes, the database or key file is changed from outside,
 * then a second store on the same path is read under a LogCapture that counts warnings. The inner
 * scopes matter, because the later store has to load from disk. Each test gets its own temporary
 * folder from the fixture, so no key or row carries over between tests.
 */
#include <sys/stat.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/core/log.h"
#include "storage_test_util.h"

using namespace storage_test;
using engine::LogCapture;
using engine::LogLevel;
using engine::ScrambledPreferenceStore;

namespace {

class ScrambledStoreTest : public testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
  std::filesystem::path file() const { return dir / "settings.db"; }
  // The store is expected to put its key beside the database, under the database's name plus
  // ".key".
  std::filesystem::path keyFile() const { return dir / "settings.db.key"; }

  // Applies `edit` to the single row of the database, with the store closed.
  void EditOnlyRow(const std::function<void(SQLite::Database&, const std::string& key, std::string value)>& edit) {
    SQLite::Database db(file().string(), SQLite::OPEN_READWRITE);
    SQLite::Statement q(db, "SELECT key, value FROM prefs");
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    ASSERT_TRUE(q.executeStep());
    // Copied with an explicit length, since sealed bytes may contain zeros that would end a C
    // string early.
    const std::string key(static_cast<const char*>(q.getColumn(0).getBlob()), q.getColumn(0).getBytes());
    std::string value(static_cast<const char*>(q.getColumn(1).getBlob()), q.getColumn(1).getBytes());
    ASSERT_FALSE(q.executeStep()) << "expected one row";
    q.reset();
    edit(db, key, value);
  }

  TempDir dir;
};

TEST_F(ScrambledStoreTest, BooleansRoundTripAndPersist) {
  {
    ScrambledPreferenceStore store(file());
    EXPECT_TRUE(store.GetBool("ABS", true));
    EXPECT_FALSE(store.GetBool("RateUs", false));
    // Each saved value is the opposite of the default passed later, so a lost setting cannot pass
    // for a kept one.
    store.SetBool("ABS", false);
    store.SetBool("RateUs", true);
    EXPECT_FALSE(store.GetBool("ABS", true));
  }
  ScrambledPreferenceStore store(file());
  EXPECT_FALSE(store.GetBool("ABS", true));
  EXPECT_TRUE(store.GetBool("RateUs", false));
  EXPECT_TRUE(store.HasKey("ABS"));
}

// A colour's channels go to the file in one transaction: with the file locked by another
// writer none of them is written, and all of them are once the lock is gone.
TEST_F(ScrambledStoreTest, SeveralNumbersAreWrittenAllOrNone) {
  ScrambledPreferenceStore store(file());
  store.SetFloats({{"CarColorR", 0.1f}, {"CarColorG", 0.2f}, {"CarColorB", 0.3f}});
  {
    SQLite::Database other(file().string(), SQLite::OPEN_READWRITE);
    // IMMEDIATE takes the write lock at once, without waiting for a first write, so the store's
    // own transaction cannot start. Reading stays possible, which the second store below depends
    // on.
    other.exec("BEGIN IMMEDIATE");
    engine::LogCapture log;
    EXPECT_FALSE(store.SetFloats({{"CarColorR", 0.7f}, {"CarColorG", 0.8f}, {"CarColorB", 0.9f}}));
    // A separate store, opened while the lock is still held, shows what the file holds and not
    // what `store` may have in memory.
    ScrambledPreferenceStore reader(file());
    EXPECT_EQ(0.1f, reader.GetFloat("CarColorR", 0));
    EXPECT_EQ(0.2f, reader.GetFloat("CarColorG", 0));
    EXPECT_EQ(0.3f, reader.GetFloat("CarColorB", 0));
    other.exec("ROLLBACK");
  }
  EXPECT_TRUE(store.SetFloats({{"CarColorR", 0.4f}, {"CarColorG", 0.5f}, {"CarColorB", 0.6f}}));
  ScrambledPreferenceStore reopened(file());
  EXPECT_EQ(0.4f, reopened.GetFloat("CarColorR", 0));
  EXPECT_EQ(0.5f, reopened.GetFloat("CarColorG", 0));
  EXPECT_EQ(0.6f, reopened.GetFloat("CarColorB", 0));
}

TEST_F(ScrambledStoreTest, NamesAndValuesAreNotInTheFileInTheClear) {
  {
    ScrambledPreferenceStore store(file());
    store.SetString("ControlType", "STEER_MARKER_TEXT");
    // Every byte of this number is 0x5A, the letter Z, so an integer stored unsealed would show up
    // as "ZZZZ" in the search below, whatever the byte order.
    store.SetInt("promoMenu", 0x5A5A5A5A);
    store.SetBool("keyPolicyViewed", true);
  }
  std::string raw = ReadFile(file());
  // Recent commits may still sit in the write-ahead log, so a search of the main file alone could
  // miss clear text.
  if (std::filesystem::exists(dir / "settings.db-wal")) raw += ReadFile(dir / "settings.db-wal");
  for (const std::string& clear : {std::string("ControlType"), std::string("STEER_MARKER_TEXT"),
                                   std::string("promoMenu"), std::string("keyPolicyViewed"),
                                   std::string("ZZZZ")}) {
    EXPECT_EQ(std::string::npos, raw.find(clear)) << clear;
  }
  ScrambledPreferenceStore store(file());
  EXPECT_EQ("STEER_MARKER_TEXT", store.GetString("ControlType", ""));
}

TEST_F(ScrambledStoreTest, InstallKeyIsPrivateRandomAndPerInstall) {
  TempDir other;
  { ScrambledPreferenceStore a(file()); a.SetInt("language", 2); }
  { ScrambledPreferenceStore b(other / "settings.db"); b.SetInt("language", 2); }
  struct stat st {};
  ASSERT_EQ(0, ::stat(keyFile().c_str(), &st));
  // st_mode also carries the file type; the mask leaves the permission bits, which must be read
  // and write for the owner alone.
  EXPECT_EQ(0600u, st.st_mode & 0777u);
  const std::string keyA = ReadFile(keyFile());
  const std::string keyB = ReadFile(other / "settings.db.key");
  EXPECT_EQ(32u, keyA.size());
  EXPECT_NE(keyA, keyB);

  // Another install's file does not open with this install's key.
  std::filesystem::copy_file(other / "settings.db", file(), std::filesystem::copy_options::overwrite_existing);
  LogCapture log;
  ScrambledPreferenceStore store(file());
  EXPECT_EQ(0, store.GetInt("language", 0));
  // Opening the file gives the one warning. Reading "language" adds none here, unlike in the
  // tamper test below, where the install key still fits the file.
  EXPECT_EQ(1, log.Count(LogLevel::Warning));
  EXPECT_TRUE(log.Contains("1 stored value(s) in"));
  EXPECT_TRUE(log.Contains("failed their integrity check"));
}

// Each way of editing the sealed row must be caught: the setting reads as its default and the
// warning names it.
struct Tamper {
  const char* name;
  std::function<void(SQLite::Database&, const std::string& key, std::string value)> edit;
};

// Binding with a length makes both parameters blobs. SQLite never treats a blob as equal to text,
// so a key bound as text would match no row. The check for one changed row keeps a tamper case
// from passing without having altered anything.
void SetValue(SQLite::Database& db, const std::string& key, const std::string& value) {
  SQLite::Statement u(db, "UPDATE prefs SET value = ?1 WHERE key = ?2");
  u.bind(1, value.data(), static_cast<int>(value.size()));
  u.bind(2, key.data(), static_cast<int>(key.size()));
  ASSERT_EQ(1, u.exec());
}

// The entries treat a sealed value as a nonce from byte 0, ciphertext from byte 12 and a tag at
// the end, so a change of that layout means changing the offsets here. The last entry leaves the
// value alone and edits only the type column, so the integrity check has to cover the type too.
const std::vector<Tamper> TAMPERS = {
    {"flip a nonce byte", [](auto& db, auto& k, std::string v) { v[0] ^= 1; SetValue(db, k, v); }},
    {"flip a ciphertext byte", [](auto& db, auto& k, std::string v) { v[12] ^= 1; SetValue(db, k, v); }},
    {"flip a tag byte", [](auto& db, auto& k, std::string v) { v.back() ^= 0x80; SetValue(db, k, v); }},
    {"truncate", [](auto& db, auto& k, std::string v) { SetValue(db, k, v.substr(0, 20)); }},
    {"empty", [](auto& db, auto& k, std::string) { SetValue(db, k, ""); }},
    {"plain text", [](auto& db, auto& k, std::string) {
       SQLite::Statement u(db, "UPDATE prefs SET value = 'false' WHERE key = ?1");
       u.bind(1, k.data(), static_cast<int>(k.size()));
       u.exec();
     }},
    {"type column", [](auto& db, auto&, std::string) { db.exec("UPDATE prefs SET type = 2"); }},
};

TEST_F(ScrambledStoreTest, TamperedValueReadsAsDefaultWithOneWarningNamingTheKey) {
  for (const Tamper& tamper : TAMPERS) {
    SCOPED_TRACE(tamper.name);
    {
      ScrambledPreferenceStore store(file());
      // The folder is shared by all turns of the loop, so the row from the previous turn is
      // cleared to give EditOnlyRow the single row it insists on.
      store.DeleteAll();
      store.SetBool("ABS", false);
    }
    EditOnlyRow(tamper.edit);
    LogCapture log;
    ScrambledPreferenceStore store(file());
    EXPECT_TRUE(store.GetBool("ABS", true));
    EXPECT_FALSE(store.HasKey("ABS"));
    // A repeated read must not add a third warning.
    EXPECT_TRUE(store.GetBool("ABS", true));
    // One warning when the file is opened, one naming the setting when it is read.
    ASSERT_EQ(2, log.Count(LogLevel::Warning));
    EXPECT_TRUE(log.Contains("1 stored value(s) in"));
    EXPECT_EQ(1, log.CountContaining("\"ABS\""));
    // Setting it again repairs it.
    store.SetBool("ABS", false);
    EXPECT_FALSE(store.GetBool("ABS", true));
  }
}

TEST_F(ScrambledStoreTest, ValueCopiedFromAnotherKeysRowIsRejected) {
  {
    ScrambledPreferenceStore store(file());
    store.SetBool("ABS", false);
    store.SetBool("TC", false);
  }
  {
    SQLite::Database db(file().string(), SQLite::OPEN_READWRITE);
    // Both rows get the first row's sealed value: the second row's key no longer matches it.
    db.exec("UPDATE prefs SET value = (SELECT value FROM prefs ORDER BY key LIMIT 1)");
  }
  LogCapture log;
  ScrambledPreferenceStore store(file());
  // Either setting may come first in the order of the sealed keys, so the test accepts both
  // outcomes and works out which one was rejected.
  const bool abs = store.GetBool("ABS", true);
  const bool tc = store.GetBool("TC", true);
  EXPECT_NE(abs, tc);  // one still opens (false), the other reads its default (true)
  ASSERT_EQ(2, log.Count(LogLevel::Warning));
  EXPECT_TRUE(log.Contains("1 stored value(s) in"));
  // Both were stored as false, so the one that reads true fell back to its default: with abs true,
  // the warning has to name "ABS".
  EXPECT_TRUE(log.Contains(abs ? "\"ABS\"" : "\"TC\""));
}

TEST_F(ScrambledStoreTest, ReadingAnotherTypeWarnsOnceAndReadsTheDefault) {
  ScrambledPreferenceStore store(file());
  store.SetInt("language", 2);
  LogCapture log;
  EXPECT_TRUE(store.GetBool("language", true));
  EXPECT_EQ("x", store.GetString("language", "x"));
  // The wrong-type reads leave the stored integer as it was.
  EXPECT_EQ(2, store.GetInt("language", 0));
  ASSERT_EQ(1, log.Count(LogLevel::Warning));
  // The single warning belongs to the first wrong read, the boolean one; the string read after it
  // stays silent.
  EXPECT_TRUE(log.Contains("\"language\" holds an integer, not a boolean"));
}

TEST_F(ScrambledStoreTest, LostKeyFileGivesDefaultsAndANewKeyThatKeepsSaving) {
  { ScrambledPreferenceStore store(file()); store.SetFloat("Volume", 0.25f); }
  std::filesystem::remove(keyFile());
  {
    LogCapture log;
    ScrambledPreferenceStore store(file());
    EXPECT_TRUE(log.Contains("sealed with another key"));
    EXPECT_EQ(1.0f, store.GetFloat("Volume", 1.0f));
    EXPECT_TRUE(store.SetFloat("Volume", 0.5f));
  }
  // Reading 0.5 and not the default 1.0 shows that the replacement key was itself saved, since
  // this store has to open what the previous one sealed.
  ScrambledPreferenceStore store(file());
  EXPECT_EQ(0.5f, store.GetFloat("Volume", 1.0f));
}

TEST_F(ScrambledStoreTest, DamagedKeyFileIsMovedAsideAndReplaced) {
  { ScrambledPreferenceStore store(file()); store.SetInt("language", 1); }
  // Five bytes where a key has 32, so the length alone gives the damage away.
  WriteFile(keyFile(), "short");
  LogCapture log;
  {
    ScrambledPreferenceStore store(file());
    EXPECT_TRUE(log.Contains("settings.db.key.corrupt"));
    EXPECT_EQ(0, store.GetInt("language", 0));
    EXPECT_TRUE(store.SetInt("language", 2));
  }
  // The damaged bytes are kept under the new name, not overwritten.
  EXPECT_EQ("short", ReadFile(dir / "settings.db.key.corrupt"));
  EXPECT_EQ(32u, ReadFile(keyFile()).size());
  ScrambledPreferenceStore store(file());
  EXPECT_EQ(2, store.GetInt("language", 0));
}

}  // namespace
