/*
 * Turns a city description in JSON into a CityDescription whose grid, blocks and loops can be
 * built. The text is parsed, the values found are laid over the defaults of the struct, and the
 * result is then checked against the rules the scene builder depends on. An unreadable file or bad
 * JSON ends the work at once, while the later checks run to the end and gather their messages, so
 * one run reports several mistakes. A city is returned only while the error list is empty.
 */
#include "CityDescription.h"

#include <fstream>
#include <sstream>

#include "platform/data/DataValue.h"

namespace vorn::city {

namespace {

// A missing key, or one that holds no object, gives the fallback whole, and a missing member falls
// back by itself: {"column": 3} over (0, 0) gives (3, 0). Fractions are cut off.
BlockIndex ReadBlock(const engine::DataValue& data, const char* key, BlockIndex fallback) {
  const engine::DataValue* block = data.Find(key);
  if (!block || !block->IsObject()) {
    return fallback;
  }
  return {static_cast<int>(block->NumberOr("column", fallback.column)), static_cast<int>(block->NumberOr("row", fallback.row))};
}

// Blocks count from zero and the upper bounds are excluded: 8 columns allow 0 to 7.
bool InGrid(const CityDescription& city, BlockIndex block) {
  return block.column >= 0 && block.column < city.columns && block.row >= 0 && block.row < city.rows;
}

}  // namespace

// Messages are appended to errors and the list is not cleared first. Pass in an empty one: a
// message left from an earlier call makes a good description come back as nullopt.
std::optional<CityDescription> ReadCityDescription(const std::filesystem::path& file, std::vector<std::string>& errors) {
  std::ifstream in(file);
  if (!in) {
    errors.push_back("cannot read \"" + file.string() + "\"");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string parseError;
  const std::optional<engine::DataValue> data = engine::DataValue::Parse(text.str(), &parseError);
  // Text that parses to something other than an object, such as an array, ends here too.
  if (!data || !data->IsObject()) {
    errors.push_back("\"" + file.string() + "\" is not a JSON object: " + parseError);
    return std::nullopt;
  }
  // Each read below passes the field's present value as its fallback, so the defaults are written
  // down once, as the initialisers of the struct.
  CityDescription city;
  city.scene = data->StringOr("scene", city.scene);
  city.seed = static_cast<std::uint32_t>(data->NumberOr("seed", city.seed));
  city.columns = static_cast<int>(data->NumberOr("columns", city.columns));
  city.rows = static_cast<int>(data->NumberOr("rows", city.rows));
  city.blockSize = static_cast<float>(data->NumberOr("blockSize", city.blockSize));
  city.streetWidth = static_cast<float>(data->NumberOr("streetWidth", city.streetWidth));
  city.pavementWidth = static_cast<float>(data->NumberOr("pavementWidth", city.pavementWidth));
  city.kerbHeight = static_cast<float>(data->NumberOr("kerbHeight", city.kerbHeight));
  city.minHeight = static_cast<float>(data->NumberOr("minHeight", city.minHeight));
  city.maxHeight = static_cast<float>(data->NumberOr("maxHeight", city.maxHeight));
  city.park = ReadBlock(*data, "park", city.park);
  city.bank = ReadBlock(*data, "bank", city.bank);
  city.dropPoint = ReadBlock(*data, "dropPoint", city.dropPoint);
  city.playerStreet = static_cast<int>(data->NumberOr("playerStreet", city.playerStreet));
  // A missing key or a value that is not an array leaves the list empty, which is allowed; a city
  // needs no pedestrians, patrols or pursuers.
  if (const engine::DataValue* areas = data->Find("pedestrianAreas"); areas && areas->IsArray()) {
    for (const engine::DataValue& entry : areas->AsArray()) {
      PedestrianArea area;
      area.from = ReadBlock(entry, "from", area.from);
      area.to = ReadBlock(entry, "to", area.to);
      area.count = static_cast<int>(entry.NumberOr("count", area.count));
      city.pedestrianAreas.push_back(area);
    }
  }
  if (const engine::DataValue* plane = data->Find("plane"); plane && plane->IsObject()) {
    city.planeHeight = static_cast<float>(plane->NumberOr("height", city.planeHeight));
    city.planeRadius = static_cast<float>(plane->NumberOr("radius", city.planeRadius));
    city.planeSpeed = static_cast<float>(plane->NumberOr("speed", city.planeSpeed));
    city.planePoints = static_cast<int>(plane->NumberOr("points", city.planePoints));
  }
  if (const engine::DataValue* patrols = data->Find("patrols"); patrols && patrols->IsArray()) {
    for (const engine::DataValue& entry : patrols->AsArray()) {
      PatrolLoop loop;
      loop.from = ReadBlock(entry, "from", loop.from);
      loop.to = ReadBlock(entry, "to", loop.to);
      loop.cars = static_cast<int>(entry.NumberOr("cars", loop.cars));
      loop.startAt = static_cast<float>(entry.NumberOr("startAt", loop.startAt));
      loop.carTemplate = entry.StringOr("template", loop.carTemplate);
      city.patrols.push_back(loop);
    }
  }
  if (const engine::DataValue* pursuers = data->Find("pursuers"); pursuers && pursuers->IsArray()) {
    for (const engine::DataValue& entry : pursuers->AsArray()) {
      Pursuer pursuer;
      pursuer.street = static_cast<int>(entry.NumberOr("street", pursuer.street));
      pursuer.startColumn = static_cast<int>(entry.NumberOr("startColumn", pursuer.startColumn));
      pursuer.carTemplate = entry.StringOr("template", pursuer.carTemplate);
      city.pursuers.push_back(pursuer);
    }
  }

  // These checks do not stop the function, so a bad grid size is often followed by messages about
  // blocks that lie outside it.
  if (city.columns < 2 || city.rows < 2 || city.columns > 30 || city.rows > 30) {
    errors.push_back("columns and rows must be 2 to 30");
  }
  // The condition is written as a negated whole, so that a NaN, for which each comparison is
  // false, is refused as well. Twice the pavement must stay below the block size to leave ground
  // for buildings: 110 m with 4 m pavements leaves 102 m.
  if (!(city.blockSize >= 30.0f && city.streetWidth >= 8.0f && city.pavementWidth >= 1.5f &&
        city.pavementWidth * 2.0f < city.blockSize)) {
    errors.push_back("blocks need at least 30 m, streets 8 m and pavements 1.5 m (less than half a block)");
  }
  for (const auto& [name, block] : {std::pair{"park", city.park}, {"bank", city.bank}, {"dropPoint", city.dropPoint}}) {
    if (!InGrid(city, block)) {
      errors.push_back(std::string(name) + " is outside the grid");
    }
  }
  // The upper bound is included because there is one street more than there are columns: 8 columns
  // have streets 0 to 8.
  if (city.playerStreet < 0 || city.playerStreet > city.columns) {
    errors.push_back("playerStreet is not a north-south street of the grid");
  }
  for (const PatrolLoop& loop : city.patrols) {
    // From and to may be the same block, which gives a loop around that one block. With both in
    // the grid, street to + 1 exists, and the builder uses it for the far sides.
    if (!InGrid(city, loop.from) || !InGrid(city, loop.to) || loop.from.column > loop.to.column ||
        loop.from.row > loop.to.row || loop.cars < 1 || !(loop.startAt >= 0.0f && loop.startAt < 1.0f)) {
      errors.push_back("a patrol loop needs from <= to inside the grid, at least one car and startAt in [0, 1)");
    }
  }
  for (const Pursuer& pursuer : city.pursuers) {
    // The street may equal rows, the last east-west street, but the start column names a block and
    // has to stay below columns.
    if (pursuer.street < 0 || pursuer.street > city.rows || pursuer.startColumn < 0 || pursuer.startColumn >= city.columns) {
      errors.push_back("a pursuer's street or start column is outside the grid");
    }
  }
  for (const PedestrianArea& area : city.pedestrianAreas) {
    if (!InGrid(city, area.from) || !InGrid(city, area.to) || area.from.column > area.to.column ||
        area.from.row > area.to.row || area.count < 0) {
      errors.push_back("a pedestrian area needs from <= to inside the grid and a count of 0 or more");
    }
  }
  if (city.planePoints < 1) {
    errors.push_back("the plane needs at least one point");
  }
  // The list decides alone, so one message from any check is enough to withhold the city.
  if (!errors.empty()) {
    return std::nullopt;
  }
  return city;
}

}  // namespace vorn::city
