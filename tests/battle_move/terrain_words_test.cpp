// The hex description of the hover line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "world/scenario.h"
#include "battle/terrain_words.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// Clears the harness's message list, prints the hex description, and joins every message in order
// into one string. A case can then compare the whole hover text, trailing spaces included.
std::string Describe(BattleHarness& h, int x, int y) {
  h.ClearMessages();
  PrintHexTerrain(x, y);
  std::string all;
  for (const std::string& m : h.Messages()) all += m;
  return all;
}

// Each case sets up one hex and compares the complete text. Some words end in two spaces and some
// in one, so trailing whitespace is part of the check. The rows also fix which word wins: trams
// with a railway read only "Tramlines", and a railway on a bridge reads as a rail bridge and hides
// the stream. A paved road with a secondary road reads "Secondary Road", impassable hides the
// field beneath, and water whose second value is 0 prints nothing.
TEST_F(BattleTest, HexWordsInTheirOrder) {
  struct Case {
    HexSpec hex;
    const char* words;
  };
  const Case cases[] = {
      {{}, "Clear  "},
      {{HEX_TREES | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING}, "Trees  S. Building  W.Building  Clear  "},
      {{HEX_RAILWAY | HEX_WOOD_BRIDGE | HEX_STREAM}, "W. Rail Bridge "},
      {{HEX_TRAMLINE | HEX_STONE_BRIDGE}, "S. Rail Bridge "},
      {{HEX_TRAMLINE | HEX_RAILWAY}, "Tramlines "},
      {{HEX_RAILWAY}, "Railway "},
      {{HEX_WOOD_BRIDGE | HEX_ROAD}, "Wood Bridge  "},
      {{HEX_STONE_BRIDGE}, "Stone Bridge  "},
      {{HEX_ROAD | HEX_PAVED_ROAD}, "Secondary Road  "},
      {{HEX_PAVED_ROAD}, "Paved Road  "},
      {{HEX_IMPASSABLE | HEX_FIELD}, "Impassable "},
      {{HEX_FIELD, 0, 235}, "Rice Paddies "},
      {{HEX_FIELD, 0, 55}, "Wheat Field "},
      {{HEX_FIELD, 0, 190}, "Wheat Field "},
      {{HEX_FIELD, 0, 31}, "Light snow "},
      {{HEX_FIELD, 0, 301}, "Tilled Field "},
      {{HEX_FIELD, 0, 332}, "Snow-covered  "},
      {{HEX_FIELD, 0, 415}, "Crop Stubble  "},
      {{HEX_FIELD, 0, 9}, "Field  "},
      {{HEX_WATER, -1}, "Shallow Water "},
      {{HEX_WATER, -3}, "Deep Water "},
      {{HEX_WATER, 0}, ""},
      {{HEX_STREAM, -1}, "Ford "},
      {{HEX_STREAM, -2}, "Stream  "},
      {{HEX_SWAMP | HEX_MUD}, "Swamp  "},
      {{HEX_MUD}, "Mud "},
      {{HEX_SNOWDRIFTS}, "Snowdrifts "},
      {{HEX_SOFT_SAND}, "Soft Sand "},
      {{HEX_ROUGH | HEX_SLOPE}, "Rough  Slope  "},
      {{HEX_HEDGEROW}, "Hedgerow "},
      {{HEX_VOLCANIC_SAND}, "Volcanic Sand "},
      {{HEX_CLEAR | HEX_GRASS}, "Clear "},
      {{HEX_GRASS}, "Grass "},
      {{HEX_TALL_GRASS}, "Tall grass "},
      {{0, 0, 450}, "Earth  "},
      {{0, 0, 540}, "Earth  "},
      {{0, 0, 500}, "Grass  "},
      {{0, 0, 470}, "Sand  "},
      {{0, 0, 520}, "Leaves  "},
      {{0, 0, 482}, "Brick  "},
      {{0, 0, 483}, "Cobblestones  "},
      {{HEX_CITY_PAVING}, "Paved Clear "},
      {{0, 0, 431}, "Thick Ice  "},
      {{HEX_TRENCH | HEX_HOLE}, "Clear  Trench Hole  "},
  };
  for (const Case& c : cases) {
    // Every case reuses hex (6,6), so a case that expects fewer words also shows that SetHex does
    // not keep flags from the case before.
    battle->SetHex(6, 6, c.hex);
    EXPECT_EQ(Describe(*battle, 6, 6), c.words) << "flags " << std::hex << c.hex.flags << std::dec << " id "
                                                << c.hex.terrainId;
  }
}

// In season 2, month 2, a stream reads "Frozen Stream" with no trailing spaces, unless groundType
// is 3. Wire and dragons' teeth are appended after the terrain word, in that order. A minefield
// shows only when SetMines gets true as its last argument.
TEST_F(BattleTest, HexWordsForSeasonObstaclesAndObjectives) {
  battle->SetHex(6, 6, {HEX_STREAM});
  gScenario.season = 2;
  gScenario.month = 2;
  EXPECT_EQ(Describe(*battle, 6, 6), "Frozen Stream");
  gScenario.groundType = 3;
  EXPECT_EQ(Describe(*battle, 6, 6), "Stream  ") << "jungle streams do not freeze";

  battle->SetHex(7, 7, {});
  battle->SetWire(7, 7);
  battle->SetDragonsTeeth(7, 7);
  EXPECT_EQ(Describe(*battle, 7, 7), "Clear  Barbed Wire Dragons Teeth ");

  battle->SetHex(8, 8, {});
  battle->SetMines(8, 8, 1, false);
  EXPECT_EQ(Describe(*battle, 8, 8), "Clear  ") << "an unknown minefield reads like none";
  battle->SetMines(8, 8, 1, true);
  EXPECT_EQ(Describe(*battle, 8, 8), "Clear  Mines ");

  // Objectives 0 and 3 share hex (9,9), and their values add up: 20 + 35 is printed as "Value 55".
  gScenario.objectiveX[0] = gScenario.objectiveX[3] = 9;
  gScenario.objectiveY[0] = gScenario.objectiveY[3] = 9;
  gScenario.objectiveValue[0] = 20;
  gScenario.objectiveValue[3] = 35;
  battle->SetHex(9, 9, {});
  EXPECT_EQ(Describe(*battle, 9, 9), "Clear  Value 55");

  // Coordinates off the map, a negative column or a row of 200, give no words at all.
  EXPECT_EQ(Describe(*battle, -1, 9), "");
  EXPECT_EQ(Describe(*battle, 9, 200), "");
}

}  // namespace
}  // namespace battletest
