#pragma once
// Base of every engine object a handle can name (game objects and components).
// Each object owns one slot in the handle table; the slot's generation changes
// when the object is destroyed, so every handle to it reads as empty from then on.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Identifies a live object: slot in the handle table plus the generation it was given.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;  ///< 0 never names a live object
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the life of the program; never reused.
  int GetInstanceID() const { return instanceId_; }
  ObjectId Id() const { return id_; }

  /// False once the object is destroyed (the memory may live until the end of the frame).
  bool IsAlive() const { return alive_; }

  /// Resolves an id to its object, or nullptr when the object is gone. Inline: every handle read
  /// of every step comes through here.
  static Object* Resolve(ObjectId id) {
    if (id.slot >= slots_.size()) {
      return nullptr;
    }
    const Slot& slot = slots_[id.slot];
    return slot.generation == id.generation ? slot.object : nullptr;  // generation 0 never matches
  }

 protected:
  /// Empties every handle to this object at once. Called when destruction starts.
  void MarkDestroyed();

 private:
  // One entry per slot of the handle table. A slot is reused after its object is gone, with a
  // new generation, so stale handles never resolve to the new occupant. Slot 0 stays empty: a
  // default ObjectId names nothing.
  // One table for the process, not one per world: it holds identities, not state. Two worlds never
  // share a slot, so neither sees the other's objects through it, and a handle needs no world to
  // resolve (an ObjectId stays two numbers, read on every step without a world lookup).
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> freeSlots_;
  static inline int nextInstanceId_ = 1;

  ObjectId id_;
  int instanceId_;
  bool alive_ = true;
};

}  // namespace engine
