// A writer killed mid-run loses no write it finished.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/ProfileStore.h"
#include "support/TempDirectory.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ProfileStore;

constexpr int32_t kWrites = 1000000;  // far more than the child gets to write before it is killed
constexpr int32_t kKillAfter = 400;

std::string Key(int32_t i) { return "key" + std::to_string(i); }

// The kinds take turns so each one's commit path is covered.
void Write(ProfileStore& store, int32_t i) {
  switch (i % 3) {
    case 0: store.SetInt(Key(i), i); break;
    case 1: store.SetFloat(Key(i), static_cast<float>(i) + 0.25f); break;
    default: store.SetString(Key(i), "value " + std::to_string(i)); break;
  }
}

void ExpectWritten(const ProfileStore& store, int32_t i) {
  switch (i % 3) {
    case 0: EXPECT_EQ(store.GetInt(Key(i), -1), i) << Key(i); break;
    case 1: EXPECT_EQ(store.GetFloat(Key(i), -1.0f), static_cast<float>(i) + 0.25f) << Key(i); break;
    default: EXPECT_EQ(store.GetString(Key(i)), "value " + std::to_string(i)) << Key(i); break;
  }
}

bool ReadAll(int fd, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = read(fd, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

TEST(ProfileStoreCrashTest, EveryReportedWriteSurvivesSigkill) {
  test::TempDirectory dir;
  const std::filesystem::path file = dir.Path() / "profile.db";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    engine::Log::SetConsoleEnabled(false);
    ProfileStore store(file);
    for (int32_t i = 0; i < kWrites; ++i) {
      Write(store, i);
      // Reported only once the write call has returned.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  int32_t lastDone = -1;
  int32_t reported = 0;
  while (lastDone < kKillAfter && ReadAll(pipeFds[0], &reported, sizeof reported)) lastDone = reported;
  ASSERT_EQ(lastDone, kKillAfter) << "the writer stopped early";
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed mid-run";
  // Reports the child made before it died are still in the pipe.
  while (ReadAll(pipeFds[0], &reported, sizeof reported)) lastDone = reported;
  close(pipeFds[0]);
  ASSERT_LT(lastDone, kWrites - 1);

  LogCapture capture(true);
  ProfileStore store(file);
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.CheckIntegrity());
  for (int32_t i = 0; i <= lastDone; ++i) ExpectWritten(store, i);
  // Writes are sequential: at most the one in flight beyond the last report can be there.
  EXPECT_FALSE(store.HasKey(Key(lastDone + 2)));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "profile.db.corrupt-1"));
}

}  // namespace
