#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class Component;

// Delayed and repeating calls by name, in game time.
class InvokeScheduler {
 public:
  void Add(Component* owner, std::string name, double due, float repeat, std::function<void()> fn);
  void Cancel(const Component* owner, std::string_view name);
  void CancelAll(const Component* owner);
  bool IsInvoking(const Component* owner, std::string_view name) const;
  // Runs every call whose time has come; `now` is the game time.
  void Tick(double now);
  // The game time the next call is due (infinity: none waits).
  double NextDue() const;

 private:
  struct Call {
    Ref<Component> owner;
    const Component* ownerKey;
    std::string name;
    double due;
    float repeat;  // <= 0: once
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  bool ticking_ = false;
};

}  // namespace engine
