#pragma once
// What each fuzz target does with one input. The libFuzzer targets call these, and the regression
// test runs every kept input through them in the normal test run. Each takes any bytes and
// returns normally: a crash, a hang or a sanitizer report is a finding.

#include <string_view>

namespace vorn::fuzz {

/// Reads the bytes as a scene file, builds its objects into a fresh world (without their life
/// cycle), writes them back and reads that again.
void LoadScene(std::string_view bytes);

/// Reads the bytes as a track description and, when it is a sound one of modest size, builds its
/// scene and checks it as the track builder does.
void ReadAndBuildTrack(std::string_view bytes);

/// Parses the bytes as an input script.
void ParseInputScript(std::string_view bytes);

/// Reads the bytes as a stored profile colour, vector and float array, and checks that what
/// decodes encodes back to the same text.
void DecodeProfileArrays(std::string_view bytes);

}  // namespace vorn::fuzz
