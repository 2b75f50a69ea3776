// Files named on a command line are checked before a run: each problem is named, and checking
// creates nothing.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/FileChecks.h"
#include "platform/core/NumberRange.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each path is paired with the exact message expected. A missing parent is reported with its full
// path, whereas a parent that exists as a plain file gets a message of its own.
TEST(FileChecksTest, OutputsNeedAnExistingWritableFolderAndNothingIsCreated) {
  test::TempDirectory dir;
  const fs::path file = dir.Path() / "plain.txt";
  std::ofstream(file) << "x";
  const struct {
    fs::path path;
    std::string problem;  ///< empty: writable
  } cases[] = {
      {dir.Path() / "report.json", ""},
      {file, ""},  // an existing file is replaced
      {dir.Path() / "missing" / "deeper" / "r.json",
       "the folder \"" + (dir.Path() / "missing" / "deeper").string() + "\" does not exist (it is not created)"},
      {file / "r.json", "\"" + file.string() + "\" is not a folder"},  // like /etc/passwd/r.json
      {dir.Path(), "\"" + dir.Path().string() + "\" is a folder, not a file"},
      {"", "no file name is given"},
  };
  // Every path is checked before the two existence tests below, so those would reveal a folder or
  // file created by any of the calls.
  for (const auto& c : cases) {
    EXPECT_EQ(OutputFileProblem(c.path), c.problem) << c.path;
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
  EXPECT_FALSE(fs::exists(dir.Path() / "report.json"));
}

TEST(FileChecksTest, InputsMustBeReadablePlainFiles) {
  test::TempDirectory dir;
  const fs::path file = dir.Path() / "script.txt";
  std::ofstream(file) << "@1 quit\n";
  EXPECT_EQ(InputFileProblem(file), "");
  EXPECT_EQ(InputFileProblem(dir.Path() / "missing.txt"),
            "\"" + (dir.Path() / "missing.txt").string() + "\" does not exist");
  // A folder exists, so it gets a different message from a missing path.
  EXPECT_EQ(InputFileProblem(dir.Path()), "\"" + dir.Path().string() + "\" is not a plain file");
}

// Conversions return an empty optional instead of wrapping, rounding or saturating, so a caller
// can tell a bad number from a real one.
TEST(NumberRangeTest, ConversionsRefuseWhatTheTargetCannotHold) {
  EXPECT_EQ(WholeNumberIn<int>(2147483647.0), 2147483647);
  // One past the largest 32-bit int; a plain cast of this double would be undefined behaviour.
  EXPECT_EQ(WholeNumberIn<int>(2147483648.0), std::nullopt);
  EXPECT_EQ(WholeNumberIn<int>(-2147483649.0), std::nullopt);
  EXPECT_EQ(WholeNumberIn<int>(1.5), std::nullopt);
  EXPECT_EQ(WholeNumberIn<int>(1e300), std::nullopt);
  EXPECT_EQ(WholeNumberIn<int>(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(WholeNumberIn<uint8_t>(255.0), 255);
  EXPECT_EQ(WholeNumberIn<uint8_t>(-1.0), std::nullopt);
  // This is 2^63. The largest int64_t, 2^63 - 1, has no exact double and rounds up to this value,
  // so a check of "not greater than the maximum" made in doubles would wrongly accept it. The next
  // line is the same case at 2^64.
  EXPECT_EQ(WholeNumberIn<int64_t>(9223372036854775808.0), std::nullopt);
  EXPECT_EQ(WholeNumberIn<uint64_t>(18446744073709551616.0), std::nullopt);
  // Zero fits an int, but the caller's narrower range refuses it.
  EXPECT_EQ(WholeNumberIn<int>(0.0, {1, 1000}), std::nullopt);
  EXPECT_EQ(FloatIn(3.4e38), 3.4e38f);
  // The largest float is about 3.4028e38, so 3.4e38 still fits and 3.5e38 does not.
  EXPECT_EQ(FloatIn(3.5e38), std::nullopt);
  EXPECT_EQ(FloatIn(-1e300), std::nullopt);
  EXPECT_EQ(ParseNumberText("12.5"), 12.5);
  // The whole text must be one finite decimal number. C's strtod would skip the leading space,
  // stop at the "x" and accept nan, inf and hexadecimal.
  for (const char* bad : {"", "12x", " 1", "1e400", "nan", "inf", "0x10"}) {
    EXPECT_EQ(ParseNumberText(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(NumberRange({1, 1000}).Text(), "from 1 to 1000");
  EXPECT_EQ(NumberText(1e19), "1e+19");
  EXPECT_EQ(NumberText(0.25), "0.25");
}

}  // namespace
}  // namespace engine
