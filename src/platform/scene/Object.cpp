#include "platform/scene/Object.h"

#include <vector>

namespace engine {
namespace {

// One entry per slot. A slot is reused after its object is gone, with a new
// generation, so stale handles never resolve to the new occupant.
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: a default ObjectId names nothing
  std::vector<uint32_t> freeSlots;
  int nextInstanceId = 1;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  ObjectTable& table = Table();
  uint32_t slot;
  if (!table.freeSlots.empty()) {
    slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  }
  table.slots[slot].object = this;
  id_ = ObjectId{slot, table.slots[slot].generation};
  instanceId_ = table.nextInstanceId++;
}

Object::~Object() {
  MarkDestroyed();
  Table().freeSlots.push_back(id_.slot);
}

void Object::MarkDestroyed() {
  if (!alive_) {
    return;
  }
  alive_ = false;
  Slot& slot = Table().slots[id_.slot];
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) {
    slot.generation = 1;
  }
}

Object* Object::Resolve(ObjectId id) {
  ObjectTable& table = Table();
  if (id.generation == 0 || id.slot >= table.slots.size()) {
    return nullptr;
  }
  const Slot& slot = table.slots[id.slot];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
