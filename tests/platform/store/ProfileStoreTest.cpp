/*
 * Checks that what is put into a ProfileStore comes back exactly, that a profile which cannot be
 * written is read without being altered, and that the default folder follows the environment.
 * Tests of lasting data write through one store, close it by leaving a block or calling reset, and
 * then open the same file again. A LogCapture is created ahead of the store it watches, so that
 * messages from opening are counted. The default store is shared by its callers, so it has to be
 * closed before a changed environment can decide where it opens.
 */
#include "platform/store/ProfileStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <fstream>
#include <iterator>
#include <map>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ProfileStore;

class ProfileStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_.Path() / "profile.db"; }
  // Each call opens another store on the same file, so a test must destroy the earlier one first
  // if it wants to see what reached the disk.
  std::unique_ptr<ProfileStore> Open() const { return std::make_unique<ProfileStore>(File()); }

  test::TempDirectory dir_;
};

TEST_F(ProfileStoreTest, AbsentKeysReadAsDefaults) {
  LogCapture capture(true);
  ProfileStore store(File());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_FALSE(store.HasKey("money"));
  EXPECT_EQ(store.GetInt("money"), 0);
  EXPECT_EQ(store.GetInt("money", 50000), 50000);
  EXPECT_EQ(store.GetFloat("FXVolume"), 0.0f);
  EXPECT_EQ(store.GetFloat("FXVolume", 1.0f), 1.0f);
  EXPECT_EQ(store.GetString("GameMode"), "");
  EXPECT_EQ(store.GetString("Track_BestTime_String", "00:00:00"), "00:00:00");
  store.DeleteKey("money");  // deleting an absent key is harmless
  EXPECT_FALSE(store.HasKey("money"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

using Value = std::variant<int32_t, float, std::string>;

// The alternative held by the value decides which setter writes it and which getter reads it back.
struct StoredCase {
  std::string key;
  Value value;
};

// All cases are stored before any is checked, so the keys must stay distinct; a repeated key would
// overwrite the earlier case. The embedded NUL text passes its length, as a plain literal would
// end at "a".
std::vector<StoredCase> RoundTripCases() {
  return {
      {"int.min", std::numeric_limits<int32_t>::min()},
      {"int.max", std::numeric_limits<int32_t>::max()},
      {"int.negative", -1},
      {"int.zero", 0},
      {"float.tenth", 0.1f},
      {"float.third", 1.0f / 3.0f},
      {"float.negativeZero", -0.0f},
      {"float.smallestSubnormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.lowest", std::numeric_limits<float>::lowest()},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.negativeInfinity", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"text.empty", std::string()},
      {"text.unicode", std::string("Jos\xC3\xA9 \xE8\xBB\x8A \xF0\x9F\x8F\x81")},
      {"text.sql", std::string("x'); DROP TABLE prefs; -- \"%_\\")},
      {"text.embeddedNul", std::string("a\0b", 3)},
      {"text.long", std::string(100000, 'z')},
      // Keys are outside input too.
      {"Robert'); DROP TABLE prefs;--", 7},
      {"key \"quoted\" with % and _", std::string("v")},
      {"\xE8\xBB\x8A_BestTime_String", std::string("01:02:03")},
      {"", 42},
      {"Money", 1},  // keys are case-sensitive: not the same as "money"
      {"money", 2},
  };
}

void ExpectHolds(const ProfileStore& store, const StoredCase& c) {
  SCOPED_TRACE("key " + c.key);
  // A failure here leaves only this helper, so the caller goes on to its next case.
  ASSERT_TRUE(store.HasKey(c.key));
  if (const auto* number = std::get_if<int32_t>(&c.value)) {
    // The fallback 12345 is not among the stored numbers, so a lost key or a wrong kind cannot
    // pass for a correct read. The float and text reads below use fallbacks in the same way.
    EXPECT_EQ(store.GetInt(c.key, 12345), *number);
  } else if (const auto* real = std::get_if<float>(&c.value)) {
    // Bit-exact, so the sign of zero and NaN count too.
    const float read = store.GetFloat(c.key, 12345.0f);
    // NaN compares unequal to itself, so the read value only has to be some NaN; its payload bits
    // are not compared.
    if (std::isnan(*real)) {
      EXPECT_TRUE(std::isnan(read));
    } else {
      // A plain comparison would accept 0.0f for -0.0f, while their bits are 0x00000000 and
      // 0x80000000.
      EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(*real)) << read;
    }
  } else {
    EXPECT_EQ(store.GetString(c.key, "default"), std::get<std::string>(c.value));
  }
}

TEST_F(ProfileStoreTest, EveryKindRoundTripsExactlyInMemoryAndAfterReopening) {
  const std::vector<StoredCase> cases = RoundTripCases();
  {
    LogCapture capture(true);
    auto store = Open();
    for (const StoredCase& c : cases) {
      std::visit(
          [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // The lambda is compiled once for each of the three types, and if constexpr drops the
            // setters that do not fit; SetInt with a std::string would not compile.
            if constexpr (std::is_same_v<T, int32_t>) store->SetInt(c.key, value);
            if constexpr (std::is_same_v<T, float>) store->SetFloat(c.key, value);
            if constexpr (std::is_same_v<T, std::string>) store->SetString(c.key, value);
          },
          c.value);
    }
    // Read from the store that did the writing; the same checks run again below on a store that
    // has only the file to go by.
    for (const StoredCase& c : cases) ExpectHolds(*store, c);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  }
  LogCapture capture(true);
  auto reopened = Open();
  for (const StoredCase& c : cases) ExpectHolds(*reopened, c);
  EXPECT_TRUE(reopened->CheckIntegrity());
  // Stricter than the count above: reopening a sound profile must log nothing at any level.
  EXPECT_EQ(capture.Entries().size(), 0u);
}

TEST_F(ProfileStoreTest, AKeyHoldsOneKindAndOtherKindsReadAsTheDefault) {
  auto store = Open();
  store->SetInt("slot", 5);
  EXPECT_EQ(store->GetFloat("slot", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("slot", "d"), "d");

  // Setting another kind replaces the value and its kind together, so the 5 stored before is gone
  // and reading an int gives the default.
  store->SetString("slot", "text");
  EXPECT_EQ(store->GetInt("slot", -3), -3);
  EXPECT_EQ(store->GetString("slot"), "text");

  store->SetFloat("slot", 2.5f);
  EXPECT_EQ(store->GetString("slot", "d"), "d");
  // The stored 2.5 is not converted to 2; a read of the wrong kind without a given default yields
  // 0.
  EXPECT_EQ(store->GetInt("slot"), 0);

  // The old store has to close before the file is opened again, so that the reads below come from
  // disk.
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetFloat("slot"), 2.5f);
  EXPECT_EQ(reopened->GetInt("slot", -3), -3);
  EXPECT_EQ(reopened->GetString("slot", "d"), "d");
}

TEST_F(ProfileStoreTest, DeletionsLastAcrossReopening) {
  {
    auto store = Open();
    store->SetInt("LapsCount", 3);
    store->SetInt("money", 100);
    store->SetString("GameMode", "Racing");
    store->DeleteKey("LapsCount");
    EXPECT_FALSE(store->HasKey("LapsCount"));
    EXPECT_EQ(store->GetInt("LapsCount", 3), 3);
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("LapsCount"));
    EXPECT_EQ(store->GetInt("money"), 100);
    // Here the keys were written by an earlier store, so clearing must remove rows already in the
    // file and not just those set in this session.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("money"));
    EXPECT_FALSE(store->HasKey("GameMode"));
    store->SetInt("after", 1);  // the store stays usable after clearing
  }
  auto store = Open();
  EXPECT_FALSE(store->HasKey("money"));
  EXPECT_FALSE(store->HasKey("GameMode"));
  EXPECT_EQ(store->GetInt("after"), 1);
}

TEST_F(ProfileStoreTest, SaveLeavesEverythingInTheMainFile) {
  auto store = Open();
  for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);
  store->SetString("GameMode", "TimeTrack");
  store->Save();
  // Only the main file is copied: without a checkpoint the writes would still sit in the log.
  test::TempDirectory copy;
  // Copied while the store is still open, because SQLite normally checkpoints the log when the
  // last connection closes, which would hide a Save that did not.
  std::filesystem::copy_file(File(), copy.Path() / "profile.db");
  store.reset();

  LogCapture capture(true);
  ProfileStore copied(copy.Path() / "profile.db");
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(copied.GetString("GameMode"), "TimeTrack");
  // The values run from 0 to 199, so the default -1 marks a missing key, including key0, whose
  // value is 0.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(copied.GetInt("key" + std::to_string(i), -1), i);
}

TEST_F(ProfileStoreTest, AnEmptyPathGivesAQuietMemoryOnlyStore) {
  LogCapture capture(true);
  // Braces are needed: with parentheses this line would declare a function instead of a store.
  ProfileStore store{std::filesystem::path()};
  store.SetInt("money", 10);
  store.Save();
  EXPECT_EQ(store.GetInt("money"), 10);
  EXPECT_FALSE(store.IsPersistent());
  // A store without a path is a choice, not a failure, so it logs nothing, unlike a location that
  // turns out to be unusable.
  EXPECT_TRUE(capture.Entries().empty());
}

// An absent optional stands for a variable without a value, kept apart from an empty string
// because the two are separate cases here.
struct DirectoryCase {
  const char* name;
  std::optional<std::string> profileDir;
  std::optional<std::string> dataHome;
  std::optional<std::string> home;
  std::string expected;
};

TEST(ProfileStoreDirectoryTest, DefaultDirectoryFollowsTheEnvironment) {
  // The override is taken as it is, while the data home gets "vorn" appended and the home folder
  // ".local/share/vorn". A relative data home such as "data" is skipped, so that row falls through
  // to /home/p/.local/share/vorn.
  const DirectoryCase cases[] = {
      {"override wins", "/srv/profiles", "/data", "/home/p", "/srv/profiles"},
      {"empty override ignored", "", "/data", "/home/p", "/data/vorn"},
      {"data home", std::nullopt, "/data", "/home/p", "/data/vorn"},
      {"relative data home ignored", std::nullopt, "data", "/home/p", "/home/p/.local/share/vorn"},
      {"empty data home ignored", std::nullopt, "", "/home/p", "/home/p/.local/share/vorn"},
      {"home", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/vorn"},
  };
  for (const DirectoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All three variables are given in every row, so the settings of the machine running the test
    // cannot decide the result.
    test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", c.profileDir);
    test::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", c.dataHome);
    test::ScopedEnvironmentVariable home("HOME", c.home);
    EXPECT_EQ(ProfileStore::DefaultDirectory(), std::filesystem::path(c.expected));
  }
}

TEST(ProfileStoreDirectoryTest, DefaultStoreOpensInTheProfileDirectoryAndReopensAfterClosing) {
  test::TempDirectory dir;
  // Neither folder exists yet, so opening the default store must create both levels.
  const std::filesystem::path profileDir = dir.Path() / "nested" / "profile";
  // A default store left open by an earlier test in this process would keep its own file and never
  // look at the variable set below.
  ProfileStore::CloseDefault();
  {
    test::ScopedEnvironmentVariable variable("VORN_PROFILE_DIR", profileDir.string());
    ProfileStore::Default().SetInt("money", 50000);
    EXPECT_EQ(ProfileStore::Default().File(), profileDir / "profile.db");
    // Closing makes the next Default() call open the file again, so the 50000 read below comes
    // from disk.
    ProfileStore::CloseDefault();
    EXPECT_TRUE(std::filesystem::exists(profileDir / "profile.db"));
    EXPECT_EQ(ProfileStore::Default().GetInt("money"), 50000);
    // Closed while the temporary folder still exists, and before the same file is opened directly
    // below.
    ProfileStore::CloseDefault();
  }
  ProfileStore direct(profileDir / "profile.db");
  EXPECT_EQ(direct.GetInt("money"), 50000);
}

}  // namespace

namespace {

/// Every file of a folder with its bytes, to show that nothing was touched.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  // Keyed by file name, so an added, removed or changed file makes two snapshots differ. Times and
  // permissions are not compared.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

TEST_F(ProfileStoreTest, AReadOnlyProfileIsReadInPlaceAndKeepsChangesForTheRunOnly) {
  {
    ProfileStore store(File());
    store.SetString("name", "Alice");
    store.SetInt("money", 1200);
    store.Save();
  }
  // Taken after the writing store has closed, so its closing work is not mistaken for a change
  // made by the read-only one.
  const auto before = Snapshot(dir_.Path());
  {
    LogCapture log(true);
    ProfileStore store(File(), /*readOnly=*/true);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetString("name"), "Alice");
    EXPECT_EQ(store.GetInt("money"), 1200);
    store.SetString("name", "Bob");  // played with for this run
    store.SetInt("money", 5);
    store.Save();
    EXPECT_EQ(store.GetString("name"), "Bob");
    // The one entry is the warning from opening; neither the changes nor Save may add another.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The profile " + File().string() +
                                                    " is read-only: it is loaded, but changes made in this run will "
                                                    "not be kept."));
  }
  // Compared after the read-only store is gone, so writes made on closing or a leftover log file
  // would show too. The writable store below is opened only afterwards, since it may touch the
  // folder.
  EXPECT_EQ(Snapshot(dir_.Path()), before);
  ProfileStore again(File());
  EXPECT_EQ(again.GetString("name"), "Alice");
  EXPECT_EQ(again.GetInt("money"), 1200);
}

TEST_F(ProfileStoreTest, AProfileInAFolderThatCannotBeWrittenIsLoadedNotReset) {
  // Permission bits do not hold back the superuser, so the folder would stay writable and the test
  // would prove nothing.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "the superuser may write any folder";
  }
  {
    ProfileStore store(File());
    store.SetString("name", "Alice");
    store.Save();
  }
  // The folder can still be listed and entered, but no file can be created or removed in it, which
  // rules out a new log beside the profile.
  std::filesystem::permissions(dir_.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto before = Snapshot(dir_.Path());
  {
    LogCapture log(true);
    ProfileStore store(File());
    // Read-only mode was not asked for here; the store has to find it out by itself and must not
    // start a fresh profile.
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetString("name"), "Alice");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
  EXPECT_EQ(Snapshot(dir_.Path()), before);
  // Write permission must come back before the fixture removes its folder. The checks above are
  // EXPECTs, so a failed one still reaches this line.
  std::filesystem::permissions(dir_.Path(), std::filesystem::perms::owner_all);
}

}  // namespace
