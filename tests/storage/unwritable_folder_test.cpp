// A data folder the game cannot write (a read-only mount, a path that cannot be made): the
// settings in it are read, changes stay in memory for the run, and one warning names the
// folder however many stores open it.
#include <gtest/gtest.h>

#include <iostream>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "storage_test_util.h"
#include "support/read_only_folder.h"

using namespace storage_test;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::Preferences;
using engine::ScrambledPreferenceStore;
using engine::StorageAccess;
namespace fs = std::filesystem;

namespace {

// The Preferences object is gone on return, so both databases are closed before a test copies
// their bytes or locks the folder.
void WriteSettings(const fs::path& dir) {
  Preferences prefs(dir.string());
  prefs.plain().SetInt("gdpr", 1);
  prefs.scrambled().SetInt("language", 2);
  prefs.scrambled().SetFloat("Volume", 0.25f);
}

// In the child process: a failed check is printed and counted.
struct ChildChecks {
  // GoogleTest failures recorded in a forked child are lost with it. The body returns this count
  // instead, which becomes the exit status: 0 means that every check held.
  int failed = 0;
  void Expect(bool ok, const char* what) {
    if (ok) return;
    ++failed;
    std::cerr << "check failed: " << what << "\n";
  }
};

TEST(UnwritableFolder, ReadOnlyStoresReadEverythingAndWriteNothing) {
  TempDir dir;
  WriteSettings(dir.path());
  const std::string plainBefore = ReadFile(dir / "prefs.db"), scrambledBefore = ReadFile(dir / "settings.db");
  {
    LogCapture log;
    PreferenceStore plain(dir / "prefs.db", StorageAccess::ReadOnly);
    ScrambledPreferenceStore scrambled(dir / "settings.db", StorageAccess::ReadOnly);
    EXPECT_EQ(1, plain.GetInt("gdpr", 0));
    EXPECT_EQ(2, scrambled.GetInt("language", 0));
    EXPECT_EQ(0.25f, scrambled.GetFloat("Volume", 1.0f));
    EXPECT_FALSE(plain.IsPersistent());
    EXPECT_FALSE(scrambled.IsPersistent());
    // Not saved, and not reported as saved; kept for the run.
    EXPECT_FALSE(plain.SetInt("gdpr", 0));
    EXPECT_FALSE(scrambled.SetInt("language", 1));
    EXPECT_FALSE(scrambled.DeleteAll());
    // The default is 1, so reading 0 shows that the unsaved change is held in memory.
    EXPECT_EQ(0, plain.GetInt("gdpr", 1));
    // DeleteAll reported false yet cleared the values in memory: neither the file's 2 nor the
    // later 1 is left, only the default.
    EXPECT_EQ(0, scrambled.GetInt("language", 0));
    EXPECT_EQ(0, log.Count(LogLevel::Warning)) << "the folder's one warning is DataFolder's";
  }
  // Compared once the stores are closed, so a write made on closing would show as well.
  EXPECT_EQ(plainBefore, ReadFile(dir / "prefs.db"));
  EXPECT_EQ(scrambledBefore, ReadFile(dir / "settings.db"));
  Preferences reopened(dir.path().string());
  EXPECT_EQ(1, reopened.plain().GetInt("gdpr", 0));
  EXPECT_EQ(2, reopened.scrambled().GetInt("language", 0));
}

TEST(UnwritableFolder, AReadOnlyFolderIsReadAndNamedOnce) {
  TempDir dir;
  WriteSettings(dir.path());
  const std::string before = ReadFile(dir / "settings.db");
  // The body works on the child's copy of memory; only its exit status comes back to the parent.
  const auto result = engine::testing::RunWithReadOnlyFolder(dir.path(), [&] {
    ChildChecks c;
    LogCapture log;
    Preferences prefs(dir.path().string());
    Preferences again(dir.path().string());  // a second opener says nothing more
    c.Expect(prefs.plain().GetInt("gdpr", 0) == 1, "consent read");
    c.Expect(prefs.scrambled().GetInt("language", 0) == 2, "language read");
    c.Expect(!prefs.ChangesKept(), "changes reported as not kept");
    prefs.scrambled().SetInt("language", 1);
    c.Expect(prefs.scrambled().GetInt("language", 0) == 1, "a change holds for the run");
    // Covers both openers and the unsaved change above, which must not add a warning of its own.
    c.Expect(log.Count(LogLevel::Warning) == 1, "exactly one warning");
    c.Expect(log.Contains("The data folder " + dir.path().string() + " cannot be written"), "the warning names the folder");
    c.Expect(log.Count(LogLevel::Error) == 0, "no errors");
    return c.failed;
  });
  if (!result) GTEST_SKIP() << "this machine cannot make a folder read-only for root (no mount namespace)";
  EXPECT_EQ(0, *result) << "see the child's checks above";
  EXPECT_EQ(before, ReadFile(dir / "settings.db"));
  // Back in the parent the folder is writable again, and the file must still hold 2, not the 1
  // that the child set for its run.
  EXPECT_EQ(2, Preferences(dir.path().string()).scrambled().GetInt("language", 0));
}

TEST(UnwritableFolder, AFolderThatCannotBeMadeKeepsChangesInMemoryWithOneWarning) {
  TempDir dir;
  // A regular file in the middle of the path makes creating the folder fail for every user, root
  // included, so this test needs no child process.
  WriteFile(dir / "taken", "a file where the data folder's parent should be");
  const fs::path folder = dir / "taken" / "data";
  LogCapture log;
  Preferences prefs(folder.string());
  Preferences again(folder.string());
  EXPECT_FALSE(prefs.ChangesKept());
  prefs.plain().SetInt("gdpr", 1);
  EXPECT_EQ(1, prefs.plain().GetInt("gdpr", 0));
  EXPECT_EQ(1, log.Count(LogLevel::Warning)) << (log.Entries().empty() ? "" : log.Entries().back().message);
  EXPECT_TRUE(log.Contains("cannot be written (Not a directory)"));
  // Another folder in the same process still keeps its changes, so the failure above is tied to
  // its own folder.
  EXPECT_TRUE(Preferences(dir.path().string() + "/writable").ChangesKept());
}

}  // namespace
