// A damaged or unusable profile never stops the game and is never dropped silently.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/ProfileStore.h"
#include "support/TempDirectory.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ProfileStore;

// A file that cannot be opened reads as an empty string, because the stream iterator then starts
// at its end. Comparing the result with non-empty expected bytes therefore also proves that the
// file exists.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The standard fixes the output of std::mt19937 for a given seed, so a size and seed give the same
// bytes on each run and a failure can be repeated.
std::string Garbage(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ProfileStoreRecoveryTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_.Path() / "profile.db"; }
  std::filesystem::path Aside(int n) const { return dir_.Path() / ("profile.db.corrupt-" + std::to_string(n)); }

  // A real profile with enough keys to fill several pages, fully written into the main file.
  std::string MakeProfile() {
    ProfileStore store(File());
    // The 300 values take 12,000 bytes and the keys another 1,690, so the file must exceed the 3 *
    // 4096 = 12,288 bytes that the scrambled-pages test asks for.
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    // The file is read while the store is still open, so the writes have to be moved out of the
    // log first; ReadFile sees the main file alone.
    store.Save();
    return ReadFile(File());
  }

  // Opens the damaged file and checks the one error, the kept original and the fresh store.
  void ExpectMovedAsideAndFresh(const std::string& damaged, int n) {
    // Declared outside the inner block so that it spans both openings: the last count shows that
    // reopening the fresh profile added no second error.
    LogCapture capture(true);
    {
      ProfileStore store(File());
      // This has to be an ASSERT, since back() on an empty list is undefined. It leaves only this
      // helper, not the test that called it.
      ASSERT_EQ(capture.Count(LogLevel::Error), 1);
      const std::string& error = capture.Entries().back().text;
      EXPECT_TRUE(Contains(error, File().string())) << error;
      EXPECT_TRUE(Contains(error, Aside(n).string())) << error;
      EXPECT_TRUE(Contains(error, "a fresh profile was started")) << error;
      EXPECT_TRUE(store.IsPersistent());
      // MakeProfile writes key0, so its absence shows that nothing was carried over from the old
      // profile.
      EXPECT_FALSE(store.HasKey("key0"));
      store.SetInt("money", 50000);
    }
    // The store is closed by now, and the kept file must still match the damaged input byte for
    // byte.
    EXPECT_EQ(ReadFile(Aside(n)), damaged);
    ProfileStore reopened(File());
    EXPECT_EQ(reopened.GetInt("money"), 50000);
    EXPECT_TRUE(reopened.CheckIntegrity());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  }

  test::TempDirectory dir_;
};

TEST_F(ProfileStoreRecoveryTest, GarbageFileIsMovedAsideAndAFreshProfileStarts) {
  const std::string garbage = Garbage(5000, 1);
  WriteFile(File(), garbage);
  ExpectMovedAsideAndFresh(garbage, 1);
}

TEST_F(ProfileStoreRecoveryTest, DatabaseHeaderOverGarbageIsMovedAside) {
  // The length 16 takes in the literal's terminating NUL, which is part of the SQLite header
  // string. With 8176 bytes of garbage the file is 8192 bytes long, exactly two pages of 4096.
  std::string damaged = std::string("SQLite format 3", 16) + Garbage(8176, 2);
  WriteFile(File(), damaged);
  ExpectMovedAsideAndFresh(damaged, 1);
}

TEST_F(ProfileStoreRecoveryTest, ProfileWithScrambledPagesFailsTheIntegrityCheckAndIsMovedAside) {
  std::string damaged = MakeProfile();
  ASSERT_GT(damaged.size(), 3 * 4096u);
  // Keep the header and schema page, scramble the table pages behind it.
  damaged.replace(4096, damaged.size() - 4096, Garbage(damaged.size() - 4096, 3));
  WriteFile(File(), damaged);
  ExpectMovedAsideAndFresh(damaged, 1);
}

TEST_F(ProfileStoreRecoveryTest, SoundDatabaseOfAnotherProgramIsMovedAsideNotReused) {
  // The application id sits at byte 68 of the header (big-endian); patching it leaves a sound file.
  const uint32_t ids[] = {0x12345678u, 0u};
  int n = 1;
  for (const uint32_t id : ids) {
    SCOPED_TRACE(id);
    std::string other = MakeProfile();
    // For 0x12345678, i = 0 shifts by 24 and puts 0x12 at byte 68, and i = 3 shifts by 0 and puts
    // 0x78 at byte 71.
    for (int i = 0; i < 4; ++i) other[68 + i] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    WriteFile(File(), other);
    // The first round's copy stays in the folder, so the second round must land on number 2.
    ExpectMovedAsideAndFresh(other, n++);
    // Removes the fresh store the helper left, so that MakeProfile builds the next profile from
    // nothing.
    std::filesystem::remove(File());
  }
}

TEST_F(ProfileStoreRecoveryTest, AnEarlierMovedAsideProfileIsKept) {
  WriteFile(Aside(1), "first damaged profile");
  WriteFile(dir_.Path() / "profile.db.corrupt-2-wal", "log of a second damaged profile");
  const std::string garbage = Garbage(3000, 4);
  WriteFile(File(), garbage);
  // Number 1 is taken by a main file and number 2 by a log alone. Either one blocks the whole
  // number, so the new copy gets 3.
  ExpectMovedAsideAndFresh(garbage, 3);
  EXPECT_EQ(ReadFile(Aside(1)), "first damaged profile");
  EXPECT_EQ(ReadFile(dir_.Path() / "profile.db.corrupt-2-wal"), "log of a second damaged profile");
}

TEST_F(ProfileStoreRecoveryTest, TheLogFilesMoveWithTheDamagedFile) {
  const std::string garbage = Garbage(4096, 5);
  WriteFile(File(), garbage);
  WriteFile(dir_.Path() / "profile.db-wal", "stale log");
  ExpectMovedAsideAndFresh(garbage, 1);
  // SQLite finds a log by the name of its database, so a log left behind would be paired with the
  // fresh profile.
  EXPECT_EQ(ReadFile(dir_.Path() / "profile.db.corrupt-1-wal"), "stale log");
}

TEST_F(ProfileStoreRecoveryTest, UnusableLocationsFallBackToAMemoryStore) {
  WriteFile(dir_.Path() / "plainfile", "not a directory");
  std::filesystem::create_directory(dir_.Path() / "dirname.db");
  const std::filesystem::path cases[] = {
      dir_.Path() / "plainfile" / "vorn" / "profile.db",  // the directory cannot be created
      dir_.Path() / "dirname.db",                         // the file cannot be opened
  };
  for (const std::filesystem::path& file : cases) {
    SCOPED_TRACE(file.string());
    LogCapture capture(true);
    ProfileStore store(file);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(Contains(capture.Entries().back().text, "kept in memory for this run only"))
        << capture.Entries().back().text;
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("money", 7);
    store.SetString("SomeSaveName", "Ana");
    store.Save();
    EXPECT_EQ(store.GetInt("money"), 7);
    EXPECT_EQ(store.GetString("SomeSaveName"), "Ana");
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);  // no further error per write
  }
  // The directory must stay where it is: an unopenable path is not treated as a damaged profile,
  // so there is no aside copy either.
  EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() / "dirname.db"));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "dirname.db.corrupt-1"));
}

// Runs in a forked child: the file-size limit stands in for a full disk.
void WriteOnFullDisk(const std::filesystem::path& file) {
  LogCapture capture(true);
  ProfileStore store(file);
  store.SetInt("money", 100);
  // By default this signal kills the process when a write passes the size limit. Ignored, it lets
  // the write fail with an error that the store can report.
  signal(SIGXFSZ, SIG_IGN);
  std::error_code error;
  // The limit is the larger of the two current sizes, so space already in use can be rewritten but
  // the larger file cannot grow.
  const auto limit = std::max(std::filesystem::file_size(file, error),
                              std::filesystem::file_size(file.string() + "-wal", error));
  const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  setrlimit(RLIMIT_FSIZE, &size);

  const std::string big(200000, 'x');
  store.SetString("SomeSaveName", big);
  // The text ends at the colon because the reason after it is the system's; rfind with position 0
  // below matches it as a prefix only.
  const std::string expected = "Could not save profile key \"SomeSaveName\" to " + file.string() + ": ";
  bool logged = false;
  for (const auto& entry : capture.Entries()) {
    logged = logged || (entry.level == LogLevel::Error && entry.text.rfind(expected, 0) == 0);
  }
  const bool ok = logged && capture.Count(LogLevel::Error) == 1 && store.GetString("SomeSaveName") == big &&
                  store.GetInt("money") == 100;
  for (const auto& entry : capture.Entries()) std::fprintf(stderr, "%s\n", entry.text.c_str());
  std::fflush(stderr);
  // Leaves without running the store's destructor, so nothing is written on closing, and hands the
  // verdict to the parent as the exit status. Stdio is not flushed either, hence the fflush before
  // it.
  _exit(ok ? 0 : 1);
}

TEST_F(ProfileStoreRecoveryTest, AFailedWriteIsLoggedWithItsKeyAndKeptForTheRun) {
  // The fast style forks without starting the test binary again, so the child works on this
  // fixture's File() and the parent can open the same file afterwards.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The size limit and the ignored signal end with the child, so the checks below run without
  // them.
  EXPECT_EXIT(WriteOnFullDisk(File()), ::testing::ExitedWithCode(0), "");
  LogCapture capture(true);
  ProfileStore store(File());
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(store.GetInt("money"), 100);
  EXPECT_FALSE(store.HasKey("SomeSaveName"));
  EXPECT_TRUE(store.CheckIntegrity());
}

}  // namespace
