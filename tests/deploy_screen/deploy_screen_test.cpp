// The deployment screen: units and whole formations set down behind the
// deployment line and refused beyond it, Shift-placement, facing, stepping
// through the units, the scenario editor's placement of both sides, the
// map view and its prompts, the GET NEW HQ UNIT screen, and pictures of the
// screen at both sizes.
#include "screens/deploy_screen.h"
#include "screens/unit_stepping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/oob_texts.h"
#include "screens/auto_save.h"
#include "tests/deploy_screen/deploy_fixture.h"
#include "world/random.h"
#include "world/hexgeom.h"
#include "mapgen/locations.h"
#include "world/map_data.h"

namespace deploytest {
namespace {

constexpr int kWater = 40;

TEST_F(DeployTest, UnitsArePlacedBehindTheLineAndRefusedOnOrBeyondIt) {
  Click(40, 5);  // the HQ tank, west of the line
  Click(48, 7);  // the line column itself: refused, the rifles stay current
  Click(60, 7);  // beyond the line: refused
  Key(27);       // Escape does not leave this screen
  Click(47, 7);  // the rifles, on the last own column
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(At(hq_, 40, 5));
  EXPECT_TRUE(At(rifles1_, 47, 7));
  EXPECT_TRUE(At(rifles2_, 2, 8)) << "the next unit waits its turn";
  EXPECT_EQ(gDeployScreenOpen, 0);
  EXPECT_EQ(gSpottingSuspended, 0);
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(ByValue(gBlock[48][y].mark), 0) << "the line's marks leave with the screen";
  }
}

// The encyclopaedia opened from a side's deployment shows that side's
// nation first.
TEST_F(DeployTest, TheEncyclopaediaOpensOnTheNationOfTheDeployingSide) {
  constexpr int kEncyclopaedia = 401, kEncyclopaediaExit = 199;
  constexpr uint8_t kNations[2] = {21, 22};
  const std::string kept[2] = {gIniNationNames[kNations[0]], gIniNationNames[kNations[1]]};
  gIniNationNames[kNations[0]] = "Carolan";
  gIniNationNames[kNations[1]] = "Borovia";
  gScenario.nation[0] = kNations[0];
  gScenario.nation[1] = kNations[1];
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    Screen().ClearPrinted();
    bool own = false, other = true;
    Idle();
    Screen().ThenClickButton(kEncyclopaedia);
    Idle();
    Screen().ThenCall([&] {
      own = Screen().PrintedContains(gIniNationNames[kNations[side]]);
      other = Screen().PrintedContains(gIniNationNames[kNations[1 - side]]);
    });
    Screen().ThenClickButton(kEncyclopaediaExit);
    Key('q');
    DeployScreen(static_cast<int16_t>(side));
    ExpectRanToItsEnd();
    EXPECT_TRUE(own) << "the side's own nation";
    EXPECT_FALSE(other);
    EXPECT_EQ(gScenario.nation[0], kNations[0]) << "side 0's nation as it was";
  }
  gIniNationNames[kNations[0]] = kept[0];
  gIniNationNames[kNations[1]] = kept[1];
}

TEST_F(DeployTest, TheLineFollowsTheHomeEdgeAndTheUserCampaignsStoredLine) {
  struct Case {
    const char* what;
    int side;
    int campaign, storedLine;
    int x;
    bool placed;
  };
  const Case cases[] = {
      {"east side on its first own column", 1, 0, 0, 113, true},
      {"east side on its line", 1, 0, 0, 112, false},
      {"user campaign line 60, column 59", 0, 3, 60, 59, true},
      {"user campaign line 60, its own column", 0, 3, 60, 60, false},
      {"a stored line is only used in a user campaign", 0, 0, 60, 50, false},
      // A line read from a file that lies outside the map draws nothing and
      // leaves the whole map on the side's own part.
      {"a stored line beyond the map", 0, 3, 500, 150, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    gCampNum = static_cast<uint8_t>(c.campaign);
    gScenario.deployLine[c.side] = static_cast<int16_t>(c.storedLine);
    const int unit = c.side == 0 ? hq_ : enemy_;
    const int fromX = gLoc[unit].x, fromY = gLoc[unit].y;
    Click(c.x, 15);
    Key('q');
    DeployScreen(static_cast<int16_t>(c.side));
    ExpectRanToItsEnd();
    EXPECT_EQ(At(unit, c.x, 15), c.placed);
    if (!c.placed) {
      EXPECT_TRUE(At(unit, fromX, fromY));
    }
  }
}

TEST_F(DeployTest, AFormationIsDeployedAroundTheCursorOnlyOnTheSidesOwnPart) {
  // Key n makes the rifles current; a right click puts the cursor (and
  // turns them); a deploys their whole platoon there.
  Key('n');
  RightClick(30, 12);
  Key('a');
  // The second platoon: the cursor beyond the line refuses it.
  Key('g');
  RightClick(70, 12);
  Key('a');
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  for (int u : {hq_, rifles1_, rifles2_}) {
    SCOPED_TRACE(u);
    EXPECT_LE(HexDistance(gLoc[u].x, gLoc[u].y, 30, 12), 6);
    EXPECT_LT(ByValue(gLoc[u].x), 48);
    EXPECT_EQ(ByValue(gLoc[u].facing), ByValue(gLoc[hq_].facing)) << "all face as the HQ faces";
  }
  EXPECT_TRUE(At(tank1_, 2, 10));
  EXPECT_TRUE(At(tank2_, 2, 12));
  EXPECT_EQ(gSelectedFormation, second_);
}

TEST_F(DeployTest, AFormationDeployedAtTheLineKeepsEveryUnitBehindIt) {
  // The cursor on the last column before the line (48): the pattern and the
  // scatter reach past it, but no unit is set down there.
  int placed = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Prepare();
    RandomSeed(seed);
    RightClick(47, 12);
    Key('a');
    Key('q');
    DeployScreen(0);
    ExpectRanToItsEnd();
    for (int u : {hq_, rifles1_, rifles2_}) {
      EXPECT_LT(ByValue(gLoc[u].x), 48) << u;
      if (gLoc[u].x > 2) ++placed;
    }
  }
  EXPECT_GT(placed, 0) << "units near the line are still placed";
}

// Behind the line every hex is swamp, which the tanks cannot enter: a tank
// whose search for a hex ends beyond the line stays where it stood, and the
// player is told which, rather than left to find it missing.
TEST_F(DeployTest, AFormationUnitThatFindsNoHexBehindTheLineIsNamed) {
  int seedsWithAUnitLeft = 0, tanksPlaced = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Prepare();
    battle->FillHexes(0, 0, 47, kHeight - 1, battletest::HexSpec{HEX_SWAMP});
    battle->ClearMessages();
    RandomSeed(seed);
    Key('g');  // the tank platoon
    RightClick(47, 12);
    Key('a');
    Key('q');
    DeployScreen(0);
    ExpectRanToItsEnd();
    int left = 0;
    std::string named;
    for (int u : {tank1_, tank2_}) {
      EXPECT_LT(ByValue(gLoc[u].x), 48) << u;
      if (ByValue(gLoc[u].x) != 2) continue;
      if (left++ == 0) named = std::string("B") + (u == tank1_ ? "0> " : "1> ") + gUnit[u].name;
    }
    seedsWithAUnitLeft += left > 0 ? 1 : 0;
    tanksPlaced += 2 - left;
    const std::string told = left == 2 ? named + " and 1 more can not be placed behind the line"
                                       : named + " can not be placed behind the line";
    if (left > 0) {
      EXPECT_TRUE(battle->MessagesContain(told)) << told;
    }
    EXPECT_EQ(battle->MessagesContain("can not be placed behind the line"), left > 0);
  }
  EXPECT_GT(seedsWithAUnitLeft, 0);
  EXPECT_GT(tanksPlaced, 0) << "a tank whose search ends behind the line still goes there";
}

TEST_F(DeployTest, AFormationAtTheMapsEdgeKeepsTwoHexesFromIt) {
  // Unit 0 is the first unit of the table: its formation deploys like any.
  ASSERT_EQ(hq_, 0);
  RightClick(0, 1);
  Key('a');
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  for (int u : {hq_, rifles1_, rifles2_}) {
    SCOPED_TRACE(u);
    EXPECT_GE(ByValue(gLoc[u].x), 2);
    EXPECT_GE(ByValue(gLoc[u].y), 2);
    EXPECT_LE(ByValue(gLoc[u].y), kHeight - 3);
  }
}

TEST_F(DeployTest, ShiftKeepsTheUnitCurrentAndPlacesItOnAnOccupiedHex) {
  HoldShift(true);
  Click(20, 5);
  Click(22, 5);
  Click(2, 6);  // the rifles' own hex: with Shift the tank joins them
  HoldShift(false);
  Click(30, 9);  // without Shift: the tank is placed once more, then the next
  Click(31, 9);
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(At(hq_, 30, 9));
  EXPECT_TRUE(At(rifles1_, 31, 9));
}

TEST_F(DeployTest, AnOccupiedHexSelectsItsUnitInsteadOfPlacingOnIt) {
  Click(2, 12);  // Baker one, of the side: it becomes current
  Click(20, 20);
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(At(tank2_, 20, 20));
  EXPECT_TRUE(At(hq_, 2, 4));
}

TEST_F(DeployTest, RefusedHexesLeaveTheUnitWhereItWas) {
  struct Case {
    const char* what;
    uint8_t cls;
    uint32_t flags;
    int16_t terrain;
    bool placed;
  };
  const Case cases[] = {
      {"a tank on water", battletest::kClassTank, 0, kWater, false},
      {"an amphibian on water", battletest::kClassAmphibian, 0, kWater, true},
      {"a tank on a bridge over water", battletest::kClassTank, HEX_STONE_BRIDGE, kWater, true},
      {"a tank in a building", battletest::kClassTank, HEX_STONE_BUILDING, 0, false},
      {"rifles in a building", battletest::kClassRifles, HEX_WOODEN_BUILDING, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    gUnit[hq_].unitClass = c.cls;
    gUnit[hq_].swim = 0;
    battletest::HexSpec spec;
    spec.flags = c.flags;
    spec.terrainId = c.terrain;
    battle->SetHex(20, 10, spec);
    Click(20, 10);
    Key('q');
    DeployScreen(0);
    ExpectRanToItsEnd();
    EXPECT_EQ(At(hq_, 20, 10), c.placed);
  }
}

TEST_F(DeployTest, ARightClickTurnsAnInfantryHullOnlyAndATanksHullAndTurret) {
  gLoc[hq_].facing = gLoc[hq_].turretFacing = 3;
  gLoc[rifles1_].facing = gLoc[rifles1_].turretFacing = 3;
  RightClick(6, 4);  // the HQ tank faces east
  Key('n');
  RightClick(6, 6);  // the rifles face east
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  const int east = HexDirection(2, 4, 6, 4);
  EXPECT_EQ(ByValue(gLoc[hq_].facing), east);
  EXPECT_EQ(ByValue(gLoc[hq_].turretFacing), east);
  EXPECT_EQ(ByValue(gUnit[hq_].hullBearing), HexBearing(2, 4, 6, 4));
  EXPECT_EQ(ByValue(gLoc[rifles1_].facing), east);
  EXPECT_EQ(ByValue(gLoc[rifles1_].turretFacing), 3) << "infantry has no turret to turn";
  EXPECT_TRUE(At(hq_, 2, 4)) << "turning moves nothing";
}

TEST_F(DeployTest, SteppingWrapsAroundTheFormations) {
  struct Case {
    const char* what;
    std::string keys;
    int expected;  // the unit placed by the click that follows
  };
  const Case cases[] = {
      {"previous from the first HQ wraps to the last member", "p", 4},
      {"next four times reaches the last member", "nnnn", 4},
      {"next five times wraps to the first", "nnnnn", 0},
      {"next formation", "g", 3},
      {"next formation twice wraps", "gg", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    for (char k : c.keys) Key(k);
    Click(25, 15);
    Key('q');
    DeployScreen(0);
    ExpectRanToItsEnd();
    EXPECT_TRUE(At(c.expected, 25, 15));
  }
}

TEST_F(DeployTest, SteppingWrapsInsideASideOfOneFormation) {
  for (int u : {tank1_, tank2_}) gUnit[u].inUse = 0;
  EXPECT_EQ(FindNextUnit(rifles2_, 0, 0), hq_) << "next from the last member";
  EXPECT_EQ(FindPreviousUnit(hq_), rifles2_) << "previous from the first";
  EXPECT_EQ(FindNextUnit(hq_, 0, 0), rifles1_);
}

TEST_F(DeployTest, TheEditorPlacesBothSidesAnywhere) {
  gEditorMode = 1;
  Click(70, 5);                       // side 0's HQ beyond its line
  Click(kWidth - 3, 4);               // the enemy: the screen switches to side 1
  Click(20, 20);                      // the enemy tank on the west side
  Key('d');  // the unit data editor, made before the load-all button
  Key(27);   // leaves the unit data editor
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  EXPECT_FALSE(battle->MessagesContain("[L]oad all")) << "load-all answers only to its click";
  EXPECT_TRUE(At(hq_, 70, 5));
  EXPECT_TRUE(At(enemy_, 20, 20));
  EXPECT_EQ(gCurrentSide, 1);
}

TEST_F(DeployTest, AFireRangeInFormationModeReachesTheWholeFormationUnitZeroIncluded) {
  gFormationMode = 1;
  for (int u : {hq_, rifles1_, rifles2_, tank1_}) gUnit[u].fireRangeLimit = 30;
  Key('n');  // the rifles: not the first unit of the table
  Key('y');
  Key('5');
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gUnit[rifles1_].fireRangeLimit), 5);
  EXPECT_EQ(ByValue(gUnit[hq_].fireRangeLimit), 5);
  EXPECT_EQ(ByValue(gUnit[rifles2_].fireRangeLimit), 5);
  EXPECT_EQ(ByValue(gUnit[tank1_].fireRangeLimit), 30) << "another platoon";
}

TEST_F(DeployTest, GameLengthAnswersAreHeldWithinOneToNinety) {
  struct Case {
    const char* answer;  // typed, then Enter; empty: Escape
    int length;
  };
  const Case cases[] = {{"0", 1}, {"95", 90}, {"300", 90}, {"45", 45}, {"", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Prepare();
    gEditorMode = 1;
    Key('.');
    if (*c.answer) {
      Type(c.answer);
      Key(13);
    } else {
      Key(27);
    }
    Key('q');
    DeployScreen(0);
    ExpectRanToItsEnd();
    EXPECT_EQ(gScenario.gameLength, c.length);
  }
}

TEST_F(DeployTest, TheMapViewPlacesNothingAndClearsMinesWithTheirMarks) {
  battle->SetMines(30, 10, 3, false);
  MapObject& mark = gLoc[LOC_MINE_MARKS + 4];
  mark.strength = 3;
  mark.icon = 1426;
  PlaceObject(LOC_MINE_MARKS + 4, 30, 10);
  // Wire shares the marks' records; it stays.
  battle->SetWire(31, 10, 1);
  gLoc[LOC_MINE_MARKS + 5].strength = 1002;
  PlaceObject(LOC_MINE_MARKS + 5, 31, 10);
  Click(40, 5);
  RightClick(41, 5);
  Key(' ');
  Key('+');
  Key('q');
  DeployScreen(2);
  ExpectRanToItsEnd();
  EXPECT_EQ(gMine[30][10], 0);
  EXPECT_EQ(ByValue(gLoc[LOC_MINE_MARKS + 4].x), -1) << "no mark over a hex without mines";
  EXPECT_EQ(ByValue(gLoc[LOC_MINE_MARKS + 5].x), 31);
  for (int u : {hq_, rifles1_, tank1_, enemy_}) {
    EXPECT_EQ(ByValue(gLoc[u].x), u == enemy_ ? kWidth - 3 : 2);
  }
  EXPECT_EQ(gZoom, 1);
}

TEST_F(DeployTest, TheMapToolsSetVisibilityAndSayWhatIsNotAvailableYet) {
  gMapViewTools = 1;
  gScenario.locationId = 5;
  Key('^');
  Type("120");
  Key(13);
  Key(')');  // the map generator's screen, left by its quit key
  Key('q');
  Key('_');  // the objectives laid anew on the same map
  Key(',');  // a new map region: Escape keeps the map
  Key(27);
  Key('q');
  DeployScreen(2);
  ExpectRanToItsEnd();
  EXPECT_EQ(gScenario.visibility, 90);
  EXPECT_NE(gScenario.objectiveX[0], kObjectiveUnset);
  EXPECT_EQ(gScenario.locationId, 5);
  EXPECT_TRUE(battle->MessagesContain("VIEW MAP"));
  EXPECT_TRUE(battle->MessagesContain("MAP GENERATOR"));

  // Without the tools (a user campaign) the view has three buttons.
  Prepare();
  gMapViewTools = 1;
  gCampNum = 3;
  battle->ClearMessages();
  Key('^');
  Key('q');
  DeployScreen(2);
  ExpectRanToItsEnd();
  EXPECT_FALSE(battle->MessagesContain("VIEW MAP"));
  EXPECT_FALSE(battle->MessagesContain("Set Visibility"));
}

TEST_F(DeployTest, ANewMapRegionRegeneratesTheMapAndTakesTheRegionsName) {
  gMapViewTools = 1;
  gScenario.locationId = 5;
  Key(',');
  Type("999");
  Key(13);
  Key('q');
  DeployScreen(2);
  ExpectRanToItsEnd();
  EXPECT_EQ(gScenario.locationId, 250) << "held at the last region";
  EXPECT_STREQ(gScenario.locationName, LocationName(250));
  EXPECT_TRUE(battle->MessagesContain("using TQ Vosk map location ID 250"));
}

TEST_F(DeployTest, LoadAllAndUnloadAll) {
  const int16_t truck = Unit(0, battletest::kClassTruck, 10, 10, second_, 2, "Truck");
  battle->Board(truck, rifles2_);
  Key('d');
  Key('u');
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(battle->MessagesContain("[L]oad all or [U]nload all?"));
  EXPECT_LT(ByValue(gUnit[rifles2_].carriedBy), 0);
  EXPECT_TRUE(At(rifles2_, 10, 10)) << "set down on the truck's hex";
}

int gSavedSide = -1;
bool gSaveWorks = true;
bool CountingPbemSave(int16_t side, int16_t) {
  gSavedSide = side;
  return gSaveWorks;
}

TEST_F(DeployTest, ATurnFileSaveGoesThroughTheFlowAndSaysSoOnlyWhenItCan) {
  const DeployPbemSaveFn installed = gSavePbemGame;
  std::strcpy(gEmail.password[0], "secret");

  gSavePbemGame = nullptr;
  Key('s');
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(battle->MessagesContain("Not available yet"));
  EXPECT_FALSE(battle->MessagesContain("PBEM Game saved"));

  Prepare();
  std::strcpy(gEmail.password[0], "secret");
  gSavePbemGame = CountingPbemSave;
  gSavedSide = -1;
  Key('s');
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  EXPECT_EQ(gSavedSide, 0);
  EXPECT_TRUE(battle->MessagesContain("PBEM Game saved"));

  // A save that fails says so, waits for a key and leaves the player on
  // the screen: the q after the key still reaches it.
  Prepare();
  battle->ClearMessages();
  std::strcpy(gEmail.password[0], "secret");
  gSaveWorks = false;
  Key('s');
  Key(' ');
  Key('q');
  DeployScreen(0);
  ExpectRanToItsEnd();
  gSaveWorks = true;
  EXPECT_FALSE(battle->MessagesContain("PBEM Game saved"));
  EXPECT_TRUE(battle->MessagesContain("SAVE FAILED - the PBEM Game was NOT saved"));
  gSavePbemGame = installed;
}

// Deployment is part of the battle: in a two-player battle, hot-seat or by
// turn file, the preferences opened here keep the rules of play fixed, as
// everywhere else in the battle.
TEST_F(DeployTest, ThePreferencesKeepTheRulesOfATwoPlayerBattleFixed) {
  struct Case {
    const char* what;
    uint16_t gameMode;
    bool password;
    bool editor;
    bool locked;
  };
  const Case cases[] = {
      {"hot-seat", 2, false, false, true},
      {"turn file", 2, true, false, true},
      {"against the computer", 0, false, false, false},
      {"scenario editor", 2, false, true, false},
  };
  constexpr int kDeployPreferences = 197, kPreferencesToggle = 1, kPreferencesDecrease = 101;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    if (c.password) std::strcpy(gEmail.password[0], "secret");
    gGameMode = c.gameMode;
    gEditorMode = c.editor ? 1 : 0;
    // The battle's rules and the player's file agree before the screen.
    folder_.Write("game data/Game Preferences.ini", "[PREFERENCES]\nPREF_BREAK=0\nPREF_HIT0=100\nPREF_SOUND=1\n");
    gPref[PREF_BREAK] = 0;
    gPref[PREF_HIT0] = 100;
    gPref[PREF_SOUND] = 1;
    Idle();
    Screen().ThenClickButton(kDeployPreferences);
    Idle();
    Screen().ThenClickButton(PREF_BREAK + kPreferencesToggle);
    Screen().ThenClickButton(PREF_HIT0 + kPreferencesDecrease);
    Screen().ThenClickButton(PREF_SOUND + kPreferencesToggle);
    Key(27);
    Key('q');
    DeployScreen(0);
    ExpectRanToItsEnd();
    EXPECT_EQ(gPref[PREF_BREAK], c.locked ? 0 : 1);
    EXPECT_EQ(gPref[PREF_HIT0], c.locked ? 100 : 90);
    EXPECT_EQ(gPref[PREF_SOUND], 0) << "the player's own settings stay open";
  }
  gGameMode = 0;
}

TEST_F(DeployTest, GetNewHqMovesTheUnitIntoTheClickedUnitsFormation) {
  gLoc[tank1_].x = gLoc[tank1_].y = -1;
  PlaceObject(tank1_, 10, 10);
  Click(10, 10);
  GetNewHqScreen(rifles2_);
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gUnit[rifles2_].formation), second_);
  EXPECT_EQ(ByValue(gUnit[rifles2_].member), 2) << "after the two units already there";
  EXPECT_TRUE(battle->MessagesContain("GET NEW HQ UNIT"));
  EXPECT_TRUE(battle->MessagesContain("UNIT ASSIGNED TO "));
  EXPECT_EQ(gCursorX, 2);

  // Escape leaves it unchanged.
  Key(27);
  GetNewHqScreen(rifles1_);
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gUnit[rifles1_].formation), first_);
}

TEST_F(DeployTest, GetNewHqRefusesSupportUnitsAndHeadquarters) {
  struct Case {
    const char* what;
    int core, kind;
    bool hq;
    const char* message;
  };
  const Case cases[] = {
      {"support", 2, 0, false, "Support units may not"},
      {"platoon HQ", 0, 0, true, "Platoon HQ units may not"},
      {"company HQ", 0, 1, true, "Company HQ units may not"},
      {"battalion HQ", 0, 2, true, "A Batallion HQ unit may not"},
      {"battle group HQ", 0, 3, true, "The Battle group HQ unit may not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    battle->ClearMessages();
    gForm[first_].core = static_cast<uint8_t>(c.core);
    gForm[first_].kind = static_cast<uint8_t>(c.kind);
    const int unit = c.hq ? hq_ : rifles1_;
    GetNewHqScreen(static_cast<int16_t>(unit));
    EXPECT_TRUE(battle->MessagesContain(c.message));
    EXPECT_FALSE(battle->MessagesContain("GET NEW HQ UNIT"));
    EXPECT_EQ(ByValue(gUnit[unit].formation), first_);
  }
}

TEST_F(DeployTest, TheScreenAtBothSizes) {
  gLiveDisplay = 1;
  gEditorMode = 1;
  {
    Key('q');
    LastStepPicture picture(&Screen(), "deploy_screen_editor_640x480.png");
    DeployScreen(0);
    ExpectRanToItsEnd();
    EXPECT_FALSE(picture.Saved().empty());
  }
  gEditorMode = 0;
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  ASSERT_EQ(gScreenWidth, 1024);
  {
    Key('q');
    LastStepPicture picture(&Screen(), "deploy_screen_1024x768.png");
    DeployScreen(0);
    ExpectRanToItsEnd();
    EXPECT_FALSE(picture.Saved().empty());
  }
  {
    gMapViewTools = 1;
    Key('q');
    LastStepPicture picture(&Screen(), "deploy_map_view_1024x768.png");
    DeployScreen(2);
    ExpectRanToItsEnd();
    EXPECT_FALSE(picture.Saved().empty());
  }
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  {
    Key('q');
    LastStepPicture picture(&Screen(), "deploy_screen_640x480.png");
    DeployScreen(0);
    ExpectRanToItsEnd();
    EXPECT_FALSE(picture.Saved().empty());
  }
  {
    Idle();
    Screen().ThenKey('q');
    LastStepPicture picture(&Screen(), "get_new_hq_640x480.png");
    GetNewHqScreen(rifles1_);
    ExpectRanToItsEnd();
    EXPECT_FALSE(picture.Saved().empty());
  }
  gLiveDisplay = 0;
}

// The copy a close writes is taken again after a command: a hex clicked
// while the pointer at the map's edge scrolls the view places the unit in
// the same pass, and the copy follows it; the scroll alone takes none.
TEST_F(DeployTest, AHexClickedAsTheViewScrollsTakesTheResumePointAgain) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "a hex clicked as the view scrolls" : "the view scrolled alone");
    Prepare();
    gScenario.phase = PHASE_DEPLOY_SIDE0;
    gLiveDisplay = 1;  // the view redraws, and input comes, as on a screen
    int16_t startLeft = -1;
    bool clicked = false, held = !click;
    int placedX = -1;
    Idle();
    Screen().ThenCall([] { DropResumePoint(); });
    Screen().ThenCall([&] {
      startLeft = gViewLeft;
      Screen().MoveMouse(gScreenWidth - 1, gPaneRect[0][1] + 100);
    });
    // The click comes at the first frame the scrolled view shows.
    for (int i = 0; i < 60; ++i)
      Screen().ThenCall([&] {
        if (clicked || gViewLeft == startLeft) return;
        clicked = true;
        if (!click) {
          Screen().MoveMouse(gPaneRect[0][0] + 100, gPaneRect[0][1] + 100);
          return;
        }
        placedX = gViewLeft + 3;
        int px, py;
        ViewCellToPixel(3, 5 - gViewTop, &px, &py);
        const int half = CurrentViewGeometry().column >> 1;
        Screen().Click(gPaneRect[0][0] + px + half, gPaneRect[0][1] + py + half);
      });
    Idle();
    Screen().ThenCall([&] { held = HoldsResumePoint(); });
    Key('q');
    DeployScreen(0);
    gLiveDisplay = 0;
    ExpectRanToItsEnd();
    ASSERT_TRUE(clicked) << "the view scrolled";
    if (click) {
      EXPECT_TRUE(At(hq_, placedX, 5)) << "the click placed the unit";
    } else {
      EXPECT_TRUE(At(hq_, 2, 4));
    }
    EXPECT_EQ(held, click);
  }
}

}  // namespace
}  // namespace deploytest
