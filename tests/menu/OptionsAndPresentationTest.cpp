// The race-option selectors, the carousel, the menu music, the immediate-mode chooser and the
// showroom's name tags.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menu/AnimationDelay.h"
#include "menu/Brightness.h"
#include "menu/ChangePage.h"
#include "menu/ChooseCar.h"
#include "menu/FloatingText.h"
#include "menu/HorizontalSelector.h"
#include "profile/ProfileKeys.h"
#include "menu/RaceType.h"
#include "menu/ShowroomFraming.h"
#include "menu/TrackSlotManager.h"
#include "platform/ui/Button.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornSlotDetail.h"
#include "menu/WorldSpaceCanvas.h"
#include "menu/backgoundMusic.h"
#include "menu/swipe.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/ui/Animator.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/window/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "platform/physics/vehicle/VehicleController.h"
#include "race/common/VornLevelLoadVariables.h"
#include "support/MenuTestProfile.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

using test::MenuProfileTest;

// Builds a selector ready for use: a "Selector" object with a child "Text" that carries the label.
// Elements, handlers and default index are filled in before the component is attached, because a
// selector picks its opening index while being attached; the tests read that index without running
// a frame.
template <typename Selector>
Selector* AddSelector(engine::World& world, int count, std::vector<std::string> handlers = {}, int defaultIndex = 0) {
  engine::GameObject& object = world.CreateGameObject("Selector");
  engine::GameObject& label = world.CreateGameObject("Text");
  label.transform().SetParent(&object.transform());
  label.AddComponent<engine::Text>();
  auto selector = std::make_unique<Selector>();
  // Each element's text holds its own index (a count of 3 gives E0, E1, E2), so the label shows
  // which index was really displayed.
  for (int i = 0; i < count; ++i) selector->elements.push_back("E" + std::to_string(i));
  selector->onValueChanged = std::move(handlers);
  selector->defaultIndex = defaultIndex;
  // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The object
  // then owns the selector, so the pointer is good only while the world lives.
  auto* raw = selector.get();
  object.AddComponentInstance(std::move(selector));
  return raw;
}

// A selector without a label yields "?", which matches no element, so the comparison fails instead
// of the test dereferencing null.
std::string Shown(const OptionSelector& selector) { return selector.label.Get() ? selector.label.Get()->text : "?"; }

TEST_F(MenuProfileTest, RaceSelectorForwardWrapsToTheSecondElement) {
  engine::World world;
  RaceType* selector = AddSelector<RaceType>(world, 8);
  // Setting the index directly puts the selector on the last of its eight elements (0 to 7)
  // without running a handler, so one click is enough to reach the wrap.
  selector->index = 7;
  selector->ForwardClick();
  EXPECT_EQ(selector->index, 1);
  EXPECT_EQ(Shown(*selector), "E1");
  // Going back from 0 wraps to the true last element, so the two directions are not mirror images:
  // 7 goes forward to 1, and 0 goes back to 7.
  selector->index = 0;
  selector->PreviousClick();
  EXPECT_EQ(selector->index, 7);
  // No handlers were given, so the click itself stores the index.
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kIndex), 7);
  // With a single element there is no second one to wrap to.
  RaceType* single = AddSelector<RaceType>(world, 1);
  single->ForwardClick();
  EXPECT_EQ(single->index, 0);
  EXPECT_EQ(Shown(*single), "E0");
}

TEST_F(MenuProfileTest, RaceSelectorValueOperationsRespectTheirRanges) {
  engine::World world;
  RaceType* selector = AddSelector<RaceType>(world, 12);
  struct Case {
    const char* operation;
    int index;
    std::string_view key;
    // A -1 works as a marker because the stored values tried here are all positive.
    int expected;  // -1: nothing written
  };
  // Laps and players are stored as index + 1 (index 7 gives 8 laps, index 3 gives 4 players),
  // while the decal is stored as the index itself. Each operation is also tried beyond its range:
  // laps at 8, players at 9, decal at 4.
  const Case cases[] = {
      {"SetLaps", 0, ProfileKeys::kLapsCount, 1},      {"SetLaps", 7, ProfileKeys::kLapsCount, 8},
      {"SetLaps", 8, ProfileKeys::kLapsCount, -1},     {"SetPlayers", 3, ProfileKeys::kPlayersCount, 4},
      {"SetPlayers", 9, ProfileKeys::kPlayersCount, -1}, {"SetDecalColor", 3, ProfileKeys::kDecalId, 3},
      {"SetDecalColor", 4, ProfileKeys::kDecalId, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " at " + std::to_string(c.index));
    // Clearing the profile for each case keeps a value written by the case before from hiding that
    // nothing was written.
    Profile().DeleteAll();
    selector->index = c.index;
    // The result is true even when the index is out of range and nothing is stored: it tells that
    // the operation name is known, not that a value was written.
    EXPECT_TRUE(selector->RunUiAction(c.operation, ""));
    EXPECT_EQ(Profile().GetInt(c.key, -1), c.expected);
  }
  // The difficulty also counts from one: index 2 ends up stored as 3.
  selector->index = 2;
  selector->SetDifficulty();
  selector->SaveRaceType();
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kDifficultyNumber), 3);
  selector->SetLapsTime();
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kLapsCount), 999);
  // Resetting the laps removes the key instead of storing 0, hence the check with HasKey; a read
  // with a default could not tell the two apart.
  selector->SetLapsTimeTo0();
  EXPECT_FALSE(Profile().HasKey(ProfileKeys::kLapsCount));
  selector->SetLapsRacing();
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kLapsCount), 3);
  EXPECT_TRUE(selector->RunUiAction("TimeMiami", ""));
  EXPECT_EQ(Profile().GetString(ProfileKeys::kRaceTrackName), "Miami Track 1");
  EXPECT_TRUE(selector->RunUiAction("RaceMountain", ""));
  EXPECT_EQ(Profile().GetString(ProfileKeys::kRaceTrackName), "Track_MoutainBeach");
  EXPECT_FALSE(selector->RunUiAction("TimeMountain", ""));  // there is no time trial on the mountain track
}

TEST_F(MenuProfileTest, TheLapsSelectorOpensOnTheStoredLapsAndLeavesTheDecalAlone) {
  Profile().SetInt(ProfileKeys::kLapsCount, 5);
  Profile().SetInt(ProfileKeys::kDecalId, 4);
  engine::World world;
  RaceType* laps = AddSelector<RaceType>(world, 8, {"SetLaps"});
  // The opening index is the inverse of what SetLaps stores: 5 laps minus 1 gives index 4. The
  // selector knows which key to read from its "SetLaps" handler.
  EXPECT_EQ(laps->index, 4);
  EXPECT_EQ(Shown(*laps), "E4");  // "5 laps"
  // Enabling the selector and running frames gives its enable and update code a chance to touch
  // the profile before the decal is checked.
  laps->SetEnabled(true);
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kDecalId), 4);  // the paint shop's decal is kept
  // The click moves from index 4 to 5 and then runs the handler, which stores 5 + 1 = 6.
  laps->ForwardClick();
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kLapsCount), 6);
}

TEST_F(MenuProfileTest, DeviceSelectorsShareTheStoredIndexWithinTheirLists) {
  // Index 12 lies outside the five elements below, so the selector must fall back to its default
  // index, 2.
  Profile().SetInt(ProfileKeys::kIndex, 12);
  engine::World world;
  HorizontalSelector* fresh = AddSelector<HorizontalSelector>(world, 5, {}, 2);
  EXPECT_EQ(fresh->index, 2);
  fresh->ForwardClick();
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kIndex), 3);
  // This selector's default is 0, so opening at 3 can only come from the index the first one
  // stored; 3 also fits its six elements.
  HorizontalSelector* next = AddSelector<HorizontalSelector>(world, 6);
  EXPECT_EQ(next->index, 3);  // every device selector starts at the last index any of them stored
  // A device selector wraps from its last element to 0, whereas RaceType goes on to index 1.
  fresh->index = 4;
  fresh->ForwardClick();
  EXPECT_EQ(fresh->index, 0);
}

TEST_F(MenuProfileTest, DeviceSettingsApplyOnlyInsideTheirRanges) {
  engine::World world;
  HorizontalSelector* selector = AddSelector<HorizontalSelector>(world, 8);
  // The quality level is static and not tied to this world, so the test compares with the level it
  // found, not with a fixed number.
  const int quality = engine::QualitySettings::GetQualityLevel();
  selector->index = 6;
  selector->SetQuality();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), quality);
  // The antialiasing value is not the index: index 2 gives 4 and index 0 gives 0.
  selector->index = 2;
  selector->SetAA();
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 4);
  selector->index = 0;
  selector->SetAA();
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 0);
  selector->index = 1;
  selector->SetMobileController();
  EXPECT_EQ(engine::VehicleController::mobileSteeringMode(), 1);
  // Index 3 is still stored in the profile but does not reach the vehicle controller, whose
  // steering mode stays at the 1 set just before.
  selector->index = 3;
  selector->SetMobileController();
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kMobileControllerIndex), 3);
  EXPECT_EQ(engine::VehicleController::mobileSteeringMode(), 1);
  // The steering mode is static and outlives this test's world, so index 0 is chosen again to keep
  // mode 1 from leaking into later tests.
  selector->index = 0;
  selector->SetMobileController();
}

TEST(CarouselTest, PositionsAndTheSelectedItemForAnyNumberOfItems) {
  EXPECT_TRUE(swipe::ItemPositions(0).empty());
  EXPECT_EQ(swipe::ItemPositions(1), std::vector<float>{0.0f});  // one item: no step to divide by
  // Positions spread evenly from 0 to 1 with a step of 1 / (count - 1); three items give a step of
  // 0.5.
  EXPECT_EQ(swipe::ItemPositions(3), (std::vector<float>{0.0f, 0.5f, 1.0f}));
  // An empty list has no nearest item, which is reported as -1.
  EXPECT_EQ(swipe::NearestItem({}, 0.3f), -1);
  EXPECT_EQ(swipe::NearestItem({0.0f}, 0.7f), 0);
  EXPECT_EQ(swipe::NearestItem({0.0f, 0.5f, 1.0f}, 0.3f), 1);
  EXPECT_EQ(swipe::NearestItem({0.0f, 0.5f, 1.0f}, 0.2f), 0);
  EXPECT_EQ(swipe::NearestItem({0.0f, 0.5f, 1.0f}, 1.0f), 2);

  // The same single-item case in a live component: several frames of updates must leave the only
  // item selected.
  engine::World world;
  engine::GameObject& carousel = world.CreateGameObject("Levels");
  world.CreateGameObject("Only").transform().SetParent(&carousel.transform());
  auto* component = carousel.AddComponent<swipe>();
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(component->selectedItem(), 0);
}

TEST(MenuMusicTest, OneClipThatDoesNotLoopStartsAgainWhenItEnds) {
  // The clip is named by a path relative to the resource root, so the root must be set before the
  // music starts.
  engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
  engine::World world;
  auto* music = world.CreateGameObject("Music").AddComponent<backgoundMusic>();
  music->bgMusic = {"Sounds/Menu/MenuTheme.wav"};
  music->volume = 0.5f;
  // Clip list and volume are set before this first frame, in which the component creates its audio
  // source.
  world.RunFrames(1, 0.02f);
  engine::AudioSource* source = music->backgroundMusicSource.Get();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->gameObject().name(), "audio");
  EXPECT_TRUE(source->isPlaying());
  // Two factors make up the loudness: the component's own volume, 0.5, and the music volume
  // setting.
  EXPECT_FLOAT_EQ(source->volume, 0.5f * music->musicVolume());
  // 17 * 50 frames of 0.02 s are 17 s, about one second past the end of the clip. A restarted
  // source therefore stands near 1 s, which the limit of 2 s below allows for.
  world.RunFrames(17 * 50, 0.02f);  // the 16 s clip ended and began again
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 2.0f);
}

// Gives each test a level-load record and a chooser in one world. No frame is run here, so a test
// decides for itself whether the chooser gets to start. Both pointers belong to the world and are
// valid as long as it is.
class ChooserTest : public MenuProfileTest {
 protected:
  // The base set-up runs first, so the profile is prepared before any component that may read it
  // is created.
  void SetUp() override {
    MenuProfileTest::SetUp();
    settings = world.CreateGameObject("LevelLoadVariables").AddComponent<VornLevelLoadVariables>();
    chooser = world.CreateGameObject("Chooser").AddComponent<ChooseCar>();
  }
  engine::World world;
  VornLevelLoadVariables* settings = nullptr;
  ChooseCar* chooser = nullptr;
};

TEST_F(ChooserTest, OpponentsAndLapsStayInTheirRanges) {
  struct Case {
    int start;
    int delta;
    int expected;
  };
  // Opponents are held between 1 and 10. The last case changes nothing, yet lifts an invalid 0 to
  // 1: the limits apply to the result, not just to the step.
  for (const Case c : {Case{1, -1, 1}, Case{10, +1, 10}, Case{5, +1, 6}, Case{0, 0, 1}}) {
    settings->numberOfAiCars = c.start;
    chooser->ChangeOpponents(c.delta);
    EXPECT_EQ(settings->numberOfAiCars, c.expected) << c.start << " " << c.delta;
  }
  // Laps have limits of their own, 2 to 100, so 3 - 1 is still accepted and 2 - 1 is not.
  for (const Case c : {Case{2, -1, 2}, Case{100, +1, 100}, Case{3, -1, 2}}) {
    settings->laps = c.start;
    chooser->ChangeLaps(c.delta);
    EXPECT_EQ(settings->laps, c.expected) << c.start << " " << c.delta;
    // The race reads the laps from the profile: the chooser's laps are the ones raced.
    EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kLapsCount), c.expected);
  }
}

TEST_F(ChooserTest, WithoutAChampionshipTheChooserStartsAtTheCarChoiceOfASingleRace) {
  // The chooser settles its first page and the player's name in its first frame, so nothing can be
  // checked before it.
  world.RunFrames(1, 0.02f);
  EXPECT_FALSE(chooser->haveChampionShip);
  EXPECT_EQ(chooser->typeOfRaceSelected, 1);
  EXPECT_EQ(settings->firstPlayerSettings.playerName(), "Player");
  // The sixth course sits alone at the start of the second row.
  EXPECT_EQ(ChooseCar::GridNameRect(5), (engine::Rect{15, 185, 100, 35}));
  // The fifth picture is still in the first row: 455 is 15 + 4 * 110, that is, 100 px cells with
  // 10 px between them.
  EXPECT_EQ(ChooseCar::GridPictureRect(4), (engine::Rect{455, 75, 100, 100}));
  // A car copied from a template carries "(Clone)" after its name, which has to go before the name
  // is shown or looked up.
  engine::GameObject& copy = world.CreateGameObject("Ford GT(Clone)");
  EXPECT_EQ(ChooseCar::CarNameOf(copy), "Ford GT");
}

// Names of the chooser's grid fit their 100 px cells: measured at 8 px a character here.
TEST(ChooserGridTest, LongNamesSplitOverTwoLinesAndAreCutShortOnlyWhenTheyStillDoNotFit) {
  // At this width 12 characters (96 px) fit a 100 px cell and 13 (104 px) do not.
  const auto measure = [](std::string_view text) { return 8.0f * static_cast<float>(text.size()); };
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  // A name breaks at a space, with as many words on the first line as fit: "Blue Oval" stays
  // whole, but "Yellow Muscle" has 13 characters, so "Muscle" moves down. A line that is still too
  // wide keeps 9 characters plus three dots, 12 in all, as in "Extraordi..." and "of the Se...".
  const Case cases[] = {
      {"Miami", {"Miami"}},
      {"Scuderia Rosso", {"Scuderia", "Rosso"}},
      {"Blue Oval Motorsport", {"Blue Oval", "Motorsport"}},
      {"Yellow Muscle Team", {"Yellow", "Muscle Team"}},
      {"Extraordinarily", {"Extraordi..."}},
      {"Grand Tour of the Seven Coasts", {"Grand Tour", "of the Se..."}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = ChooseCar::FitGridName(c.name, 100.0f, measure);
    EXPECT_EQ(lines, c.lines) << c.name;
    for (const std::string& line : lines) EXPECT_LE(measure(line), 100.0f) << c.name;
  }
}

TEST_F(MenuProfileTest, OnlyTheChosenCarShowsItsNameTag) {
  struct Case {
    int selected;
    std::vector<bool> shown;
  };
  // Index 2 picks the third of the four cars; -1 and 4 lie just outside the list on either side
  // and must show no tag at all.
  for (const Case& c : {Case{2, {false, false, true, false}}, Case{-1, {false, false, false, false}},
                        Case{4, {false, false, false, false}}}) {
    SCOPED_TRACE(c.selected);
    // The choice is stored before the world is built, so the components find it when they start.
    Profile().SetInt(ProfileKeys::kCarSelected, c.selected);
    engine::World world;
    engine::GameObject& canvas = world.CreateGameObject("worldSpaceCanvas");
    std::vector<engine::Text*> labels;
    // The cars are added under the canvas in index order, and that order is what the stored
    // selection counts by.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& car = world.CreateGameObject("Car" + std::to_string(i));
      car.transform().SetParent(&canvas.transform());
      engine::GameObject& tag = world.CreateGameObject("Tag");
      tag.transform().SetParent(&car.transform());
      labels.push_back(tag.AddComponent<engine::Text>());
      auto* floating = tag.AddComponent<FloatingText>();
      floating->playerName = engine::Handle<engine::Text>(labels.back());
    }
    // The canvas component comes last, when the cars and their tags already exist below it.
    canvas.AddComponent<WorldSpaceCanvas>();
    engine::LogCapture log(true);
    world.RunFrames(2, 0.02f);  // the list waits 0.1 s: nothing shows yet
    for (engine::Text* label : labels) EXPECT_FALSE(label->enabled());
    // With the two frames before, this makes 12 frames or 0.24 s, well past the wait.
    world.RunFrames(10, 0.02f);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->enabled(), c.shown[i]) << i;
  }
}

TEST(PresentationTest, PageSwitcherAlternatesTwoPagesAndTheRowWaitsTenFrames) {
  engine::World world;
  engine::GameObject& page1 = world.CreateGameObject("Page1");
  engine::GameObject& page2 = world.CreateGameObject("Page2");
  auto* pages = world.CreateGameObject("Pages").AddComponent<ChangePage>();
  pages->block1 = engine::Handle<engine::GameObject>(&page1);
  pages->block2 = engine::Handle<engine::GameObject>(&page2);
  pages->switchPage = true;
  pages->keycode = static_cast<int>(engine::KeyCode::Tab);
  engine::Input& input = engine::Input::Of(world);
  std::vector<int> seen;
  // The key is down for one frame and up for the next, so every round is a new press and switches
  // the page once.
  for (int i = 0; i < 4; ++i) {
    input.SetKey(engine::KeyCode::Tab, true);
    world.RunFrames(1, 0.02f);
    input.SetKey(engine::KeyCode::Tab, false);
    world.RunFrames(1, 0.02f);
    seen.push_back(pages->currentActive);
    // The two checks together demand that exactly the current page is active, never both or
    // neither.
    EXPECT_EQ(page1.activeSelf(), pages->currentActive == 1);
    EXPECT_EQ(page2.activeSelf(), pages->currentActive == 2);
  }
  // The first press leads to page 2, so page 1 was the current one at the start.
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 2, 1}));

  engine::GameObject& row = world.CreateGameObject("Row");
  auto* rowAnimator = row.AddComponent<engine::Animator>();
  // The animator is added first because the delay switches it off as soon as it is attached,
  // before any frame runs.
  auto* delay = row.AddComponent<AnimationDelay>();
  EXPECT_FALSE(rowAnimator->enabled());
  world.RunFrames(9, 0.02f);
  EXPECT_FALSE(rowAnimator->enabled());
  // The countdown goes by frames, not by the 0.02 s step. After nine frames about 0.01 is left;
  // the tenth may leave a tiny remainder, so eleven are run in all.
  world.RunFrames(2, 0.02f);  // 0.1 counted down by 0.01 a frame, with float rounding
  EXPECT_TRUE(rowAnimator->enabled());
  // Its work done, the delay switches itself off as well.
  EXPECT_FALSE(delay->enabled());
}

TEST(PresentationTest, BrightnessScalesThePictureThroughItsMaterial) {
  engine::World world;
  auto* filter = world.CreateGameObject("Camera").AddComponent<Brightness>();
  // Set before the first frame, in which the filter makes its material and passes the value on.
  filter->brightness = 1.4f;
  world.RunFrames(1, 0.02f);
  ASSERT_NE(filter->material(), nullptr);
  EXPECT_FLOAT_EQ(filter->material()->GetFloat("_Brightness"), 1.4f);
  auto* broken = world.CreateGameObject("Other").AddComponent<Brightness>();
  broken->shaderDerp = "Standard";  // no "_Brightness": the filter switches itself off
  engine::LogCapture log(true);
  world.RunFrames(1, 0.02f);
  EXPECT_FALSE(broken->enabled());
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST_F(MenuProfileTest, SlotsAreReusedOrCopiedAndATrackSlotPicksItsScene) {
  test::RegisterRaceTypes();  // slots are copies of a live template: their types must be known
  engine::World world;
  auto* settings = world.CreateGameObject("LevelLoadVariables").AddComponent<VornLevelLoadVariables>();
  engine::GameObject& list = world.CreateGameObject("Tracks");
  engine::GameObject& prefab = world.CreateGameObject("Slot");
  prefab.AddComponent<engine::Button>();
  // The child's object name is the key by which GetSlotComponent finds the text later, so the two
  // must agree.
  engine::GameObject& name = world.CreateGameObject("trackname");
  name.transform().SetParent(&prefab.transform());
  name.AddComponent<engine::Text>();
  // The template is hidden, so the manager has to switch each copy on; the activeSelf check below
  // depends on this.
  prefab.SetActive(false);
  auto* tracks = list.AddComponent<TrackSlotManager>();
  tracks->slotsParent = engine::Handle<engine::Transform>(&list.transform());
  tracks->slotPrefab = engine::Handle<engine::GameObject>(&prefab);
  // The second field is the name shown on the slot and the third is the scene to race; they differ
  // so that a mix-up would be noticed.
  tracks->tracks = {{{}, "Miami", "Miami Track", ""}, {{}, "Iceland", "Iceland Track", ""}, {{}, "City", "Classic City Track", ""}};
  world.RunFrames(1, 0.02f);
  ASSERT_EQ(tracks->slots.size(), 3u);
  // The middle slot is used so that a click wired to the first or last track would fail.
  VornSlotDetail* second = tracks->slots[1].Get();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->gameObject().activeSelf());
  ASSERT_NE(second->GetSlotComponent("trackname"), nullptr);
  EXPECT_EQ(second->GetSlotComponent("trackname")->text.Get()->text, "Iceland");
  // A track click is a single race: a championship being set up is dropped, and the loading
  // screen finds the track under "RaceTrackName".
  ChampionShipSystem::currentChampionShip = ChampionShipData{};
  second->gameObject().GetComponent<engine::Button>()->Click();
  EXPECT_EQ(settings->trackToRace, "Iceland Track");
  EXPECT_FALSE(ChampionShipSystem::currentChampionShip.has_value());
  EXPECT_EQ(engine::ProfileStore::Default().GetString(ProfileKeys::kRaceTrackName), "Iceland Track");
  // Fewer slots than made: the first ones stay, the rest hide; none is copied again.
  tracks->InitSlots(1);
  EXPECT_EQ(tracks->slots.size(), 3u);
  EXPECT_TRUE(tracks->slots[0].Get()->gameObject().activeSelf());
  EXPECT_FALSE(tracks->slots[2].Get()->gameObject().activeSelf());
  // Without a slot template nothing is made.
  tracks->slotPrefab = {};
  // The count asked for exceeds the slots at hand, so copies would be needed; with an empty
  // template handle the list keeps its three.
  tracks->InitSlots(5);
  EXPECT_EQ(tracks->slots.size(), 3u);
}

// The showroom camera sees as far to the sides on a 4:3 or 16:10 screen as on the 16:9 screen the
// menus are laid out for (the car stays between the panels); a phone's wider screen keeps the
// camera's own field of view, and so does 16:9 itself. Back at 16:9 the design view returns.
TEST(OptionsAndPresentationTest, ShowroomCameraKeepsItsSidewaysViewOnNarrowerScreens) {
  engine::World world;
  engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  // The field of view is set before the framing component is added, so 38 degrees is what it takes
  // as the camera's own view.
  camera->fieldOfView = 38.0f;
  cameraObject.AddComponent<ShowroomFraming>();
  constexpr float kRadians = 3.14159265f / 180.0f;
  // Half the visible width is tan(19°) * 16 / 9, about 0.612.
  const float designHalfWidth = std::tan(0.5f * 38.0f * kRadians) * 16.0f / 9.0f;  // at 1 m, per m of height
  struct Case {
    int width, height;
    bool designView;  // the camera keeps its own field of view
  };
  // All sizes go through the same camera, so 1920x1080 after two narrow screens also shows that a
  // widened view is undone and does not build up.
  for (const Case c : {Case{1024, 768, false}, Case{1280, 800, false}, Case{1920, 1080, true}, Case{2400, 1080, true},
                       Case{1280, 720, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::Of(world).SetSize(c.width, c.height);
    // One tick lets the framing component react to the new size.
    world.Tick(0.02f);
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    if (c.designView) {
      EXPECT_NEAR(camera->fieldOfView, 38.0f, 1e-4f);
    } else {
      EXPECT_GT(camera->fieldOfView, 38.0f);
      // For 1024x768 the half height must be 0.612 / 1.333, about 0.459, which is a field of view
      // of roughly 49 degrees.
      EXPECT_NEAR(std::tan(0.5f * camera->fieldOfView * kRadians) * aspect, designHalfWidth, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace vorn
