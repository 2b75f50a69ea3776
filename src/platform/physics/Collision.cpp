/*
 * Reads the other object's tag by reference, with a static empty string as fallback.
 */
#include "platform/physics/Collision.h"

#include "platform/scene/GameObject.h"

namespace engine {

const std::string& Collision::tag() const {
  static const std::string kNone;
  return gameObject && gameObject->IsAlive() ? gameObject->tag() : kNone;
}

}  // namespace engine
