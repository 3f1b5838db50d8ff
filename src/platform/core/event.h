#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Multicast event. Handlers are added and removed by identity: either the id that
// Add returns, or an owner pointer (usually `this`) that removes all of its handlers.
// Raising with no handler does nothing; handlers added or removed while the event
// is being raised take effect from the next raise (removed ones are skipped at once).
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Handler h, const void* owner = nullptr) {
    Id id = ++nextId_;
    entries_.push_back({id, owner, std::move(h), true});
    return id;
  }
  void Remove(Id id) {
    for (auto& e : entries_)
      if (e.id == id) e.alive = false;
    Compact();
  }
  void RemoveOwner(const void* owner) {
    for (auto& e : entries_)
      if (e.owner == owner && owner) e.alive = false;
    Compact();
  }
  bool HasOwner(const void* owner) const {
    for (auto& e : entries_)
      if (e.alive && e.owner == owner) return true;
    return false;
  }
  bool HasHandlers() const {
    for (auto& e : entries_)
      if (e.alive) return true;
    return false;
  }
  int Count() const {
    int n = 0;
    for (auto& e : entries_) n += e.alive;
    return n;
  }
  void Clear() {
    for (auto& e : entries_) e.alive = false;
    Compact();
  }

  void Raise(Args... args) {
    if (entries_.empty()) return;
    ++raising_;
    // Index loop: handlers may append while we raise; new ones wait for the next raise.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!entries_[i].alive) continue;
      Handler h = entries_[i].handler;  // copy: the vector may grow during the call
      h(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Entry {
    Id id;
    const void* owner;
    Handler handler;
    bool alive;
  };
  void Compact() {
    if (raising_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
  }
  std::vector<Entry> entries_;
  Id nextId_ = 0;
  int raising_ = 0;
};

}  // namespace engine
