/*
 * Writes colours, vectors and float arrays through the codec into a ProfileStore, then checks both
 * the Base64 text that was stored and the values read back. Most tests share the fixture's store,
 * and the last one goes through the default store instead. Reads that fail are checked from two
 * sides: the fallback value returned and the errors logged while a LogCapture is alive. The
 * capture therefore has to be created before the read it watches.
 */
#include "profile/ArrayPrefsCodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ProfileStore;
using vorn::ArrayPrefsCodec;

// Comparing bit patterns is stricter than comparing floats: -0.0f == 0.0f holds as floats, but
// their bits differ, so a lost sign would show up here.
std::vector<uint32_t> Bits(const std::vector<float>& values) {
  std::vector<uint32_t> bits;
  for (float value : values) bits.push_back(std::bit_cast<uint32_t>(value));
  return bits;
}

class ArrayPrefsCodecTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so keys reused between tests, such as CarColor,
  // start from a newly constructed store.
  ProfileStore store_{std::filesystem::path()};
};

TEST_F(ArrayPrefsCodecTest, ColourRoundTripsBitExactlyIn24Characters) {
  const engine::Color color{0.1f, 0.2f, 0.3f, 1.0f};
  ArrayPrefsCodec::SetColor(store_, "CarColor", color);
  // One type byte plus four 4-byte floats is 17 bytes, which Base64 pads to six groups of four,
  // hence 24 characters.
  EXPECT_EQ(store_.GetString("CarColor"), "AM3MzD3NzEw+mpmZPgAAgD8=");

  const engine::Color read = ArrayPrefsCodec::GetColor(store_, "CarColor");
  EXPECT_EQ(Bits({read.r, read.g, read.b, read.a}), Bits({0.1f, 0.2f, 0.3f, 1.0f}));
}

TEST_F(ArrayPrefsCodecTest, LayoutIsTypeByteThenLittleEndianFloats) {
  ArrayPrefsCodec::SetColor(store_, "DecalColor", engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(store_.GetString("DecalColor"), "AAAAgD8AAAAAAAAAAAAAgD8=");
  // Three floats make 13 bytes, so the text is 20 characters and ends in two padding signs.
  ArrayPrefsCodec::SetVector3(store_, "satvalKnob", engine::Vector3{1.0f, 2.0f, 3.0f});
  EXPECT_EQ(store_.GetString("satvalKnob"), "AAAAgD8AAABAAABAQA==");
}

TEST_F(ArrayPrefsCodecTest, VectorAndArraysRoundTripBitExactly) {
  // Negative zero, a value with no exact binary form and a very small one would expose any detour
  // through decimal text.
  ArrayPrefsCodec::SetVector3(store_, "satvalKnobDecal", engine::Vector3{-0.0f, -123.456f, 1e-30f});
  const engine::Vector3 v = ArrayPrefsCodec::GetVector3(store_, "satvalKnobDecal");
  EXPECT_EQ(Bits({v.x, v.y, v.z}), Bits({-0.0f, -123.456f, 1e-30f}));

  const std::vector<float> values{3.5f, -1.0f, 7.25f, 0.0f, 9.0f, 1.0f / 3.0f};
  ArrayPrefsCodec::SetFloatArray(store_, "array", values);
  EXPECT_EQ(Bits(ArrayPrefsCodec::GetFloatArray(store_, "array")), Bits(values));

  // An empty array is just the type byte and reads back without complaint.
  LogCapture capture(true);
  ArrayPrefsCodec::SetFloatArray(store_, "empty", std::vector<float>{});
  EXPECT_EQ(store_.GetString("empty"), "AA==");
  EXPECT_TRUE(ArrayPrefsCodec::GetFloatArray(store_, "empty").empty());
  EXPECT_TRUE(capture.Entries().empty());
}

// One row of the table below: the stored text, the floats expected back and the error expected in
// the log. Without an error, the log must stay empty, so an absent key reads silently while a
// present but empty text is reported.
struct ReadCase {
  const char* name;
  std::optional<std::string> text;  // none: the key is absent
  std::optional<std::string> error;
  std::vector<float> floats;
};

TEST_F(ArrayPrefsCodecTest, ReadingFollowsTheStoredBytes) {
  const ReadCase cases[] = {
      {"absent", std::nullopt, std::nullopt, {}},
      {"empty text", "", "Corrupt preference file for K", {}},
      {"not Base64", "not base64!", "Corrupt preference file for K", {}},
      {"partial float", "AAA=", "Corrupt preference file for K", {}},
      {"type byte only", "AA==", std::nullopt, {}},
      {"other element type", "AQAAgD8=", "K is not a Float array", {}},
      {"two floats", "AAAAgD8AAABA", std::nullopt, {1.0f, 2.0f}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears K from the previous row; a row without text relies on the key really being absent.
    store_.DeleteAll();
    if (c.text) store_.SetString("K", *c.text);
    LogCapture capture(true);
    EXPECT_EQ(ArrayPrefsCodec::GetFloatArray(store_, "K"), c.floats);
    if (c.error) {
      EXPECT_TRUE(capture.Contains(LogLevel::Error, *c.error)) << capture.Entries().size();
      // Exactly one entry, so a bad value must not be reported twice on its way through the codec.
      EXPECT_EQ(capture.Entries().size(), 1u);
    } else {
      EXPECT_TRUE(capture.Entries().empty());
    }
  }
}

// An integer under the key is reported like damaged text, and the colour comes back as all zeros,
// alpha included.
TEST_F(ArrayPrefsCodecTest, AKeyOfAnotherKindReadsAsCorrupt) {
  store_.SetInt("CarColor", 3);
  LogCapture capture(true);
  const engine::Color color = ArrayPrefsCodec::GetColor(store_, "CarColor");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Corrupt preference file for CarColor"));
  EXPECT_EQ(Bits({color.r, color.g, color.b, color.a}), Bits({0, 0, 0, 0}));
}

// Too few floats give an all-zero result rather than a partly filled one: three floats read as a
// colour yield 0, 0, 0, 0. Extra floats are ignored, so five yield the first four for a colour and
// the first three for a vector.
TEST_F(ArrayPrefsCodecTest, ShortArraysFallBackToZero) {
  ArrayPrefsCodec::SetFloatArray(store_, "three", std::vector<float>{1.0f, 2.0f, 3.0f});
  ArrayPrefsCodec::SetFloatArray(store_, "two", std::vector<float>{1.0f, 2.0f});
  ArrayPrefsCodec::SetFloatArray(store_, "five", std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
  // Read once as a colour and once as a vector below, which accounts for the two errors counted at
  // the end.
  store_.SetString("wrongType", "AQAAgD8=");

  const auto color = [&](const char* key) {
    const engine::Color c = ArrayPrefsCodec::GetColor(store_, key);
    return std::vector<float>{c.r, c.g, c.b, c.a};
  };
  const auto vector = [&](const char* key) {
    const engine::Vector3 v = ArrayPrefsCodec::GetVector3(store_, key);
    return std::vector<float>{v.x, v.y, v.z};
  };
  LogCapture capture(true);
  EXPECT_EQ(color("absent"), std::vector<float>(4, 0.0f));
  EXPECT_EQ(color("three"), std::vector<float>(4, 0.0f));
  EXPECT_EQ(color("five"), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(color("wrongType"), std::vector<float>(4, 0.0f));
  EXPECT_EQ(vector("absent"), std::vector<float>(3, 0.0f));
  EXPECT_EQ(vector("two"), std::vector<float>(3, 0.0f));
  EXPECT_EQ(vector("three"), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(vector("five"), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(vector("wrongType"), std::vector<float>(3, 0.0f));
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);  // only the wrong element type complains
}

// The order matters: the default store is closed before the variable changes, so that the next use
// opens one under the temporary directory. Closing it again between writing and reading makes the
// values outlive the store that took them. The last close comes before the variable's scope ends
// and before the directory, declared first, is destroyed.
TEST(ArrayPrefsCodecDefaultStoreTest, OverloadsWithoutAStoreUseTheGameProfile) {
  test::TempDirectory dir;
  ProfileStore::CloseDefault();
  {
    test::ScopedEnvironmentVariable variable("VORN_PROFILE_DIR", dir.Path().string());
    ArrayPrefsCodec::SetColor("UIPickerColor", engine::Color{0.5f, 0.25f, 0.125f, 1.0f});
    ArrayPrefsCodec::SetVector3("satvalKnob", engine::Vector3{0.5f, 0.75f, 0.0f});
    ProfileStore::CloseDefault();
    const engine::Color c = ArrayPrefsCodec::GetColor("UIPickerColor");
    const engine::Vector3 v = ArrayPrefsCodec::GetVector3("satvalKnob");
    EXPECT_EQ((std::vector<float>{c.r, c.g, c.b, c.a}), (std::vector<float>{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ((std::vector<float>{v.x, v.y, v.z}), (std::vector<float>{0.5f, 0.75f, 0.0f}));
    ProfileStore::CloseDefault();
  }
}

}  // namespace
