/*
 * Builds the painted lines into one mesh at creation: each line becomes a single strip or a run of
 * dashes, and the collected pieces are attached to the object together.
 */
#include "heist/CityMarkings.h"

#include <algorithm>
#include <cmath>

#include "heist/CityMeshPieces.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace vorn {

void CityMarkings::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CityMarkings>("CityMarkings")
      .Field("lines", &CityMarkings::lines)
      .Field("width", &CityMarkings::width)
      .Field("dashLength", &CityMarkings::dashLength)
      .Field("gapLength", &CityMarkings::gapLength)
      .Field("height", &CityMarkings::height)
      .Field("color", &CityMarkings::color)
      .Field("castShadows", &CityMarkings::castShadows);
}

void CityMarkings::OnCreate() {
  city_mesh::MeshParts parts;
  for (const engine::Vector4& line : lines) {
    const float dx = line.z - line.x, dz = line.w - line.y;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Solid lines skip the dash loop, where a dash and gap of 0 would never advance. AddStrip
    // drops lines shorter than 1e-4.
    if (dashLength <= 0.0f || length < 1e-4f) {
      city_mesh::AddStrip(parts, line.x, line.y, line.z, line.w, height, width, color);
      continue;
    }
    // A negative gap counts as 0, so dashes never overlap.
    const float period = dashLength + std::max(gapLength, 0.0f);
    for (float start = 0.0f; start < length; start += period) {
      // The last dash is cut at the line's end: length 12, dash 3 and gap 2 give 0-3, 5-8 and
      // 10-12.
      const float end = std::min(start + dashLength, length);
      const float a = start / length, b = end / length;
      city_mesh::AddStrip(parts, line.x + dx * a, line.y + dz * a, line.x + dx * b, line.y + dz * b, height, width, color);
    }
  }
  city_mesh::Attach(gameObject(), std::move(parts), "CityMarkings", 0.1f, castShadows, false);
}

}  // namespace vorn
