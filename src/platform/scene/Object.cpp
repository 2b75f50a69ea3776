/*
 * Gives each object a slot in the shared table when constructed and frees that slot when
 * destructed; the raised generation in between is what empties old handles.
 */
#include "platform/scene/Object.h"

namespace engine {

Object::Object() {
  if (slots_.empty()) {
    slots_.push_back(Slot{});  // slot 0 names nothing
  }
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[slot].object = this;
  id_ = ObjectId{slot, slots_[slot].generation};
  instanceId_ = nextInstanceId_++;
}

Object::~Object() {
  MarkDestroyed();
  freeSlots_.push_back(id_.slot);
}

void Object::MarkDestroyed() {
  if (!alive_) {
    return;
  }
  alive_ = false;
  Slot& slot = slots_[id_.slot];
  slot.object = nullptr;
  ++slot.generation;
  // A counter that wraps past 4294967295 goes to 1, since 0 is reserved.
  if (slot.generation == 0) {
    slot.generation = 1;
  }
}

}  // namespace engine
