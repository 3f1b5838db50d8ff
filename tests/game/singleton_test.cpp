// The managers' lookup: search once, cache, duplicates, and the quitting flag.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "game_base/singleton.h"
#include "support/test_engine.h"

namespace tarmac::singleton_test {

// Two empty types give two instantiations of the template, so a test can check that the state of
// one does not leak into the other.
class Manager_Test : public Singleton<Manager_Test> {};
class Manager_Other : public Singleton<Manager_Other> {};

// Extends the destruction hook the way the game's managers do.
class Manager_Extended : public Singleton<Manager_Extended> {
 public:
  // Static because the test reads it after the component has been destroyed.
  static inline bool sawQuittingFlag = false;
  void OnDestroy() override {
    // The base hook goes first because it raises the quitting flag; read before this call, the
    // flag would still be down.
    Singleton<Manager_Extended>::OnDestroy();
    sawQuittingFlag = applicationIsQuitting();
  }
};

// Looks its manager up from Awake, before the manager's own object has woken.
class EarlyReader : public engine::Component {
 public:
  static inline Manager_Test* seen = nullptr;
  void Awake() override { seen = Manager_Test::instance(); }
};

using engine::LogLevel;

// Defined ahead of the two messages built from it, as constants in one source file are initialised
// from top to bottom.
const std::string PREFIX = "<color=green>[Singleton]</color>";
// Compared as a whole by CountExact, so the carriage return, the line feed and the 24 spaces of
// indent all matter.
const std::string QUIT_WARNING = PREFIX + " Instance 'tarmac::singleton_test::Manager_Test' already destroyed on "
                                          "application quit.\r\n                        Won't create again - "
                                          "returning null.";
const std::string DUPLICATE_ERROR = PREFIX +
                                    " Something went really wrong  - there should never be more than 1 singleton! "
                                    "Reopenning the scene might fix it.";

class SingletonTest : public ::testing::Test {
 protected:
  // Adds the component without looking it up, so the cache is still unfilled and the test decides
  // when the first search happens.
  Manager_Test* Place(const std::string& objectName) {
    return t.Create(objectName)->AddComponent<Manager_Test>();
  }
  engine::testing::TestEngine t;
};

TEST_F(SingletonTest, NoManagerGivesNoneSilentlyAndALaterLookupFindsOnePlacedSince) {
  EXPECT_EQ(Manager_Test::instance(), nullptr);
  // A failed lookup is not remembered: this call searches again, and so does the one after Place,
  // which succeeds.
  EXPECT_EQ(Manager_Test::instance(), nullptr);
  EXPECT_TRUE(t.log.Entries().empty());

  Manager_Test* m = Place("Managers");
  EXPECT_EQ(Manager_Test::instance(), m);
  auto entries = t.log.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Info);
  EXPECT_EQ(entries[0].message, PREFIX + " Using instance already created: Managers");
  EXPECT_EQ(entries[0].context, m->gameObject());
}

TEST_F(SingletonTest, CachedLookupsDoNotSearchOrLogAgain) {
  Manager_Test* m = Place("Managers");
  EXPECT_EQ(Manager_Test::instance(), m);
  t.Step();
  Place("Late duplicate");  // not searched for: the cache answers
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Manager_Test::instance(), m);
  // The one message comes from the first lookup; the five in the loop add none, although a second
  // manager exists by then.
  EXPECT_EQ(t.log.Count(LogLevel::Info), 1);
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0);
}

TEST_F(SingletonTest, TwoManagersLogTheErrorOnceTakeTheFirstAndBothStay) {
  Manager_Test* first = Place("First");
  Manager_Test* second = Place("Second");
  // These references tell whether their objects are still alive, which the raw pointers could not.
  engine::Ref<Manager_Test> a(first), b(second);
  EXPECT_EQ(Manager_Test::instance(), first);
  // The second lookup shows that the error belongs to the search and is not repeated when the
  // cache answers.
  EXPECT_EQ(Manager_Test::instance(), first);
  t.Step(3);
  EXPECT_EQ(t.log.CountExact(DUPLICATE_ERROR), 1);
  EXPECT_EQ(t.log.Count(LogLevel::Error), 1);
  EXPECT_EQ(t.log.Count(LogLevel::Info), 0) << "no 'using instance' message with duplicates";
  EXPECT_TRUE(a && b) << "no manager is destroyed";
}

TEST_F(SingletonTest, AfterTheManagerIsDestroyedEveryLookupWarnsAndReturnsNone) {
  Manager_Test* m = Place("Managers");
  ASSERT_EQ(Manager_Test::instance(), m);
  EXPECT_FALSE(Manager_Test::applicationIsQuitting());
  t->Destroy(m->gameObject());
  // Destroy is followed by a step before the flag is checked; the tests that use DestroyImmediate
  // check without one.
  t.Step();
  EXPECT_TRUE(Manager_Test::applicationIsQuitting());
  t.log.Clear();
  // A search would find this one, so the null results below show that the flag is consulted before
  // any search.
  Place("Replacement");
  // Three lookups must give exactly three warnings and no other entry, which is why the log was
  // cleared first.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Manager_Test::instance(), nullptr);
  EXPECT_EQ(t.log.CountExact(QUIT_WARNING), 3);
  EXPECT_EQ(t.log.Entries().size(), 3u);
  EXPECT_EQ(t.log.Entries(LogLevel::Warning).size(), 3u);
  EXPECT_FALSE(Manager_Other::applicationIsQuitting()) << "the flag is per type";
}

TEST_F(SingletonTest, TheQuitWarningNamesTheTypeAndKeepsItsLineBreakAndIndent) {
  // Spells the indent out as 24 spaces, independent of the literal in QUIT_WARNING.
  EXPECT_EQ(SingletonBase::QuitWarning("X"), PREFIX + " Instance 'X' already destroyed on application quit.\r\n" +
                                                 std::string(24, ' ') + "Won't create again - returning null.");
  EXPECT_EQ(Manager_Test::TypeFullName(), "tarmac::singleton_test::Manager_Test");
}

TEST_F(SingletonTest, DestroyingAManagerOfAnotherTypeLeavesThisOneAlone) {
  Manager_Test* m = Place("Managers");
  Manager_Other* o = t.Create("Others")->AddComponent<Manager_Other>();
  ASSERT_EQ(Manager_Other::instance(), o);
  t->DestroyImmediate(o->gameObject());
  // Manager_Other answers null because its own flag is up, while Manager_Test still returns its
  // cached instance.
  EXPECT_EQ(Manager_Other::instance(), nullptr);
  EXPECT_EQ(Manager_Test::instance(), m);
  EXPECT_FALSE(Manager_Test::applicationIsQuitting());
}

TEST_F(SingletonTest, ADerivedHookRunsAfterTheBaseOne) {
  // The flag is static and would keep its value if the test ran again in the same process.
  Manager_Extended::sawQuittingFlag = false;
  Manager_Extended* m = t.Create("Ext")->AddComponent<Manager_Extended>();
  ASSERT_EQ(Manager_Extended::instance(), m);
  t->DestroyImmediate(m->gameObject());
  EXPECT_TRUE(Manager_Extended::sawQuittingFlag);
  EXPECT_EQ(Manager_Extended::instance(), nullptr);
}

TEST_F(SingletonTest, AnAwakeEarlierInTheStartSceneFindsAManagerPlacedLaterInIt) {
  EarlyReader::seen = nullptr;
  t->scenes().RegisterBuilder("code/start", [](engine::Engine& e, engine::Scene s) {
    // Creation order matters: the reader comes first so that its Awake runs while the manager has
    // not yet woken.
    e.world().Create("Reader", s.handle())->AddComponent<EarlyReader>();
    e.world().Create("Managers", s.handle())->AddComponent<Manager_Test>();
  });
  t->scenes().SetBuildList({"code/start"});
  t->scenes().LoadScene(0);
  t.Step();
  ASSERT_NE(EarlyReader::seen, nullptr);
  EXPECT_EQ(EarlyReader::seen, Manager_Test::instance());
}

TEST_F(SingletonTest, AManagerInASceneStillLoadingIsNotFound) {
  t->scenes().RegisterBuilder("code/start", [](engine::Engine& e, engine::Scene s) {
    e.world().Create("Managers", s.handle())->AddComponent<Manager_Test>();
  });
  t->scenes().SetBuildList({"code/start"});
  t->scenes().LoadScene(0);
  // This early miss must not stick, since the lookup after the step has to find the manager.
  EXPECT_EQ(Manager_Test::instance(), nullptr) << "the load takes effect at the frame's end";
  t.Step();
  EXPECT_NE(Manager_Test::instance(), nullptr);
}

TEST_F(SingletonTest, ConcurrentLookupsOfOneTypeSearchOnce) {
  Manager_Test* m = Place("Managers");
  constexpr int THREADS = 8;
  // A starting gate: threads spin until all eight have arrived, so that their first lookups
  // overlap as much as possible.
  std::atomic<int> ready{0};
  // Sized before the threads start, and each thread writes just its own slot, so the vector needs
  // no lock. It is read after the joins.
  std::vector<Manager_Test*> got(THREADS, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i) {
    threads.emplace_back([&, i] {
      ++ready;
      while (ready.load() < THREADS) {
      }
      got[i] = Manager_Test::instance();
    });
  }
  for (auto& th : threads) th.join();
  for (Manager_Test* g : got) EXPECT_EQ(g, m);
  EXPECT_EQ(t.log.Count(LogLevel::Info), 1) << "the lock lets one search fill the cache";
}

TEST(SingletonRunTest, EachEngineRunStartsWithAFreshLookup) {
  {
    engine::testing::TestEngine first;
    first.Create("Managers")->AddComponent<Manager_Test>();
    // The lookup fills the first run's cache, so the second run would get a stale pointer or a
    // raised flag if that state were carried over.
    ASSERT_NE(Manager_Test::instance(), nullptr);
  }  // quitting destroys the manager: the flag goes up for that run
  engine::testing::TestEngine second;
  EXPECT_FALSE(Manager_Test::applicationIsQuitting());
  // Null here without a warning, as the log count at the end confirms: a plain miss, not the
  // quitting case.
  EXPECT_EQ(Manager_Test::instance(), nullptr);
  Manager_Test* m = second.Create("Managers")->AddComponent<Manager_Test>();
  EXPECT_EQ(Manager_Test::instance(), m);
  EXPECT_EQ(second.log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace tarmac::singleton_test
