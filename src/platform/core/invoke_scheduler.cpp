/*
 * Keeps timed calls in one flat list and runs the due ones on Tick. Cancelling only sets a flag;
 * entries leave the list at the end of Tick, so indices stay valid while a running call adds or
 * cancels others.
 */
#include "platform/core/invoke_scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/core/component.h"

namespace engine {

void InvokeScheduler::Add(Component* owner, std::string name, double due, float repeat, std::function<void()> fn) {
  calls_.push_back({owner, owner, std::move(name), due, repeat, std::move(fn)});
}

void InvokeScheduler::Cancel(const Component* owner, std::string_view name) {
  for (auto& c : calls_)
    if (c.ownerKey == owner && c.name == name) c.cancelled = true;
}

// Compares the plain pointer ownerKey, so it still matches when the weak owner reference already
// reads as empty.
void InvokeScheduler::CancelAll(const Component* owner) {
  for (auto& c : calls_)
    if (c.ownerKey == owner) c.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component* owner, std::string_view name) const {
  for (auto& c : calls_)
    if (!c.cancelled && c.ownerKey == owner && c.name == name && c.owner) return true;
  return false;
}

void InvokeScheduler::Tick(double now) {
  // Index loop: calls added by a call wait for the next tick.
  size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled) continue;
    if (!calls_[i].owner) {
      calls_[i].cancelled = true;
      continue;
    }
    if (calls_[i].due > now) continue;
    auto fn = calls_[i].fn;  // the vector may grow while it runs
    // Rescheduled before fn runs, so fn can cancel its own repeat. With due 1.0, repeat 0.5 and
    // now 2.2 it runs once, due becomes 1.5, and the next tick runs it again.
    if (calls_[i].repeat > 0)
      calls_[i].due += calls_[i].repeat;
    else
      calls_[i].cancelled = true;
    fn();
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

double InvokeScheduler::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const Call& c : calls_)
    if (!c.cancelled) due = std::min(due, c.due);
  return due;
}

}  // namespace engine
