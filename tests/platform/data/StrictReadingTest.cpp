// Files are read strictly: numbers out of their field's range are refused naming the range, a
// value of the wrong type names its field, the parser's message points at the real place, and the
// same error met many times in one load is said once with a count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/World.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// The enumerator values are part of what is tested: RegisterRangeProbe gives this field the range
// {0, 2}, the first and last of them. An enumerator added after Fly would be refused until that
// range grows with it.
enum class Mode { Walk = 0, Run = 1, Fly = 2 };

// One field for each kind of number under test: int, narrow unsigned, 64-bit, enum, float and
// vector. Each default is nonzero and differs from the bad values fed in, so a refused number that
// was wrapped, clamped or zeroed would show. For example 256 cut down to a uint8_t would read 0,
// not 7.
class RangeProbe : public Component {
 public:
  int count = 3;
  int laps = 5;
  uint8_t small = 7;
  int64_t big = 9;
  Mode mode = Mode::Run;
  float speed = 2.5f;
  Vector3 offset{1, 1, 1};
};

// Both FieldRangeTest tests call this, so either can run alone; when both run in one process the
// same name is registered twice. Only laps and mode are given a range. The other fields are
// bounded by what their C++ type can hold.
void RegisterRangeProbe() {
  ComponentRegistry::Global()
      .RegisterComponent<RangeProbe>("RangeProbe")
      .Field("count", &RangeProbe::count)
      .Field("laps", &RangeProbe::laps, {1, 1000})
      .Field("small", &RangeProbe::small)
      .Field("big", &RangeProbe::big)
      .Field("mode", &RangeProbe::mode, {0, 2})
      .Field("speed", &RangeProbe::speed)
      .Field("offset", &RangeProbe::offset);
}

/// The probe built from one object whose RangeProbe has `fields`, and the errors logged.
const RangeProbe* Load(World& world, const std::string& fields) {
  // `fields` is pasted in as it stands, so it must be a whole JSON object with its braces. The
  // names "P" and "RangeProbe" come back in the expected error lines and have to change together
  // with them.
  const std::string text =
      R"({ "objects": [ { "name": "P", "components": [ { "type": "RangeProbe", "fields": )" + fields + " } ] } ] }";
  const std::optional<DataValue> data = DataValue::Parse(text);
  EXPECT_TRUE(data) << text;
  const std::vector<GameObject*> created = BuildObjects(world, *data, "probe.json", 0);
  // EXPECT rather than ASSERT, because ASSERT macros return without a value and this function
  // returns one. The null result lets the caller do the stopping.
  EXPECT_EQ(created.size(), 1u);
  return created.empty() ? nullptr : created.front()->GetComponent<RangeProbe>();
}

TEST(FieldRangeTest, NumbersOutsideTheirFieldAreRefusedNamingTheRangeAndTheDefaultStays) {
  RegisterRangeProbe();
  // Two checks apply in order, and laps shows both. 0 and 1001 fit an int and fail its range of 1
  // to 1000, while 1e10 already fails as an int, so that message names the int limits instead. The
  // limits for big are plus and minus 2^53, the span in which a double holds every whole number
  // exactly.
  const struct {
    const char* fields;
    const char* error;  ///< after "In "probe.json", object "P", component "RangeProbe", "
  } cases[] = {
      {R"({"count": 1e10})", "field \"count\": expects a whole number from -2147483648 to 2147483647, found 10000000000"},
      {R"({"count": -2147483649})", "field \"count\": expects a whole number from -2147483648 to 2147483647, found -2147483649"},
      {R"({"laps": 0})", "field \"laps\": expects from 1 to 1000, found 0"},
      {R"({"laps": 1001})", "field \"laps\": expects from 1 to 1000, found 1001"},
      {R"({"laps": 1e10})", "field \"laps\": expects a whole number from -2147483648 to 2147483647, found 10000000000"},
      {R"({"small": 256})", "field \"small\": expects a whole number from 0 to 255, found 256"},
      {R"({"small": -1})", "field \"small\": expects a whole number from 0 to 255, found -1"},
      {R"({"big": 9223372036854775808})", "field \"big\": expects a whole number from -9007199254740992 to 9007199254740992, found 9.22337204e+18"},
      {R"({"mode": 7})", "field \"mode\": expects from 0 to 2, found 7"},
      {R"({"mode": 1e19})", "field \"mode\": expects a whole number from -2147483648 to 2147483647, found 1e+19"},
      {R"({"speed": 1e300})", "field \"speed\": expects a number a float can hold (within +/-3.4e38), found 1e+300"},
      {R"({"offset": [0, 1e39, 0]})", "field \"offset\": expects numbers a float can hold (within +/-3.4e38), found 1e+39 at position 1"},
  };
  // World and log are made anew for each case, so the count of one error below belongs to this
  // case alone.
  for (const auto& c : cases) {
    World world;
    LogCapture log(true);
    const RangeProbe* loaded = Load(world, c.fields);
    ASSERT_NE(loaded, nullptr) << c.fields;
    const RangeProbe& probe = *loaded;
    // The expected line is put together from the common prefix, the case's text and the note about
    // the default. That note is left out when the text contains "position", which is true only of
    // the offset case.
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("In \"probe.json\", object \"P\", component \"RangeProbe\", ") +
                                                  c.error + (std::string(c.error).find("position") == std::string::npos
                                                                 ? "; the field keeps its default"
                                                                 : "")))
        << c.fields << " logged " << (log.Entries().empty() ? "nothing" : log.Entries().front().text);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.fields;
    // All fields are compared, not just the refused one, so a write that lands in a neighbouring
    // field fails too. Taking the expected values from a fresh probe keeps this right when an
    // initialiser changes.
    const RangeProbe defaults;
    EXPECT_EQ(probe.count, defaults.count);
    EXPECT_EQ(probe.laps, defaults.laps);
    EXPECT_EQ(probe.small, defaults.small);
    EXPECT_EQ(probe.big, defaults.big);
    EXPECT_EQ(probe.mode, defaults.mode);
    EXPECT_EQ(probe.speed, defaults.speed);
    EXPECT_EQ(probe.offset, defaults.offset);
    world.Shutdown();
  }
}

TEST(FieldRangeTest, ValuesAtTheEndsOfTheRangeAreTaken) {
  RegisterRangeProbe();
  World world;
  LogCapture log(true);
  // Each number sits on or just inside a limit: 1000 is the last value laps takes, 255 the last
  // for small, and -3.4e38 is still within a float's reach of about 3.403e38.
  const RangeProbe* loaded = Load(
      world, R"({"count": -2147483648, "laps": 1000, "small": 255, "big": -9007199254740992, "mode": 2, "speed": -3.4e38})");
  ASSERT_NE(loaded, nullptr);
  const RangeProbe& probe = *loaded;
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Written as a subtraction because 2147483648 does not fit an int, so the plain negative literal
  // would have a wider type.
  EXPECT_EQ(probe.count, -2147483647 - 1);
  EXPECT_EQ(probe.laps, 1000);
  EXPECT_EQ(probe.small, 255);
  EXPECT_EQ(probe.big, -9007199254740992LL);
  EXPECT_EQ(probe.mode, Mode::Fly);
  EXPECT_FLOAT_EQ(probe.speed, -3.4e38f);
  const TypeInfo* info = ComponentRegistry::Global().Find("RangeProbe");
  ASSERT_NE(info, nullptr);
  // The range must be present before its text is read on the next line. count has none of its own,
  // which is why its errors speak of whole numbers of the int type.
  ASSERT_TRUE(info->FindField("laps")->range);
  EXPECT_EQ(info->FindField("laps")->range->Text(), "from 1 to 1000");
  EXPECT_FALSE(info->FindField("count")->range);
  world.Shutdown();
}

TEST(StrictJsonTest, TheParserSaysWhatIsWrongAndWhere) {
  // The NUL is added as a char, since inside a plain literal it would end the text when converted
  // to std::string. The document before it is 15 characters long, which puts the NUL in column 16.
  const std::string nulThenGarbage = std::string("{\"objects\": []}") + '\0' + "\xff garbage";
  const struct {
    // A std::string, not a const char*, so that the texts with a NUL keep the bytes that follow
    // it.
    std::string text;
    const char* error;  ///< contained in the message
  } cases[] = {
      {nulThenGarbage, "a NUL byte at line 1, column 16 (a JSON file holds text only)"},
      {std::string("{\"a\": 1,\n") + '\0', "a NUL byte at line 2, column 1"},
      {"{\"a\": 1}\n  x", "line 2, column 3"},
      {"{\"a\": 1} {\"b\": 2}", "expected end of input"},
      {"\x8f\x01\x7f", "line 1, column 1"},
      {"{\"a\": \"\xff\xfe\"}", "line 1, column"},
      {std::string(300, '['), "lists and objects nested deeper than 200 at line 1, column 201"},
      {"{\"a\": 1e400}", "1e400"},
      {"", "unexpected end of input"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DataValue::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    // The JSON library starts its exception texts with this tag; it must not reach the reader of
    // the log.
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    // Some inputs hold bytes such as 0xFF or 0x01, which must not be copied raw into the message.
    // A line break fails this check as well, so the message stays on one line.
    EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; }))
        << "a log line stays printable text: " << error;
  }
  // Brackets inside texts are not nesting; a NUL escaped as \u0000 is text.
  EXPECT_TRUE(DataValue::Parse("{\"a\": \"" + std::string(300, '[') + "\", \"b\": \"\\u0000\"}"));
}

TEST(StrictJsonTest, WrongTypesAndUnknownKeysOfObjectsAreNamed) {
  World world;
  LogCapture log(true);
  // The misspelt keys "compnents" and "positon" are deliberate. The number given as a name is
  // refused, so the object falls back to "GameObject", and the later messages about it use that
  // name.
  const std::optional<DataValue> data = DataValue::Parse(R"({ "objects": [
      { "name": 42, "compnents": [], "transform": { "positon": [1, 2, 3] } },
      { "name": "B", "components": [ { "type": "Transform", "field": {} } ] } ] })");
  ASSERT_TRUE(data);
  BuildObjects(world, *data, "s.json", 0);
  for (const char* line : {
           "In \"s.json\", object \"GameObject\", field \"name\": expects a text, found number; the object is named "
           "\"GameObject\"",
           "In \"s.json\", object \"GameObject\": \"compnents\" is not a key of an object entry; it is skipped.",
           "In \"s.json\", object \"GameObject\": \"positon\" is not a key of a transform; it is skipped.",
       }) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line;
  }
  world.Shutdown();
}

TEST(LogRepeatScopeTest, TheSameLineInOneScopeIsWrittenOnceWithItsCount) {
  LogCapture log(true);
  {
    const LogRepeatScope outer;
    for (int car = 0; car < 8; ++car) {
      Log::Error("The template \"Cars/None\" cannot be instantiated.");
    }
    {
      const LogRepeatScope inner;  // nested scopes count into the outermost
      Log::Error("The template \"Cars/None\" cannot be instantiated.");
      Log::Warning("A different line.");
    }
    EXPECT_TRUE(log.Entries().empty());  // held until the scope ends
  }
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The template \"Cars/None\" cannot be instantiated. (9 times)"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "A different line."));
  Log::Error("After the scope.");
  Log::Error("After the scope.");
  // One folded line from the scope plus the two written after it: outside a scope, repeats are not
  // merged.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(LogRepeatScopeTest, ASceneLoadSaysARepeatedFaultOnce) {
  test::TempDirectory dir;
  const std::filesystem::path file = dir.Path() / "Repeats.json";
  // The stream is a temporary, so it is closed and flushed at the end of this statement, before
  // the load reads the file.
  std::ofstream(file) << R"({ "objects": [ { "name": "Car", "components": [
      { "type": "Hovercraft" }, { "type": "Hovercraft" }, { "type": "Hovercraft" } ] } ] })";
  World world;
  LogCapture log(true);
  // An unknown component type costs only that component; the load still succeeds. The test opens
  // no LogRepeatScope itself, so the folding into one line comes from the load.
  ASSERT_TRUE(LoadSceneFile(world, file, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In \"" + file.string() +
                                                "\", object \"Car\": there is no component type \"Hovercraft\"; the "
                                                "component is skipped. (3 times)"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  world.Shutdown();
}

TEST(StrictJsonTest, AFileWithBytesAfterItsDocumentIsRefusedNamingTheFile) {
  test::TempDirectory dir;
  const std::filesystem::path file = dir.Path() / "Tail.json";
  // What stands before the NUL would be a valid scene by itself, so the refusal can only come from
  // the tail. Binary mode writes the bytes unchanged.
  std::ofstream(file, std::ios::binary) << std::string("{\"objects\": []}") + '\0' + "junk";
  World world;
  LogCapture log(true);
  EXPECT_FALSE(LoadSceneFile(world, file, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The file " + file.string() +
                                                " is not valid JSON: a NUL byte at line 1, column 16 (a JSON file "
                                                "holds text only)"));
  world.Shutdown();
}

}  // namespace
}  // namespace engine
