/*
 * Turns a JSON track description into a TrackDescription, or into readable lines saying what is
 * wrong with it. LoadTrackDescription reads a file, ReadMerged folds its chain of "extends" bases
 * into one object, and ParseTrackDescription reads the fields through a Reader. The Reader appends
 * problems to the caller's error list and carries on with a fallback value, so one pass can report
 * many mistakes. ParseTrackDescription compares the size of that list before and after to decide
 * between a result and nullopt. Length checks that need the whole road run last, and only when
 * nothing was reported before them.
 */
#include "race/trackbuild/TrackDescription.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

using engine::DataValue;

/// Control points farther than this from the origin on any axis are refused (m): 100 km.
constexpr float kCoordinateBound = 100000.0f;
/// Two points closer than this make no direction between them (m).
constexpr float kMinPointGap = 1.0f;
constexpr size_t kMaxPointsPerLine = 5000;
/// The shortest main centre line that makes a track (m, measured through the points).
constexpr double kMinCentreLine = 100.0;
/// The builder's mesh budget: every centre line together, measured through their points, may
/// not exceed this (m). The road is sampled every 0.5 m and meshed with scenery along it, so this
/// bounds the scene at a few hundred thousand samples; the longest shipped track is 4.5 km.
constexpr double kRoadBudget = 100000.0;

// Sums the straight gaps between neighbouring points, so a curve laid through them may be longer.
// Four corners of a 100 m square give 300 m open and 400 m closed; fewer than two points give 0.
double PolylineLength(const std::vector<TrackControlPoint>& points, bool closed) {
  double length = 0.0;
  for (size_t i = 1; i < points.size(); ++i) {
    length += engine::Vector3::Distance(points[i - 1].position, points[i].position);
  }
  if (closed && points.size() > 1) {
    length += engine::Vector3::Distance(points.back().position, points.front().position);
  }
  return length;
}

/// A scene or description name is a file name in its folder, never a path out of it.
bool IsPlainName(const std::string& name) {
  // Refusing a leading dot also rules out "..", and the length limit counts bytes without the
  // ".json" added later.
  if (name.empty() || name.size() > 120 || name.front() == '.' || name.front() == ' ') {
    return false;
  }
  // The cast matters where char is signed: the bytes of accented letters in UTF-8 would be
  // negative there and be taken for control characters.
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

/// Reads members with type checks; each problem names the description and the key.
class Reader {
 public:
  // Holds a reference to the caller's list, so that list must outlive the Reader.
  Reader(std::string label, std::vector<std::string>& errors) : label_(std::move(label)), errors_(errors) {}

  void Error(const std::string& where, const std::string& what) { errors_.push_back(label_ + ": " + where + " " + what); }

  // A missing key gives the fallback silently; a wrong type or a value outside the inclusive
  // limits is reported and gives the fallback too. The fallback itself is never checked against
  // the limits.
  float Number(const DataValue& object, const char* key, float fallback, const std::string& where,
               float minimum = -1e9f, float maximum = 1e9f) {
    const DataValue* value = object.Find(key);
    if (!value) {
      return fallback;
    }
    // NaN has to be stopped here: it compares false with both limits below and would pass the
    // range check.
    if (!value->IsNumber() || !std::isfinite(value->AsNumber())) {
      Error(where + "\"" + key + "\"", "must be a number");
      return fallback;
    }
    const float number = value->AsFloat();
    if (number < minimum || number > maximum) {
      Error(where + "\"" + key + "\"", "must be between " + Text(minimum) + " and " + Text(maximum));
      return fallback;
    }
    return number;
  }

  int Integer(const DataValue& object, const char* key, int fallback, const std::string& where, int minimum,
              int maximum) {
    const float number = Number(object, key, static_cast<float>(fallback), where, static_cast<float>(minimum),
                                static_cast<float>(maximum));
    // Refuses 2.5 rather than rounding it. When Number has already reported the value it returns
    // the whole fallback, so the same key is not reported a second time.
    if (number != std::floor(number)) {
      Error(where + "\"" + key + "\"", "must be a whole number");
      return fallback;
    }
    return static_cast<int>(number);
  }

  bool Bool(const DataValue& object, const char* key, bool fallback, const std::string& where) {
    const DataValue* value = object.Find(key);
    if (!value) {
      return fallback;
    }
    if (!value->IsBool()) {
      Error(where + "\"" + key + "\"", "must be true or false");
      return fallback;
    }
    return value->AsBool();
  }

  // An empty `allowed` accepts every text. The fallback is not compared with the list, which is
  // how "barriers" can come back empty although the empty text is not an option a file may give.
  std::string String(const DataValue& object, const char* key, const std::string& fallback, const std::string& where,
                     const std::vector<std::string>& allowed = {}) {
    const DataValue* value = object.Find(key);
    if (!value) {
      return fallback;
    }
    if (!value->IsString()) {
      Error(where + "\"" + key + "\"", "must be a text");
      return fallback;
    }
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), value->AsString()) == allowed.end()) {
      std::string list;
      for (const std::string& option : allowed) {
        list += (list.empty() ? "" : ", ") + option;
      }
      Error(where + "\"" + key + "\"", "must be one of " + list + ", not \"" + value->AsString() + "\"");
      return fallback;
    }
    return value->AsString();
  }

  // A bad entry is reported and left out while the rest is still read. The result may therefore be
  // shorter than the list, and is only usable when no error was added.
  std::vector<TrackControlPoint> Points(const DataValue& object, const char* key, const std::string& where,
                                        size_t minimum) {
    std::vector<TrackControlPoint> points;
    const DataValue* list = object.Find(key);
    if (!list || !list->IsArray()) {
      Error(where + "\"" + std::string(key) + "\"", "must be a list of points");
      return points;
    }
    float width = 12.0f;  // a point without a width keeps the previous point's
    for (size_t i = 0; i < list->Size(); ++i) {
      const DataValue& entry = list->AsArray()[i];
      const std::string at = where + "\"" + key + "\"[" + std::to_string(i) + "] ";
      TrackControlPoint point;
      const DataValue* position = entry.IsObject() ? entry.Find("p") : nullptr;
      if (!position || !position->IsArray() || position->Size() != 3 ||
          !std::all_of(position->AsArray().begin(), position->AsArray().end(),
                       [](const DataValue& v) { return v.IsNumber(); })) {
        Error(at, "needs \"p\": [x, y, z] in metres");
        continue;
      }
      // Tested on the value before it is narrowed to float; NaN fails the comparison and is
      // refused as well.
      const auto inBounds = [](const DataValue& v) { return std::fabs(v.AsNumber()) <= kCoordinateBound; };
      if (!std::all_of(position->AsArray().begin(), position->AsArray().end(), inBounds)) {
        Error(at, "lies beyond " + Text(kCoordinateBound / 1000.0f) + " km from the origin on some axis");
        continue;
      }
      point.position = {position->AsArray()[0].AsFloat(), position->AsArray()[1].AsFloat(),
                        position->AsArray()[2].AsFloat()};
      // Compares with the last point kept, not the previous entry of the list. With x at 0, 0.6
      // and 1.2 m, the second is refused and the third, 1.2 m from the first, is kept.
      if (!points.empty() && engine::Vector3::Distance(points.back().position, point.position) < kMinPointGap) {
        Error(at, "is less than " + Text(kMinPointGap) + " m from the point before it (points must not coincide)");
        continue;
      }
      // The width carries over but the bank does not: widths of 10, none, 14 give 10, 10, 14,
      // while a point without a bank is level. A refused width also keeps the previous one.
      width = Number(entry, "width", width, at, 4.0f, 40.0f);
      point.width = width;
      point.bank = Number(entry, "bank", 0.0f, at, -45.0f, 45.0f);
      points.push_back(point);
    }
    // Counts the entries as written, including those refused above.
    if (list->Size() > kMaxPointsPerLine) {
      Error(where + "\"" + std::string(key) + "\"", "has " + std::to_string(list->Size()) + " points; at most " +
                                                      std::to_string(kMaxPointsPerLine) + " are allowed");
    }
    // Counts only the points kept, so refused entries can lead to this line as well.
    if (points.size() < minimum) {
      Error(where + "\"" + std::string(key) + "\"", "needs at least " + std::to_string(minimum) + " points");
    }
    return points;
  }

  // On a problem this returns the default junction, the start of the main track, so the caller can
  // go on reading. Whether the track number fits the branch is checked by the caller.
  TrackJunction Junction(const DataValue& object, const char* key, const std::string& where) {
    TrackJunction junction;
    const DataValue* value = object.Find(key);
    if (!value || !value->IsObject()) {
      Error(where + "\"" + std::string(key) + "\"", "must be {\"track\": number, \"distance\": metres}");
      return junction;
    }
    const std::string at = where + "\"" + key + "\" ";
    junction.track = Integer(*value, "track", 0, at, 0, 100);
    junction.distance = Number(*value, "distance", 0.0f, at, 0.0f, 100000.0f);
    return junction;
  }

 private:
  static std::string Text(float v) {
    std::string text = std::to_string(v);
    // std::to_string writes six decimals. Zeros go first and then a bare point: 12.000000 becomes
    // "12." and then "12", while 0.500000 becomes "0.5". The point keeps the zeros of a whole
    // number such as 100 from being stripped.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

  std::string label_;
  std::vector<std::string>& errors_;
};

// The top-level keys a description may hold. A key newly read in ParseTrackDescription must be
// added here too, or files using it are refused; keys inside nested objects are not checked.
const std::vector<std::string> kKnownKeys = {
    "extends", "scene", "timeTrial", "closed", "style", "surface", "barriers", "seed", "spacing", "startLine",
    "runout", "gridSlots", "points", "pitLane", "subTracks", "checkpoints", "speedTraps", "referenceCar"};

}  // namespace

std::optional<TrackDescription> ParseTrackDescription(const DataValue& data, const std::string& name,
                                                      std::vector<std::string>& errors) {
  // The caller's list may already hold problems from elsewhere, so only its growth counts as
  // failure here.
  const size_t errorsBefore = errors.size();
  Reader read("track \"" + name + "\"", errors);
  if (!data.IsObject()) {
    read.Error("the description", "must be a JSON object");
    return std::nullopt;
  }
  // Without this a misspelt optional key would silently leave its default in place.
  for (const auto& [key, value] : data.AsObject()) {
    if (std::find(kKnownKeys.begin(), kKnownKeys.end(), key) == kKnownKeys.end()) {
      read.Error("\"" + key + "\"", "is not a description key");
    }
  }
  TrackDescription d;
  d.name = name;
  d.scene = read.String(data, "scene", "", "");
  if (d.scene.empty()) {
    read.Error("\"scene\"", "must name the scene");
  } else if (!IsPlainName(d.scene)) {
    read.Error("\"scene\"", "must be a plain name (no folders, no leading dot, at most 120 characters), not \"" +
                                d.scene + "\"");
  }
  d.timeTrial = read.Bool(data, "timeTrial", false, "");
  d.closed = read.Bool(data, "closed", true, "");
  d.style = read.String(data, "style", d.style, "", {"mountain", "countryside", "city", "ice", "beach"});
  d.surface = read.String(data, "surface", d.surface, "", {"asphalt", "concrete", "cobbles", "snow"});
  d.barriers = read.String(data, "barriers", "", "", {"both", "left", "right", "none"});
  // The lower limit of 0 keeps the conversion to unsigned from wrapping, and 1 << 30 still fits an
  // int.
  d.seed = static_cast<unsigned>(read.Integer(data, "seed", 1, "", 0, 1 << 30));
  d.spacing = read.Number(data, "spacing", d.spacing, "", 1.0f, 20.0f);
  d.startLine = read.Number(data, "startLine", 0.0f, "", 0.0f, 100000.0f);
  d.runout = read.Number(data, "runout", d.runout, "", 0.0f, 1000.0f);
  d.gridSlots = read.Integer(data, "gridSlots", d.gridSlots, "", 1, 40);
  // A closed track needs one point more than an open one.
  d.points = read.Points(data, "points", "", d.closed ? 4 : 3);

  // A null value means no lane, so a description that extends another can drop the inherited one.
  if (const DataValue* pit = data.Find("pitLane"); pit && !pit->IsNull()) {
    PitLaneDescription lane;
    const std::string at = "\"pitLane\" ";
    lane.entry = read.Number(*pit, "entry", 0.0f, at, 0.0f, 100000.0f);
    lane.exit = read.Number(*pit, "exit", 0.0f, at, 0.0f, 100000.0f);
    lane.side = read.String(*pit, "side", "right", at, {"left", "right"}) == "left" ? -1 : 1;
    lane.boxes = read.Integer(*pit, "boxes", lane.boxes, at, 1, 40);
    lane.offset = read.Number(*pit, "offset", lane.offset, at, 5.0f, 60.0f);
    lane.width = read.Number(*pit, "width", lane.width, at, 4.0f, 20.0f);
    lane.boxOffset = read.Number(*pit, "boxOffset", lane.boxOffset, at, 2.0f, 15.0f);
    // Number returns 0 for a missing key and 0 is also a valid distance, so presence is tested
    // separately.
    if (!pit->Find("entry") || !pit->Find("exit")) {
      read.Error(at, "needs \"entry\" and \"exit\"");
    }
    d.pitLane = lane;
  }

  if (const DataValue* subs = data.Find("subTracks"); subs && subs->IsArray()) {
    for (size_t i = 0; i < subs->Size(); ++i) {
      const DataValue& entry = subs->AsArray()[i];
      const std::string at = "\"subTracks\"[" + std::to_string(i) + "] ";
      SubTrackDescription sub;
      sub.name = read.String(entry, "name", "branch " + std::to_string(i + 1), at);
      sub.from = read.Junction(entry, "from", at);
      sub.to = read.Junction(entry, "to", at);
      // One point is enough because the two junctions supply the ends of the branch.
      sub.points = read.Points(entry, "points", at, 1);
      sub.open = read.Bool(entry, "open", true, at);
      // Sub-tracks count from 1 since 0 is the main track. The second entry is number 2 and may
      // join tracks 0 and 1, so no branch depends on itself or on a later one.
      const int number = static_cast<int>(i) + 1;
      if (sub.from.track >= number || sub.to.track >= number) {
        read.Error(at, "may only leave and rejoin the main track or an earlier sub-track");
      }
      d.subTracks.push_back(std::move(sub));
    }
  } else if (subs) {
    read.Error("\"subTracks\"", "must be a list");
  }

  // Both lists go into d.checkpoints, told apart by the speedTrap flag. A speed trap gets no extra
  // time, and an "extraTime" key on it is not read.
  auto readGates = [&](const char* key, bool speedTrap) {
    const DataValue* list = data.Find(key);
    if (!list) {
      return;
    }
    if (!list->IsArray()) {
      read.Error("\"" + std::string(key) + "\"", "must be a list");
      return;
    }
    for (size_t i = 0; i < list->Size(); ++i) {
      const std::string at = "\"" + std::string(key) + "\"[" + std::to_string(i) + "] ";
      CheckpointDescription gate;
      gate.distance = read.Number(list->AsArray()[i], "distance", 0.0f, at, 0.0f, 100000.0f);
      gate.extraTime = speedTrap ? 0.0f : read.Number(list->AsArray()[i], "extraTime", 0.0f, at, 0.0f, 600.0f);
      gate.speedTrap = speedTrap;
      d.checkpoints.push_back(gate);
    }
  };
  readGates("checkpoints", false);
  readGates("speedTraps", true);
  // Stable, so a checkpoint and a speed trap at the same distance keep the order they were read
  // in: checkpoint first.
  std::stable_sort(d.checkpoints.begin(), d.checkpoints.end(),
                   [](const CheckpointDescription& a, const CheckpointDescription& b) { return a.distance < b.distance; });

  // Each key left out keeps the default from ReferenceCar.
  if (const DataValue* car = data.Find("referenceCar")) {
    const std::string at = "\"referenceCar\" ";
    d.referenceCar.mu = read.Number(*car, "mu", d.referenceCar.mu, at, 0.1f, 3.0f);
    d.referenceCar.topSpeed = read.Number(*car, "topSpeed", d.referenceCar.topSpeed, at, 5.0f, 150.0f);
    d.referenceCar.accel = read.Number(*car, "accel", d.referenceCar.accel, at, 0.5f, 30.0f);
    d.referenceCar.brake = read.Number(*car, "brake", d.referenceCar.brake, at, 0.5f, 40.0f);
  }
  // Refused points are missing from the lists, so lengths measured after an error would mislead
  // and add false problems.
  if (errors.size() == errorsBefore) {
    const double main = PolylineLength(d.points, d.closed);
    if (main < kMinCentreLine) {
      // The cast cuts the fraction off, so 99.7 m is reported as 99 m and not as the 100 m that
      // would have passed.
      read.Error("\"points\"", "make a centre line of " + std::to_string(static_cast<int>(main)) +
                                   " m; a track needs at least " + std::to_string(static_cast<int>(kMinCentreLine)) +
                                   " m");
    }
    // Points compares each point only with the one before it, which leaves the closing gap from
    // last to first to be checked here.
    if (d.closed && d.points.size() > 1 &&
        engine::Vector3::Distance(d.points.back().position, d.points.front().position) < kMinPointGap) {
      read.Error("\"points\"", "end where they start: a closed track joins its last point to the first itself");
    }
    double total = main;
    for (const SubTrackDescription& sub : d.subTracks) {
      total += PolylineLength(sub.points, false);
    }
    if (d.pitLane) {
      // Counts a full lap whatever the entry and exit are: a 30 km track with 5 km of branches and
      // a pit lane comes to 65 km.
      total += main;  // a lane is at most a lap long
    }
    if (total > kRoadBudget) {
      read.Error("the description", "has " + std::to_string(static_cast<int>(total / 1000.0)) +
                                        " km of road; the builder's budget is " +
                                        std::to_string(static_cast<int>(kRoadBudget / 1000.0)) + " km");
    }
  }
  if (errors.size() != errorsBefore) {
    return std::nullopt;
  }
  return d;
}

namespace {

// Reads the base first, recursively, and then lays this file's keys over it, so the file nearest
// the one asked for wins.
std::optional<DataValue> ReadMerged(const std::filesystem::path& file, std::vector<std::string>& errors, int depth) {
  std::optional<DataValue> data = engine::ReadJsonFile(file);
  if (!data) {
    errors.push_back("cannot read the track description " + file.string());
    return std::nullopt;
  }
  const DataValue* extends = data->Find("extends");
  if (!extends) {
    return data;
  }
  // The depth limit is what ends a circle of descriptions. Depths 0 to 4 may extend another, so a
  // chain can be six files long.
  if (!extends->IsString() || !IsPlainName(extends->AsString()) || depth > 4) {
    errors.push_back(file.string() + ": \"extends\" must name another description (and not go round in circles)");
    return std::nullopt;
  }
  std::optional<DataValue> merged =
      ReadMerged(file.parent_path() / (extends->AsString() + ".json"), errors, depth + 1);
  if (!merged) {
    return std::nullopt;
  }
  // Replaces whole top-level values and does not merge inside them. If the base gives
  // "referenceCar" a topSpeed of 60 and this file gives only mu, the 60 is lost and the default 75
  // applies.
  for (const auto& [key, value] : data->AsObject()) {
    if (key != "extends") {
      merged->Set(key, value);
    }
  }
  merged->Set("extends", DataValue());  // already applied
  return merged;
}

}  // namespace

std::optional<TrackDescription> LoadTrackDescription(const std::filesystem::path& file,
                                                     std::vector<std::string>& errors) {
  std::optional<DataValue> data = ReadMerged(file, errors, 0);
  if (!data) {
    return std::nullopt;
  }
  // Copies all but "extends", which a merge leaves behind as a null entry, so the parser sees only
  // the track's own keys.
  DataValue cleaned = DataValue::MakeObject();
  for (const auto& [key, value] : data->AsObject()) {
    if (key != "extends") {
      cleaned.Set(key, value);
    }
  }
  // The name is the stem of the file asked for, "green_lands" for green_lands.json, so a problem
  // in an inherited value is also reported under that name and not the base's.
  return ParseTrackDescription(cleaned, file.stem().string(), errors);
}

}  // namespace vorn
