/*
 * Gathers the registration of the visual components in one call, handing the same registry to each
 * class's static Register in turn. A new component with its own Register needs both its include
 * and its line in this list, or this call leaves it out.
 */
#include "visual/VisualTypes.h"

#include "visual/AdjustText.h"
#include "visual/ColourGradient.h"
#include "visual/Animationtexture.h"
#include "visual/ArrowURP.h"
#include "visual/MiniMap.h"
#include "visual/MirrorReflection.h"
#include "visual/ObjRotate.h"
#include "visual/Particle.h"
#include "visual/Player.h"
#include "visual/RMB_LINE.h"
#include "visual/SceneMarkers.h"
#include "visual/VornCarBody.h"
#include "visual/VornCarSparks.h"
#include "visual/VornSkidMarks.h"
#include "visual/iconScr.h"
#include "visual/nwq.h"
#include "visual/outli.h"

namespace vorn {

void RegisterVisualTypes(engine::ComponentRegistry& registry) {
  ObjRotate::Register(registry);
  Animationtexture::Register(registry);
  ArrowURP::Register(registry);
  MiniMap::Register(registry);
  AdjustText::Register(registry);
  iconScr::Register(registry);
  RMB_LINE::Register(registry);
  Player::Register(registry);
  Particle::Register(registry);
  nwq::Register(registry);
  outli::Register(registry);
  // The marker classes have no Register of their own, so one free function covers them together.
  RegisterSceneMarkers(registry);
  VornCarBody::Register(registry);
  VornSkidMarks::Register(registry);
  VornCarSparks::Register(registry);
  ColourGradient::Register(registry);
  MirrorReflection::Register(registry);
}

}  // namespace vorn
