#pragma once
// A scrolling arrow texture that keeps its own orientation (arrows painted on the road or on
// barriers, which must not turn towards the camera).

#include "visual/Animationtexture.h"

namespace vorn {

class ArrowURP final : public Animationtexture {
 public:
  static void Register(engine::ComponentRegistry& registry);

 protected:
  bool FacesCamera() const override { return false; }
};

}  // namespace vorn
