/*
 * Builds the meshes of a car from the measurements in a CarBodyShape: painted body, glass, trim,
 * lamps and wheels. Half width, underside and deck height are functions of z, and the body and its
 * trim both read them, so the parts follow one surface. BuildCarBody first derives the axles and
 * the glasshouse, then passes them to the Add functions, which fill one MeshBuilder per mesh. In
 * these coordinates x runs across the car with the left negative, y up and z forward. Far detail
 * uses fewer sections, corners and parts.
 */
#include "visual/CarBodyGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/math/Color.h"
#include "platform/render/Mesh.h"
#include "visual/MeshBuilder.h"

namespace vorn {

using engine::Color;
using engine::Vector3;

namespace {

/// How far the underside rises at the very nose and tail (m) over the last `kEndRiseLength` m.
constexpr float kEndRise = 0.12f;
constexpr float kEndRiseLength = 0.4f;
/// Length (m) over which the nose and tail lose their taper in plan.
constexpr float kTaperLength = 0.9f;
/// Gap between a tyre's top and its wheel arch (m).
constexpr float kArchClearance = 0.07f;
/// Least height of the body side above its underside (m): arches never cut the body through.
constexpr float kLeastBodyDepth = 0.1f;

const Color kTrimDark{0.07f, 0.07f, 0.08f, 1.0f};
const Color kGrille{0.03f, 0.03f, 0.035f, 1.0f};
const Color kPlate{0.93f, 0.93f, 0.9f, 1.0f};
const Color kTailLens{0.32f, 0.02f, 0.03f, 1.0f};
const Color kReverseLens{0.55f, 0.55f, 0.58f, 1.0f};
const Color kTyre{0.045f, 0.045f, 0.05f, 1.0f};
const Color kRimRecess{0.16f, 0.16f, 0.17f, 1.0f};
const Color kRimSilver{0.78f, 0.79f, 0.82f, 1.0f};

float Front(const CarBodyShape& s) { return s.centreZ + s.length * 0.5f; }
float Back(const CarBodyShape& s) { return s.centreZ - s.length * 0.5f; }

float HalfWidth(const CarBodyShape& s, float z) {
  const float nose = std::clamp((z - (Front(s) - kTaperLength)) / kTaperLength, 0.0f, 1.0f);
  const float tail = std::clamp(((Back(s) + kTaperLength) - z) / kTaperLength, 0.0f, 1.0f);
  return s.width * 0.5f * (1.0f - s.noseTaper * nose * nose) * (1.0f - s.tailTaper * tail * tail);
}

struct Axle {
  float z;
  float y;
};

// Merges wheels less than 5 cm apart along z into one axle, which takes its height from the first
// of them. Wheels at z 1.3, 1.3, -1.3 and -1.3 give two axles. The result keeps the order of
// wheelCentres and is not sorted, so users search it for the foremost and rearmost.
std::vector<Axle> Axles(const CarBodyShape& s) {
  std::vector<Axle> axles;
  for (const Vector3& c : s.wheelCentres) {
    const bool known = std::any_of(axles.begin(), axles.end(), [&](const Axle& a) { return std::fabs(a.z - c.z) < 0.05f; });
    if (!known) axles.push_back({c.z, c.y});
  }
  return axles;
}

// Height of the body's lower edge at z: the ride height, lifted towards both ends and then cut
// upwards by a circular arch over each axle.
float Underside(const CarBodyShape& s, const std::vector<Axle>& axles, float z) {
  float y = s.rideHeight;
  const float toEnd = std::min(Front(s) - z, z - Back(s));
  // At the very end the rise is 0.12 m, and 0.2 m further in it is 0.06 m.
  if (toEnd < kEndRiseLength) y += kEndRise * (1.0f - toEnd / kEndRiseLength);
  const float arch = s.wheelRadius + kArchClearance;
  for (const Axle& a : axles) {
    const float dz = z - a.z;
    // With a wheel radius of 0.33 the arch radius is 0.4, so at 0.24 m from the axle the arch edge
    // lies 0.32 m above the wheel centre. The test also keeps the square root's argument positive.
    if (std::fabs(dz) < arch) y = std::max(y, a.y + std::sqrt(arch * arch - dz * dz));
  }
  // Applied last so that it overrides both the arches and the end rise; BodyRing then has a
  // positive height to divide up.
  return std::min(y, CarBodyDeckHeight(s, z) - kLeastBodyDepth);
}

/// One cross-section of the lower body at z (corners turning the same way at every station).
std::vector<Vector3> BodyRing(const CarBodyShape& s, const std::vector<Axle>& axles, float z, CarBodyDetail detail) {
  // The number of corners depends on the detail alone, so neighbouring rings match corner for
  // corner in the loft. They run from the bottom left to the bottom right, up the right side and
  // back over the deck.
  const float w = HalfWidth(s, z);
  const float top = CarBodyDeckHeight(s, z);
  const float bottom = Underside(s, axles, z);
  const float h = top - bottom;
  if (detail == CarBodyDetail::Far) {
    return {{-w * 0.92f, bottom, z}, {w * 0.92f, bottom, z}, {w, bottom + 0.5f * h, z},
            {w * 0.86f, top, z},     {-w * 0.86f, top, z},   {-w, bottom + 0.5f * h, z}};
  }
  // Widest at 30 percent of the height, with the sides drawing in above and below, and a 1.5 cm
  // crown in the middle of the deck.
  return {{-w * 0.9f, bottom, z},           {w * 0.9f, bottom, z},  {w, bottom + 0.3f * h, z},
          {w * 0.98f, bottom + 0.75f * h, z}, {w * 0.86f, top, z},    {0.0f, top + 0.015f, z},
          {-w * 0.86f, top, z},             {-w * 0.98f, bottom + 0.75f * h, z}, {-w, bottom + 0.3f * h, z}};
}

// Chooses the z positions of the cross-sections, in rising order from tail to nose: an even
// spacing plus extra ones where the outline bends.
std::vector<float> Stations(const CarBodyShape& s, const std::vector<Axle>& axles, CarBodyDetail detail) {
  const bool near = detail == CarBodyDetail::Near;
  const float step = near ? 0.3f : 0.75f;
  std::vector<float> z;
  // Rounding up keeps the spacing within the step: 4.3 m at 0.3 m gives 15 intervals of about
  // 0.287 m.
  const int count = std::max(2, static_cast<int>(std::ceil(s.length / step)));
  for (int i = 0; i <= count; ++i) z.push_back(Back(s) + s.length * static_cast<float>(i) / static_cast<float>(count));
  const float arch = s.wheelRadius + kArchClearance;
  // Both counts are odd, so samples fall on the two feet of the arch and on its crown.
  const int archSamples = near ? 7 : 3;
  for (const Axle& a : axles) {
    for (int i = 0; i < archSamples; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(archSamples - 1);
      z.push_back(a.z - arch + 2.0f * arch * t);
    }
  }
  // The roof-line breaks and the end of the end rise make creases in the right places.
  for (float extra : {s.windscreenBase, s.rearWindowBase}) z.push_back(s.centreZ + extra);
  // The spacing test below compares each value with the last one kept, so it needs sorted input.
  std::sort(z.begin(), z.end());
  std::vector<float> kept;
  for (float v : z) {
    // Arch samples can reach past the ends of the body.
    if (v < Back(s) || v > Front(s)) continue;
    // Sections closer than 3 cm would make sliver faces.
    if (!kept.empty() && v - kept.back() < 0.03f) continue;
    kept.push_back(v);
  }
  // The nose station may have been dropped for lying too close to its neighbour; moving that
  // neighbour to the nose keeps the body at its full length.
  if (kept.back() < Front(s) - 1e-4f) kept.back() = Front(s);
  return kept;
}

// Gives the loft one ring and one axis point per station. The axis point lies midway between
// underside and deck, and so inside its ring.
void AddLowerBody(MeshBuilder& paint, const CarBodyShape& s, const std::vector<Axle>& axles, CarBodyDetail detail) {
  std::vector<std::vector<Vector3>> rings;
  std::vector<Vector3> axis;
  for (float z : Stations(s, axles, detail)) {
    rings.push_back(BodyRing(s, axles, z, detail));
    axis.push_back({0.0f, (Underside(s, axles, z) + CarBodyDeckHeight(s, z)) * 0.5f, z});
  }
  paint.AddLoft(rings, axis);
}

/// The glasshouse profile: corner k of the side outline at z, y; half width from y.
struct Glasshouse {
  // Parallel arrays: entry k of z and of y describe the same corner.
  std::vector<float> z;
  std::vector<float> y;
  float beltHalf;
  float roofHalf;
  float belt;
  float roof;
  float HalfAt(float height) const {
    // Corners below the belt clamp to the belt's half width, and the floor on the divisor guards
    // against a roof level with the belt.
    const float t = std::clamp((height - belt) / std::max(roof - belt, 1e-3f), 0.0f, 1.0f);
    return beltHalf + (roofHalf - beltHalf) * t;
  }
  Vector3 Corner(size_t k, float side) const { return {side * HalfAt(y[k]), y[k], z[k]}; }
};

// Lays out the side outline from the foot of the windscreen over the roof to the foot of the rear
// window.
Glasshouse MakeGlasshouse(const CarBodyShape& s) {
  Glasshouse g;
  g.belt = s.beltHeight;
  // Leaves at least 15 cm of glass height even if the shape's total height is too low for it.
  g.roof = std::max(s.height, s.beltHeight + 0.15f);
  g.beltHalf = s.width * 0.5f * 0.84f;
  // The upper limit equals the belt's own factor, so the roof is never wider than the belt.
  g.roofHalf = s.width * 0.5f * std::clamp(s.roofWidth, 0.3f, 0.84f);
  // The outline begins and ends 5 cm below the belt, so the glass reaches into the lower body and
  // leaves no gap at the joint.
  const float sunk = 0.05f;
  const float a = s.centreZ + s.windscreenBase;
  // This corner and the next two are each held at least 0.1 m behind the shape's value for the
  // corner before.
  const float b = s.centreZ + std::min(s.windscreenTop, s.windscreenBase - 0.1f);
  const float c = s.centreZ + std::min(s.roofRear, s.windscreenTop - 0.1f);
  const float d = s.centreZ + std::min(s.rearWindowBase, s.roofRear - 0.1f);
  // Other functions rely on these positions: 1 is the windscreen base at the belt, 2 and 3 are the
  // front and rear of the roof, and 4 is the rear window base.
  g.z = {a, a, b, c, d, d};
  g.y = {g.belt - sunk, g.belt, g.roof, g.roof, g.belt, g.belt - sunk};
  return g;
}

// Spans a panel across the car for each edge of the outline, then closes the two sides with
// polygons.
void AddGlasshouse(MeshBuilder& glass, const Glasshouse& g) {
  const size_t n = g.z.size();
  Vector3 middle;
  for (size_t k = 0; k < n; ++k) middle += Vector3{0.0f, g.y[k], g.z[k]};
  middle = middle / static_cast<float>(n);
  for (size_t k = 0; k < n; ++k) {
    // Wraps round, so the last corner joins the first and the bottom is closed as well.
    const size_t m = (k + 1) % n;
    const Vector3 edge{0.0f, (g.y[k] + g.y[m]) * 0.5f, (g.z[k] + g.z[m]) * 0.5f};
    // The vector from the outline's mean point to the middle of the edge points out of the
    // glasshouse.
    glass.AddQuad(g.Corner(k, -1.0f), g.Corner(k, 1.0f), g.Corner(m, 1.0f), g.Corner(m, -1.0f), edge - middle);
  }
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Vector3> outline;
    for (size_t k = 0; k < n; ++k) outline.push_back(g.Corner(k, side));
    glass.AddPolygon(outline, {side, 0.0f, 0.0f});
  }
}

void AddRoofAndPillars(MeshBuilder& paint, const Glasshouse& g, CarBodyDetail detail) {
  // The roof panel: a thin slab just above the glass roof, a little short of its ends.
  const float front = g.z[2] - 0.04f;
  const float rear = g.z[3] + 0.03f;
  // Slightly wider than the glass and 4 mm above it, so that the two surfaces do not coincide.
  const float half = g.roofHalf + 0.012f;
  const float low = g.roof + 0.004f;
  const float high = g.roof + 0.04f;
  paint.AddRingSolid({{-half, low, rear}, {half, low, rear}, {half, low, front}, {-half, low, front}},
                     {{-half, high, rear}, {half, high, rear}, {half, high, front}, {-half, high, front}},
                     {0.0f, (low + high) * 0.5f, (front + rear) * 0.5f});
  if (detail == CarBodyDetail::Far) return;
  // Moves the pillars out from the side glass, by as much as the roof panel overhangs it.
  const float out = 0.012f;
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 push{side * out, 0.0f, 0.0f};
    // Windscreen pillars, the rear pillars (broader), and a door pillar halfway along the roof.
    paint.AddBeam(g.Corner(1, side) + push, g.Corner(2, side) + push, 0.07f, {side, 0.0f, 0.0f});
    paint.AddBeam(g.Corner(3, side) + push, g.Corner(4, side) + push, 0.12f, {side, 0.0f, 0.0f});
    const float mid = (g.z[2] + g.z[3]) * 0.5f;
    paint.AddBeam(Vector3{side * (g.beltHalf + out), g.belt, mid}, Vector3{side * (g.roofHalf + out), g.roof, mid},
                  0.06f, {side, 0.0f, 0.0f});
  }
}

// Places boxes against the body by asking HalfWidth, Underside and CarBodyDeckHeight at the nose
// and tail, so the trim follows changes in the shape.
void AddTrim(MeshBuilder& trim, const CarBodyShape& s, const std::vector<Axle>& axles, const Glasshouse& g,
             CarBodyDetail detail) {
  const float front = Front(s);
  const float back = Back(s);
  const float noseHalf = HalfWidth(s, front);
  const float tailHalf = HalfWidth(s, back);
  const float noseBottom = Underside(s, axles, front);
  const float tailBottom = Underside(s, axles, back);
  trim.SetColor(kTrimDark);
  // Bumpers across the lower nose and tail.
  trim.AddBox({0.0f, noseBottom + 0.06f, front - 0.05f}, {noseHalf * 1.9f, 0.14f, 0.16f});
  trim.AddBox({0.0f, tailBottom + 0.06f, back + 0.05f}, {tailHalf * 1.9f, 0.14f, 0.16f});
  // Grille on the nose face.
  trim.SetColor(kGrille);
  const float noseTop = CarBodyDeckHeight(s, front);
  // Takes 30 percent of the nose's depth: 0.4 m gives a grille of 0.12 m.
  const float grilleHeight = std::max(0.05f, (noseTop - noseBottom) * 0.3f);
  trim.AddBox({0.0f, noseBottom + 0.14f + grilleHeight * 0.5f, front}, {noseHalf * 0.9f, grilleHeight, 0.04f});
  // Number panels, rear and front.
  trim.SetColor(kPlate);
  const float tailTop = CarBodyDeckHeight(s, back);
  // Sits 30 percent of the way from 0.2 m above the tail's lower edge to its top: edges at 0.3 and
  // 0.9 put it at 0.62.
  trim.AddBox({0.0f, tailBottom + 0.2f + (tailTop - tailBottom - 0.2f) * 0.3f, back - 0.005f}, {0.52f, 0.12f, 0.03f});
  trim.AddBox({0.0f, noseBottom + 0.07f, front + 0.035f}, {0.52f, 0.11f, 0.03f});
  // Tail-light lenses, dark until the brake lights (a size larger, over them) are switched on.
  const float tailLight = tailTop - 0.07f;
  trim.SetColor(kTailLens);
  for (float side : {-1.0f, 1.0f}) {
    trim.AddBox({side * tailHalf * 0.62f, tailLight, back}, {tailHalf * 0.5f, 0.08f, 0.03f});
  }
  trim.SetColor(kReverseLens);
  trim.AddBox({tailHalf * 0.22f, tailLight, back}, {0.12f, 0.05f, 0.025f});
  // Sills, mirrors, spoiler and the light bar's housing are added in near detail only.
  if (detail == CarBodyDetail::Far) return;
  trim.SetColor(kTrimDark);
  // Sills between the wheel arches.
  if (axles.size() >= 2) {
    // Axles are in no set order, so the foremost and rearmost are searched for.
    float forward = axles.front().z;
    float rearward = axles.front().z;
    for (const Axle& a : axles) {
      forward = std::max(forward, a.z);
      rearward = std::min(rearward, a.z);
    }
    const float arch = s.wheelRadius + kArchClearance;
    const float from = rearward + arch;
    const float to = forward - arch;
    // No sill is made when the arches meet. With axles at 1.3 and -1.3 and an arch radius of 0.4,
    // it runs from -0.9 to 0.9.
    if (to > from) {
      const float half = HalfWidth(s, (from + to) * 0.5f);
      for (float side : {-1.0f, 1.0f}) {
        trim.AddBox({side * (half - 0.01f), s.rideHeight + 0.045f, (from + to) * 0.5f}, {0.05f, 0.09f, to - from});
      }
    }
  }
  // Door mirrors just behind the windscreen base.
  for (float side : {-1.0f, 1.0f}) {
    trim.AddBox({side * (g.beltHalf + 0.1f), g.belt + 0.08f, g.z[1] - 0.18f}, {0.14f, 0.09f, 0.12f});
  }
  // A height of zero or less means the car has no wing.
  if (s.spoilerHeight > 0.0f) {
    const float wingY = tailTop + s.spoilerHeight;
    const float wingZ = back + 0.22f;
    trim.AddBox({0.0f, wingY, wingZ}, {tailHalf * 1.8f, 0.04f, 0.28f});
    for (float side : {-1.0f, 1.0f}) {
      // The struts are 4 cm longer than the gap they fill, so they run 2 cm past the deck height
      // and the wing's centre line.
      trim.AddBox({side * tailHalf * 0.6f, (tailTop + wingY) * 0.5f, wingZ}, {0.05f, s.spoilerHeight + 0.04f, 0.12f});
    }
  }
  if (s.lightBar) {
    const float barZ = (g.z[2] + g.z[3]) * 0.5f;
    trim.AddBox({0.0f, g.roof + 0.07f, barZ}, {g.roofHalf * 1.6f, 0.06f, 0.22f});
    // Its lenses, blue on the left and red on the right, dull until the siren lights them.
    for (float side : {-1.0f, 1.0f}) {
      trim.SetColor(side < 0.0f ? Color{0.1f, 0.16f, 0.55f} : Color{0.55f, 0.08f, 0.08f});
      trim.AddBox({side * g.roofHalf * 0.4f, g.roof + 0.125f, barZ}, {g.roofHalf * 0.7f, 0.05f, 0.16f});
    }
  }
}

// Makes a mesh of a single box, with side choosing the left or right of the car, so that each lamp
// is separate from the trim.
std::shared_ptr<engine::Mesh> Lights(float side, float x, float y, float z, Vector3 size, const std::string& name) {
  MeshBuilder b;
  b.AddBox({side * x, y, z}, size);
  return b.Build(name);
}

/// A wheel with its rim on the outer face: `side` -1 for the wheels on the left, 1 on the right.
std::shared_ptr<engine::Mesh> BuildWheel(const CarBodyShape& s, CarBodyDetail detail, float side) {
  MeshBuilder b;
  // Modelled round its own centre with the axle along x, not at its place on the car.
  const float r = s.wheelRadius;
  const float half = s.tyreWidth * 0.5f;
  const bool near = detail == CarBodyDetail::Near;
  b.SetColor(kTyre);
  b.AddCylinderX({}, r, half, near ? 16 : 8);
  {
    b.SetColor(near ? kRimRecess : kRimSilver);
    b.AddCylinderX({side * (half + 0.004f), 0.0f, 0.0f}, r * 0.66f, 0.008f, near ? 16 : 8);
    // The distant wheel ends here, with a plain bright disc in place of the recess, hub and
    // spokes.
    if (!near) return b.Build(side < 0.0f ? "WheelL" : "WheelR");
    b.SetColor(kRimSilver);
    // Sets the hub and spokes further out than the recess disc so that they stand in front of it.
    const float x = side * (half + 0.016f);
    b.AddCylinderX({x, 0.0f, 0.0f}, 0.075f, 0.008f, 8);
    // Five spokes: the turning of the wheel shows in them.
    for (int k = 0; k < 5; ++k) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / 5.0f;
      // Spokes are 72 degrees apart, the first pointing straight up. Each starts inside the hub's
      // radius and ends just short of the disc's edge.
      const Vector3 out{0.0f, std::cos(angle), std::sin(angle)};
      b.AddBeam(Vector3{x, 0.0f, 0.0f} + out * 0.06f, Vector3{x, 0.0f, 0.0f} + out * (r * 0.64f), 0.045f,
                {1.0f, 0.0f, 0.0f});
    }
  }
  return b.Build(side < 0.0f ? "WheelL" : "WheelR");
}

}  // namespace

// Level at the belt height between the two window bases, and curved from there to the nose height
// and the tail height. The curve starts from t = 0, so it joins the level part without a step.
float CarBodyDeckHeight(const CarBodyShape& s, float z) {
  const float windscreen = s.centreZ + s.windscreenBase;
  const float rearWindow = s.centreZ + s.rearWindowBase;
  if (z > windscreen) {
    const float t = std::clamp((z - windscreen) / std::max(Front(s) - windscreen, 1e-3f), 0.0f, 1.0f);
    // With a belt of 0.9, a nose of 0.7 and a curve of 2, the height halfway along is 0.85. The
    // floor on the exponent limits how abruptly the deck can drop at the windscreen.
    return s.beltHeight + (s.noseHeight - s.beltHeight) * std::pow(t, std::max(s.noseCurve, 0.3f));
  }
  if (z < rearWindow) {
    const float t = std::clamp((rearWindow - z) / std::max(rearWindow - Back(s), 1e-3f), 0.0f, 1.0f);
    return s.beltHeight + (s.tailHeight - s.beltHeight) * std::pow(t, std::max(s.tailCurve, 0.3f));
  }
  return s.beltHeight;
}

CarBodyMeshes BuildCarBody(const CarBodyShape& shape, CarBodyDetail detail) {
  const std::vector<Axle> axles = Axles(shape);
  const Glasshouse glasshouse = MakeGlasshouse(shape);
  CarBodyMeshes meshes;

  MeshBuilder paint;
  AddLowerBody(paint, shape, axles, detail);
  AddRoofAndPillars(paint, glasshouse, detail);
  // The paint shop's decal: one picture over the door panels between the wheel arches, from the
  // sill to the belt line, on both sides (it tiles on over the rest of the body).
  const float frontAxle = axles.empty() ? Front(shape) : std::max_element(axles.begin(), axles.end(), [](const Axle& a, const Axle& b) {
    return a.z < b.z;
  })->z;
  // Without axles, the ends of the body stand in for them.
  const float rearAxle = axles.empty() ? Back(shape) : std::min_element(axles.begin(), axles.end(), [](const Axle& a, const Axle& b) {
    return a.z < b.z;
  })->z;
  // Axles at 1.3 and -1.3 with a wheel radius of 0.33 give 1.94 m. The share of the length takes
  // over when the axles are close together or there is only one.
  const float doorSpan = std::max(frontAxle - rearAxle - 2.0f * shape.wheelRadius, shape.length * 0.3f);
  // Runs once the lower body and the roof are both in the builder, and before Build.
  paint.ProjectSideUv((frontAxle + rearAxle) * 0.5f, doorSpan, shape.rideHeight, shape.beltHeight - shape.rideHeight);
  meshes.paint = paint.Build("BodyPaint");

  MeshBuilder glass;
  AddGlasshouse(glass, glasshouse);
  meshes.glass = glass.Build("BodyGlass");

  MeshBuilder trim;
  AddTrim(trim, shape, axles, glasshouse, detail);
  meshes.trim = trim.Build("BodyTrim");

  const float front = Front(shape);
  const float back = Back(shape);
  const float noseHalf = HalfWidth(shape, front);
  const float tailHalf = HalfWidth(shape, back);
  const float noseLight = CarBodyDeckHeight(shape, front) - 0.06f;
  const float tailLight = CarBodyDeckHeight(shape, back) - 0.07f;
  MeshBuilder head;
  // Both headlamps share one mesh, whereas the tail lights are built one per side.
  for (float side : {-1.0f, 1.0f}) {
    head.AddBox({side * noseHalf * 0.6f, noseLight, front + 0.005f}, {noseHalf * 0.45f, 0.06f, 0.04f});
  }
  meshes.headLights = head.Build("HeadLights");
  // Slightly larger than the lens in AddTrim and reaching further back, so the lit lamp covers the
  // dark one. The position factors 0.62 and 0.22 and the 0.07 drop must match those used there.
  const Vector3 tailSize{tailHalf * 0.5f + 0.012f, 0.092f, 0.04f};
  meshes.tailLightLeft = Lights(-1.0f, tailHalf * 0.62f, tailLight, back - 0.005f, tailSize, "TailLightL");
  meshes.tailLightRight = Lights(1.0f, tailHalf * 0.62f, tailLight, back - 0.005f, tailSize, "TailLightR");
  meshes.reverseLight = Lights(1.0f, tailHalf * 0.22f, tailLight, back - 0.005f, {0.132f, 0.062f, 0.035f}, "ReverseLight");
  meshes.wheelLeft = BuildWheel(shape, detail, -1.0f);
  meshes.wheelRight = BuildWheel(shape, detail, 1.0f);
  if (shape.lightBar) {
    // Same centre line as the housing in AddTrim; the boxes enclose the dull lenses placed there,
    // so both places must change together.
    const float z = (glasshouse.z[2] + glasshouse.z[3]) * 0.5f;
    const Vector3 size{glasshouse.roofHalf * 0.75f, 0.07f, 0.18f};
    meshes.lightBarLeft = Lights(-1.0f, glasshouse.roofHalf * 0.4f, glasshouse.roof + 0.13f, z, size, "LightBarL");
    meshes.lightBarRight = Lights(1.0f, glasshouse.roofHalf * 0.4f, glasshouse.roof + 0.13f, z, size, "LightBarR");
  }
  return meshes;
}

}  // namespace vorn
