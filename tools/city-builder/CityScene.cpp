/*
 * Builds the city as a tree of DataValue objects in the layout of a scene file, and pedestrian
 * templates in the same layout. Small helpers make objects, components and references; Builder
 * works out positions from the description's street grid and puts one piece of the city after
 * another into the object list. Pieces refer to each other by path strings such as
 * "HeistCanvas/TimerPanel", so a renamed object must be renamed in each reference too. Buildings
 * and trees draw from one random stream seeded by the description, which makes the order of the
 * calls part of the result.
 */
#include "CityScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <cmath>
#include <cstdio>

#include "platform/core/Random.h"

namespace vorn::city {

namespace {

using engine::DataValue;

// ---- scene file helpers ----

DataValue Array(std::initializer_list<DataValue> items) {
  // The elements of an initializer list are const, so each item is copied into the array.
  DataValue array = DataValue::MakeArray();
  for (const DataValue& item : items) array.Push(item);
  return array;
}
DataValue Vec3(float x, float y, float z) { return Array({x, y, z}); }
DataValue Vec2(float x, float y) { return Array({x, y}); }
DataValue Colour(float r, float g, float b, float a = 1.0f) { return Array({r, g, b, a}); }
// A reference is an object with the single member "ref". PoliceCar() recognises references by
// exactly this shape.
DataValue Ref(const std::string& path) {
  DataValue ref = DataValue::MakeObject();
  ref.Set("ref", path);
  return ref;
}

// A position and heading in the parent's frame. The all-zero pose stands for no transform at all
// in Object().
struct Pose {
  float x = 0, y = 0, z = 0;
  float yaw = 0;  ///< degrees about +y
};

// Empty fields are left out, so Component("AudioListener") yields only a type. Code that looks up
// "fields" afterwards can count on finding it only if at least one field was given.
DataValue Component(const std::string& type, DataValue fields = DataValue::MakeObject()) {
  DataValue component = DataValue::MakeObject();
  component.Set("type", type);
  if (fields.Size() > 0) component.Set("fields", std::move(fields));
  return component;
}

DataValue Object(const std::string& name, const Pose& pose = {}) {
  DataValue object = DataValue::MakeObject();
  object.Set("name", name);
  // A transform is written only when something differs from zero. With a yaw alone the position is
  // still written, as zeros; with a position alone the rotation is left out.
  if (pose.x != 0 || pose.y != 0 || pose.z != 0 || pose.yaw != 0) {
    DataValue transform = DataValue::MakeObject();
    transform.Set("position", Vec3(pose.x, pose.y, pose.z));
    if (pose.yaw != 0) transform.Set("rotation", Vec3(0, pose.yaw, 0));
    object.Set("transform", std::move(transform));
  }
  return object;
}

// Makes the "components" list at the first use and appends to it afterwards, so components stand
// in the file in the order of the calls.
void AddComponent(DataValue& object, DataValue component) {
  DataValue* list = object.Find("components");
  if (!list) list = &object.Set("components", DataValue::MakeArray());
  list->Push(std::move(component));
}
// Works like AddComponent() on the "children" list and returns the stored child, since the
// argument itself has been moved from.
DataValue& AddChild(DataValue& object, DataValue child) {
  DataValue* list = object.Find("children");
  if (!list) list = &object.Set("children", DataValue::MakeArray());
  return list->Push(std::move(child));
}
DataValue Fields(std::initializer_list<std::pair<const char*, DataValue>> entries) {
  DataValue fields = DataValue::MakeObject();
  for (const auto& [key, value] : entries) fields.Set(key, value);
  return fields;
}

// ---- boxes, lines, walkways ----

struct Rgb {
  float r, g, b;
};

struct Vec2Pair {
  float x, y;
};

// The position is the middle of the box's underside, not its centre: a box at y = 2 with height 3
// reaches from 2 to 5. Solid is written only when false and the storey height only above zero, so
// the usual box stays short in the file.
DataValue Box(float x, float y, float z, float sx, float sy, float sz, Rgb c, bool solid, float storey = 0.0f) {
  DataValue box = DataValue::MakeObject();
  box.Set("base", Vec3(x, y, z));
  box.Set("size", Vec3(sx, sy, sz));
  box.Set("color", Colour(c.r, c.g, c.b));
  if (!solid) box.Set("solid", false);
  if (storey > 0.0f) box.Set("storeyHeight", storey);
  return box;
}

DataValue Boxes(DataValue boxes) { return Component("CityBoxes", Fields({{"boxes", std::move(boxes)}})); }

/// Walkable rectangles (x0, z0, x1, z1) at height y as a NavMeshSource.
DataValue Walkway(const std::vector<std::array<float, 4>>& rects, float y) {
  // Each rectangle gets four corners of its own, and the two triangles share the diagonal from the
  // first to the third.
  DataValue vertices = DataValue::MakeArray();
  DataValue indices = DataValue::MakeArray();
  int next = 0;
  for (const auto& r : rects) {
    vertices.Push(Vec3(r[0], y, r[1]));
    vertices.Push(Vec3(r[0], y, r[3]));
    vertices.Push(Vec3(r[2], y, r[3]));
    vertices.Push(Vec3(r[2], y, r[1]));
    // The indices are offset by the corners already written: the first rectangle uses 0 1 2 and 0
    // 2 3, the second 4 5 6 and 4 6 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.Push(next + i);
    next += 4;
  }
  return Component("NavMeshSource", Fields({{"vertices", std::move(vertices)}, {"indices", std::move(indices)}}));
}

DataValue Markings(const std::vector<std::array<float, 4>>& lines, float width, Rgb c, float dash = 0.0f,
                   float gap = 0.0f, float height = 0.02f) {
  DataValue list = DataValue::MakeArray();
  for (const auto& l : lines) list.Push(Array({l[0], l[1], l[2], l[3]}));
  DataValue fields = Fields({{"lines", std::move(list)}, {"width", width}, {"color", Colour(c.r, c.g, c.b)},
                             {"height", height}});
  // A dash length of zero means a solid line; both dash fields are then left out, and the gap
  // argument has no effect.
  if (dash > 0.0f) {
    fields.Set("dashLength", dash);
    fields.Set("gapLength", gap);
  }
  return Component("CityMarkings", std::move(fields));
}

/// Metres from the camera beyond which a pedestrian is not drawn (scaled by the quality level's
/// cull-distance bias: 80 m at the default level).
constexpr float kPedestrianCullDistance = 80.0f;

// ---- palette ----

constexpr Rgb kAsphalt{0.17f, 0.17f, 0.19f};
constexpr Rgb kPavement{0.62f, 0.61f, 0.58f};
constexpr Rgb kLawn{0.27f, 0.50f, 0.21f};
constexpr Rgb kPath{0.72f, 0.66f, 0.55f};
constexpr Rgb kTrunk{0.36f, 0.25f, 0.16f};
constexpr Rgb kCrown{0.17f, 0.40f, 0.16f};
constexpr Rgb kWhite{0.92f, 0.92f, 0.90f};
constexpr Rgb kYellow{0.95f, 0.76f, 0.12f};
constexpr Rgb kAmber{1.0f, 0.69f, 0.0f};
constexpr Rgb kGreen{0.22f, 0.83f, 0.33f};
constexpr Rgb kWall{0.50f, 0.48f, 0.45f};
// Block() picks an entry by random index and takes the count from the array, so colours can be
// added here without another change, though the extra entries alter the city a given seed
// produces.
constexpr Rgb kFacades[] = {{0.78f, 0.74f, 0.66f}, {0.66f, 0.52f, 0.42f}, {0.55f, 0.58f, 0.62f}, {0.84f, 0.82f, 0.78f},
                            {0.60f, 0.40f, 0.33f}, {0.45f, 0.50f, 0.56f}, {0.73f, 0.67f, 0.52f}, {0.38f, 0.40f, 0.44f}};

// ---- the city ----

class Builder {
 public:
  // Keeps references to the four arguments and copies none of them, so they must outlive the
  // builder. BuildCityObjects() uses it as a temporary within one call.
  Builder(const CityDescription& city, const std::function<DataValue(const std::string&)>& readTemplate,
          const SharedParts& shared, std::vector<std::string>& errors)
      : c_(city), readTemplate_(readTemplate), shared_(shared), errors_(errors), random_(city.seed) {}

  // The outskirts, the blocks and the park draw from random_ in this order. Moving one of these
  // calls gives different trees and buildings for the same seed.
  DataValue Build() {
    DataValue objects = DataValue::MakeArray();
    objects.Push(GroundAndOutskirts());
    objects.Push(BlocksRoot());
    objects.Push(Park());
    objects.Push(Streets());
    objects.Push(HeistManagerObject());
    objects.Push(Bank());
    objects.Push(DropPoint());
    objects.Push(Canvas());
    objects.Push(Traffic());
    objects.Push(Police());
    objects.Push(PlayerStart());
    objects.Push(CameraObject());
    objects.Push(Sun());
    objects.Push(PauseMenu());
    // Touch controls are optional: a value that is not an object adds nothing to the scene.
    if (shared_.mobileControls.IsObject()) objects.Push(shared_.mobileControls);
    objects.Push(Aeroplane());
    objects.Push(PedestrianTools());
    // The two roots are written empty. The components made in PedestrianTools() point to them by
    // these names.
    objects.Push(Object(kWaypointsRoot));
    objects.Push(Object(kPedestriansRoot));
    DataValue scene = DataValue::MakeObject();
    scene.Set("objects", std::move(objects));
    return scene;
  }

 private:
  // The grid is centred on the origin, so the outer kerbs lie at plus and minus this value.
  float HalfW() const { return c_.width() * 0.5f; }
  float HalfD() const { return c_.depth() * 0.5f; }
  // A quarter of the width is the middle of one direction's half of the street: 14 m gives 3.5 m.
  // The player, the police, the patrol points and the lane lines share this offset, so they move
  // together when the width changes.
  float Lane() const { return c_.streetWidth * 0.25f; }  ///< centre of a lane from the centre line
  // Only the park is left out of the ordinary blocks. The bank's block is still built by Block(),
  // which keeps one lot free for it.
  bool IsSpecial(int column, int row) const {
    return (column == c_.park.column && row == c_.park.row);
  }

  DataValue GroundAndOutskirts() {
    DataValue ground = Object("Ground");
    ground.Set("layer", 9);  // "Road"
    // Width of the strip around the city. The default grid is 8 * 110 + 9 * 14 = 1006 m wide, so
    // the collider measures 1126 m; it is 1 m thick and centred at -0.5, which puts its top at y =
    // 0, where the streets are drawn.
    const float margin = 60.0f;
    // What the cars drive on: one collider under the whole city. The asphalt is drawn with the
    // blocks (AddStreetRing), the grass with the outskirts.
    AddComponent(ground, Component("BoxCollider", Fields({{"center", Vec3(0, -0.5f, 0)},
                                                          {"size", Vec3(c_.width() + 2 * margin, 1, c_.depth() + 2 * margin)}})));

    DataValue outskirts = Object("Outskirts");
    const float w = c_.width(), d = c_.depth(), h = c_.kerbHeight;
    // With a margin of 60 the wall stands 36 m out, on the grass and well inside the edge of the
    // ground collider.
    const float wallAt = margin * 0.6f;
    // Grass beyond the outer streets, a wall that keeps cars in the city and a row of trees, one
    // side at a time so the renderer can leave out the sides behind the camera.
    for (int side = 0; side < 4; ++side) {
      DataValue edge = DataValue::MakeArray();
      // Sides 0 and 1 are north and south, 2 and 3 east and west; the even one of each pair lies
      // on the positive side.
      const bool northSouth = side < 2;
      const float sign = side % 2 == 0 ? 1.0f : -1.0f;
      if (northSouth) {
        // The north and south strips are longer by a margin at both ends and so cover the corners.
        // The east and west strips are just as long as the city, which keeps the four from
        // overlapping.
        edge.Push(Box(0, 0, sign * (HalfD() + margin * 0.5f), w + 2 * margin, h, margin, kLawn, true));
        // The wall is longer than the city by wallAt at each end, where it meets the walls of the
        // neighbouring sides and closes the ring.
        edge.Push(Box(0, 0, sign * (HalfD() + wallAt), w + 2 * wallAt, 3, 1, kWall, true));
        // The trees stand 18 m out, halfway between the streets and the wall, one every 36 m. Each
        // draws random numbers, so a different spacing also changes the buildings made later.
        for (float t = -HalfW(); t <= HalfW(); t += 36.0f) AddTree(edge, t, sign * (HalfD() + margin * 0.3f), h);
      } else {
        edge.Push(Box(sign * (HalfW() + margin * 0.5f), 0, 0, margin, h, d, kLawn, true));
        edge.Push(Box(sign * (HalfW() + wallAt), 0, 0, 1, 3, d + 2 * wallAt, kWall, true));
        for (float t = -HalfD(); t <= HalfD(); t += 36.0f) AddTree(edge, sign * (HalfW() + margin * 0.3f), t, h);
      }
      DataValue piece = Object("Side_" + std::to_string(side));
      AddComponent(piece, Boxes(std::move(edge)));
      AddChild(outskirts, std::move(piece));
    }
    AddChild(ground, std::move(outskirts));
    return ground;
  }

  // Height and crown width are drawn, then two boxes are stacked with an overlap so that no gap
  // shows. A 6 m tree has a trunk up to 3 m and a crown from 2.4 m to 6.3 m above y. The trunk is
  // solid and the crown is not.
  void AddTree(DataValue& boxes, float x, float z, float y) {
    const float height = random_.Range(4.0f, 7.0f);
    boxes.Push(Box(x, y, z, 0.5f, height * 0.5f, 0.5f, kTrunk, true));
    const float crown = random_.Range(3.0f, 4.5f);
    boxes.Push(Box(x, y + height * 0.4f, z, crown, height * 0.65f, crown, kCrown, false));
  }

  /// Pavement ring rectangles of a block centred on the origin.
  std::vector<std::array<float, 4>> Ring() const {
    // The south and north strips take the full width and the other two fit between them, so strips
    // touch without overlapping. With a 110 m block and 4 m pavements the south strip is (-55,
    // -55, 55, -51) and the west strip (-55, -51, -51, 51).
    const float b = c_.blockSize * 0.5f, p = c_.pavementWidth;
    return {{-b, -b, b, -b + p}, {-b, b - p, b, b}, {-b, -b + p, -b + p, b - p}, {b - p, -b + p, b, b - p}};
  }

  /// The asphalt around a block, in the block's frame: out to the middle of the streets between
  /// blocks and across the whole street at the city's edge. Drawn with the block, so the streets
  /// near the camera are shaded with it and the far ones go without the shadow lookups, and no
  /// asphalt lies hidden under the blocks.
  void AddStreetRing(DataValue& boxes, int column, int row) const {
    // The street lines are in city coordinates, so the block's centre is subtracted from them.
    const float cx = c_.BlockCentreX(column), cz = c_.BlockCentreZ(row);
    const float s = c_.streetWidth * 0.5f;
    // With the default sizes a street's centre line lies 62 m west of the block's centre. In
    // column 0 no neighbour draws the other half of the street, so the edge moves out by 7 m more,
    // to -69.
    const float west = c_.StreetX(column) - (column == 0 ? s : 0.0f) - cx;
    const float east = c_.StreetX(column + 1) + (column + 1 == c_.columns ? s : 0.0f) - cx;
    const float south = c_.StreetZ(row) - (row == 0 ? s : 0.0f) - cz;
    const float north = c_.StreetZ(row + 1) + (row + 1 == c_.rows ? s : 0.0f) - cz;
    const float b = c_.blockSize * 0.5f;
    // Flat boxes of zero height at y = 0, level with the top of the ground collider. They are not
    // solid, because that collider already carries the cars.
    auto flat = [&](float x0, float z0, float x1, float z1) {
      boxes.Push(Box((x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f, x1 - x0, 0, z1 - z0, kAsphalt, false));
    };
    flat(west, south, east, -b);  // south, corner to corner
    flat(west, b, east, north);   // north
    flat(west, -b, -b, b);        // west
    flat(b, -b, east, b);         // east
  }

  // Rows outside, columns inside: this order decides which random numbers each block gets. The
  // park's block draws none here, so moving the park changes the buildings that follow as well.
  DataValue BlocksRoot() {
    DataValue root = Object("Blocks");
    for (int row = 0; row < c_.rows; ++row) {
      for (int column = 0; column < c_.columns; ++column) {
        if (IsSpecial(column, row)) continue;
        AddChild(root, Block(column, row));
      }
    }
    return root;
  }

  DataValue Block(int column, int row) {
    char name[48];
    // The row comes first in the name, although the arguments and the description put the column
    // first.
    std::snprintf(name, sizeof name, "Block_%d_%d", row, column);
    const float cx = c_.BlockCentreX(column), cz = c_.BlockCentreZ(row);
    DataValue block = Object(name, {cx, 0, cz});
    DataValue boxes = DataValue::MakeArray();
    const float h = c_.kerbHeight;
    // Taller towers toward the middle of the city.
    const float dx = cx / HalfW(), dz = cz / HalfD();
    // dx and dz run from 0 in the middle to about 1 at the city's edge. Halfway out along one axis
    // gives 1 - 0.5 / 1.2 = 0.58, and from a distance of 1.2, near the corners, the result is
    // clamped to 0.
    const float centrality = std::clamp(1.0f - std::sqrt(dx * dx + dz * dz) / 1.2f, 0.0f, 1.0f);
    // The ground inside the pavement: 110 - 2 * 4 = 102 m.
    const float lot = c_.blockSize - 2.0f * c_.pavementWidth;
    const bool isBank = column == c_.bank.column && row == c_.bank.row;
    const int split = random_.Range(2, 4);  // 2 or 3 lots a side
    const float gap = 3.0f;
    // What the gaps leave is shared out evenly: three lots a side give (102 - 6) / 3 = 32 m, two
    // give (102 - 3) / 2 = 49.5 m.
    const float cell = (lot - gap * static_cast<float>(split - 1)) / static_cast<float>(split);
    for (int i = 0; i < split; ++i) {
      for (int j = 0; j < split; ++j) {
        // Centre of the lot in the block's frame. With three lots of 32 m the centres lie at -35,
        // 0 and 35.
        const float x = -lot * 0.5f + cell * 0.5f + static_cast<float>(i) * (cell + gap);
        const float z = -lot * 0.5f + cell * 0.5f + static_cast<float>(j) * (cell + gap);
        if (isBank && i == 0 && j == split / 2) continue;  // the bank stands here
        // The number is drawn only for the middle lot of a three by three block, since the
        // conditions before it stop the evaluation. Putting the draw first would shift the random
        // stream for the rest of the city.
        if (split == 3 && i == 1 && j == 1 && random_.Value() < 0.5f) continue;  // a courtyard
        // The building stays centred and loses up to 3 m in width and depth, so the gap to its
        // neighbours varies from 3 to 6 m.
        const float inset = random_.Range(0.0f, 3.0f);
        // The share of the height range grows with centrality, and up to 8 m are added on top.
        // With heights 9 to 70, centrality 0.5 and a factor of 0.6 that is 9 + 61 * 0.5 * 0.6 =
        // 27.3 m plus the extra. At the city's corners only the minimum and the extra remain.
        const float top = c_.minHeight + (c_.maxHeight - c_.minHeight) * centrality * random_.Range(0.35f, 1.0f) +
                          random_.Range(0.0f, 8.0f);
        const Rgb facade = kFacades[random_.Range(0, static_cast<int>(std::size(kFacades)))];
        // About four buildings in five get storeys of 3.4 m. For the rest the value is 0, and
        // Box() then leaves the field out.
        const float storey = random_.Value() < 0.8f ? 3.4f : 0.0f;
        boxes.Push(Box(x, h, z, cell - inset, top, cell - inset, facade, true, storey));
        if (top > 40.0f) {  // a plant room on the roof of the towers
          // Its base is the kerb height plus the building's height, which is the roof, because
          // boxes are placed by their underside.
          boxes.Push(Box(x, h + top, z, (cell - inset) * 0.4f, 3.0f, (cell - inset) * 0.4f, {0.4f, 0.4f, 0.42f}, false));
        }
      }
    }
    // The buildings come first in the mesh: the pavement and the street behind a building are
    // then hidden before they are shaded.
    boxes.Push(Box(0, 0, 0, c_.blockSize, h, c_.blockSize, kPavement, true));
    AddStreetRing(boxes, column, row);
    AddComponent(block, Boxes(std::move(boxes)));
    // The walkable ring is a child without a pose, so its rectangles are in the block's frame like
    // the boxes. It lies at kerb height, on top of the pavement slab.
    DataValue walkway = Object("Walkway");
    AddComponent(walkway, Walkway(Ring(), h));
    AddChild(block, std::move(walkway));
    return block;
  }

  // Stands in for the block that BlocksRoot() skips, so it also has to bring its own slab, street
  // ring and walkway.
  DataValue Park() {
    const float cx = c_.BlockCentreX(c_.park.column), cz = c_.BlockCentreZ(c_.park.row);
    DataValue park = Object("Park", {cx, 0, cz});
    DataValue boxes = DataValue::MakeArray();
    const float h = c_.kerbHeight, b = c_.blockSize * 0.5f, p = c_.pavementWidth;
    boxes.Push(Box(0, 0, 0, c_.blockSize, h, c_.blockSize, kPath, true));
    // Four lawns between a cross of paths and a round square in the middle.
    const float pathHalf = 3.0f;
    // Each lawn reaches from the edge of the path to the pavement: 55 - 4 - 3 = 48 m, with its
    // centre 3 + 24 = 27 m from the middle of the park.
    const float lawn = b - p - pathHalf;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        const float lx = sx * (pathHalf + lawn * 0.5f), lz = sz * (pathHalf + lawn * 0.5f);
        boxes.Push(Box(lx, h, lz, lawn, 0.05f, lawn, kLawn, false));
        // Four trees on each lawn, within 0.35 of its size from the centre. On a 48 m lawn that is
        // 16.8 m of the 24 m available, so even the widest crown, 2.25 m to a side, stays over the
        // grass.
        for (int t = 0; t < 4; ++t) {
          AddTree(boxes, lx + random_.Range(-lawn * 0.35f, lawn * 0.35f), lz + random_.Range(-lawn * 0.35f, lawn * 0.35f),
                  h + 0.05f);
        }
      }
    }
    boxes.Push(Box(0, h, 0, 10, 0.6f, 10, {0.70f, 0.70f, 0.72f}, true));   // fountain basin
    // The water is 5 cm higher than the basin, so its surface is not hidden inside it, and 1.4 m
    // narrower, which leaves a rim of 0.7 m.
    boxes.Push(Box(0, h, 0, 8.6f, 0.65f, 8.6f, {0.25f, 0.45f, 0.65f}, false));  // its water
    boxes.Push(Box(0, h, 0, 1.2f, 3.0f, 1.2f, {0.70f, 0.70f, 0.72f}, true));
    AddStreetRing(boxes, c_.park.column, c_.park.row);
    AddComponent(park, Boxes(std::move(boxes)));
    // People walk everywhere in the park: the paths and the lawns.
    DataValue walkway = Object("Walkway");
    // One rectangle over the whole block, where an ordinary block has only its pavement ring.
    AddComponent(walkway, Walkway({{-b, -b, b, b}}, h));
    AddChild(park, std::move(walkway));
    return park;
  }

  // Collects line segments for each kind of paint over the whole grid first, then turns each list
  // into one object. The crossings are kept twice: as stripes to be painted and as rectangles to
  // be walked on.
  DataValue Streets() {
    DataValue streets = Object("Streets");
    const float s = c_.streetWidth * 0.5f;
    std::vector<std::array<float, 4>> centre, lanes, stops, zebra, crossings;
    // Street segments between junctions, both directions.
    for (int i = 0; i <= c_.columns; ++i) {
      const float x = c_.StreetX(i);
      for (int j = 0; j < c_.rows; ++j) {
        // The segment runs between the kerbs of two junctions. Its length is the block size, so no
        // paint crosses a junction.
        const float z0 = c_.StreetZ(j) + s, z1 = c_.StreetZ(j + 1) - s;
        centre.push_back({x - 0.15f, z0, x - 0.15f, z1});
        centre.push_back({x + 0.15f, z0, x + 0.15f, z1});
        // The lane lines end 4 m before each junction, clear of the stop lines at 1 m.
        lanes.push_back({x - Lane(), z0 + 4, x - Lane(), z1 - 4});
        lanes.push_back({x + Lane(), z0 + 4, x + Lane(), z1 - 4});
        stops.push_back({x + 0.3f, z1 - 1.0f, x + s, z1 - 1.0f});  // northbound lanes stop at the junction ahead
        stops.push_back({x - s, z0 + 1.0f, x - 0.3f, z0 + 1.0f});  // southbound
      }
    }
    // The same pattern with the axes exchanged. Traffic keeps to the right, so eastbound cars use
    // the lower z half and stop at the east end.
    for (int j = 0; j <= c_.rows; ++j) {
      const float z = c_.StreetZ(j);
      for (int i = 0; i < c_.columns; ++i) {
        const float x0 = c_.StreetX(i) + s, x1 = c_.StreetX(i + 1) - s;
        centre.push_back({x0, z - 0.15f, x1, z - 0.15f});
        centre.push_back({x0, z + 0.15f, x1, z + 0.15f});
        lanes.push_back({x0 + 4, z - Lane(), x1 - 4, z - Lane()});
        lanes.push_back({x0 + 4, z + Lane(), x1 - 4, z + Lane()});
        stops.push_back({x1 - 1.0f, z - s, x1 - 1.0f, z - 0.3f});  // eastbound
        stops.push_back({x0 + 1.0f, z + 0.3f, x0 + 1.0f, z + s});  // westbound
      }
    }
    // Zebra crossings just outside every junction, across each street between two blocks.
    const float crossing = 3.0f;
    for (int i = 0; i <= c_.columns; ++i) {
      for (int j = 0; j <= c_.rows; ++j) {
        const float x = c_.StreetX(i), z = c_.StreetZ(j);
        // The outermost streets have a block on one side only and get no crossing. The last row
        // has no street to the north of it, which is why j stays below rows.
        if (i > 0 && i < c_.columns && j < c_.rows) {  // across the north-south street, north of the junction
          const float zc0 = z + s + 1.5f, zc1 = zc0 + crossing;
          // The walkable rectangle reaches 0.5 m past both kerbs, so that in plan it overlaps the
          // pavement rings of the blocks it joins. Ending it at the kerb would leave them touching
          // at best.
          crossings.push_back({x - s - 0.5f, zc0, x + s + 0.5f, zc1});
          // Stripes 0.6 m wide every 1.2 m, so paint and gap are equal. A 14 m street gets eleven,
          // from 6.2 m left of the middle to 5.8 m right of it.
          for (float t = x - s + 0.8f; t < x + s - 0.5f; t += 1.2f) zebra.push_back({t, zc0 + 0.2f, t, zc1 - 0.2f});
        }
        if (j > 0 && j < c_.rows && i < c_.columns) {  // across the east-west street, east of the junction
          const float xc0 = x + s + 1.5f, xc1 = xc0 + crossing;
          crossings.push_back({xc0, z - s - 0.5f, xc1, z + s + 0.5f});
          for (float t = z - s + 0.8f; t < z + s - 0.5f; t += 1.2f) zebra.push_back({xc0 + 0.2f, t, xc1 - 0.2f, t});
        }
      }
    }
    // Each kind of paint is one mesh over the whole city: one draw call each (cheaper here than
    // tiles the renderer could leave out).
    auto paint = [&](const char* name, const std::vector<std::array<float, 4>>& lines, float width, Rgb colour,
                     float dash, float gap) {
      // Each list becomes a child object of its own, because width, colour and dashes are set for
      // a whole Markings component.
      DataValue object = Object(name);
      AddComponent(object, Markings(lines, width, colour, dash, gap));
      AddChild(streets, std::move(object));
    };
    paint("CentreLines", centre, 0.15f, kYellow, 0.0f, 0.0f);
    paint("LaneLines", lanes, 0.15f, kWhite, 3.0f, 6.0f);
    paint("StopLines", stops, 0.4f, kWhite, 0.0f, 0.0f);
    paint("ZebraCrossings", zebra, 0.6f, kWhite, 0.0f, 0.0f);
    DataValue walk = Object("CrossingWalkways");
    // At 0.02 the walkway has the same height as the paint, which is the default in Markings().
    AddComponent(walk, Walkway(crossings, 0.02f));
    AddChild(streets, std::move(walk));
    return streets;
  }

  // The paths name labels that Canvas() makes. They are plain strings, so it does not matter that
  // the canvas is added to the scene later, but the names must match exactly.
  DataValue HeistManagerObject() {
    DataValue manager = Object("HeistManager");
    const std::string hud = "HeistCanvas/";
    AddComponent(manager, Component("HeistManager",
                                    Fields({{"moneyText", Ref(hud + "TimerPanel/Loot")},
                                            {"timerText", Ref(hud + "TimerPanel/Timer")},
                                            {"accountMoneyText", Ref(hud + "EndDialog/AccountValue")},
                                            {"dialoguePanel", Ref(hud + "EndDialog")},
                                            {"robAmountText", Ref(hud + "EndDialog/LootValue")},
                                            {"bankAccountText", Ref(hud + "EndDialog/AccountCaption")}})));
    return manager;
  }

  // The bank fills the middle lot on the west side of its block, facing the street.
  float BankFrontX() const { return c_.BlockCentreX(c_.bank.column) - c_.blockSize * 0.5f; }
  // The lane on the east half of the player's street. The start position, the camera and the
  // robbery point all use it, so driving straight on leads into the marker.
  float PlayerLaneX() const { return c_.StreetX(c_.playerStreet) + Lane(); }

  DataValue Bank() {
    const float z = c_.BlockCentreZ(c_.bank.row);
    // The building line: the inner edge of the pavement on the west side. It is the bank's origin,
    // with the building extending from it toward +x.
    const float front = BankFrontX() + c_.pavementWidth;
    DataValue bank = Object("Bank", {front, c_.kerbHeight, z});
    DataValue boxes = DataValue::MakeArray();
    const Rgb stone{0.90f, 0.88f, 0.82f}, gold{0.85f, 0.66f, 0.18f};
    // 26 m wide about x = 14, so the hall starts 1 m behind the building line, while the steps in
    // front of it start on the line.
    boxes.Push(Box(14, 0, 0, 26, 16, 30, stone, true));          // hall
    boxes.Push(Box(1.5f, 0, 0, 3, 0.6f, 26, stone, true));      // steps
    for (float cz = -11; cz <= 11; cz += 4.4f) {
      boxes.Push(Box(2.2f, 0.6f, cz, 1.2f, 11, 1.2f, stone, true));  // columns
    }
    boxes.Push(Box(1.4f, 11.6f, 0, 3.6f, 2.2f, 28, stone, false));  // portico roof
    boxes.Push(Box(0.6f, 13.8f, 0, 1.0f, 2.4f, 16, gold, false));   // the gold sign board
    boxes.Push(Box(14, 16, 0, 26.4f, 1.0f, 30.4f, gold, false));    // gold cornice
    AddComponent(bank, Boxes(std::move(boxes)));
    // The robbery point: the northbound lane in front of the bank.
    const float localX = PlayerLaneX() - front;
    // The bank stands on the pavement, so the point goes down by the kerb height to reach the
    // road. On the street just west of the bank's block, with 14 m streets and 4 m pavements, the
    // lane is at 3.5 and the front at 11 from the centre line, giving x = -7.5.
    DataValue point = Object("RobberyPoint", {localX, -c_.kerbHeight, 0});
    // The trigger is centred 2 m up and 4 m high, so it starts at the road. It covers most of the
    // northbound half: 7 - 0.6 = 6.4 m.
    AddComponent(point, Component("BoxCollider", Fields({{"isTrigger", true}, {"center", Vec3(0, 2, 0)},
                                                         {"size", Vec3(c_.streetWidth * 0.5f - 0.6f, 4, 10)}})));
    AddComponent(point, Component("StartHeistTrigger",
                                  Fields({{"heistManager", Ref("HeistManager")},
                                          {"RobDialog", Ref("HeistCanvas/RobDialog")},
                                          {"EndRob", Ref("DropPoint/EndRob")},
                                          {"acceptButton", Ref("HeistCanvas/RobDialog/Accept")},
                                          {"rejectButton", Ref("HeistCanvas/RobDialog/Reject")}})));
    // Half the width of the painted square, 3 m in a 14 m street. The square is 10 m long like the
    // trigger, so what the player sees matches where the robbery is offered.
    const float hw = c_.streetWidth * 0.25f - 0.5f;
    // Four lines end to end make the square. They lie at 0.03, just above the 0.02 of the street
    // paint, so the two do not fight for the same depth.
    AddComponent(point, Markings({{-hw, -5, hw, -5}, {hw, -5, hw, 5}, {hw, 5, -hw, 5}, {-hw, 5, -hw, -5}}, 0.5f, kAmber,
                                 0.0f, 0.0f, 0.03f));
    AddChild(bank, std::move(point));
    return bank;
  }

  // Street i runs along the west side of column i, so the block's column serves directly as the
  // street index.
  DataValue DropPoint() {
    const float x = c_.StreetX(c_.dropPoint.column), z = c_.BlockCentreZ(c_.dropPoint.row);
    DataValue drop = Object("DropPoint", {x, 0, z});
    // Spans the whole street, so the drop counts in either direction of travel.
    AddComponent(drop, Component("BoxCollider", Fields({{"isTrigger", true}, {"center", Vec3(0, 2, 0)},
                                                        {"size", Vec3(c_.streetWidth, 4, 12)}})));
    AddComponent(drop, Component("DropPointTrigger", Fields({{"heistManager", Ref("HeistManager")}})));
    DataValue marker = Object("EndRob");
    // The marker is a child that starts switched off, while the trigger sits on the parent and
    // stays active. StartHeistTrigger gets this marker as EndRob.
    marker.Set("active", false);
    DataValue boxes = DataValue::MakeArray();
    const float s = c_.streetWidth * 0.5f;
    boxes.Push(Box(-s - 1.0f, 0, 0, 0.8f, 30, 0.8f, kGreen, false));  // two tall beacons either side
    boxes.Push(Box(s + 1.0f, 0, 0, 0.8f, 30, 0.8f, kGreen, false));
    // The beam is 2.8 m longer than the street is wide. With 14 m that reaches 8.4 m to each side,
    // exactly the outer faces of the beacons. None of these boxes is solid, so cars are not
    // stopped by them.
    boxes.Push(Box(0, 7.0f, 0, c_.streetWidth + 2.8f, 0.8f, 0.8f, kGreen, false));  // a gantry over the street
    AddComponent(marker, Boxes(std::move(boxes)));
    DataValue square = Object("Square");
    AddComponent(square, Markings({{-s + 0.5f, -6, s - 0.5f, -6}, {s - 0.5f, -6, s - 0.5f, 6}, {s - 0.5f, 6, -s + 0.5f, 6},
                                   {-s + 0.5f, 6, -s + 0.5f, -6}},
                                  0.6f, kGreen, 0.0f, 0.0f, 0.03f));
    AddChild(marker, std::move(square));
    AddChild(drop, std::move(marker));
    return drop;
  }

  // ---- the HUD (canvas pixels at 1920 x 1080, scaled by height) ----

  static DataValue Rect(Vec2Pair anchorMin, Vec2Pair anchorMax, Vec2Pair pivot, Vec2Pair size) {
    // Where both anchors are equal, the size is the size in pixels. Where they differ, the
    // rectangle stretches with its parent and the size is added to the parent's, so it can be zero
    // or negative.
    return Component("RectTransform", Fields({{"anchorMin", Vec2(anchorMin.x, anchorMin.y)},
                                              {"anchorMax", Vec2(anchorMax.x, anchorMax.y)},
                                              {"pivot", Vec2(pivot.x, pivot.y)},
                                              {"sizeDelta", Vec2(size.x, size.y)}}));
  }
  // Writes the position even when it is zero, unlike Object(). It is the offset of the pivot from
  // the anchor, with y up, so elements hung from the top have negative y.
  static DataValue UiObject(const std::string& name, float x, float y) {
    DataValue object = Object(name);
    DataValue transform = DataValue::MakeObject();
    transform.Set("position", Vec3(x, y, 0));
    object.Set("transform", std::move(transform));
    return object;
  }
  // Style and alignment go into the file as bare numbers; the alignments in use are named at the
  // top of Canvas().
  static DataValue Label(const std::string& name, float x, float y, Vec2Pair aMin, Vec2Pair aMax, Vec2Pair pivot,
                         Vec2Pair size, const std::string& text, int fontSize, int style, int alignment,
                         DataValue colour) {
    DataValue label = UiObject(name, x, y);
    AddComponent(label, Rect(aMin, aMax, pivot, size));
    AddComponent(label, Component("Text", Fields({{"text", text}, {"fontSize", fontSize}, {"fontStyle", style},
                                                  {"alignment", alignment}, {"color", std::move(colour)}})));
    return label;
  }
  static DataValue Panel(const std::string& name, float x, float y, Vec2Pair aMin, Vec2Pair aMax, Vec2Pair pivot,
                         Vec2Pair size, DataValue colour) {
    DataValue panel = UiObject(name, x, y);
    AddComponent(panel, Rect(aMin, aMax, pivot, size));
    AddComponent(panel, Component("Image", Fields({{"color", std::move(colour)}})));
    return panel;
  }
  // A panel centred in its parent, with a label stretched over it. The anchors (0, 0) to (1, 1)
  // and a zero size make the label follow the button's size, and alignment 4 is the value Canvas()
  // calls kCentre.
  static DataValue ButtonObject(const std::string& name, float x, float y, Vec2Pair size, const std::string& text,
                                DataValue colour, DataValue textColour) {
    DataValue button = Panel(name, x, y, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, std::move(colour));
    AddComponent(button, Component("Button"));
    AddChild(button, Label("Label", 0, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, text, 40, 1, 4, std::move(textColour)));
    return button;
  }

  DataValue Canvas() {
    constexpr int kCentre = 4, kLeft = 3, kRight = 5, kUpperCentre = 1;
    const DataValue panel = Colour(0x10 / 255.0f, 0x13 / 255.0f, 0x18 / 255.0f, 0.8f);
    const DataValue white = Colour(1, 1, 1);
    // The byte values are divided by 255 because colours are given from 0 to 1. The amber below
    // has green 0xB0 / 255 = 0.69, the same as kAmber, so the text matches the marker on the road
    // it speaks of.
    const DataValue grey = Colour(0x8A / 255.0f, 0x93 / 255.0f, 0xA0 / 255.0f);
    const DataValue amber = Colour(1.0f, 0xB0 / 255.0f, 0.0f);
    const DataValue green = Colour(0x39 / 255.0f, 0xD3 / 255.0f, 0x53 / 255.0f);
    DataValue canvas = Object("HeistCanvas");
    AddComponent(canvas, Component("Canvas", Fields({{"sortingOrder", 5}, {"referenceWidth", 1920},
                                                     {"referenceHeight", 1080}, {"matchWidthOrHeight", 1}})));
  // The canvas's own rectangle is the scaled screen its children are laid out in.
  AddComponent(canvas, Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}));
    // The paths name elements added further down in this function. The strings are not checked
    // here, so a wrong one does not show while the scene is being built.
    AddComponent(canvas, Component("HeistHud", Fields({{"heistManager", Ref("HeistManager")},
                                                       {"timerPanel", Ref("HeistCanvas/TimerPanel")},
                                                       {"objectiveText", Ref("HeistCanvas/Objective/Text")},
                                                       {"closeDialogButton", Ref("HeistCanvas/EndDialog/Close")}})));
    AddComponent(canvas, Component("DropPointArrow", Fields({{"heistManager", Ref("HeistManager")},
                                                             {"target", Ref("DropPoint")},
                                                             {"panel", Ref("HeistCanvas/DropArrow")},
                                                             {"arrowImage", Ref("HeistCanvas/DropArrow/Arrow")},
                                                             {"distanceText", Ref("HeistCanvas/DropArrow/Distance")}})));
    // Objective, top left.
    DataValue objective = Panel("Objective", 32, -32, {0, 1}, {0, 1}, {0, 1}, {640, 76}, panel);
    // The label stretches with the panel, less 48 px, and is shifted by 24, which leaves a margin
    // of 24 px on both sides: 640 - 48 = 592 px for the text.
    AddChild(objective, Label("Text", 24, 0, {0, 0}, {1, 1}, {0, 0.5f}, {-48, 0},
                              "Rob the bank: drive into the amber marker", 28, 0, kLeft, white));
    AddChild(canvas, std::move(objective));
    // Timer and loot, top centre.
    DataValue timer = Panel("TimerPanel", 0, -32, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {440, 200}, panel);
    // Starts hidden; HeistHud is given this panel by path.
    timer.Set("active", false);
    AddChild(timer, Label("Timer", 0, -14, {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, "00:01:40", 84, 1, kUpperCentre, white));
    AddChild(timer, Label("LootCaption", 28, 18, {0, 0}, {0, 0}, {0, 0}, {150, 70}, "LOOT $", 30, 1, kLeft, grey));
    // Anchored to the panel's right edge and aligned right, so a growing number extends to the
    // left, toward its caption.
    AddChild(timer, Label("Loot", -28, 18, {1, 0}, {1, 0}, {1, 0}, {250, 70}, "0", 56, 1, kRight, green));
    AddChild(canvas, std::move(timer));
    // The arrow to the drop point and its distance, under the timer while a heist runs.
    DataValue arrow = Panel("DropArrow", 0, -248, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {440, 132}, panel);
    // Starts hidden like the timer. The timer panel reaches from -32 down to -232, and this one
    // begins at -248, which leaves 16 px between them.
    arrow.Set("active", false);
    DataValue arrowImage = UiObject("Arrow", 22, 0);
    AddComponent(arrowImage, Rect({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {116, 116}));
    AddComponent(arrowImage, Component("Image"));
    AddChild(arrow, std::move(arrowImage));
    AddChild(arrow, Label("Caption", -28, -14, {1, 1}, {1, 1}, {1, 1}, {270, 44}, "DROP POINT", 30, 1, kRight, grey));
    AddChild(arrow, Label("Distance", -28, 14, {1, 0}, {1, 0}, {1, 0}, {270, 70}, "0 m", 56, 1, kRight, white));
    AddChild(canvas, std::move(arrow));
    // The robbery dialog.
    DataValue rob = Panel("RobDialog", 0, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {920, 460}, panel);
    // Starts hidden. StartHeistTrigger holds the paths of this dialog and of its two buttons, so
    // their names are fixed by Bank().
    rob.Set("active", false);
    AddChild(rob, Label("Title", 0, -36, {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, "ROB THE BANK?", 64, 1, kUpperCentre, amber));
    AddChild(rob, Label("Body", 0, 30, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 120},
                        "Grab the cash and reach the green drop point.\nThe loot drains away by the second,\nand the police will give chase.",
                        30, 0, kCentre, white));
    // The buttons are 360 px wide and centred 200 px to either side, which leaves 40 px between
    // them.
    AddChild(rob, ButtonObject("Accept", -200, -150, {360, 110}, "ROB IT", amber, Colour(0, 0, 0)));
    AddChild(rob, ButtonObject("Reject", 200, -150, {360, 110}, "NOT NOW", Colour(0.22f, 0.25f, 0.30f), white));
    AddChild(canvas, std::move(rob));
    // The end-of-heist dialog.
    DataValue end = Panel("EndDialog", 0, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {920, 520}, panel);
    AddChild(end, Label("Title", 0, -36, {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, "HEIST COMPLETE", 64, 1, kUpperCentre, amber));
    // Captions hang from the left edge and values from the right one, at the same height, so each
    // pair reads as a row.
    AddChild(end, Label("AccountCaption", 60, 60, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {400, 70}, "BANK ACCOUNT $", 34, 1,
                        kLeft, grey));
    AddChild(end, Label("AccountValue", -60, 60, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {400, 80}, "0", 64, 1, kRight, white));
    AddChild(end, Label("LootCaption", 60, -40, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {400, 70}, "LOOT $", 34, 1, kLeft, grey));
    AddChild(end, Label("LootValue", -60, -40, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {400, 80}, "0", 64, 1, kRight, green));
    AddChild(end, ButtonObject("Close", 0, -180, {360, 100}, "DRIVE ON", Colour(0.22f, 0.25f, 0.30f), white));
    AddChild(canvas, std::move(end));
    return canvas;
  }

  // ---- traffic and police ----

  struct Loop {
    // Never empty: LoopPoints() adds at least one point for each of the four sides.
    std::vector<std::array<float, 3>> points;  ///< x, z, yaw toward the next point
  };

  Loop LoopPoints(const PatrolLoop& patrol) const {
    // Clockwise seen from above (north up), in the right-hand lanes, which lie inside the rectangle.
    const float west = c_.StreetX(patrol.from.column) + Lane();
    // Street to.column + 1 is the east side of the last column. The reader of the description has
    // checked that the block is in the grid, so this street exists.
    const float east = c_.StreetX(patrol.to.column + 1) - Lane();
    const float south = c_.StreetZ(patrol.from.row) + Lane();
    const float north = c_.StreetZ(patrol.to.row + 1) - Lane();
    // The order south-west, north-west, north-east, south-east makes the loop start northward
    // along the west street, where the right-hand lane is the one with the greater x.
    const std::array<std::array<float, 2>, 4> corners = {{{west, south}, {west, north}, {east, north}, {east, south}}};
    Loop loop;
    for (int side = 0; side < 4; ++side) {
      const auto& a = corners[static_cast<size_t>(side)];
      const auto& b = corners[static_cast<size_t>((side + 1) % 4)];
      const float length = std::hypot(b[0] - a[0], b[1] - a[1]);
      // Rounded down, so points are 30 m apart or more on any side longer than that, and a short
      // side still gets one. Around a single default block a side is 124 - 7 = 117 m, which gives
      // 3 steps of 39 m and 12 points in all.
      const int steps = std::max(1, static_cast<int>(length / 30.0f));
      // Arguments in the order x, z make 0 degrees point to +z and 90 degrees to +x, the same yaw
      // that the scene uses.
      const float yaw = std::atan2(b[0] - a[0], b[1] - a[1]) * 57.29578f;
      // Stops short of the side's end, because that corner is the first point of the next side.
      // Including it would put two waypoints in the same place.
      for (int k = 0; k < steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        loop.points.push_back({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, yaw});
      }
    }
    return loop;
  }

  // Writes each loop as a ring of waypoints. Police() calls LoopPoints() for the same patrols, so
  // the cars start on exactly these points.
  DataValue Traffic() {
    DataValue traffic = Object("Traffic");
    AddComponent(traffic, Component("TrafficRegistry"));
    for (size_t l = 0; l < c_.patrols.size(); ++l) {
      const Loop loop = LoopPoints(c_.patrols[l]);
      const std::string loopName = "Loop_" + std::to_string(l);
      DataValue loopObject = Object(loopName);
      for (size_t k = 0; k < loop.points.size(); ++k) {
        char name[32], next[32];
        std::snprintf(name, sizeof name, "TW_%03zu", k);
        // The remainder closes the ring: in a loop of 12 points TW_011 leads back to TW_000.
        std::snprintf(next, sizeof next, "TW_%03zu", (k + 1) % loop.points.size());
        DataValue waypoint = Object(name, {loop.points[k][0], 0.5f, loop.points[k][1]});
        // The reference is a full path from the scene's root, so it must repeat the names given to
        // the traffic object and to this loop.
        AddComponent(waypoint, Component("TrafficWaypoint", Fields({{"nextWaypoint", Ref("Traffic/" + loopName + "/" + next)},
                                                                    {"radius", 7.0f}})));
        AddChild(loopObject, std::move(waypoint));
      }
      AddChild(traffic, std::move(loopObject));
    }
    return traffic;
  }

  /// A police car from its template: the body, wheels and lights, without the racing runtime's parts.
  std::optional<DataValue> PoliceCar(const std::string& templatePath, const std::string& name, const Pose& pose) {
    // Takes a new copy of the template for each car, strips the racing parts, rewrites the
    // references for the car's new place and only then gives it its name and pose.
    DataValue source = readTemplate_(templatePath);
    if (!source.IsObject()) {
      // A missing template costs this car alone. The message is recorded and the rest of the scene
      // is still built, so the caller has to look at the errors as well as at the result.
      errors_.push_back("the police car template \"" + templatePath + "\" is missing");
      return std::nullopt;
    }
    // Matched by component type at any depth of the template, not just on its root.
    static const std::vector<std::string> kRacingParts = {"VornNavigateTWaypoints", "VornCarControllerAI",
                                                          "VornCarControllInput",   "VornPlayerControls",
                                                          "VornDrivetrain",         "VornCarDamage",
                                                          "VornCarVisuals",         "VornWheel",
                                                          "VornCarSounds",          "VornCarEffects",
                                                          "SG_Nitro",               "NosEffect"};
    // The racing car's exhaust, tyre smoke and nitro flames follow its drivetrain, which stays behind.
    static const std::vector<std::string> kRacingChildren = {"Effects"};
    // Has to be read before the name is replaced further down; the references in the template
    // still begin with it.
    const std::string oldRoot = source.StringOr("name", "");
    // Goes through the whole object tree and rebuilds both lists from what is to be kept, which
    // avoids erasing elements while walking over them. It is a std::function because a lambda
    // cannot call itself by name otherwise.
    std::function<void(DataValue&)> strip = [&](DataValue& object) {
      if (DataValue* components = object.Find("components"); components && components->IsArray()) {
        DataValue kept = DataValue::MakeArray();
        for (DataValue& component : components->AsArray()) {
          const std::string type = component.StringOr("type", "");
          if (std::find(kRacingParts.begin(), kRacingParts.end(), type) == kRacingParts.end()) kept.Push(component);
        }
        *components = std::move(kept);
      }
      if (DataValue* children = object.Find("children"); children && children->IsArray()) {
        DataValue kept = DataValue::MakeArray();
        for (DataValue& child : children->AsArray()) {
          const std::string childName = child.StringOr("name", "");
          // A racing child is dropped together with everything below it, so there is no need to
          // strip it first.
          if (std::find(kRacingChildren.begin(), kRacingChildren.end(), childName) != kRacingChildren.end()) continue;
          // Before the push, since the push copies the child: stripping afterwards would leave the
          // racing parts in the copy.
          strip(child);
          kept.Push(child);
        }
        *children = std::move(kept);
      }
    };
    strip(source);
    // References inside the template name its root; in the scene the car lives under "Police".
    const std::string newRoot = "Police/" + name;
    // Walks over every value of the template, because a reference can sit at any depth, for
    // example inside an array of wheels.
    std::function<void(DataValue&)> rebase = [&](DataValue& value) {
      if (value.IsObject()) {
        // Only an object whose single member is a string named "ref" counts as a reference. An
        // object with further members is searched like any other.
        if (DataValue* ref = value.Find("ref"); ref && ref->IsString() && value.Size() == 1) {
          const std::string& path = ref->AsString();
          // With a root called "Car", the path "Car" becomes "Police/PoliceAI_00" and
          // "Car/Wheels/WheelFL" becomes "Police/PoliceAI_00/Wheels/WheelFL". The slash in the
          // second test keeps "CarPark/Door" from matching, and paths that begin elsewhere stay as
          // they are.
          if (path == oldRoot) {
            *ref = DataValue(newRoot);
          } else if (path.rfind(oldRoot + "/", 0) == 0) {
            *ref = DataValue(newRoot + path.substr(oldRoot.size()));
          }
          return;
        }
        // The keys are collected first, so the member list is not being walked while its values
        // are changed.
        std::vector<std::string> keys;
        for (const auto& member : value.AsObject()) keys.push_back(member.first);
        for (const std::string& key : keys) rebase(*value.Find(key));
      } else if (value.IsArray()) {
        for (DataValue& item : value.AsArray()) rebase(item);
      }
    };
    rebase(source);
    // This name must be the one in newRoot, or the references just rewritten would lead nowhere.
    source.Set("name", name);
    DataValue transform = DataValue::MakeObject();
    transform.Set("position", Vec3(pose.x, pose.y, pose.z));
    transform.Set("rotation", Vec3(0, pose.yaw, 0));
    // Replaces the template's root transform as a whole, so no offset stored there is carried into
    // the city.
    source.Set("transform", std::move(transform));
    return source;
  }

  // Makes two kinds of cars from the same stripping step: patrol cars that get a PoliceAI
  // component, and pursuers that get a PoliceCarController.
  DataValue Police() {
    DataValue police = Object("Police");
    // Counts over all loops, so names stay unique under "Police". It also advances for a car whose
    // template is missing, which leaves a gap in the numbers.
    int number = 0;
    for (size_t l = 0; l < c_.patrols.size(); ++l) {
      const PatrolLoop& patrol = c_.patrols[l];
      const Loop loop = LoopPoints(patrol);
      for (int k = 0; k < patrol.cars; ++k) {
        // Spread along the loop, each a little behind a waypoint so it heads for that one first.
        const float share = std::fmod(patrol.startAt + static_cast<float>(k) / static_cast<float>(patrol.cars), 1.0f);
        // Two cars from startAt 0.75 get the shares 0.75 and 0.25, since the sum wraps at 1; in a
        // loop of 12 points they take points 9 and 3. The minimum guards against rounding up to
        // the size of the list.
        const size_t at = std::min(loop.points.size() - 1, static_cast<size_t>(share * static_cast<float>(loop.points.size())));
        const auto& point = loop.points[at];
        // The yaw is stored in degrees for the scene file, while sin and cos need radians.
        const float yaw = point[2] * 0.0174533f;
        char name[40];
        std::snprintf(name, sizeof name, "PoliceAI_%02d", number++);
        // Moved 12 m back against the heading: at yaw 0 only z is reduced, at 90 degrees only x.
        const Pose pose{point[0] - std::sin(yaw) * 12.0f, 0.3f, point[1] - std::cos(yaw) * 12.0f, point[2]};
        std::optional<DataValue> car = PoliceCar(patrol.carTemplate, name, pose);
        if (!car) continue;
        const std::string path = std::string("Police/") + name;
        // The component names the rear wheels B for back, the template R, so wheelBR takes
        // WheelRR. The fields ending in g take the Model child of the same wheel. A template for
        // these cars must have this layout under "Wheels".
        AddComponent(*car, Component("PoliceAI", Fields({{"wheelFR", Ref(path + "/Wheels/WheelFR")},
                                                         {"wheelFL", Ref(path + "/Wheels/WheelFL")},
                                                         {"wheelBR", Ref(path + "/Wheels/WheelRR")},
                                                         {"wheelBL", Ref(path + "/Wheels/WheelRL")},
                                                         {"wheelFRg", Ref(path + "/Wheels/WheelFR/Model")},
                                                         {"wheelFLg", Ref(path + "/Wheels/WheelFL/Model")},
                                                         {"wheelBRg", Ref(path + "/Wheels/WheelRR/Model")},
                                                         {"wheelBLg", Ref(path + "/Wheels/WheelRL/Model")},
                                                         {"rb", Ref(path)},
                                                         {"centerOfMassOffset", Vec3(0, 0.3f, 0)},
                                                         {"maxSpeed", 70.0f}})));
        AddChild(police, std::move(*car));
      }
    }
    for (size_t p = 0; p < c_.pursuers.size(); ++p) {
      const Pursuer& pursuer = c_.pursuers[p];
      char name[40];
      std::snprintf(name, sizeof name, "Pursuer_%02zu", p);
      // One street width east of the crossing street's centre line. In a 14 m street that is 7 m
      // past the kerb, just clear of the junction.
      const float x = c_.StreetX(pursuer.startColumn) + c_.streetWidth;
      const float z = c_.StreetZ(pursuer.street) - Lane();  // eastbound lane
      std::optional<DataValue> car = PoliceCar(pursuer.carTemplate, name, {x, 0.3f, z, 90.0f});
      if (!car) continue;
      const std::string path = std::string("Police/") + name;
      DataValue wheels = DataValue::MakeArray();
      for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        // The sixth letter is F in WheelFL and WheelFR and R in the other two, so the front wheels
        // steer and the rear wheels drive and brake.
        const bool front = wheel[5] == 'F';
        wheels.Push(Fields({{"wheelModel", Ref(path + "/Wheels/" + wheel + "/Model")},
                            {"wheelCollider", Ref(path + "/Wheels/" + wheel)},
                            {"isTraction", !front},
                            {"isSteering", front},
                            {"isBraking", !front}}));
      }
      // Besides the wheels, the template has to contain a child named "Center" for this reference
      // to resolve.
      AddComponent(*car, Component("PoliceCarController",
                                   Fields({{"COM", Ref(path + "/Center")}, {"wheels", std::move(wheels)}, {"maxSpeed", 700.0f}})));
      AddChild(police, std::move(*car));
    }
    return police;
  }

  DataValue PlayerStart() {
    // 20 m north of the middle of the southernmost street, just above the road. The camera is
    // placed 7.5 m behind this point in the same lane, so the two should be moved together.
    DataValue start = Object("PlayerStart", {PlayerLaneX(), 0.4f, c_.StreetZ(0) + 20.0f});
    DataValue decals = DataValue::MakeArray();
    for (const std::string& path : shared_.decals) {
      // Each path is wrapped in an object of its own, since the component's list holds records and
      // not bare strings.
      DataValue decal = DataValue::MakeObject();
      decal.Set("path", path);
      decals.Push(std::move(decal));
    }
    AddComponent(start, Component("CityPlayerCar", Fields({{"decalTextures", std::move(decals)}})));
    return start;
  }

  DataValue CameraObject() {
    DataValue camera = Object("CityCamera", {PlayerLaneX(), 3.4f, c_.StreetZ(0) + 12.5f});
    camera.Set("tag", "MainCamera");
    // The far plane is nearer than the far end of the default city, which measures 1006 m across,
    // so distant blocks are cut off.
    AddComponent(camera, Component("Camera", Fields({{"fieldOfView", 60}, {"nearClipPlane", 0.3f}, {"farClipPlane", 700}})));
    AddComponent(camera, Component("CityChaseCamera"));
    AddComponent(camera, Component("AudioListener"));
    // The race's touch pedals and tilt steering go on the car at the first touch, as in a race.
    AddComponent(camera, Component("TouchDrivingSwitch"));
    return camera;
  }

  static DataValue Sun() {
    DataValue sun = Object("Sun");
    // Written out by hand because Pose holds only a yaw, and the sun needs a downward pitch too.
    DataValue transform = DataValue::MakeObject();
    transform.Set("rotation", Vec3(50, -35, 0));
    sun.Set("transform", std::move(transform));
    // Hard shadows: the city fills the screen with shadowed walls, and soft ones cost a third of the frame
    // on a software renderer.
    AddComponent(sun, Component("Light", Fields({{"type", 1}, {"intensity", 1.1f}, {"shadows", 1}})));
    return sun;
  }

  static DataValue PauseMenu() {
    DataValue menu = Object("PauseMenu");
    AddComponent(menu, Component("CityPauseMenu"));
    return menu;
  }

  // Places the route's points evenly on a circle around the city's centre. With 16 points and a
  // radius of 460 m they are 22.5 degrees, about 180 m, apart.
  DataValue Aeroplane() {
    DataValue points = DataValue::MakeArray();
    for (int k = 0; k < c_.planePoints; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(c_.planePoints);
      points.Push(Vec3(std::cos(a) * c_.planeRadius, c_.planeHeight, std::sin(a) * c_.planeRadius));
    }
    // The starting position equals the point for k = 0, where the cosine is 1 and the sine 0.
    DataValue plane = Object("Aeroplane", {c_.planeRadius, c_.planeHeight, 0});
    AddComponent(plane, Component("PlaneScript", Fields({{"speed", c_.planeSpeed}, {"rotationSpeed", 1.5f},
                                                         {"points", std::move(points)}})));
    DataValue boxes = DataValue::MakeArray();
    const Rgb body{0.93f, 0.93f, 0.95f}, trim{0.12f, 0.35f, 0.75f};
    // Boxes are placed by their underside, so -1.6 with a height of 3.2 centres the fuselage on
    // the object's origin. The nose lies toward +z, the forward direction.
    boxes.Push(Box(0, -1.6f, 0, 3.2f, 3.2f, 26, body, false));     // fuselage
    boxes.Push(Box(0, -1.6f, 13.5f, 2.2f, 2.4f, 2, body, false));  // nose
    boxes.Push(Box(0, -0.8f, 1, 30, 0.5f, 4.5f, body, false));     // wings
    boxes.Push(Box(0, 0.2f, -11.5f, 10, 0.4f, 2.5f, body, false)); // tailplane
    boxes.Push(Box(0, 1.6f, -11.5f, 0.5f, 5, 3, trim, false));     // fin
    // 5 cm wider than the fuselage, so it stands out by 2.5 cm on each side and is not hidden
    // inside it.
    boxes.Push(Box(0, -0.2f, 0, 3.25f, 0.5f, 24, trim, false));    // stripe
    AddComponent(plane, Boxes(std::move(boxes)));
    return plane;
  }

  // Sets up the factory that creates the pedestrians and the helper for their waypoints. No
  // pedestrian is placed here: the factory gets the total over all areas as a number, and both
  // components get the empty roots from Build() by path.
  DataValue PedestrianTools() {
    DataValue tools = Object(kToolsRoot);
    DataValue models = DataValue::MakeArray();
    for (const std::string& path : PedestrianTemplatePaths()) models.Push(path);
    AddComponent(tools, Component("npcFactory", Fields({{"npcModels", std::move(models)},
                                                        {"waypointParent", Ref(kWaypointsRoot)},
                                                        {"npcParent", Ref(kPedestriansRoot)},
                                                        {"usualSpeed", 1.3f},
                                                        {"usualSpeedVariation", 0.3f},
                                                        {"npcRadius", 0.4f},
                                                        {"minFramesToWait", 0},
                                                        {"maxFramesToWait", 120},
                                                        {"numberToCreate", c_.pedestrianCount()}})));
    AddComponent(tools, Component("WaypointAssistant", Fields({{"waypointParent", Ref(kWaypointsRoot)},
                                                               {"corridorDistance", 18.0f},
                                                               {"agentRadius", 0.6f},
                                                               {"navMeshProbe", 1.0f},
                                                               {"minSquareSize", 8.0f},
                                                               {"waypointElevation", 0.0f}})));
    return tools;
  }

  const CityDescription& c_;
  const std::function<DataValue(const std::string&)>& readTemplate_;
  // Like the two members above it a reference, so the decal paths and the touch controls must stay
  // unchanged while the scene is built.
  const SharedParts& shared_;
  std::vector<std::string>& errors_;
  // The only source of chance in the builder. Any added, removed or reordered draw changes
  // everything drawn after it, even with the seed unchanged.
  engine::Random random_;
};

}  // namespace

// Supplies the factory's model list. The names must match the templates that exist, and the order
// sets their order in that list.
std::vector<std::string> PedestrianTemplatePaths() {
  return {"Pedestrians/Pedestrian_Red", "Pedestrians/Pedestrian_Blue", "Pedestrians/Pedestrian_Green",
          "Pedestrians/Pedestrian_Yellow"};
}

// The variant picks the colours and wraps after four. It must not be negative, since the remainder
// would then be a negative index.
DataValue PedestrianTemplate(const std::string& name, int variant) {
  const Rgb shirts[] = {{0.80f, 0.18f, 0.16f}, {0.16f, 0.36f, 0.78f}, {0.20f, 0.62f, 0.30f}, {0.92f, 0.74f, 0.14f}};
  const Rgb skins[] = {{0.92f, 0.76f, 0.62f}, {0.55f, 0.38f, 0.26f}, {0.78f, 0.58f, 0.42f}, {0.36f, 0.24f, 0.16f}};
  // The step of 3 gives variants 0 to 3 the skins 1, 0, 3 and 2, so within a round of four each
  // shirt goes with a different skin.
  const Rgb shirt = shirts[variant % 4], skin = skins[(variant * 3 + 1) % 4];
  const Rgb legs{0.16f, 0.17f, 0.22f};
  DataValue root = DataValue::MakeObject();
  root.Set("name", name);
  root.Set("layer", 12);  // "Pedestrian"
  // Speed and radius are the same as the usualSpeed and npcRadius values in PedestrianTools();
  // change them together.
  AddComponent(root, Component("NavMeshAgent", Fields({{"speed", 1.3f}, {"radius", 0.4f}, {"height", 1.8f},
                                                       {"acceleration", 4.0f}, {"angularSpeed", 240.0f}})));
  // Legs, torso and head in one mesh: a crowd of pedestrians costs one draw call each, and none
  // at all beyond the cull distance, where a person is a few pixels tall.
  DataValue body = DataValue::MakeArray();
  // The parts are stacked by their undersides: legs to 0.84, torso from 0.83 to 1.47, head from
  // 1.485 to 1.755. That is just under the agent's height of 1.8.
  body.Push(Box(0, 0, 0, 0.42f, 0.84f, 0.26f, legs, false));
  body.Push(Box(0, 0.83f, 0, 0.54f, 0.64f, 0.30f, shirt, false));
  body.Push(Box(0, 1.485f, 0, 0.27f, 0.27f, 0.27f, skin, false));
  DataValue person = Boxes(std::move(body));
  // The lookup cannot come back empty, because Boxes() always writes the "boxes" field and
  // Component() therefore keeps "fields".
  person.Find("fields")->Set("cullDistance", kPedestrianCullDistance);
  AddComponent(root, std::move(person));
  // A pocket torch; the factory switches it off.
  DataValue lights = DataValue::MakeObject();
  lights.Set("name", "Lights");
  DataValue torch = DataValue::MakeObject();
  torch.Set("name", "Torch");
  DataValue torchBox = DataValue::MakeArray();
  torchBox.Push(Box(0, 1.0f, 0.2f, 0.08f, 0.08f, 0.2f, {1.0f, 0.95f, 0.6f}, false));
  AddComponent(torch, Boxes(std::move(torchBox)));
  AddChild(lights, std::move(torch));
  AddChild(root, std::move(lights));
  // A template has the same outer layout as a scene, an "objects" list, here with the pedestrian
  // as its single entry.
  DataValue objects = DataValue::MakeArray();
  objects.Push(std::move(root));
  DataValue file = DataValue::MakeObject();
  file.Set("objects", std::move(objects));
  return file;
}

// Calls readTemplate once for each police car, and expects a value that is not an object when a
// template is missing. The scene is returned even then, without the cars concerned, so check
// errors before using the result.
DataValue BuildCityObjects(const CityDescription& city, const std::function<DataValue(const std::string&)>& readTemplate,
                           const SharedParts& shared, std::vector<std::string>& errors) {
  return Builder(city, readTemplate, shared, errors).Build();
}

}  // namespace vorn::city
