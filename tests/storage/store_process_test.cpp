// The stores across real processes: a restart, a kill in the middle of writing, and two game
// processes sharing one data folder. Children are forked and leave with _exit so that nothing of
// the test framework runs twice.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/core/log.h"
#include "storage_test_util.h"

using namespace storage_test;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class StoreProcessTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
  std::filesystem::path file() const { return dir / "prefs.db"; }

  // Runs `body` in a child process; its return value is the child's exit status.
  pid_t Spawn(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  static bool ReadInt(int fd, int& value) {
    return ::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
  }

  TempDir dir;
};

TEST_P(StoreProcessTest, ValuesWrittenByAnotherProcessAreThereAfterItExits) {
  const pid_t child = Spawn([&] {
    auto store = GetParam().open(file());
    bool ok = store->SetInt("gdpr", 1) && store->SetFloat("Volume", 0.3f) &&
              store->SetString("Units", "MPH");
    return ok ? 0 : 1;
  });
  ASSERT_EQ(0, Wait(child));
  auto store = GetParam().open(file());
  EXPECT_EQ(1, store->GetInt("gdpr", 0));
  EXPECT_EQ(0.3f, store->GetFloat("Volume", 1.0f));
  EXPECT_EQ("MPH", store->GetString("Units", "KMH"));
}

TEST_P(StoreProcessTest, EverySetThatReturnedSurvivesSigkill) {
  int pipeFds[2];
  ASSERT_EQ(0, ::pipe(pipeFds));
  const pid_t child = Spawn([&] {
    ::close(pipeFds[0]);
    auto store = GetParam().open(file());
    for (int i = 0; i < 1000000; ++i) {
      if (!store->SetInt("k" + std::to_string(i), i * 7)) return 1;
      store->SetString("last", std::to_string(i));
      if (::write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) return 2;
    }
    return 0;
  });
  ::close(pipeFds[1]);
  int last = -1, value = 0;
  while (last < 400 && ReadInt(pipeFds[0], value)) last = value;
  ::kill(child, SIGKILL);
  EXPECT_EQ(128 + SIGKILL, Wait(child));
  // Reports already in the pipe were sent after their Set returned: they count too.
  while (ReadInt(pipeFds[0], value)) last = value;
  ::close(pipeFds[0]);
  ASSERT_GE(last, 400);

  LogCapture log;
  auto store = GetParam().open(file());
  EXPECT_EQ(0, log.Count(LogLevel::Warning));
  int missing = 0;
  for (int i = 0; i <= last; ++i) missing += store->GetInt("k" + std::to_string(i), -1) != i * 7;
  EXPECT_EQ(0, missing) << "of " << last + 1;
  // The kill may land between the two sets of the last step, never before the reported one.
  EXPECT_GE(std::stoi(store->GetString("last", "-1")), last - 1);
}

TEST_P(StoreProcessTest, TwoProcessesWritingAtOnceLoseNothingAndLeaveAGoodFile) {
  constexpr int WRITERS = 2;
  constexpr int VALUES = 300;
  int gate[2];
  ASSERT_EQ(0, ::pipe(gate));
  std::vector<pid_t> children;
  for (int w = 0; w < WRITERS; ++w) {
    children.push_back(Spawn([&, w] {
      ::close(gate[1]);
      char c;
      (void)::read(gate[0], &c, 1);  // both start when the parent closes the gate
      // Both may reach the first open at once: for the scrambled store that is also a race to
      // create the install key.
      auto store = GetParam().open(file());
      for (int i = 0; i < VALUES; ++i) {
        if (!store->SetInt("w" + std::to_string(w) + "_" + std::to_string(i), i)) return 1;
        if (!store->SetInt("shared", w * 1000 + i)) return 1;
      }
      return 0;
    }));
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t child : children) EXPECT_EQ(0, Wait(child));

  LogCapture log;
  auto store = GetParam().open(file());
  EXPECT_EQ(0, log.Count(LogLevel::Warning));
  int missing = 0;
  for (int w = 0; w < WRITERS; ++w)
    for (int i = 0; i < VALUES; ++i) missing += store->GetInt("w" + std::to_string(w) + "_" + std::to_string(i), -1) != i;
  EXPECT_EQ(0, missing);
  const int shared = store->GetInt("shared", -1);
  EXPECT_TRUE(shared == VALUES - 1 || shared == 1000 + VALUES - 1) << shared;
  store.reset();
  SQLite::Database raw(file().string());
  EXPECT_EQ("ok", raw.execAndGet("PRAGMA integrity_check").getString());
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreProcessTest, testing::Values(PlainKind(), ScrambledKind()), KindName);

}  // namespace
