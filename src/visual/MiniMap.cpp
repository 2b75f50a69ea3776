#include "visual/MiniMap.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace vorn {

void MiniMap::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<MiniMap>("MiniMap")
      .Field("c1", &MiniMap::c1)
      .Field("c2", &MiniMap::c2)
      .Field("lineRendere", &MiniMap::lineRendere)
      .Field("TrackPath", &MiniMap::TrackPath);
}

void MiniMap::OnStart() {
  if (!lineRendere) {
    lineRendere = engine::Handle<engine::LineRenderer>(gameObject().GetComponent<engine::LineRenderer>());
  }
  engine::LineRenderer* line = lineRendere.Get();
  if (!line) {
    engine::Log::Warning("MiniMap on \"" + name() + "\" has no line renderer; the minimap shows no track outline.");
    return;
  }
  const int children = transform().childCount();
  std::vector<engine::Vector3> points;
  points.reserve(static_cast<size_t>(children) + 1);
  for (int i = 0; i < children; ++i) {
    const engine::Vector3 at = transform().GetChild(i)->position();
    points.push_back({at.x, kOutlineHeight, at.z});
  }
  // Closed outline: the last point repeats the first (the origin at outline height with no children).
  points.push_back(points.empty() ? engine::Vector3{0.0f, kOutlineHeight, 0.0f} : points.front());
  // The outline is for the minimap camera only: on its own layer, which race cameras leave out.
  if (const int layer = engine::LayerMask::NameToLayer(kLayerName); layer >= 0) {
    gameObject().SetLayer(layer);
  }
  line->useWorldSpace = true;
  line->SetPositions(std::move(points));
  line->startWidth = kOutlineWidth;
  line->endWidth = kOutlineWidth;
}

}  // namespace vorn
