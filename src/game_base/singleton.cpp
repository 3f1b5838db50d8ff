/*
 * Holds the parts of the manager lookup that need no template: message texts, type names, the
 * engine run number and the test for live candidates. Singleton<T> compares the run number with
 * its stored one to decide when to reset its state.
 */
#include "game_base/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tarmac {

std::string SingletonBase::QuitWarning(const std::string& typeFullName) {
  // The console shows the second sentence on its own line, indented as written here.
  return std::string(LOG_PREFIX) + " Instance '" + typeFullName +
         "' already destroyed on application quit.\r\n" + std::string(24, ' ') +
         "Won't create again - returning null.";
}

std::string SingletonBase::DuplicateError() {
  return std::string(LOG_PREFIX) +
         " Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene might "
         "fix it.";
}

std::string SingletonBase::FoundInfo(const std::string& objectName) {
  return std::string(LOG_PREFIX) + " Using instance already created: " + objectName;
}

std::string SingletonBase::FullTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, so std::free releases it. If demangling fails, the
  // raw name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::uint64_t SingletonBase::CurrentRun() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->runId() : 0;
}

// An object queued for destruction can still be found, so it is filtered out here.
bool SingletonBase::IsLive(const engine::Component& c) {
  return c.gameObject() && !c.gameObject()->IsDestroyQueued();
}

}  // namespace tarmac
