#pragma once
#include <functional>
#include <utility>

namespace tarmac {

// The lookup of an interface whose implementation lives in a module above the caller:
// the upper module installs a finder once, the lower one asks for the interface and
// never includes the implementation. Derive the interface from UpwardLink<Interface>.
template <typename T>
class UpwardLink {
 public:
  // The implementation in the running game, or null (none installed, or none found).
  static T* Find() {
    const auto& finder = Finder();
    return finder ? finder() : nullptr;
  }
  static void SetFinder(std::function<T*()> finder) { Finder() = std::move(finder); }

 private:
  static std::function<T*()>& Finder() {
    static std::function<T*()> finder;
    return finder;
  }
};

}  // namespace tarmac
