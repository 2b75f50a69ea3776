/*
 * Registers the component under the name "outli" and loads the scene "Game" when ChangeToLevel is
 * called.
 */
#include "visual/outli.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace vorn {

void outli::Register(engine::ComponentRegistry& registry) { registry.RegisterComponent<outli>("outli"); }

void outli::ChangeToLevel() { world().scenes().LoadScene("Game"); }

}  // namespace vorn
