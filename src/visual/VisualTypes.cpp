#include "visual/VisualTypes.h"

#include "visual/ObjRotate.h"

namespace vorn {

void RegisterVisualTypes(engine::ComponentRegistry& registry) { ObjRotate::Register(registry); }

}  // namespace vorn
