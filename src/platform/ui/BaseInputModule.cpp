/*
 * Keeps the world's UI service pointing at the input module enabled last.
 */
#include "platform/ui/BaseInputModule.h"

#include "platform/scene/World.h"
#include "platform/ui/UiService.h"

namespace engine {

BaseInputModule* BaseInputModule::Active(const World& world) {
  const UiService* ui = world.GetService<UiService>();
  return ui ? ui->inputModule() : nullptr;
}

void BaseInputModule::OnEnable() { UiService::Of(world()).SetInputModule(this); }

void BaseInputModule::OnDisable() {
  UiService& ui = UiService::Of(world());
  // A module enabled later may hold the slot by now, and disabling this one must not clear it.
  if (ui.inputModule() == this) ui.SetInputModule(nullptr);
}

}  // namespace engine
