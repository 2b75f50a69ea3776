// The lap-time comparers' texts, colours and how long the difference shows; the one-time driver
// table and the standings rows; the gauge needle's angle.

#include <limits>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "race/hud/LapTimeTexts.h"
#include "race/hud/PlayerBestTime.h"
#include "race/hud/RaceHudLapInfo.h"
#include "race/hud/VornLapTimeComparison.h"
#include "race/hud/GetDataFromVorn.h"
#include "race/hud/SimpleVornRaceStandings.h"
#include "race/hud/VornUIUtility.h"

namespace vorn {
namespace {

// Drives the race HUD's text and gauge components with fixed inputs and compares what they show
// with expected strings, colours and angles. Check runs a script of lap times through either
// comparer, stepping the fixture's clock to see the difference label appear and go. The standings
// tests register cars with the statistics, build rows of labels on an inactive object, activate it
// and run frames before reading the labels. The formatters, the lap line and the needle are called
// directly, without the HUD fixture. Steps in a script depend on each other, because a comparer
// measures each lap against the best one before it.
class LapTimesTest : public test_support::HudTest {
 protected:
  // One reported lap and what must be on screen right after it. The colour is compared only when a
  // difference is expected, so its value is a mere filler in steps with an empty difference.
  struct Step {
    float lap;                 ///< s
    const char* label;         ///< the lap or best-lap label after the report
    const char* difference;    ///< "" when no difference shows
    engine::Color color;
  };

  // Report hides which method the comparer is fed through, since the two comparers name it
  // differently. One comparer lives through all the steps, so their order matters. shownFor is in
  // seconds.
  template <typename Comparer, typename Report>
  void Check(Report report, const std::vector<Step>& steps, float shownFor) {
    engine::Text& label = Label("LapTime");
    engine::Text& difference = Label("Difference");
    engine::GameObject& holder = world_.CreateGameObject("Comparer");
    auto* comparer = holder.AddComponent<Comparer>();
    comparer->playerBestLapTime = engine::Handle<engine::Text>(&label);
    comparer->lapTimeDifferenceDisplay = engine::Handle<engine::Text>(&difference);
    // The comparer needs a frame to start; by then it must have hidden the difference label by
    // itself, before any lap is reported.
    Frames(1);
    EXPECT_FALSE(difference.gameObject().activeSelf());
    for (const Step& step : steps) {
      SCOPED_TRACE(step.lap);
      report(*comparer, step.lap);
      EXPECT_EQ(label.text, step.label);
      const bool shows = *step.difference != '\0';
      EXPECT_EQ(difference.gameObject().activeSelf(), shows);
      // A step without a difference has no display time to measure, so no frames pass before the
      // next report.
      if (!shows) continue;
      EXPECT_EQ(difference.text, step.difference);
      EXPECT_EQ(difference.color, step.color);
      // Brackets the moment of hiding with two frames of slack on either side, at 0.02 s a frame.
      // For 1 s that is 48 frames with the label still up, then 52 with it gone; for 2 s, 98 and
      // 102.
      Frames(static_cast<int>(shownFor / 0.02f) - 2);
      EXPECT_TRUE(difference.gameObject().activeSelf());
      Frames(4);
      EXPECT_FALSE(difference.gameObject().activeSelf());
    }
  }
};

const engine::Color kGreen{0x39 / 255.0f, 0xD3 / 255.0f, 0x53 / 255.0f, 1};  // #39D353, the HUD's faster
const engine::Color kRed{1, 0x4B / 255.0f, 0x4B / 255.0f, 1};  // #FF4B4B, the HUD's slower

// The label follows the latest lap, while the difference is the best so far minus the new lap:
// 62.5 - 61.0 gives +1.50 in green, 61.0 - 63.2 gives -2.20 in red. The first lap has nothing to
// be compared with.
TEST_F(LapTimesTest, LapComparisonShowsEachLapAndItsDifferenceForASecond) {
  Check<VornLapTimeComparison>([](VornLapTimeComparison& c, float t) { c.OnLapChange(t); },
                               {{62.5f, "01:02:500", "", kGreen},
                                {61.0f, "01:01:000", "+1.50 sec", kGreen},
                                {63.2f, "01:03:200", "-2.20 sec", kRed},
                                {61.0f, "01:01:000", "", kGreen}},  // equal to the best: nothing
                               1.0f);
}

// Unlike the lap comparison, the label here stays on the best time: after 63.2 it still reads
// 01:01:000, although the difference to that slower lap is shown.
TEST_F(LapTimesTest, BestTimeKeepsTheBestLapAndShowsTheDifferenceForTwoSeconds) {
  Check<PlayerBestTime>([](PlayerBestTime& c, float t) { c.UpdateLapTime(t); },
                        {{62.5f, "01:02:500", "", kGreen},
                         {61.0f, "01:01:000", "+1.50 sec", kGreen},
                         {63.2f, "01:01:000", "-2.20 sec", kRed}},
                        2.0f);
}

// Milliseconds are cut, not rounded: 83.4567 s is 1 min 23 s and 456 ms, where rounding would give
// 457. The flag of DifferenceText picks the sign, true giving the minus of a slower lap; the
// amount itself is passed as a positive number.
TEST(LapTimeTextsTest, BothFormatsAndTheDifferenceSign) {
  EXPECT_EQ(lap_time_texts::ComparisonFormat(83.4567f), "01:23:456");
  EXPECT_EQ(lap_time_texts::BestTimeFormat(83.4567f), "01:23:456");
  EXPECT_EQ(lap_time_texts::ComparisonFormat(5.0f), "00:05:000");
  EXPECT_EQ(lap_time_texts::DifferenceText(true, 0.53f), "-0.53 sec");
  EXPECT_EQ(lap_time_texts::DifferenceText(false, 1.2f), "+1.20 sec");
}

// The lap is held between 1 and the total, so 0 of 3 reads as 1 and 5 of 3 as 3, and a total of 0
// counts as 1. The largest int stands for a race without end, whose line drops the total.
TEST(RaceHudLapInfoTest, TheLapLineOfARaceAndOfAnEndlessTimeTrial) {
  struct Case {
    int lap;
    int laps;
    const char* text;
  };
  for (const Case& c : {Case{1, 3, "Lap 1/3"}, Case{0, 3, "Lap 1/3"}, Case{5, 3, "Lap 3/3"}, Case{1, 0, "Lap 1/1"},
                        Case{2, std::numeric_limits<int>::max(), "Lap 2"}, Case{0, std::numeric_limits<int>::max(), "Lap 1"}}) {
    EXPECT_EQ(RaceHudLapInfo::LapText(c.lap, c.laps), c.text) << c.lap << " of " << c.laps;
  }
}

TEST_F(LapTimesTest, AComparerWithoutItsLabelsSaysSo) {
  world_.CreateGameObject("Comparer").AddComponent<VornLapTimeComparison>();
  Frames(1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Required components are not assigned."));
}

using StandingsTest = test_support::HudTest;

TEST_F(StandingsTest, TheDriverTableIsFilledOnceAndOnlyWhenItHasARowPerCar) {
  const std::vector<std::string> names{"Ana", "Ben", "Cleo", "Dan", "Eva", "Finn"};
  for (const std::string& name : names) Car(name);
  statistics_->InitializeDriverList();
  struct Case {
    size_t rows;
    // The row at this index keeps empty handles; it still counts as a row, so the table must fill
    // the others and pass over it.
    int emptyRow;  ///< a row without labels (-1: none)
    bool filled;
  };
  for (const Case& c : {Case{5, -1, false}, Case{6, 2, true}}) {
    SCOPED_TRACE(c.rows);
    log_.Clear();
    engine::GameObject& holder = world_.CreateGameObject("Table");
    // Kept inactive until playerUIArray is complete, so that the component does not start with
    // rows missing.
    holder.SetActive(false);
    auto* table = holder.AddComponent<GetDataFromVorn>();
    std::vector<engine::Text*> labels;
    for (size_t i = 0; i < c.rows; ++i) {
      PlayerUI row;
      if (static_cast<int>(i) != c.emptyRow) {
        engine::Text& name = Label("Name" + std::to_string(i));
        engine::Text& time = Label("Time" + std::to_string(i));
        row.playerNameText = engine::Handle<engine::Text>(&name);
        row.elapsedTimeText = engine::Handle<engine::Text>(&time);
        labels.push_back(&name);
      } else {
        // The null keeps labels in step with the row numbers, which the final loop also uses to
        // index the drivers.
        labels.push_back(nullptr);
      }
      table->playerUIArray.push_back(row);
    }
    holder.SetActive(true);
    Frames(1);
    // Five rows for six cars must log the mismatch and leave every label empty; six rows fill even
    // though row 2 has no labels.
    EXPECT_EQ(log_.Contains(engine::LogLevel::Error, GetDataFromVorn::kMismatch), !c.filled);
    for (size_t i = 0; i < c.rows; ++i) {
      if (!labels[i]) continue;
      EXPECT_EQ(labels[i]->text, c.filled ? statistics_->GetAllDrivers()[i]->driverName : "") << i;
    }
  }
}

TEST_F(StandingsTest, RowsFollowTheStandingsAndRowsWithoutACarStayAsTheyWere) {
  for (const char* name : {"Ana", "Ben", "Cleo", "Dan"}) Car(name, std::string(name) == "Cleo");
  statistics_->InitializeDriverList();
  engine::GameObject& holder = world_.CreateGameObject("Standings");
  holder.SetActive(false);
  auto* standings = holder.AddComponent<SimpleVornRaceStandings>();
  std::vector<engine::Text*> names;
  for (int i = 0; i < 8; ++i) {
    engine::Text& name = Label("Name" + std::to_string(i));
    // A marker that no driver name equals, so a row the standings wrote to or cleared can be told
    // from one left alone.
    name.text = "-";
    engine::Text& time = Label("Time" + std::to_string(i));
    names.push_back(&name);
    standings->standingSlots.push_back({engine::Handle<engine::Text>(&name), engine::Handle<engine::Text>(&time), {}});
  }
  holder.SetActive(true);
  Frames(1);
  const auto drivers = statistics_->GetAllDrivers();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(names[static_cast<size_t>(i)]->text, i < 4 ? drivers[static_cast<size_t>(i)]->driverName : "-") << i;
  }
  // The HUD's list refreshes on its own and marks the followed car.
  standings->refreshInterval = 0.1f;
  standings->currentCarColor = {1.0f, 0.69f, 0.0f, 1.0f};
  // Changes the order behind the component's back; only its own periodic refresh can bring the new
  // order to the labels.
  std::swap(statistics_->OpponentsVar[0], statistics_->OpponentsVar[3]);
  statistics_->startRaceManually = true;
  // Six frames are 0.12 s, just past the 0.1 s refresh interval.
  Frames(6);
  const auto after = statistics_->GetAllDrivers();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(names[static_cast<size_t>(i)]->text, after[static_cast<size_t>(i)]->driverName);
    const bool followed = after[static_cast<size_t>(i)] == VornStatistics::CurrentCar(world_).Get();
    EXPECT_EQ(names[static_cast<size_t>(i)]->color == standings->currentCarColor, followed) << i;
  }
}

// A row always says whose it is: the player's car without a saved name (a fresh profile), known by
// IsPlayer or only by its "Player" tag (a car handed to the player during the race), reads "You";
// any other car without a name reads by its grid slot. The rows follow the cars as places change.
TEST_F(StandingsTest, EveryRowNamesItsCarEvenWithoutADriverName) {
  struct Case {
    const char* name;
    bool isPlayer;
    bool playerTag;
    // Zero-based, so slot 3 reads "Car 4". It is unique in the table and serves as the key that
    // leads from a car back to its case.
    int gridSlot;
    const char* row;
  };
  const Case cases[] = {{"Ana", false, false, 0, "Ana"},  {"", true, false, 1, "You"},  {"", false, true, 2, "You"},
                        {"", false, false, 3, "Car 4"}, {"Alex", true, true, 4, "Alex"}};
  for (const Case& c : cases) {
    VornCarControllerAI& car = Car(c.name, c.isPlayer);
    car.myGridPosition = c.gridSlot;
    if (c.playerTag) car.gameObject().SetTag("Player");
  }
  statistics_->InitializeDriverList();
  engine::GameObject& holder = world_.CreateGameObject("Standings");
  holder.SetActive(false);
  auto* standings = holder.AddComponent<SimpleVornRaceStandings>();
  standings->refreshInterval = 0.1f;
  std::vector<engine::Text*> names;
  for (size_t i = 0; i < std::size(cases); ++i) {
    engine::Text& name = Label("Name" + std::to_string(i));
    names.push_back(&name);
    standings->standingSlots.push_back({engine::Handle<engine::Text>(&name), {}, {}});
  }
  holder.SetActive(true);
  for (int round = 0; round < 2; ++round) {
    // The second round turns the order round, so a name tied to its row instead of its car would
    // show up wrong.
    if (round == 1) std::reverse(statistics_->OpponentsVar.begin(), statistics_->OpponentsVar.end());
    Frames(6);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const VornCarControllerAI* car = statistics_->OpponentsVar[i].Get();
      // Looked up by grid slot because three of the cars have an empty driver name and could not
      // be told apart by it.
      const auto found = std::find_if(std::begin(cases), std::end(cases), [car](const Case& c) { return c.gridSlot == car->myGridPosition; });
      EXPECT_EQ(names[i]->text, found->row) << "round " << round << " row " << i;
    }
  }
}

TEST(VornUIUtilityTest, TheNeedleTurnsWithTheValueAndStopsAtTheTop) {
  engine::World world;
  engine::GameObject& needle = world.CreateGameObject("Needle");
  struct Case {
    float current;
    float angle;
  };
  // The angle runs linearly from 0 at value 0 to -240 at 300, so 150 gives half of it, -120. A
  // value of 450 is held at the end of the scale.
  for (const Case& c : {Case{150, -120}, Case{0, 0}, Case{300, -240}, Case{450, -240}}) {
    EXPECT_FLOAT_EQ(VornUIUtility::NeedleAngle(c.current, 300, 0, -240), c.angle) << c.current;
  }
  // Non-zero x and y angles reveal whether turning the needle about z disturbs the other two axes.
  needle.transform().SetLocalRotation(engine::Quaternion::Euler(10, 20, 0));
  VornUIUtility::UpdateRotation(&needle, 150, 300, 0, -240);
  const engine::Vector3 euler = needle.transform().localEulerAngles();
  EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 20.0f, 1e-3f);
  // Euler angles may come back as -120 or 240; adding 360 and taking the remainder turns both into
  // 240.
  EXPECT_NEAR(std::fmod(euler.z + 360.0f, 360.0f), 240.0f, 1e-3f);  // -120 degrees
  // With the axis given, y is set instead of the default z: 75 of 300 is a quarter of the way to
  // 100, hence 25.
  VornUIUtility().UpdateRotation(&needle, 75, 300, 0, 100, VornUIUtility::Axis::yAxis);
  EXPECT_NEAR(needle.transform().localEulerAngles().y, 25.0f, 1e-3f);
  VornUIUtility::UpdateRotation(nullptr, 1, 2, 3, 4);  // nothing happens without an object
  world.Shutdown();
}

}  // namespace
}  // namespace vorn
