/*
 * Checks the object table gLoc: PlaceObject moves an object and restacks both the hex it enters
 * and the one it leaves, RemoveObject sends it to (-1,-1), RestackHex renumbers one hex and
 * returns its stack size, and StackCount reads a saved count. Tests start from TablesTest's fresh
 * tables, and LiveUnit's argument is the side.
 */
#include "world/map_objects.h"

#include "tests/world/tables_fixture.h"

namespace {

class MapObjects : public TablesTest {};

TEST_F(MapObjects, StartUpStateIsOffTheMapInStacksOfOne) {
  for (int n : {0, 999, 4221, 31999}) {
    EXPECT_EQ(+gLoc[n].x, -1);
    EXPECT_EQ(+gLoc[n].y, -1);
    EXPECT_EQ(gLoc[n].stackPosition, 0);
    EXPECT_EQ(gLoc[n].stackCount, 1);
  }
}

TEST_F(MapObjects, PlacingRestacksTheNewHexAndTheOldOne) {
  // Units are numbered in creation order, a < b < c < d; b is on side 1 yet still stacks with c
  // and d, so side does not split a stack.
  const int16_t a = LiveUnit(0), b = LiveUnit(1), c = LiveUnit(0), d = LiveUnit(0);
  PlaceObject(b, 12, 7);
  PlaceObject(d, 12, 7);
  PlaceObject(c, 30, 30);
  PlaceObject(a, 30, 30);
  // On (30,30) a arrived last but takes position 0 because its number is lower.
  EXPECT_EQ(gLoc[a].stackPosition, 0);
  EXPECT_EQ(gLoc[c].stackPosition, 1);
  EXPECT_EQ(gLoc[c].stackCount, 2);

  // Unit c joins b and d: positions follow unit order, not arrival.
  PlaceObject(c, 12, 7);
  EXPECT_EQ(gLoc[b].stackPosition, 0);
  EXPECT_EQ(gLoc[c].stackPosition, 1);
  EXPECT_EQ(gLoc[d].stackPosition, 2);
  for (int16_t u : {b, c, d}) EXPECT_EQ(gLoc[u].stackCount, 3);
  // The hex it left holds a alone now.
  EXPECT_EQ(gLoc[a].stackPosition, 0);
  EXPECT_EQ(gLoc[a].stackCount, 1);
  EXPECT_EQ(RestackHex(12, 7), 3);
}

TEST_F(MapObjects, UnitsNotInUseDoNotStack) {
  const int16_t a = LiveUnit(0), b = LiveUnit(0);
  PlaceObject(a, 9, 9);
  PlaceObject(b, 9, 9);
  gUnit[a].inUse = 0;
  // A unit whose inUse is zero is skipped, so b alone is counted and becomes position 0 of one.
  EXPECT_EQ(RestackHex(9, 9), 1);
  EXPECT_EQ(gLoc[b].stackPosition, 0);
  EXPECT_EQ(gLoc[b].stackCount, 1);
}

TEST_F(MapObjects, RemovedAndOuterRingObjectsAreNotStacked) {
  const int16_t a = LiveUnit(0), b = LiveUnit(0);
  PlaceObject(a, 20, 20);
  PlaceObject(b, 20, 20);
  RemoveObject(a);
  EXPECT_EQ(+gLoc[a].x, -1);
  EXPECT_EQ(+gLoc[a].y, -1);
  EXPECT_EQ(gLoc[b].stackCount, 1);
  EXPECT_EQ(RestackHex(-1, -1), 0);

  PlaceObject(a, 0, 20);
  PlaceObject(b, 0, 20);
  // Column 0 and row 199 are the outer ring of the test's name: RestackHex stacks nothing there,
  // even with two live units on (0,20).
  EXPECT_EQ(RestackHex(0, 20), 0);
  EXPECT_EQ(RestackHex(20, 199), 0);
}

TEST_F(MapObjects, ObjectNumbersOutsideTheTableChangeNothing) {
  const MapObject before = gLoc[kMapObjectCount - 1];
  PlaceObject(kMapObjectCount, 5, 5);
  PlaceObject(-1, 5, 5);
  RemoveObject(-3);
  EXPECT_EQ(std::memcmp(&before, &gLoc[kMapObjectCount - 1], sizeof before), 0);
  PlaceObject(kMapObjectCount - 1, 5, 5);
  EXPECT_EQ(+gLoc[kMapObjectCount - 1].x, 5);
}

TEST_F(MapObjects, FlagMarkerFollowsAUnitStillInAction) {
  const int16_t a = LiveUnit(1), dead = LiveUnit(1, STATUS_DESTROYED);
  gLoc[a].hidden = 1;
  gLoc[a].side = 1;
  PlaceObject(a, 40, 41);
  const MapObject& flag = gLoc[LOC_UNIT_FLAGS + a];
  EXPECT_EQ(+flag.x, 40);
  EXPECT_EQ(+flag.y, 41);
  EXPECT_EQ(flag.hidden, 1);
  EXPECT_EQ(+flag.side, 1);

  PlaceObject(dead, 50, 50);
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + dead].x, -1);
  // Objects above the unit range have no flag marker.
  PlaceObject(LOC_WRECKS + a, 60, 60);
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + a].x, 40);
}

TEST_F(MapObjects, HelicopterPlacedOnTheMapKeepsItsFlightLevel) {
  struct Case {
    int16_t flightState;
    int16_t altitude;
  };
  // The hex has height 4 and obstacle 6; the expected altitudes are 6 + 3 = 9 in state 0, 6 + 9 =
  // 15 in state 1 and 250 in state 2.
  const Case cases[] = {{0, 6 + 3}, {1, 6 + 9}, {2, 250}};
  for (const Case& c : cases) {
    const int16_t h = LiveUnit(0);
    gUnit[h].unitClass = 53;
    gUnit[h].speed = 10;
    gUnit[h].flightState = c.flightState;
    gBlock[15][16].height = 4;
    gBlock[15][16].obstacle = 6;
    PlaceObject(h, 15, 16);
    const int16_t state = gUnit[h].flightState, altitude = gLoc[h].altitude;
    EXPECT_EQ(state, c.flightState);
    EXPECT_EQ(altitude, c.altitude) << "flight state " << c.flightState;
    EXPECT_EQ(gUnit[h].movesUsed, 0) << "placing is not a take-off";
  }
}

TEST_F(MapObjects, ASavedStackSizeOfZeroCountsAsOne) {
  MapObject o{};
  o.stackCount = 0;
  EXPECT_EQ(StackCount(o), 1);
  o.stackCount = 4;
  EXPECT_EQ(StackCount(o), 4);
}

}  // namespace
