// The map generator screen played by a script: settings typed on their
// buttons, maps made from them, the season switches and pictures of the
// screen.
#include "screens/map_generator_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "flow/battle_flow.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "screens/deploy_screen.h"
#include "tests/deploy_screen/deploy_fixture.h"
#include "tests/support/button_overlaps.h"
#include "ui/panes.h"
#include "ui/map_draw.h"
#include "ui/toolkit.h"
#include "world/map_data.h"
#include "world/random.h"

namespace deploytest {
namespace {

constexpr int kMapWidth = 64, kMapHeight = 50;  // the screen's cursor hex (50, 40) lies on it
// The battle location the screen opens on: its terrain and battle records give the expected
// captions, and SetUp saves its climate code so TearDown can put it back after a test changes it.
constexpr int kLocation = 5;

template <typename T>
T Val(T v) {
  return v;
}

// Each test queues a script on the harness (settings typed, 'g' to generate, 'q' to leave) and
// only then calls MapGeneratorScreen, which plays it; the checks run after ExpectRanToItsEnd.
class GeneratorScreenTest : public DeployTest {
 protected:
  void SetUp() override {
    DeployTest::SetUp();
    // The battle is not touched when DeployTest skipped itself or already failed in its own SetUp.
    if (IsSkipped() || HasFatalFailure()) return;
    battle->Reset(kMapWidth, kMapHeight);
    gScenario.locationId = kLocation;
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.groundType = 2;
    gWideRiver = gBeach = 0;
    // The screen's arid and savannah switches start from these, so clearing them gives every test
    // the same opening captions.
    gLastArid = gLastSavannah = 0;
    keptClimate_ = gBattleLocations[kLocation].climateCode;
  }
  void TearDown() override {
    gBattleLocations[kLocation].climateCode = keptClimate_;
    // The screen leaves its switches set on leaving; clearing them keeps one test's ground out of
    // the next.
    gArid = gSavannah = 0;
    DeployTest::TearDown();
  }

  // Clicks a setting's button and types the answer (ending with Enter,
  // or whatever the keys end with).
  void Set(int id, const std::string& keys) {
    Idle();
    Screen().ThenClickButton(id);
    Type(keys);
  }
  // The captions of the setting buttons as the screen shows them now.
  void ReadCaptions() {
    Idle();
    // ThenCall runs the lambda at this point of the script, while the screen is open, so the
    // captions come from the live menus rather than after the screen has closed them.
    Screen().ThenCall([this] {
      captions_.clear();
      // Relies on the setting ids lying between kGenUrbanisation and kGenSeason; an id found in no
      // active menu gets no entry, and captions_[id] then reads as an empty string.
      for (int id = kGenUrbanisation; id <= kGenSeason; ++id) {
        for (Menu* m = gActiveMenus; m; m = m->next)
          if (Button* b = FindButton(m, id)) captions_[id] = b->caption;
      }
    });
  }
  void Quit() { Key('q'); }

  // Setting button id to its caption, as taken by the last ReadCaptions.
  std::map<int, std::string> captions_;
  uint8_t keptClimate_ = 0;
};

TEST_F(GeneratorScreenTest, OpensOnTheLocationsSettingsAndClearsThePresets) {
  const LocationTerrainRecord& t = LocationTerrain(kLocation);
  const BattleLocationRecord& b = LocationRecord(kLocation);
  // Every preset and the roadside mode are made non-zero first, so the checks below show the
  // screen clears them.
  gPresetUrban = 4;
  gPresetWideRiver = gPresetClimate = gPresetBeach = 1;
  gRoadsideMode = 3;
  gLastArid = 1;
  ReadCaptions();
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  // "%3.3d" pads to at least three digits: 7 gives "007", -40 gives "-040" and 1234 stays "1234".
  auto shown = [](int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.3d", v);
    return std::string(text);
  };
  EXPECT_EQ(captions_[kGenUrbanisation], shown(t.urban));
  EXPECT_EQ(captions_[kGenHillDensity], shown(t.hills));
  EXPECT_EQ(captions_[kGenMaxHillHeight], shown(t.maxHillLevel));
  EXPECT_EQ(captions_[kGenHillBase], shown(t.hillBase));
  EXPECT_EQ(captions_[kGenStreams], shown(t.streams));
  EXPECT_EQ(captions_[kGenTrees], shown(t.trees));
  EXPECT_EQ(captions_[kGenGrass], shown(t.grass));
  EXPECT_EQ(captions_[kGenRough], shown(t.rough));
  // Arid reads "001" because gLastArid was set to 1 above; season "001" comes from SetUp.
  EXPECT_EQ(captions_[kGenArid], "001");
  EXPECT_EQ(captions_[kGenSeason], "001");
  EXPECT_EQ(gGenFields, t.fields);
  EXPECT_EQ(gRoadCode, b.roadCode);
  EXPECT_EQ(gTerrainMod, b.terrainMod);
  EXPECT_EQ(gGenRiverRough, b.riverRough);
  EXPECT_EQ(gGenOrchards, b.orchards);
  EXPECT_EQ(gGenLakes, b.lakes);
  EXPECT_EQ(gGenMarsh, b.marsh);
  EXPECT_EQ(gPresetUrban, 0);
  EXPECT_EQ(gPresetWideRiver, 0);
  EXPECT_EQ(gPresetClimate, 0);
  EXPECT_EQ(gPresetBeach, 0);
  EXPECT_EQ(gRoadsideMode, 0);
  EXPECT_EQ(gArid, 1) << "the screen's switch on leaving";
  EXPECT_TRUE(battle->MessagesContain("MAP GENERATOR"));
  EXPECT_TRUE(battle->MessagesContain("Urbanisation"));
}

// Each typed value is held to the setting's limits.
TEST_F(GeneratorScreenTest, TypedValuesAreHeldToTheirLimits) {
  struct Typed {
    int id;
    const char* keys;
    const char* shown;
  };
  // Values above a limit are cut to it and those below raised to the floor: urbanisation 5000
  // shows 999, hill density -3 shows 000, max hill height 20 shows 015, hill base 0 shows 001.
  // Fields and rough keep negatives, road code 7 becomes 005, terrain mod 9 becomes 007, and
  // spaces round " 40 " are accepted.
  const Typed cases[] = {
      {kGenUrbanisation, "5000\r", "999"}, {kGenHillDensity, "-3\r", "000"},  {kGenMaxHillHeight, "20\r", "015"},
      {kGenHillBase, "0\r", "001"},        {kGenStreams, "12\r", "012"},      {kGenTrees, "7\r", "007"},
      {kGenOrchards, "1000\r", "999"},     {kGenGrass, " 40 \r", "040"},      {kGenFields, "-40\r", "-040"},
      {kGenRough, "-120\r", "-120"},       {kGenMud, "-5\r", "000"},          {kGenRiverTrees, "33\r", "033"},
      {kGenRiverMarsh, "1\r", "001"},      {kGenRiverMud, "2\r", "002"},      {kGenRiverRough, "101\r", "101"},
      {kGenRoadCode, "7\r", "005"},        {kGenTerrainMod, "9\r", "007"},    {kGenLakes, "3\r", "003"},
      {kGenMarsh, "4\r", "004"},
  };
  // All settings are queued in one script and the screen runs once, so the captions read at the
  // end hold every typed value together.
  for (const Typed& c : cases) Set(c.id, c.keys);
  ReadCaptions();
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  for (const Typed& c : cases) {
    EXPECT_EQ(captions_[c.id], c.shown) << "setting " << c.id << " typed " << c.keys;
  }
  EXPECT_EQ(gGenOrchards, 999);
  EXPECT_EQ(gGenFields, -40);
  EXPECT_EQ(gRoadCode, 5);
  EXPECT_EQ(gTerrainMod, 7);
  // The prompt echoes the text as typed, before it is held to the limit.
  EXPECT_TRUE(battle->MessagesContain("Enter new Urbanisation level : 5000"));
}

TEST_F(GeneratorScreenTest, RoadAndTerrainCodesOutOfRange) {
  struct Code {
    const char* road;
    int roadCode;
    const char* mod;
    int terrainMod;
  };
  // Rows run in order and globals carry over between them, so a row may depend on the one before:
  // 254 leaves the road code at the 5 of the previous row, and terrain mod 8 is cut to 7 like 9.
  const Code cases[] = {{"-1\r", 255, "-2\r", 7}, {"255\r", 255, "7\r", 7}, {"300\r", 255, "0\r", 0},
                        {"5\r", 5, "3\r", 3},     {"254\r", 5, "8\r", 7}};
  for (const Code& c : cases) {
    SCOPED_TRACE(c.road);
    Set(kGenRoadCode, c.road);
    Set(kGenTerrainMod, c.mod);
    Quit();
    MapGeneratorScreen();
    ExpectRanToItsEnd();
    EXPECT_EQ(gRoadCode, c.roadCode);
    EXPECT_EQ(gTerrainMod, c.terrainMod);
  }
}

// Escape, an empty line and text that is no number keep the setting.
TEST_F(GeneratorScreenTest, EscapeAndBadNumbersLeaveSettingsAsTheyWere) {
  Set(kGenUrbanisation, "4\r");
  Set(kGenRoadCode, "3\r");
  Set(kGenArid, "1\r");
  ReadCaptions();
  // Escape after a digit, letters, an empty line, a number followed by a letter and a doubled
  // minus, each typed into four settings; "12x" is not read as 12.
  for (const char* keys : {"7\x1b", "abc\r", "\r", "12x\r", "--4\r"}) {
    Set(kGenUrbanisation, keys);
    Set(kGenRoadCode, keys);
    Set(kGenArid, keys);
    Set(kGenSeason, keys);
  }
  std::map<int, std::string> before;
  Idle();
  // Queued after the bad inputs and before the second ReadCaptions, this copy keeps the captions
  // read before them; before is captured by reference, which is sound because the lambda runs
  // inside MapGeneratorScreen while this test's frame lives.
  Screen().ThenCall([this, &before] { before = captions_; });
  ReadCaptions();
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(captions_, before);
  EXPECT_EQ(captions_[kGenUrbanisation], "004");
  EXPECT_EQ(gRoadCode, 3);
  EXPECT_EQ(gArid, 1);
  // Season stays the 1 set in SetUp through every bad answer.
  EXPECT_EQ(gScenario.season, 1);
}

TEST_F(GeneratorScreenTest, AridAndSavannahExcludeEachOther) {
  struct Step {
    int id;
    const char* keys;
    int arid, savannah;
  };
  // Setting one switch clears the other; arid "0" clears arid, and savannah "2" leaves both off.
  const Step steps[] = {{kGenArid, "1\r", 1, 0},     {kGenSavannah, "1\r", 0, 1}, {kGenArid, "1\r", 1, 0},
                        {kGenArid, "0\r", 0, 0},     {kGenSavannah, "1\r", 0, 1}, {kGenSavannah, "2\r", 0, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.id) + " " + s.keys);
    Set(s.id, s.keys);
    Quit();
    MapGeneratorScreen();
    ExpectRanToItsEnd();
    EXPECT_EQ(gArid, s.arid);
    EXPECT_EQ(gSavannah, s.savannah);
    gLastArid = gArid;  // the next opening starts from the last map's switches
    gLastSavannah = gSavannah;
  }
}

TEST_F(GeneratorScreenTest, SeasonAndJungle) {
  Set(kGenSeason, "0\r");
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(gScenario.season, 0);
  EXPECT_EQ(gScenario.groundType, 0);

  Set(kGenSeason, "1\r");
  // Season 1 asks a second question, whether the ground is jungle, so a second answer is typed.
  Type("1\r");
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(gScenario.season, 1);
  // Jungle gives ground type 3; the answer "0" below gives 2.
  EXPECT_EQ(gScenario.groundType, 3);
  EXPECT_EQ(gJungle, 1);
  EXPECT_TRUE(battle->MessagesContain("Set Jungle (1) or not (0): 1"));

  Set(kGenSeason, "1\r");
  Type("0\r");
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(gScenario.groundType, 2);
  EXPECT_EQ(gJungle, 0);

  // Escape on the jungle question leaves the season as it was.
  gScenario.season = 0;
  gScenario.groundType = 0;
  // Season and ground are first set to 0, unlike the 1 and 2 left by the runs above, so a change
  // made by the Escape would show.
  Set(kGenSeason, "1\r");
  Type("\x1b");
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(gScenario.season, 0);
  EXPECT_EQ(gScenario.groundType, 0);

  Set(kGenSeason, "7\r");  // no season
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(gScenario.season, 0);
}

// Winter has no arid or savannah ground; the season row moves up. The
// location keeps its own climate after the winter map is made.
TEST_F(GeneratorScreenTest, WinterDropsTheAridRowsAndKeepsTheLocationsClimate) {
  // Read before the script, so a winter map that changed the location's climate would be caught.
  const uint8_t climate = gBattleLocations[kLocation].climateCode;
  bool aridShown = true;
  int seasonY = 0, marshY = 0;
  Set(kGenSeason, "2\r");
  Idle();
  // Read while winter is chosen and before 'g', showing the rows the winter layout keeps.
  Screen().ThenCall([&] {
    aridShown = false;
    for (Menu* m = gActiveMenus; m; m = m->next) {
      if (FindButton(m, kGenArid) || FindButton(m, kGenSavannah)) aridShown = true;
      if (Button* b = FindButton(m, kGenSeason)) seasonY = b->y0;
      if (Button* b = FindButton(m, kGenMarsh)) marshY = b->y0;
    }
  });
  // Generating makes the climate check cover a made winter map, not only a chosen season.
  Key('g');
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  EXPECT_FALSE(aridShown);
  // With the arid and savannah rows gone, the season button sits 10 above... below the marsh
  // button's top edge.
  EXPECT_EQ(seasonY - marshY, 10);
  EXPECT_EQ(gScenario.season, 2);
  EXPECT_EQ(gScenario.groundType, 2);
  EXPECT_EQ(gGroundSet, 18) << "a winter map was made";
  EXPECT_EQ(gBattleLocations[kLocation].climateCode, climate);
}

// The map made on the screen is the one the generator makes from the
// typed settings in their order.
// A season typed on the screen chooses the infantry figure sets again (a
// desert battle swaps the summer figures); a bad answer does not.
TEST_F(GeneratorScreenTest, ASeasonChoiceChoosesTheFigureSetsAgain) {
  // Static because the hook is a captureless lambda stored as a function pointer, which could not
  // capture a local; it is reset since a static keeps its value across runs.
  static int calls;
  calls = 0;
  // The installed hook is put back before any check, and the last check also confirms it was
  // AssignFigureSets.
  auto* const installed = gAssignFigureSetsHook;
  gAssignFigureSetsHook = [] { ++calls; };
  Set(kGenSeason, "2\r");
  Set(kGenSeason, "1\r");
  Type("0\r");
  Set(kGenSeason, "7\r");
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  gAssignFigureSetsHook = installed;
  // Winter counts one call and summer answered "no jungle" another; the bad season 7 adds none.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(installed, &AssignFigureSets);
}

TEST_F(GeneratorScreenTest, GeneratesTheMapOfTheTypedSettings) {
  gShowMapLabels = 0;
  Set(kGenStreams, "2\r");
  Set(kGenHillDensity, "3\r");
  Set(kGenUrbanisation, "1\r");
  Set(kGenTrees, "2\r");
  Set(kGenMaxHillHeight, "4\r");
  Set(kGenHillBase, "5\r");
  Set(kGenGrass, "30\r");
  Set(kGenRough, "10\r");
  Set(kGenSavannah, "1\r");
  Idle();
  // Seeded inside the script just before 'g', so random draws by earlier steps cannot shift the
  // map.
  Screen().ThenCall([] { RandomSeed(77); });
  Key('g');
  Quit();
  MapGeneratorScreen();
  ExpectRanToItsEnd();
  EXPECT_TRUE(battle->MessagesContain("Generating map"));
  EXPECT_EQ(gShowMapLabels, 1) << "a new map shows its place labels";
  EXPECT_EQ(gGenStreams, 2);
  EXPECT_EQ(gGenHills, 3);
  EXPECT_EQ(gGenRough, 10);
  EXPECT_EQ(gSavannah, 1);
  // Copied now because the second generation below overwrites gTerrain and gBlock.
  std::vector<int16_t> made(&gTerrain[0][0], &gTerrain[0][0] + kMapColumns * kMapRows);
  std::vector<uint8_t> blocks(reinterpret_cast<const uint8_t*>(gBlock),
                              reinterpret_cast<const uint8_t*>(gBlock) + sizeof gBlock);

  // The same inputs straight into the generator.
  gPresetUrban = gPresetWideRiver = gPresetClimate = gPresetBeach = 0;
  gRoadsideMode = 0;
  gArid = 0;
  gSavannah = 1;
  RandomSeed(77);
  // Arguments in the order the settings were typed: streams 2, hills 3, urbanisation 1, trees 2,
  // max hill height 4, hill base 5, grass 30, rough 10.
  GenerateRandomMap(2, 3, 1, 2, 4, 5, 30, 10);
  EXPECT_TRUE(std::memcmp(made.data(), gTerrain, sizeof gTerrain) == 0);
  EXPECT_TRUE(std::memcmp(blocks.data(), gBlock, sizeof gBlock) == 0);
}

TEST_F(GeneratorScreenTest, TheDeploymentScreensMapViewOpensIt) {
  ASSERT_NE(gMapGeneratorScreen, nullptr);
  gMapViewTools = 1;
  gScenario.turn = 0;
  // With map view tools on, ')' on the deployment screen's map view opens the generator.
  Key(')');
  Quit();  // the generator
  Quit();  // the map view
  DeployScreen(2);
  ExpectRanToItsEnd();
  EXPECT_TRUE(battle->MessagesContain("MAP GENERATOR"));
}

TEST_F(GeneratorScreenTest, TheScreenAtBothSizes) {
  // Frames are drawn for real so LastStepPicture has a frame to save.
  gLiveDisplay = 1;
  {
    Set(kGenUrbanisation, "3\r");
    Key('g');
    Quit();
    // Made before the screen runs, so it can keep the frame of the script's last step.
    LastStepPicture picture(&Screen(), "map_generator_640x480.png");
    MapGeneratorScreen();
    ExpectRanToItsEnd();
    EXPECT_FALSE(picture.Saved().empty());
  }
  // The layout is switched to 1024 by 768 and put back to 640 by 480 at the end, so later tests
  // get the default panes.
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  ASSERT_EQ(gScreenWidth, 1024);
  {
    Set(kGenSeason, "2\r");
    Key('g');
    Quit();
    LastStepPicture picture(&Screen(), "map_generator_winter_1024x768.png");
    MapGeneratorScreen();
    ExpectRanToItsEnd();
    EXPECT_FALSE(picture.Saved().empty());
  }
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
}

TEST_F(GeneratorScreenTest, SettingRowsNeverCoverEachOtherAndStayInThePanel) {
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    gRequestedWidth = width;
    gRequestedHeight = width == 640 ? 480 : 768;
    LayoutScreenPanes(0);
    CreateScreenPanes();
    // Starts as "not seen" so the check fails, rather than passing on an empty string, if the
    // lambda never ran.
    std::string overlaps = "not seen";
    int widest = 0, panelWidth = 0;
    Idle();
    Screen().ThenCall([&] {
      overlaps = screentest::Joined(screentest::OverlappingButtons());
      // Widths are compared against pane 1's width, so button x1 is taken as relative to that
      // pane.
      panelWidth = gPaneRect[1][2] - gPaneRect[1][0];
      for (Menu* m = gActiveMenus; m; m = m->next)
        for (Button* b = m->first; b; b = b->next)
          if (b->id >= kGenUrbanisation && b->id <= kGenSeason) widest = std::max<int>(widest, b->x1);
    });
    Quit();
    MapGeneratorScreen();
    ExpectRanToItsEnd();
    EXPECT_EQ(overlaps, "");
    EXPECT_LE(widest, panelWidth) << "the values stay inside the right panel";
  }
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
}

}  // namespace
}  // namespace deploytest
