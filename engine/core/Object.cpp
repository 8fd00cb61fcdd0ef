/*
 * Gives each object a slot and a generation, and turns such an id back into a pointer only while
 * both still match. Construction takes a freed slot if there is one, or else grows the table;
 * destruction empties the slot and puts it on the free list.
 */
#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Slot 0 is reserved so that a default ObjectId is null.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
size_t g_live = 0;

ObjectId Register(Object* o) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = o;
  ++g_live;
  return ObjectId{index, slots[index].generation};
}
}  // namespace

Object::Object() : m_id(Register(this)) {}
Object::Object(const Object&) : m_id(Register(this)) {}

Object::~Object() {
  auto& slots = Slots();
  if (m_id.index < slots.size() && slots[m_id.index].object == this) {
    slots[m_id.index].object = nullptr;
    // Makes the ids already handed out stale before the slot is used again: id {3, 1} finds
    // nothing once slot 3 is at generation 2.
    ++slots[m_id.index].generation;
    FreeList().push_back(m_id.index);
    --g_live;
  }
}

Object* Object::Find(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  if (s.generation != id.generation) return nullptr;
  return s.object;
}

size_t Object::LiveCount() {
  return g_live;
}

}  // namespace eng
