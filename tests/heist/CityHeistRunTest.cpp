// The city scene "Game" run headless as the game runs it: the garage's car drives from the first
// frame, the city's police patrol and its pedestrians walk; the race's touch pedals and tilt drive
// the car as in a race; the player's car, driven by the keys, enters the robbery point, accepts
// the dialog, follows the arrow to the drop point and the payout lands in the saved "money"
// exactly once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTypes.h"
#include "support/GameHostTest.h"
#include "heist/HeistManager.h"
#include "heist/PoliceAI.h"
#include "heist/PoliceCarController.h"
#include "profile/ProfileKeys.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/host/GameHost.h"
#include "platform/input/Input.h"
#include "platform/navigation/PedestrianWalker.h"
#include "platform/traffic/TrafficWaypoint.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/window/Screen.h"
#include "race/car/VornPlayerControls.h"
#include "race/player/AndroidPlayerControl.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

// Plays the loaded city through the headless host in steps of 0.02 s, so 50 frames make one second
// of game time, and judges the outcome from object positions, the captured log and the saved
// profile. The tests follow one order: profile values first, then the scene load, then input, then
// frames for the input to act in. Keys, touches and tilt stay as set until they are changed, so a
// single call holds the throttle over many frames. Positions and headings are read before a run
// and compared afterwards, while the heist test steps frame by frame because it has to react to
// the dialog and to the end of the heist.
constexpr float kFrame = 0.02f;

class CityHeistRunTest : public ::test::GameHostTest {
 protected:
  // Looks the path up directly first and falls back to walking down from its first segment.
  // "HeistCanvas/RobDialog" is then split into the root "HeistCanvas" and the child path
  // "RobDialog", which reaches a dialog that is still switched off.
  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* object = world().Find(path);
    if (!object) {
      // Inactive objects are found from their active root.
      const size_t slash = path.find('/');
      // Without a slash, substr(0, npos) is the whole path and slash + 1 would wrap round to 0, so
      // the npos test keeps a bare root name from being searched for below itself.
      if (engine::GameObject* root = world().Find(path.substr(0, slash)); root && slash != std::string::npos) {
        if (engine::Transform* child = root->transform().Find(path.substr(slash + 1))) object = &child->gameObject();
      }
    }
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
};

TEST_F(CityHeistRunTest, TheCityLoadsWithItsPoliceAndPedestriansAndThePlayerDrivesAtOnce) {
  // Capturing starts before the load, so errors logged while the scene is being set up count
  // against the test as well.
  engine::LogCapture log(true);
  ASSERT_TRUE(host_->LoadScene("Game"));
  engine::GameObject* player = world().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const engine::Vector3 start = player->transform().position();
  const auto walkers = world().FindObjectsOfType<engine::PedestrianWalker>();
  EXPECT_GE(walkers.size(), 30u);
  std::vector<engine::Vector3> walkerStarts;
  // Start positions are stored in the order of walkers, so index i means the same pedestrian in
  // both lists when the distances are taken after the run.
  for (const auto* walker : walkers) walkerStarts.push_back(walker->transform().position());
  const auto patrols = world().FindObjectsOfType<PoliceAI>();
  const auto pursuers = world().FindObjectsOfType<PoliceCarController>();
  EXPECT_GE(patrols.size(), 2u);
  EXPECT_GE(pursuers.size(), 1u);
  std::vector<engine::Vector3> policeStarts;
  for (const auto* car : patrols) policeStarts.push_back(car->transform().position());

  engine::Input::Of(world()).SetKey(engine::KeyCode::UpArrow, true);
  host_->RunFrames(150, kFrame);  // 3 s

  EXPECT_GT(engine::Vector3::Distance(player->transform().position(), start), 5.0f)
      << "the player's car should drive from the first frame";
  int walked = 0;
  for (size_t i = 0; i < walkers.size(); ++i) {
    // Half a unit of straight-line movement counts as having walked. The sum must reach 30, the
    // same number as the smallest crowd accepted above: with exactly 30 walkers all must move,
    // with more some may stand still.
    walked += engine::Vector3::Distance(walkers[i]->transform().position(), walkerStarts[i]) > 0.5f ? 1 : 0;
  }
  EXPECT_GE(walked, 30) << "pedestrians walk";
  for (size_t i = 0; i < patrols.size(); ++i) {
    // Unlike the pedestrians, every patrol car has to pass on its own. The distance is a straight
    // line from the start, so a car that circles back gets credit just for where it ends up.
    EXPECT_GT(engine::Vector3::Distance(patrols[i]->transform().position(), policeStarts[i]), 3.0f)
        << patrols[i]->name() << " patrols";
    EXPECT_TRUE(patrols[i]->currentWaypoint) << patrols[i]->name();
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // The count above says how many errors there were; this loop puts their texts into the failure
  // message.
  for (const auto& entry : log.Entries()) {
    EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
  }
}

TEST_F(CityHeistRunTest, TheRacesTouchPedalsAndTiltDriveTheCityCar) {
  // The control layout is saved before the scene loads, because the test expects the car's
  // controls to have picked it up by the time loading is done.
  engine::ProfileStore::Default().SetInt(ProfileKeys::kMobileControllerIndex, 1);
  ASSERT_TRUE(host_->LoadScene("Game"));
  engine::GameObject* player = world().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* controls = player->GetComponentInChildren<VornPlayerControls>(true);
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->mobileControlSelected, 1) << "the layout chosen in the options reaches the city car";
  host_->RunFrames(10, kFrame);
  // The start is taken after ten frames, so whatever the car does in its first 0.2 s is not
  // credited to the pedal.
  const engine::Vector3 start = player->transform().position();
  EXPECT_LT(engine::Vector3::Distance(player->transform().position(), start), 0.5f) << "nothing drives yet";

  // A finger on the accelerator pedal, bottom right (touch positions count from the bottom left).
  engine::Input& input = engine::Input::Of(world());
  const auto width = static_cast<float>(engine::Screen::Of(world()).width());
  // The finger lands 50 to the right of width - kZoneSize - 20, that is at width - kZoneSize + 30,
  // and 60 above the bottom edge. Taking the width from the world's screen keeps the touch on the
  // pedal whatever the window size.
  input.SetTouch(0, {width - AndroidPlayerControl::kZoneSize - 20.0f + 50.0f, 60.0f});
  host_->RunFrames(100, kFrame);  // 2 s
  EXPECT_NE(player->GetComponent<AndroidPlayerControl>(), nullptr) << "the first touch puts the touch pedals on";
  EXPECT_GT(engine::Vector3::Distance(player->transform().position(), start), 5.0f) << "the pedal drives the car";

  // Tilting the phone steers: right, then left, with the pedal still held.
  struct Tilt {
    float x;
    float sign;  ///< the car turns clockwise (+1) or anticlockwise (-1) seen from above
  };
  // The second tilt follows straight on from the first without a reset, so the car has to come out
  // of its right turn and still gain more than 8 degrees to the left within 0.8 s.
  for (const Tilt tilt : {Tilt{0.8f, 1.0f}, Tilt{-0.8f, -1.0f}}) {
    SCOPED_TRACE(tilt.x);
    // Just the sideways part changes between the cases; the -0.6 stays the same, so the difference
    // in steering comes from x.
    input.SetAcceleration({tilt.x, 0.0f, -0.6f});
    const engine::Vector3 before = player->transform().forward();
    host_->RunFrames(40, kFrame);
    const float turned = engine::Vector3::SignedAngle(before, player->transform().forward(), engine::Vector3::Up());
    // Multiplying by the sign lets one limit serve both directions: a turn of -20 degrees with
    // sign -1 gives 20 and passes, while a turn the wrong way gives a negative number and fails.
    EXPECT_GT(turned * tilt.sign, 8.0f) << "turned " << turned << " degrees";
  }
  input.EndTouch(0);
  input.ClearAcceleration();
}

TEST_F(CityHeistRunTest, ADrivenCarRobsTheBankReachesTheDropPointAndThePayoutIsSavedOnce) {
  // A known balance before loading makes the final sum checkable: with a payout of 26500 the
  // profile must end at 27500.
  engine::ProfileStore::Default().SetInt(ProfileKeys::kMoney, 1000);
  engine::LogCapture log(true);
  ASSERT_TRUE(host_->LoadScene("Game"));
  auto* heist = world().FindObjectOfType<HeistManager>();
  ASSERT_NE(heist, nullptr);
  engine::GameObject& robDialog = Find("HeistCanvas/RobDialog");
  auto* accept = Find("HeistCanvas/RobDialog/Accept").GetComponent<engine::Button>();
  ASSERT_NE(accept, nullptr);
  // The drop-point marker has to be off before the robbery, otherwise the check after accepting
  // would prove nothing.
  EXPECT_FALSE(Find("DropPoint/EndRob").activeSelf());
  engine::GameObject& arrow = Find("HeistCanvas/DropArrow");
  auto* distance = Find("HeistCanvas/DropArrow/Distance").GetComponent<engine::Text>();
  ASSERT_NE(distance, nullptr);
  int arrowFramesBefore = 0, arrowFramesAfter = 0;
  std::vector<int> distances;

  engine::Input::Of(world()).SetKey(engine::KeyCode::UpArrow, true);
  bool accepted = false;
  bool ended = false;
  float endedAt = 0.0f;
  float moneyAtStart = 0.0f;
  // At most 4500 frames, or 90 s of game time, so a car that gets stuck ends in a failed assertion
  // below instead of an endless loop.
  for (int frame = 0; frame < 90 * 50; ++frame) {
    host_->RunFrames(1, kFrame);
    // Both arrow counts are taken before accepted and ended can change in this pass. The frame in
    // which the heist is seen to end is therefore not counted, and the arrow must be gone from the
    // next frame on.
    if (!accepted) arrowFramesBefore += arrow.activeInHierarchy() ? 1 : 0;
    if (ended) arrowFramesAfter += arrow.activeInHierarchy() ? 1 : 0;
    // One sample a second, since 50 frames make a second. std::stoi stops at the first character
    // that is not a digit, so "120 m" is read as 120.
    if (accepted && !ended && arrow.activeInHierarchy() && frame % 50 == 0) distances.push_back(std::stoi(distance->text));
    if (!accepted && robDialog.activeSelf()) {
      ASSERT_TRUE(accept->Click());
      accepted = true;
      // Read directly after the click, before another frame can drain anything, so it is the full
      // sum drawn and the upper limit for the payout.
      moneyAtStart = heist->moneyStolen;
      EXPECT_TRUE(Find("DropPoint/EndRob").activeSelf());
    }
    // This fires however the heist ended; the log and timeLeft checks after the loop tell the drop
    // point from the countdown.
    if (accepted && !ended && !heist->isHeistActive) {
      ended = true;
      endedAt = world().time().time();
      // The throttle is released and the opposite key held, so the car does not go on driving
      // forward while the payout is being counted.
      engine::Input::Of(world()).SetKey(engine::KeyCode::UpArrow, false);
      engine::Input::Of(world()).SetKey(engine::KeyCode::DownArrow, true);
    }
    // The payout is written when the end dialog has finished counting, not when the heist ends.
    // HeistManagerTest sees that done within 6.1 s, so 6.5 s leaves a little room.
    if (ended && world().time().time() > endedAt + 6.5f) break;
  }
  ASSERT_TRUE(accepted) << "the car never reached the robbery point";
  ASSERT_TRUE(ended) << "the heist never ended";
  EXPECT_EQ(arrowFramesBefore, 0) << "no arrow before the heist";
  EXPECT_EQ(arrowFramesAfter, 0) << "no arrow after it";
  // Three samples span at least two seconds of driving, enough for the first and last to differ
  // when they are compared below.
  ASSERT_GE(distances.size(), 3u) << "the arrow shows the distance while the heist runs";
  EXPECT_GT(distances.front(), distances.back()) << "driving to the drop point brings it closer";
  EXPECT_LT(distances.back(), 60);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Player entered StartHeistTrigger - Heist started"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Heist started"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Object entered DropPointTrigger - Heist ended"))
      << "the heist should end at the drop point, not by the countdown";
  EXPECT_GT(heist->timeLeft, 0.0f);
  // Rounded the same way as the manager pays, with halves going to the even neighbour, so a
  // remainder of 26512.5 is expected as 26512 and not 26513.
  const int payout = engine::text::RoundHalfEven(heist->remainingMoney);
  // With the figures HeistManagerTest checks, a draw of at least 25000 and a drain of 50 a second,
  // even the full 90 s of this loop would leave 20500.
  EXPECT_GT(payout, 20000);
  EXPECT_LE(static_cast<float>(payout), moneyAtStart);
  const std::string balance = "New account balance: $" + std::to_string(1000 + payout);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, balance)) << balance;
  EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney), 1000 + payout);
  int finished = 0, balances = 0;
  for (const auto& entry : log.Entries()) {
    // rfind with position 0 can match at the very start alone, which makes it a prefix test; the
    // amount after the dollar sign does not matter for the count.
    finished += entry.text.rfind("Heist finished! You have: $", 0) == 0 ? 1 : 0;
    balances += entry.text.rfind("New account balance: $", 0) == 0 ? 1 : 0;
    if (entry.text.rfind("Heist", 0) == 0 || entry.text.rfind("New account", 0) == 0) {
      std::printf("%s\n", entry.text.c_str());
    }
  }
  // The saved sum proves the amount; these counts prove that the end of the heist and the payment
  // were each announced a single time.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(balances, 1);
}

}  // namespace
}  // namespace vorn
