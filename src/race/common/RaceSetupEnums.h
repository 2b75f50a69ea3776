#pragma once
// Enumerations shared by the race set-up and the racing runtime. Values are
// stored in scene files and compared as integers.

namespace vorn {

/// How the cars start: from the grid at rest, or moving behind the line.
enum class RaceStartType { Standing = 0, Rolling = 1 };

/// How an AI driver picks among the sub-tracks of a branch.
enum class SubTrackChooseModes { Randomly = 0, Fastest = 1, Shortest = 2, Fastest_and_Shortest = 3, All = 4 };

/// Which device drives a human player's car.
enum class ControlType { Old_Previus_Version = 0, Analogue = 1, Keyboard = 2, Mobile = 3, External = 4 };

}  // namespace vorn
