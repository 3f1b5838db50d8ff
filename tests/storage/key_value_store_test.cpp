// Behaviour both preference stores share, run against each of them.
#include <cmath>
#include <limits>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/core/log.h"
#include "storage_test_util.h"

using namespace storage_test;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Each test runs once for each kind of store, in a temporary folder of its own. Open may be called
// again in a test: every call makes another store on the same file, which is how reopening and
// sharing are tried.
class KeyValueStoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  // Many tests here provoke warnings on purpose; they are checked through LogCapture, which works
  // with the console switched off.
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
  std::unique_ptr<KeyValueStore> Open() { return GetParam().open(file()); }
  std::filesystem::path file() const { return dir / "prefs.db"; }
  TempDir dir;
};

const std::vector<int> INTS = {0, 1, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
// Covers negative zero, a tiny value, one close to the largest float, and infinity. NaN would not
// fit this list, as it never equals itself and the comparison would fail.
const std::vector<float> FLOATS = {0.0f, -0.0f, 1.0f, -2.5f, 0.1f, 1e-30f, 3.4e38f,
                                   std::numeric_limits<float>::infinity()};
// The explicit length 3 keeps the zero byte inside the string; without it the text would end after
// the a. The last entry would break any SQL statement built by pasting values in.
const std::vector<std::string> STRINGS = {"", "KMH", "ñandú ação", std::string("a\0b", 3),
                                          std::string(10000, 'x'), "'; DROP TABLE prefs; --"};

// Negative and positive zero compare equal, so the sign has to be checked apart from the value.
void ExpectSameFloat(float expected, float actual) {
  EXPECT_EQ(std::signbit(expected), std::signbit(actual));
  EXPECT_EQ(expected, actual);
}

TEST_P(KeyValueStoreTest, EveryTypeRoundTripsInMemoryAndAfterReopening) {
  {
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    for (size_t i = 0; i < INTS.size(); ++i) EXPECT_TRUE(store->SetInt("i" + std::to_string(i), INTS[i]));
    for (size_t i = 0; i < FLOATS.size(); ++i) EXPECT_TRUE(store->SetFloat("f" + std::to_string(i), FLOATS[i]));
    for (size_t i = 0; i < STRINGS.size(); ++i) EXPECT_TRUE(store->SetString("s" + std::to_string(i), STRINGS[i]));
    // The defaults 7, 7.0 and "d" are in none of the lists, so a value that was lost cannot pass
    // for one that was stored.
    for (size_t i = 0; i < INTS.size(); ++i) EXPECT_EQ(INTS[i], store->GetInt("i" + std::to_string(i), 7));
  }
  auto store = Open();
  for (size_t i = 0; i < INTS.size(); ++i) EXPECT_EQ(INTS[i], store->GetInt("i" + std::to_string(i), 7)) << i;
  for (size_t i = 0; i < FLOATS.size(); ++i) ExpectSameFloat(FLOATS[i], store->GetFloat("f" + std::to_string(i), 7.0f));
  for (size_t i = 0; i < STRINGS.size(); ++i) EXPECT_EQ(STRINGS[i], store->GetString("s" + std::to_string(i), "d")) << i;
}

TEST_P(KeyValueStoreTest, MissingKeysReadAsTheDefault) {
  auto store = Open();
  EXPECT_FALSE(store->HasKey("gdpr"));
  EXPECT_EQ(48, store->GetInt("gdpr", 48));
  EXPECT_EQ(1.0f, store->GetFloat("Volume", 1.0f));
  EXPECT_EQ("0", store->GetString("REMOTECONFIG_lastRefresh", "0"));
  // Without a default argument a missing integer reads as 0.
  EXPECT_EQ(0, store->GetInt("gdpr"));
}

TEST_P(KeyValueStoreTest, OverwritingChangesValueAndTypeAndPersists) {
  {
    auto store = Open();
    store->SetInt("k", 1);
    store->SetInt("k", 2);
    EXPECT_EQ(2, store->GetInt("k", 0));
    store->SetString("k", "text");
    EXPECT_EQ("text", store->GetString("k", ""));
    EXPECT_EQ(9, store->GetInt("k", 9));  // now a text: an integer read gets the default
  }
  auto store = Open();
  // The new type is saved along with the value: after reopening, the key is still a text and an
  // integer read still falls back to 9.
  EXPECT_EQ("text", store->GetString("k", ""));
  EXPECT_EQ(9, store->GetInt("k", 9));
}

TEST_P(KeyValueStoreTest, DeletesPersist) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    EXPECT_TRUE(store->DeleteKey("b"));
    EXPECT_FALSE(store->HasKey("b"));
    // Deleting a key that does not exist counts as success, since the key is absent afterwards
    // either way.
    EXPECT_TRUE(store->DeleteKey("never-set"));
  }
  {
    auto store = Open();
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(-1, store->GetInt("b", -1));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("a"));
    // Written after DeleteAll in the same store, so the final reopening shows that the wipe took
    // the old rows and not this one.
    store->SetInt("after", 5);
  }
  auto store = Open();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(5, store->GetInt("after", 0));
}

TEST_P(KeyValueStoreTest, MissingFileAndFolderAreCreatedWithoutWarnings) {
  LogCapture log;
  auto store = GetParam().open(dir / "new" / "deeper" / "prefs.db");
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->SetInt("gdpr", 1));
  EXPECT_EQ(0, log.Count(LogLevel::Warning));
  EXPECT_EQ(0, log.Count(LogLevel::Error));
  EXPECT_TRUE(std::filesystem::exists(dir / "new" / "deeper" / "prefs.db"));
}

// A broken file must never stop the game from saving: it goes aside and a new one takes over.
struct BrokenFile {
  const char* name;
  // Receives the bytes of a sound database; the cases that cut or alter one build on it and the
  // others ignore it.
  std::function<std::string(const std::string& goodDatabase)> bytes;
};

const std::vector<BrokenFile> BROKEN_FILES = {
    {"text", [](const std::string&) { return std::string("this is not a database\n"); }},
    {"random bytes", [](const std::string&) {
       std::string s(8192, '\0');
       // The fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 rng(7);
       for (char& c : s) c = static_cast<char>(rng());
       return s;
     }},
    {"header then garbage", [](const std::string&) {
       // Sixteen bytes are the fifteen characters and the closing zero, together the signature of
       // a real SQLite file. The file therefore looks right at the start and fails only further
       // in.
       std::string s("SQLite format 3", 16);
       s.resize(8192, '\x5a');
       return s;
     }},
    {"truncated database", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"damaged pages", [](const std::string& good) {
       std::string s = good;
       // The first 4096 bytes stay whole, so the header reads well and the damage lies deeper. XOR
       // with a value other than zero changes every byte it touches.
       for (size_t i = 4096; i < s.size(); i += 7) s[i] = static_cast<char>(s[i] ^ 0xA5);
       return s;
     }},
};

TEST_P(KeyValueStoreTest, BrokenFileIsMovedAsideAndStoreStartsFreshAndKeepsSaving) {
  // A real database with enough rows to span many pages, to damage in different ways.
  {
    auto store = Open();
    // 400 rows of 200 characters are 80,000 bytes of values alone, well over the 16,000 asserted
    // below.
    for (int i = 0; i < 400; ++i) store->SetString("row" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  const std::string good = ReadFile(file());
  ASSERT_GT(good.size(), 16000u);
  for (const BrokenFile& broken : BROKEN_FILES) {
    SCOPED_TRACE(broken.name);
    // The previous case's backup is removed so that this one gets the plain .corrupt name, where
    // the checks look for it.
    std::filesystem::remove(dir / "prefs.db.corrupt");
    const std::string bytes = broken.bytes(good);
    WriteFile(file(), bytes);
    LogCapture log;
    {
      auto store = Open();
      EXPECT_TRUE(store->IsPersistent());
      EXPECT_EQ(1, log.Count(LogLevel::Warning));
      EXPECT_TRUE(log.Contains("prefs.db.corrupt"));
      // The backup must match the broken file byte for byte, so whatever could still be rescued
      // from it is not lost.
      EXPECT_EQ(ReadFile(dir / "prefs.db.corrupt"), bytes);  // kept, not destroyed
      EXPECT_FALSE(store->HasKey("row1"));
      EXPECT_EQ(-1, store->GetInt("gdpr", -1));
      EXPECT_TRUE(store->SetInt("gdpr", 1));
    }
    log.Clear();
    // Opened after the first store has closed, so the 1 comes from the new file and not from
    // memory.
    auto store = Open();
    EXPECT_EQ(1, store->GetInt("gdpr", -1));
    EXPECT_EQ(0, log.Count(LogLevel::Warning));
    // Leave a good database for the next case.
    store->DeleteAll();
    for (int i = 0; i < 400; ++i) store->SetString("row" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
}

TEST_P(KeyValueStoreTest, FileBrokenWhileRunningIsReplacedWithEverythingThisProcessKnows) {
  auto store = Open();
  store->SetInt("gdpr", 1);
  store->SetString("Units", "MPH");
  {
    // Something outside the game scribbles over the whole file, journal included.
    std::string junk(ReadFile(file()).size(), '\x17');
    WriteFile(file(), junk);
    for (const char* journal : {"prefs.db-wal", "prefs.db-shm"}) {
      if (std::filesystem::exists(dir / journal)) WriteFile(dir / journal, std::string(ReadFile(dir / journal).size(), '\x17'));
    }
  }
  LogCapture log;
  // This write is where the damage is met: the broken file goes aside, and a new one is filled
  // with the values held in memory as well as the new one. The caller still gets true.
  EXPECT_TRUE(store->SetFloat("Volume", 0.5f));
  EXPECT_TRUE(log.Contains("prefs.db.corrupt"));
  // The store is closed first, so the values read next can only come from the replacement file.
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(1, reopened->GetInt("gdpr", 0));
  EXPECT_EQ("MPH", reopened->GetString("Units", ""));
  EXPECT_EQ(0.5f, reopened->GetFloat("Volume", 1.0f));
}

TEST_P(KeyValueStoreTest, UnusablePathKeepsValuesInMemoryAndSaysSo) {
  std::filesystem::create_directories(file());  // a folder where the file should be
  LogCapture log;
  auto store = Open();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_GE(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("in memory only"));
  EXPECT_FALSE(store->SetInt("gdpr", 1));  // not saved, and not reported as saved
  // The value is readable for this run even though SetInt has just returned false.
  EXPECT_EQ(1, store->GetInt("gdpr", 0));
  // Unlike a broken file, a folder in the way is left where it is.
  EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_P(KeyValueStoreTest, TwoStoresOnOneFileSeeEachOthersWritesAndLastWriterWins) {
  auto a = Open();
  auto b = Open();
  a->SetInt("shared", 1);
  a->SetString("fromA", "hello");
  // Store b was opened before these writes, and its refresh interval may not have passed yet, so
  // it is told to look now.
  b->Refresh();
  EXPECT_EQ(1, b->GetInt("shared", 0));
  EXPECT_EQ("hello", b->GetString("fromA", ""));

  b->SetInt("shared", 2);
  b->DeleteKey("fromA");
  // Without an explicit refresh, reads pick the change up once the interval has passed.
  a->SetRefreshInterval(std::chrono::milliseconds(0));
  // An interval of 0 makes the read look at the file at once, so b's overwrite and its deletion
  // both show without a wait.
  EXPECT_EQ(2, a->GetInt("shared", 0));
  EXPECT_FALSE(a->HasKey("fromA"));

  a->SetInt("shared", 3);
  a.reset();
  b.reset();
  auto c = Open();
  EXPECT_EQ(3, c->GetInt("shared", 0));
  SQLite::Database raw(file().string());
  // Asks SQLite itself, past the stores, whether the interleaved writes left the file's structure
  // sound.
  EXPECT_EQ("ok", raw.execAndGet("PRAGMA integrity_check").getString());
}

TEST_P(KeyValueStoreTest, ReadsCheckingEveryTimeMissNoWriteOfTheOtherStore) {
  auto a = Open();
  auto b = Open();
  a->SetRefreshInterval(std::chrono::milliseconds(0));
  // Each round expects the value of the round before, i - 1; in the first round that is 0, the
  // default for a key not yet written.
  for (int i = 1; i <= 12; ++i) {
    // Quiet reads in between: the file is looked at and found unchanged.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(i - 1, a->GetInt("n", 0));
    // Happens in rounds 4, 8 and 12. The emptied log grows again from its start, so a check that
    // went by the log's size alone could take a new commit for one already seen.
    if (i % 4 == 0) {
      // The log moved into the file and started again: the next commit reuses its start.
      SQLite::Database raw(file().string(), SQLite::OPEN_READWRITE);
      raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    b->SetInt("n", i);
    EXPECT_EQ(i, a->GetInt("n", 0)) << "write " << i;
    // A store that took its own commit for the last word on the file could miss b's write in the
    // next round.
    a->SetInt("mine", i);  // this store's own commits change the file too
  }
  b->Refresh();
  EXPECT_EQ(12, b->GetInt("mine", 0));
}

TEST_P(KeyValueStoreTest, RefreshKeepsThisProcessesLatestValues) {
  auto a = Open();
  auto b = Open();
  b->SetInt("other", 10);
  a->SetInt("mine", 20);
  // Store a wrote without having seen b's value, so the refresh has to bring in the other row and
  // still keep its own.
  a->Refresh();
  EXPECT_EQ(20, a->GetInt("mine", 0));
  EXPECT_EQ(10, a->GetInt("other", 0));
}

// Runs every test above for the plain and the scrambled store, with KindName supplying the suffix
// that tells them apart in the results.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, testing::Values(PlainKind(), ScrambledKind()), KindName);

}  // namespace
