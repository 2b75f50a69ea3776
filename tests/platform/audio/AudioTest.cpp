// Audio: the dummy-driver fallback, source state and clock with a device, the engine note.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSound.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/scene/World.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// A mono 16-bit PCM WAV file of `seconds` of a 440 Hz tone.
void WriteTone(const std::filesystem::path& file, float seconds) {
  // One second gives 22050 frames of two bytes, so 44100 bytes of sample data.
  const uint32_t rate = 22050;
  const auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    // The amplitude of 8000 stays well inside the 16-bit range, so the cast cannot overflow. The
    // two bytes are appended in the machine's own order, which matches WAV's little-endian layout
    // on a little-endian host.
    const auto sample = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate));
    data.append(reinterpret_cast<const char*>(&sample), 2);
  }
  auto le32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto le16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data chunk's header make the 36. For one second the field holds 36 + 44100 =
  // 44136. The format fields say PCM, one channel, rate * 2 bytes per second, 2 bytes per frame
  // and 16 bits per sample.
  std::string wav = "RIFF" + le32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + le32(16) + le16(1) +
                    le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" +
                    le32(static_cast<uint32_t>(data.size())) + data;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete before a test
  // loads it. Binary mode keeps sample bytes that look like line ends from being translated.
  std::ofstream(file, std::ios::binary) << wav;
}

// Gives each test a one-second Beep.wav under a temporary resource root and a world of its own.
// Clips, master volume and device are reached through static calls and outlive a test, so what a
// test changes there has to be put back.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(folder.Path());
    WriteTone(folder.Path() / "Sounds" / "Beep.wav", 1.0f);
    // Clips are static state: one loaded by an earlier test under the same resource path must not
    // stand in for the file just written.
    AudioClip::UnloadAll();
  }
  void TearDown() override {
    AudioClip::UnloadAll();
    // Master volume is shared by the whole process, so a test that changed it would otherwise
    // affect the next.
    AudioListener::SetVolume(1.0f);
  }
  // Declared before the world so that it is destroyed after it: the sources go first, then the
  // folder with their files.
  test::TempDirectory folder;
  World world;
};

TEST_F(AudioTest, FailingDriverFallsBackToTheDummyDriverWithALogLine) {
  // The device may still be open from an earlier test; closing it makes the Open below choose a
  // driver afresh.
  AudioDevice::Close();
  LogCapture log(true);
  {
    // The inner block limits the bad driver name to this one Open call.
    test::ScopedEnvironmentVariable driver("SDL_AUDIODRIVER", std::string("no-such-driver"));
    ASSERT_TRUE(AudioDevice::Open());
  }
  EXPECT_EQ(AudioDevice::driverName(), "dummy");
  // Fatal on purpose, because front() below needs at least one entry.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  const std::string& line = log.Entries().front().text;
  // rfind with start position 0 can match at the very beginning only, so a result of 0 means
  // "starts with". The driver's own error text between the parentheses differs by platform and is
  // left unchecked.
  EXPECT_EQ(line.rfind("No audio device could be opened (", 0), 0u) << line;
  EXPECT_NE(line.find("); using the dummy audio driver."), std::string::npos) << line;
  // Clips decode on the dummy device and know their length.
  const auto clip = AudioClip::Load("Sounds/Beep.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_NE(clip->chunk(), nullptr);
  EXPECT_NEAR(clip->length(), 1.0f, 0.01f);
  // Leaves no dummy device open for the tests that follow.
  AudioDevice::Close();
}

// One run of the one-second clip: the first three fields are the input, the last two the state
// expected once the frames have run.
struct PlayCase {
  bool loop;
  float pitch;
  int frames;  ///< of 0.1 s
  bool playing;
  float time;
};

class AudioSourcePlayTest : public AudioTest, public ::testing::WithParamInterface<PlayCase> {};

// Plays the clip for a number of 0.1 s frames and compares the clock with frames * 0.1 * pitch.
// The clock follows the frame time passed in rather than real time, so the result does not depend
// on how fast the test runs.
TEST_P(AudioSourcePlayTest, SourceKeepsItsClockOnGameTime) {
  const PlayCase& c = GetParam();
  auto* source = world.CreateGameObject("Speaker").AddComponent<AudioSource>();
  source->clip = "Sounds/Beep.wav";
  source->loop = c.loop;
  source->pitch = c.pitch;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  world.RunFrames(c.frames, 0.1f);
  EXPECT_EQ(source->isPlaying(), c.playing);
  // The tolerance absorbs the rounding of adding 0.1f repeatedly, yet is far smaller than one
  // frame.
  EXPECT_NEAR(source->time(), c.time, 0.02f);
}

// In order: 5 frames reach 0.5 s; 11 frames pass the end at 1.0 s, so the source stops and its
// clock returns to 0; pitch 2 covers 1.2 s in 6 frames and ends too; a looping source at 1.3 s
// wraps to 0.3 s; pitch 0.5 covers 0.2 s in 4 frames.
INSTANTIATE_TEST_SUITE_P(Clock, AudioSourcePlayTest,
                         ::testing::Values(PlayCase{false, 1.0f, 5, true, 0.5f}, PlayCase{false, 1.0f, 11, false, 0.0f},
                                           PlayCase{false, 2.0f, 6, false, 0.0f}, PlayCase{true, 1.0f, 13, true, 0.3f},
                                           PlayCase{true, 0.5f, 4, true, 0.2f}));

TEST_F(AudioTest, StopAndMissingClips) {
  auto* source = world.CreateGameObject("Speaker").AddComponent<AudioSource>();
  source->clip = "Sounds/Beep.wav";
  source->Play();
  // Moves the clock off zero first, otherwise the check after Stop could not show that Stop
  // rewinds it.
  world.Tick(0.1f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);

  LogCapture log(true);
  source->clip = "Sounds/Missing.wav";
  // A missing clip is reported twice: an error names the resource path and a warning names the
  // object whose source stays silent.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound \"Sounds/Missing.wav\" was not found under the resources."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on \"Speaker\" has no clip to play."));
}

// Pitch runs in a straight line from 0.6 at 800 rpm to 2.0 at 7000 rpm and is held at those ends
// outside the range. 3900 rpm is halfway, (3900 - 800) / 6200 = 0.5, which gives 0.6 + 0.5 * 1.4 =
// 1.3.
TEST_F(AudioTest, EngineNotePitchFollowsRpmBetweenIdleAndRedline) {
  GameObject& car = world.CreateGameObject("Car");
  auto* source = car.AddComponent<AudioSource>();
  source->clip = "Sounds/Beep.wav";
  auto* engineSound = car.AddComponent<EngineSound>();
  const float rpms[] = {0.0f, 800.0f, 3900.0f, 7000.0f, 9000.0f};
  const float pitches[] = {0.6f, 0.6f, 1.3f, 2.0f, 2.0f};
  for (size_t i = 0; i < std::size(rpms); ++i) {
    engineSound->rpm = rpms[i];
    // The new rpm reaches the source's pitch during a world tick, so a tick must come between
    // setting one and reading the other.
    world.Tick(0.1f);
    EXPECT_NEAR(source->pitch, pitches[i], 1e-4f) << rpms[i];
  }
  // The test itself never calls Play or sets loop; both come from the engine sound on the same
  // object.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
}

TEST(AudioListenerTest, MasterVolumeIsClamped) {
  AudioListener::SetVolume(1.5f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(-1.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // There is no fixture here to restore the shared volume, so the test does it itself.
  AudioListener::SetVolume(1.0f);
}


TEST_F(AudioTest, WithSoundOutputOffNoDeviceOpensAndSourcesKeepTheirClock) {
  AudioDevice::Close();
  // A process-wide switch, turned back on near the end of the test. The checks in between are
  // non-fatal, so a failed one still reaches that reset.
  AudioDevice::SetOutputEnabled(false);
  LogCapture log(true);
  auto* source = world.CreateGameObject("Speaker").AddComponent<AudioSource>();
  source->clip = "Sounds/Beep.wav";
  source->Play();
  world.RunFrames(5, 0.1f);
  EXPECT_FALSE(AudioDevice::isOpen());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 0.02f) << "the clip's length comes from the file's header";
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << "switched off is not a failure";
  AudioDevice::SetOutputEnabled(true);
  // Drops the clip that was loaded while output was off before a device is opened again.
  AudioClip::UnloadAll();
  EXPECT_TRUE(AudioDevice::Open());
  AudioDevice::Close();
}

TEST_F(AudioTest, A3DSourceFollowsTheActiveListener) {
  auto* ear = world.CreateGameObject("Ear").AddComponent<AudioListener>();
  auto& speakerObject = world.CreateGameObject("Speaker");
  auto* source = speakerObject.AddComponent<AudioSource>();
  source->clip = "Sounds/Beep.wav";
  source->loop = true;
  source->spatialBlend = 1.0f;
  // Inside this distance the sound has full volume; beyond it the expected volume is minDistance /
  // distance.
  source->minDistance = 5.0f;
  source->Play();
  struct Case {
    Vector3 at;
    float volume, pan;
  };
  // With the listener at the origin, a speaker 2 units ahead is inside the minimum distance:
  // volume 1, pan 0. At 20 units to the right it gives 5 / 20 = 0.25 with pan 1, and at 10 units
  // to the left 5 / 10 = 0.5 with pan -1.
  for (const Case& c : {Case{{0, 0, 2}, 1.0f, 0.0f}, Case{{20, 0, 0}, 0.25f, 1.0f}, Case{{-10, 0, 0}, 0.5f, -1.0f}}) {
    speakerObject.transform().SetPosition(c.at);
    world.RunFrames(1, 0.1f);
    EXPECT_NEAR(source->effectiveVolume(), c.volume, 1e-3f) << c.at.x << " " << c.at.z;
    EXPECT_NEAR(source->effectivePan(), c.pan, 1e-3f) << c.at.x << " " << c.at.z;
  }
  // The speaker still stands 10 units away, where the volume was 0.5, so a return to 1.0 shows
  // that distance no longer counts.
  ear->SetEnabled(false);
  world.RunFrames(1, 0.1f);
  EXPECT_NEAR(source->effectiveVolume(), 1.0f, 1e-3f) << "without a listener a sound plays as 2D";
}

}  // namespace
}  // namespace engine
