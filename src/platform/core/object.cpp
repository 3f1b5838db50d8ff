/*
 * Hands out slots to live objects and takes them back for reuse. Object's constructor and
 * destructor drive Allocate and Release, and a generation number per slot tells an old handle from
 * that of the slot's next owner.
 */
#include "platform/core/object.h"

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays null
  return slots;
}

std::vector<std::uint32_t>& ObjectTable::FreeList() {
  static std::vector<std::uint32_t> freeList;
  return freeList;
}

ObjectHandle ObjectTable::Allocate(Object* o) {
  auto& s = Slots();
  auto& f = FreeList();
  std::uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.size());
    s.push_back({});
  }
  s[index].object = o;
  return {index, s[index].generation};
}

// Raising the generation makes old handles stale: after {5, 1} is released, slot 5 is next handed
// out as {5, 2}, and {5, 1} resolves to null. A second release of the same handle fails the check,
// so the slot is not listed as free twice.
void ObjectTable::Release(ObjectHandle h) {
  auto& s = Slots();
  if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
  s[h.index].object = nullptr;
  ++s[h.index].generation;
  FreeList().push_back(h.index);
}

// Leaves out the null slot: 4 slots with 1 free means 2 live objects.
std::size_t ObjectTable::LiveCount() { return Slots().size() - 1 - FreeList().size(); }

}  // namespace engine
