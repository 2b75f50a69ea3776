#pragma once
// The small description the city is built from (data/city/*.json): the street grid, the
// special blocks (park, bank, drop point), the police and their patrol loops, the pedestrians
// and the aeroplane. See docs/city.md for the format.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn::city {

struct BlockIndex {
  int column = 0;
  int row = 0;
};

/// A patrol loop around the blocks columns [first, last] x rows [first, last].
struct PatrolLoop {
  BlockIndex from;
  BlockIndex to;
  int cars = 1;  ///< PoliceAI cars spread evenly along the loop
  float startAt = 0.0f;  ///< where along the loop (0..1, from its south-west corner) the first car starts
  std::string carTemplate = "PoliceCars/PoliceCruiser";
};

/// A simple pursuer parked on a horizontal street, heading east.
struct Pursuer {
  int street = 0;        ///< index of the east-west street
  int startColumn = 0;   ///< starts at the west end of this column's block
  std::string carTemplate = "PoliceCars/PoliceInterceptor";
};

/// Pedestrians placed over the blocks columns [first, last] x rows [first, last] and the streets
/// around them; they keep to that district.
struct PedestrianArea {
  BlockIndex from;
  BlockIndex to;
  int count = 10;
};

struct CityDescription {
  std::string scene = "Game";
  std::uint32_t seed = 1;
  int columns = 8;
  int rows = 8;
  float blockSize = 110.0f;     ///< m, each block square
  float streetWidth = 14.0f;    ///< m, kerb to kerb (two lanes each way)
  float pavementWidth = 4.0f;   ///< m
  float kerbHeight = 0.15f;     ///< m
  float minHeight = 9.0f;       ///< m, lowest building
  float maxHeight = 70.0f;      ///< m, tallest building (near the centre)
  BlockIndex park;
  BlockIndex bank;              ///< the bank stands on this block's west side
  BlockIndex dropPoint;         ///< the drop point is on the street west of this block
  int playerStreet = 1;         ///< the north-south street the player starts on, heading north
  std::vector<PatrolLoop> patrols;
  std::vector<Pursuer> pursuers;
  std::vector<PedestrianArea> pedestrianAreas;
  float planeHeight = 160.0f;   ///< m
  float planeRadius = 460.0f;   ///< m
  float planeSpeed = 40.0f;     ///< m/s
  int planePoints = 16;

  float width() const { return static_cast<float>(columns) * blockSize + static_cast<float>(columns + 1) * streetWidth; }
  float depth() const { return static_cast<float>(rows) * blockSize + static_cast<float>(rows + 1) * streetWidth; }
  /// x of the centre line of north-south street i (0 .. columns).
  float StreetX(int i) const { return -width() * 0.5f + streetWidth * 0.5f + static_cast<float>(i) * (blockSize + streetWidth); }
  /// z of the centre line of east-west street j (0 .. rows).
  float StreetZ(int j) const { return -depth() * 0.5f + streetWidth * 0.5f + static_cast<float>(j) * (blockSize + streetWidth); }
  float BlockCentreX(int column) const { return StreetX(column) + (streetWidth + blockSize) * 0.5f; }
  float BlockCentreZ(int row) const { return StreetZ(row) + (streetWidth + blockSize) * 0.5f; }
  int pedestrianCount() const {
    int total = 0;
    for (const PedestrianArea& area : pedestrianAreas) total += area.count;
    return total;
  }
};

/// Reads a description; nullopt with the reasons in `errors` when it is unusable.
std::optional<CityDescription> ReadCityDescription(const std::filesystem::path& file, std::vector<std::string>& errors);

}  // namespace vorn::city
