#pragma once
// Base of every component that draws something for its object. Whether it
// draws is the component's enabled flag (SetEnabled); the drawing back end
// walks the enabled renderers of active objects.

#include "platform/math/Bounds.h"
#include "platform/scene/Component.h"

namespace engine {

class Renderer : public Component {
 public:
  /// Box around what is drawn, in the object's own frame (before its transform).
  virtual Bounds localBounds() const = 0;
  /// World-space axis-aligned box around the eight corners of localBounds() under the
  /// object's current transform (position, rotation and scale of the whole parent chain).
  Bounds bounds() const;
};

}  // namespace engine
