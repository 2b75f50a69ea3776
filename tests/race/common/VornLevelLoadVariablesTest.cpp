// The level-load settings record: its defaults, how a scene file fills it
// (nested records keep the defaults of what the file leaves out), its
// registration as the instance and whether it survives scene loads.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/common/RaceCommonTypes.h"
#include "race/common/VornLevelLoadVariables.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

// Loads level-load settings from scene-file text and checks the resulting records. Load parses the
// text, builds the objects in the active scene of the fixture's world and activates them, so the
// tests see the component after its life cycle has begun. The component types have to be
// registered before that, which SetUp does for each test. Some tests construct records directly
// instead, to see the defaults or the saved player name without a scene file. The world belongs to
// the fixture, so an instance registered in one test is not carried into the next.
class LevelLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRaceCommonTypes(engine::ComponentRegistry::Global());
  }

  /// Builds one object from scene-file text and runs its life cycle.
  engine::GameObject* Load(const std::string& json) {
    auto data = engine::DataValue::Parse(json);
    EXPECT_TRUE(data.has_value());
    // Building and activating are separate steps: the objects are first filled from the text, and
    // only then started, so start-up code such as the instance registration can already see the
    // loaded fields.
    auto created = engine::BuildObjects(world, *data, "test", world.scenes().activeScene().handle);
    world.ActivateLoaded(created);
    // Only the first object built is handed back, and null when there is none, which is why
    // callers assert on the pointer before using it.
    return created.empty() ? nullptr : created.front();
  }

  engine::World world;
};

TEST_F(LevelLoadTest, ConstructionDefaults) {
  const VornLevelLoadVariables settings;
  EXPECT_EQ(settings.carNumberMax, 100);
  EXPECT_TRUE(settings.randomGrid);
  EXPECT_EQ(settings.raceStartType, RaceStartType::Standing);
  EXPECT_FLOAT_EQ(settings.lastManStandingCounterTime, 25.0f);
  EXPECT_FLOAT_EQ(settings.copPatrolSpeed, 27.0f);
  EXPECT_EQ(settings.flagInitialWaypoint, 10);
  EXPECT_EQ(settings.labelOffset, (engine::Vector3{0.0f, 0.2f, 0.0f}));
  EXPECT_TRUE(settings.destroy);
  EXPECT_TRUE(settings.dontAddCops);
  EXPECT_TRUE(settings.firstPlayerSettings.automaticClutch);
  EXPECT_FLOAT_EQ(settings.firstPlayerSettings.tcl, 0.45f);

  const DriversSettings level;
  EXPECT_EQ(level.subTrackChoosedMode, SubTrackChooseModes::Fastest);
  EXPECT_FLOAT_EQ(level.AggressivenessOnBrakeMax, 1.2f);
  EXPECT_FLOAT_EQ(level.overtakeSpeedDiferenceMin, -3.0f);
  EXPECT_FLOAT_EQ(level.overtakeOffsetIncrementMinMin, 0.015f);
  EXPECT_FLOAT_EQ(level.overtakeOffsetIncrementMaxMax, 0.035f);
  EXPECT_FLOAT_EQ(level.trgtDistFromPlayerMin, -25.0f);
  EXPECT_FLOAT_EQ(level.maxCornerSpdFctrDACMax, 2.0f);
  EXPECT_FLOAT_EQ(level.LookAheadConst, 10.0f);
  EXPECT_FLOAT_EQ(AICarsDrivers{}.carColor.a, 1.0f);
  EXPECT_TRUE(VornCarsPaths{}.enabledForPlayers);
}

// The registered field list is checked by position: the mode comes first, then Min and Max pairs,
// with one unpaired value among them. The total is 1 + 70 + 1 = 72, so adding a pair to the record
// means changing the 35 as well.
TEST_F(LevelLoadTest, SkillLevelFieldsKeepTheirDeclaredOrderAroundTheSingleLookAheadValue) {
  const engine::TypeInfo* info = engine::ComponentRegistry::Global().Find("DriversSettings");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const auto& field : info->fields) {
    names.push_back(field.name);
  }
  // Gives the position of a name in the field list, or the size of the list when the name is
  // absent.
  const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_EQ(names.front(), "subTrackChoosedMode");
  // The unpaired value sits directly between the Max of one pair and the Min of the next.
  EXPECT_EQ(at("LookAheadConst"), at("LOOKAHEAD_FACTORMax") + 1);
  EXPECT_EQ(at("CorneringSpeedFactorMin"), at("LookAheadConst") + 1);
  EXPECT_EQ(names.back(), "maxCornerSpdFctrDACMax");
  EXPECT_EQ(names.size(), 1u + 2u * 35u + 1u);  // the mode, 35 pairs and the single value
}

TEST_F(LevelLoadTest, SceneFilesFillNestedRecordsAndKeepTheRestAtDefaults) {
  engine::LogCapture log(true);
  // Enumerations are written as numbers in the file: here 1 reads as Rolling, 0 as Randomly and 3
  // as Mobile. Renumbering an enumerator would change what existing scene files mean.
  engine::GameObject* object = Load(R"({ "name": "LevelLoad", "components": [ { "type": "VornLevelLoadVariables",
    "fields": { "numberOfAiCars": 7, "driversNames": ["Ada", "Bo"], "raceStartType": 1,
      "carAiColors": [[255, 0, 0, 255], [0, 0, 255, 255]],
      "driverSettings": [ { "AggressivenessOnBrakeMin": 0.5 }, { "subTrackChoosedMode": 0 } ],
      "firstPlayerSettings": { "selectedCar": "Camaro", "controlAsigments": { "controlType": 3 } },
      "preloadedCarsPath": [ { "folderName": "Cars", "preloadedCarsPath": ["Cars/Camaro"], "enabledForAI": false } ],
      "CarsForRace": ["Cars/Tesla"], "flagRotation": [0, 90, 0] } } ] })");
  // Checked before the values, because an object can be returned even though something was logged
  // as an error on the way.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  ASSERT_NE(object, nullptr);
  auto* settings = object->GetComponent<VornLevelLoadVariables>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->numberOfAiCars, 7);
  EXPECT_EQ(settings->driversNames, (std::vector<std::string>{"Ada", "Bo"}));
  EXPECT_EQ(settings->raceStartType, RaceStartType::Rolling);
  ASSERT_EQ(settings->carAiColors.size(), 2u);
  EXPECT_EQ(settings->carAiColors[1].b, 255);
  ASSERT_EQ(settings->driverSettings.size(), 2u);
  EXPECT_FLOAT_EQ(settings->driverSettings[0].AggressivenessOnBrakeMin, 0.5f);
  // The file gives only the Min of this pair, so Max has to keep its default of 1.2 although the
  // record was created from the file.
  EXPECT_FLOAT_EQ(settings->driverSettings[0].AggressivenessOnBrakeMax, 1.2f);
  EXPECT_EQ(settings->driverSettings[1].subTrackChoosedMode, SubTrackChooseModes::Randomly);
  EXPECT_EQ(settings->firstPlayerSettings.selectedCar, "Camaro");
  EXPECT_TRUE(settings->firstPlayerSettings.startEngineOnStart);
  EXPECT_EQ(settings->firstPlayerSettings.controlAsigments.controlType, ControlType::Mobile);
  ASSERT_EQ(settings->preloadedCarsPath.size(), 1u);
  EXPECT_FALSE(settings->preloadedCarsPath[0].enabledForAI);
  EXPECT_TRUE(settings->preloadedCarsPath[0].enabled);
  // A plain string in the list becomes the path of the entry.
  EXPECT_EQ(settings->CarsForRace.at(0).path, "Cars/Tesla");
  // The angles in the file are stored as a rotation and turned back into degrees here, so rounding
  // calls for a tolerance.
  EXPECT_NEAR(settings->flagRotation.EulerAngles().y, 90.0f, 1e-3f);
}

// The gearbox, autopilot and driving-aid choices are one record shared by the level-load settings
// (the first player's copies) and every player's record: a scene file sets them under their own
// names on each, and what it leaves out keeps the one set of defaults.
TEST_F(LevelLoadTest, TheDrivingChoicesReadUnderTheirOwnNamesOnTheSettingsAndOnEveryPlayer) {
  engine::LogCapture log(true);
  engine::GameObject* object = Load(R"({ "name": "LevelLoad", "components": [ { "type": "VornLevelLoadVariables",
    "fields": { "tcl": 0.3, "autoThrottle": true, "enableESC": false,
      "firstPlayerSettings": { "enableABS": false, "steerHelp": 0.05, "pitsAutoPilot": true },
      "otherPlayers": [ { "automaticClutch": false, "tclMinSpd": 4 } ] } } ] })");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  ASSERT_NE(object, nullptr);
  const auto* settings = object->GetComponent<VornLevelLoadVariables>();
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->otherPlayers.size(), 1u);
  struct Case {
    const char* record;
    // A reference, not a copy, so the loop reads the loaded records themselves. They stay valid
    // because the fixture's world owns the object.
    const VornDrivingChoices& choices;
    float tcl, tclMinSpd, steerHelp;
    bool autoThrottle, enableESC, enableABS, pitsAutoPilot, automaticClutch;
  };
  // Each row mixes values from the file with defaults. The outer settings set tcl to 0.3, yet the
  // first player stays at 0.45, so a value set on the outer record must not leak into the nested
  // ones. Likewise enableESC is off only in the first row and enableABS only in the second.
  for (const Case& c : {Case{"settings", *settings, 0.3f, 1.0f, 0.01f, true, false, true, false, true},
                        Case{"first player", settings->firstPlayerSettings, 0.45f, 1.0f, 0.05f, false, true, false, true, true},
                        Case{"other player", settings->otherPlayers[0], 0.45f, 4.0f, 0.01f, false, true, true, false, false}}) {
    SCOPED_TRACE(c.record);
    EXPECT_FLOAT_EQ(c.choices.tcl, c.tcl);
    EXPECT_FLOAT_EQ(c.choices.tclMinSpd, c.tclMinSpd);
    EXPECT_FLOAT_EQ(c.choices.steerHelp, c.steerHelp);
    EXPECT_EQ(c.choices.autoThrottle, c.autoThrottle);
    EXPECT_EQ(c.choices.enableESC, c.enableESC);
    EXPECT_EQ(c.choices.enableABS, c.enableABS);
    EXPECT_EQ(c.choices.pitsAutoPilot, c.pitsAutoPilot);
    EXPECT_EQ(c.choices.automaticClutch, c.automaticClutch);
    // None of the three records sets this field, so it has the same default in each.
    EXPECT_TRUE(c.choices.automaticGearShifting);
  }
}

TEST_F(LevelLoadTest, TheFirstRecordRegistersItselfAndOnlyAKeptRecordSurvivesSceneLoads) {
  engine::GameObject* kept = Load(R"({ "name": "Kept", "components": [
      { "type": "VornLevelLoadVariables", "fields": { "destroy": false, "laps": 5 } } ] })");
  ASSERT_NE(kept, nullptr);
  auto* first = kept->GetComponent<VornLevelLoadVariables>();
  EXPECT_EQ(VornLevelLoadVariables::Instance(world), first);
  // The file sets destroy to false, and that is what keeps the object across scene loads.
  EXPECT_TRUE(kept->surviveSceneLoads());

  engine::GameObject* local = Load(R"({ "name": "Local", "components": [ { "type": "VornLevelLoadVariables" } ] })");
  ASSERT_NE(local, nullptr);
  // With destroy left out, the default of true applies and the object stays bound to its scene.
  EXPECT_FALSE(local->surviveSceneLoads());
  EXPECT_EQ(VornLevelLoadVariables::Instance(world), first);  // a later record leaves the instance alone
}

TEST_F(LevelLoadTest, EveryPlayerRecordReadsAndWritesTheOneSavedName) {
  // Declared before the environment variable, so on leaving the test the variable is restored
  // first and the directory goes last.
  test::TempDirectory profile;
  test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", profile.Path().string());
  // Closes a store that an earlier user may have left open, so that the next access opens one
  // after the variable points to the temporary profile.
  engine::ProfileStore::CloseDefault();
  VornPlayerSettings first;
  VornPlayerSettings second;
  EXPECT_EQ(first.playerName(), "");
  first.SetPlayerName("Rosa");
  // The second record existed before the name was set and was never told of it, so it has to read
  // the shared store when asked.
  EXPECT_EQ(second.playerName(), "Rosa");
  EXPECT_EQ(engine::ProfileStore::Default().GetString(ProfileKeys::kSomeSaveName), "Rosa");
  // Closed while the temporary directory still exists, and so that later users do not carry on
  // with this test's profile.
  engine::ProfileStore::CloseDefault();
}

}  // namespace
}  // namespace vorn
