#include "race/setup/VornDriverNameLabel.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/setup/ChampionShipSystem.h"

namespace vorn {

namespace {

struct NameTagCover {
  unsigned screens = 0;  ///< VornDriverNameLabel::Cover bits of the screens covering the race
};

}  // namespace

void VornDriverNameLabel::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornDriverNameLabel>("VornDriverNameLabel");
}

void VornDriverNameLabel::SetCovered(engine::World& world, Cover by, bool covered) {
  unsigned& screens = world.State<NameTagCover>().screens;
  screens = covered ? screens | static_cast<unsigned>(by) : screens & ~static_cast<unsigned>(by);
}

bool VornDriverNameLabel::Covered(engine::World& world) {
  if (world.State<NameTagCover>().screens != 0) {
    return true;
  }
  const ChampionShipSystem* championships = ChampionShipSystem::Instance(world);
  return championships && championships->ResultsShown();
}

void VornDriverNameLabel::OnFrame() {
  // The label is parented to its car after it is made: look for the driver until found. A driver may
  // be renamed, so the name itself is compared each frame.
  if (!driver_) {
    driver_ = engine::Handle<VornCarControllerAI>(gameObject().GetComponentInParent<VornCarControllerAI>(true));
  }
  const VornCarControllerAI* driver = driver_.Get();
  const std::string& name = driver ? driver->driverName : shownName_;
  if (name == shownName_) {
    return;
  }
  shownName_ = name;
  for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>(true)) {
    text->text = shownName_;
  }
}

void VornDriverNameLabel::OnLateFrame() {
  const engine::Camera* camera = engine::Camera::main(world());
  if (!canvas_) {
    canvas_ = engine::Handle<engine::Canvas>(gameObject().GetComponent<engine::Canvas>());
  }
  engine::Canvas* canvas = canvas_.Get();
  if (!camera || !canvas) {
    return;
  }
  if (!haveBaseScale_) {
    baseScale_ = transform().localScale();
    haveBaseScale_ = true;
  }
  const float distance = engine::Vector3::Distance(camera->transform().position(), transform().position());
  const bool shown = distance >= kNearestShown && distance <= kFarthestShown && !Covered(world());
  if (canvas->enabled() != shown) {
    canvas->SetEnabled(shown);
  }
  const float grow = distance > kConstantSizeFrom ? distance / kConstantSizeFrom : 1.0f;
  transform().SetLocalScale(baseScale_ * grow);
}

}  // namespace vorn
