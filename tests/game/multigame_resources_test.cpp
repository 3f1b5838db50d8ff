/*
 * Checks that the shared games table fills with thirteen rows in car order, and that a profile
 * folder with a gap leaves it empty instead of partly filled. The table is static and outlives a
 * test, so the fixture clears it in TearDown, and it keeps console output off while its log
 * capture collects the messages a test looks for.
 */
#include "remote/multigame_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

class MultigameResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
  void TearDown() override {
    MultigameResources::gamesArray.clear();
    engine::Log::SetConsoleEnabled(true);
  }
  engine::LogCapture log;
};

TEST_F(MultigameResourcesTest, RowNDrivesCarN) {
  ASSERT_TRUE(MultigameResources::InitializeArray());
  ASSERT_EQ(MultigameResources::gamesArray.size(), 13u);
  for (int n = 0; n < 13; ++n) EXPECT_EQ(MultigameResources::gamesArray[n].carId, n);
}

TEST_F(MultigameResourcesTest, OneMissingProfileLeavesTheTableEmpty) {
  const fs::path dir = fs::temp_directory_path() / ("tarmac_multigame_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int n = 0; n < 13; ++n) {
    // Title 5 is the gap, with good profiles on both sides, so rows would exist if loading simply
    // stopped there.
    if (n == 5) continue;
    const std::string name = TitleSettingsLoader::FileName(n);
    fs::copy_file(TitleSettingsLoader::DefaultDirectory() / name, dir / name, fs::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(MultigameResources::InitializeArray());  // filled first, to see it emptied
  EXPECT_FALSE(MultigameResources::InitializeArray(TitleSettingsLoader(dir)));
  EXPECT_TRUE(MultigameResources::gamesArray.empty());
  EXPECT_TRUE(log.Contains("title_05.json cannot be read"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarmac
