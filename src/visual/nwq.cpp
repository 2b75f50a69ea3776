/*
 * Registers the component under the name "nwq" and, when it starts, sets the world's target frame
 * rate.
 */
#include "visual/nwq.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace vorn {

void nwq::Register(engine::ComponentRegistry& registry) { registry.RegisterComponent<nwq>("nwq"); }

void nwq::OnStart() { world().time().SetTargetFrameRate(kTargetFrameRate); }

}  // namespace vorn
