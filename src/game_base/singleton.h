#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace tarmac {

// The part of every manager's base that does not depend on the manager's type: the
// lookup's log texts and where a lookup searches.
class SingletonBase : public engine::Component {
 public:
  static constexpr const char* LOG_PREFIX = "<color=green>[Singleton]</color>";

  // "<prefix> Instance '<type>' already destroyed on application quit.\r\n" + 24 blanks + "Won't ..."
  static std::string QuitWarning(const std::string& typeFullName);
  static std::string DuplicateError();
  static std::string FoundInfo(const std::string& objectName);
  // "tarmac::Manager_Drive": the namespace-qualified name of a type.
  static std::string FullTypeName(const std::type_info& type);

 protected:
  // Number of the engine run in progress (0 when no engine runs).
  static std::uint64_t CurrentRun();
  // Live objects (not queued for destruction) among the lookup's candidates.
  static bool IsLive(const engine::Component& c);
};

// Base of every manager (`class Manager_Drive : public Singleton<Manager_Drive>`).
//
// Managers are placed once each in the start scene on kept objects; `instance()` only
// finds them, it never creates one. The first lookup that finds a manager caches it;
// later lookups are served from the cache without a search. Once a manager of T has
// been destroyed (normally at quit) every lookup of T warns and returns none.
//
// The static state exists once per T and belongs to one engine run: a new engine (a
// new test) starts with an empty cache and the quitting flag down.
template <typename T>
class Singleton : public SingletonBase {
 public:
  // The manager of type T, or null (see the class comment).
  static T* instance() {
    State& s = Statics();
    if (s.applicationIsQuitting.load()) {
      engine::Log::Warning(QuitWarning(TypeFullName()));
      return nullptr;
    }
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.instance) s.instance = Search();
    return s.instance.Get();
  }

  // Set once the T manager has been destroyed; never cleared within a run.
  static bool applicationIsQuitting() { return Statics().applicationIsQuitting.load(); }
  static std::string TypeFullName() { return FullTypeName(typeid(T)); }

  // The destruction hook. A manager that extends it calls this first:
  //   void OnDestroy() override { Singleton<Manager_X>::OnDestroy(); ... }
  void OnDestroy() override { Statics().applicationIsQuitting.store(true); }

 private:
  struct State {
    std::mutex lock;  // serialises lookups of T; lookups of other types do not contend
    engine::Ref<T> instance;
    std::atomic<bool> applicationIsQuitting{false};
    std::atomic<std::uint64_t> run{0};
  };

  static State& StaticsOfAllRuns() {
    static State s;
    return s;
  }
  static State& Statics() {
    State& s = StaticsOfAllRuns();
    std::uint64_t now = CurrentRun();
    if (s.run.load() != now) {
      std::lock_guard<std::mutex> guard(s.lock);
      if (s.run.load() != now) {
        s.instance.Reset();
        s.applicationIsQuitting.store(false);
        s.run.store(now);
      }
    }
    return s;
  }

  // Runs under the lock. Inactive objects count: a scene's objects are woken one after
  // the other, and a component's Awake must find a manager placed later in the file.
  static engine::Ref<T> Search() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return {};
    std::vector<T*> found;
    for (T* t : e->FindObjectsOfType<T>(true))
      if (IsLive(*t)) found.push_back(t);
    if (found.empty()) return {};
    if (found.size() > 1) {
      engine::Log::Error(DuplicateError());
    } else {
      engine::Log::Info(FoundInfo(found.front()->gameObject()->name()), found.front()->gameObject());
    }
    return engine::Ref<T>(found.front());
  }
};

}  // namespace tarmac
