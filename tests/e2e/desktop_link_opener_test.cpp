// The desktop link opener runs xdg-open without a shell; a fake xdg-open on PATH records
// the arguments it is given.
#include "platform/runtime/desktop_link_opener.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DesktopLinkOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("reliable_links_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    record = dir / "args.txt";
    // Each argument on its own line, so one argument with spaces or quotes stays one line.
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
                                     << record.string() << ".tmp'\nmv '" << record.string() << ".tmp' '"
                                     << record.string() << "'\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  // What the fake opener was given, once it has run (empty after a few seconds without).
  std::string Recorded() {
    for (int i = 0; i < 300 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    fs::remove(record);
    return text;
  }

  fs::path dir, record;
  std::string oldPath;
  LogCapture log;
};

TEST_F(DesktopLinkOpenerTest, OpensLinksAsOneArgumentAndStoreLinksAsTheStorePage) {
  struct Case {
    const char* url;
    std::string given;
  };
  const Case cases[] = {
      {"https://example.org/terms", "https://example.org/terms\n"},
      {"market://details?id=com.tarmacworks.citydrive",
       "https://play.google.com/store/apps/details?id=com.tarmacworks.citydrive\n"},
      // Shell syntax is text for the opener: nothing runs it.
      {"https://example.org/a b;touch pwned$(id)`id`'\"", "https://example.org/a b;touch pwned$(id)`id`'\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ASSERT_TRUE(DesktopLinkOpener::Open(c.url));
    EXPECT_EQ(Recorded(), c.given);
  }
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(DesktopLinkOpenerTest, LinksOutsideTheAllowListNeverReachTheOpener) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-help", "https://example.org/\nrm", ""}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(DesktopLinkOpener::Open(url));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(record));
  EXPECT_EQ(log.CountContaining("Refused to open link"), 5);
}

TEST_F(DesktopLinkOpenerTest, AMissingOpenerIsAWarningNotAFailureOfTheGame) {
  ::setenv("PATH", dir.string().c_str(), 1);
  fs::remove(dir / "xdg-open");
  EXPECT_FALSE(DesktopLinkOpener::Open("https://example.org/"));
  EXPECT_TRUE(log.Contains("xdg-open could not be started"));
}

}  // namespace
}  // namespace engine
