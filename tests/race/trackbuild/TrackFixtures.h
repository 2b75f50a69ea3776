#pragma once
// Small track descriptions built in code for the builder's tests.

#include <cmath>
#include <string>
#include <vector>

#include "platform/data/DataValue.h"
#include "race/trackbuild/TrackDescription.h"

namespace vorn::test {

inline engine::DataValue Point(float x, float y, float z, float width = 12.0f, float bank = 0.0f) {
  engine::DataValue point = engine::DataValue::MakeObject();
  engine::DataValue p = engine::DataValue::MakeArray();
  p.Push(x);
  p.Push(y);
  p.Push(z);
  point.Set("p", std::move(p));
  point.Set("width", width);
  point.Set("bank", bank);
  return point;
}

/// A closed circle of the radius, driven clockwise seen from above (right-hand turns).
inline engine::DataValue Circle(float radius, int points, float bank = 0.0f) {
  engine::DataValue d = engine::DataValue::MakeObject();
  d.Set("scene", "Circle");
  d.Set("gridSlots", 4);
  engine::DataValue list = engine::DataValue::MakeArray();
  for (int i = 0; i < points; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
    list.Push(Point(radius * std::sin(a), 0.0f, radius * std::cos(a), 10.0f, bank));
  }
  d.Set("points", std::move(list));
  return d;
}

/// A 977 m oval (straights along z at x = -60 and x = 60, half circles of 60 m), driven
/// clockwise, the start line half way up the left straight. Optionally with a pit lane that
/// crosses the line, a branch bulging out beside the right straight and three checkpoints.
inline engine::DataValue Oval(bool extras) {
  engine::DataValue d = engine::DataValue::MakeObject();
  d.Set("scene", "Oval");
  d.Set("startLine", 150.0f);
  engine::DataValue list = engine::DataValue::MakeArray();
  for (float z = -150.0f; z < 150.0f; z += 50.0f) list.Push(Point(-60.0f, 0.0f, z));
  for (int i = 0; i < 6; ++i) {
    const float a = 3.14159265f * (1.0f - static_cast<float>(i) / 6.0f);
    list.Push(Point(60.0f * std::cos(a), 0.0f, 150.0f + 60.0f * std::sin(a)));
  }
  for (float z = 150.0f; z > -150.0f; z -= 50.0f) list.Push(Point(60.0f, 0.0f, z));
  for (int i = 0; i < 6; ++i) {
    const float a = -3.14159265f * static_cast<float>(i) / 6.0f;
    list.Push(Point(60.0f * std::cos(a), 0.0f, -150.0f + 60.0f * std::sin(a)));
  }
  d.Set("points", std::move(list));
  if (extras) {
    auto parsed = engine::DataValue::Parse(R"({
      "pitLane": { "entry": 860, "exit": 120, "side": "right", "boxes": 6 },
      "subTracks": [ { "from": { "track": 0, "distance": 400 }, "to": { "track": 0, "distance": 580 },
                       "points": [ { "p": [105, 0, 60] }, { "p": [115, 0, 0] }, { "p": [105, 0, -60] } ] } ],
      "checkpoints": [ { "distance": 200, "extraTime": 20 }, { "distance": 800, "extraTime": 15 } ],
      "speedTraps": [ { "distance": 480 } ] })");
    for (const auto& [key, value] : parsed->AsObject()) d.Set(key, value);
  }
  return d;
}

inline TrackDescription Describe(const engine::DataValue& data) {
  std::vector<std::string> errors;
  auto description = ParseTrackDescription(data, "test", errors);
  return description.value_or(TrackDescription{});
}

}  // namespace vorn::test
