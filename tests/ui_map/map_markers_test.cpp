/*
 * Tests the map marker layer: the direction from one hex to another, the flag marker each unit
 * owns in the LOC_UNIT_FLAGS slots of gLoc, the target markers of fire missions in the
 * LOC_TARGET_MARKS slots, and the check of whether a hex lies in a unit's facing arc. SetUp zeroes
 * the units, sets a 60 x 60 map and clears the map objects. Units go on the map only through the
 * fixture's Unit helper. Each marker is then read back from gLoc at its range's base plus the unit
 * number. TearDown puts the map back to full storage size so that later suites see it whole.
 */
#include "world/map_markers.h"
#include "world/turret_classes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

class MapMarkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    gCurrentSide = 0;
    gRevealAll = 0;
    // A 60 x 60 map, smaller than the kMapColumns x kMapRows storage that TearDown restores.
    gMaxX = 60;
    gMaxY = 60;
    ClearMapObjects();
  }
  void TearDown() override {
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
  }
  // Adds a live unit of the side on hex x, y, of class 12 unless another is given. carriedBy -1
  // marks it as carried by no one, and its map object takes the same side. The unit number it
  // returns is also its gLoc slot.
  static int Unit(int side, int x, int y, int unitClass = 12) {
    const int u = gUnitCount++;
    gUnit[u].inUse = 1;
    gUnit[u].side = static_cast<uint8_t>(side);
    gUnit[u].unitClass = static_cast<uint8_t>(unitClass);
    gUnit[u].carriedBy = -1;
    gLoc[u].side = static_cast<int16_t>(side);
    PlaceObject(static_cast<int16_t>(u), static_cast<int16_t>(x), static_cast<int16_t>(y));
    return u;
  }
};

TEST_F(MapMarkersTest, HexDirection) {
  struct Case {
    int x1, y1, want;
  };
  // All cases start from hex 10,10. Hexes off every axis still fall into one of the six
  // directions: for example, 13,11 counts as east and 7,12 as west.
  const Case cases[] = {{13, 11, DIR_EAST},       {11, 14, DIR_SOUTH_EAST}, {10, 14, DIR_SOUTH_WEST},
                        {10, 6, DIR_NORTH_WEST},  {11, 10, DIR_EAST},       {9, 10, DIR_WEST},
                        {10, 9, DIR_NORTH_EAST},  {7, 12, DIR_WEST},        {12, 6, DIR_NORTH_EAST}};
  for (const Case& c : cases) EXPECT_EQ(HexDirection(10, 10, c.x1, c.y1), c.want) << c.x1 << "," << c.y1;
}

TEST_F(MapMarkersTest, FlagsFollowUnitsOnTheMap) {
  const int a = Unit(0, 5, 5);
  const int carried = Unit(0, 5, 5);
  gUnit[carried].carriedBy = static_cast<int16_t>(a);
  const int offMap = Unit(1, 6, 6);
  gUnit[offMap].offMap = 1;
  // Neither the carried unit nor the off-map unit gets a flag position, so x stays -1. The
  // carrier's flag is placed on its hex, but hidden while gRevealAll is 0.
  UpdateUnitFlagMarkers();
  const MapObject& flag = gLoc[LOC_UNIT_FLAGS + a];
  EXPECT_EQ(+flag.x, 5);
  EXPECT_EQ(+flag.hidden, 1);
  EXPECT_EQ(+flag.facing, 5);
  EXPECT_EQ(+flag.turretIcon, -1);
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + carried].x, -1) << "carried";
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + offMap].x, -1);
  // Once the unit is unloaded (carriedBy back to -1) and everything is revealed, the flag of the
  // formerly carried unit moves to its hex and is shown.
  gUnit[carried].carriedBy = -1;
  gRevealAll = 1;
  UpdateUnitFlagMarkers();
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + carried].x, 5) << "unloaded";
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + carried].hidden, 0);
}

TEST_F(MapMarkersTest, FlagsShowTheUnitsNation) {
  // SetUp does not reset gScenario, so the test saves the nations and date here and restores them
  // at the end.
  const uint8_t nations[2] = {gScenario.nation[0], gScenario.nation[1]};
  const uint8_t month = gScenario.month, year = gScenario.year;
  gScenario.month = 6;
  gScenario.year = 85;
  struct Case {
    int nation0, nation1;
    int16_t flag0, flag1;
  };
  // Side 1 shows the shared-nation flag only when both sides are of one nation.
  const Case cases[] = {{11, 2, 9711, 9702}, {11, 11, 9711, 9805}, {44, 44, 9700, 9805}};
  for (const Case& c : cases) {
    // SetUp is rerun for each case to clear units and objects, which makes the two units of every
    // case numbers 0 and 1.
    SetUp();
    gScenario.nation[0] = static_cast<uint8_t>(c.nation0);
    gScenario.nation[1] = static_cast<uint8_t>(c.nation1);
    const int a = Unit(0, 5, 5);
    const int b = Unit(1, 7, 7);
    gUnit[a].nation = static_cast<uint8_t>(c.nation0);
    gUnit[b].nation = static_cast<uint8_t>(c.nation1);
    UpdateUnitFlagMarkers();
    // In the cases, distinct nations 11 and 2 give flags 9711 and 9702. A shared nation gives side
    // 1 flag 9805, and for nation 44 side 0 gets 9700.
    EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + a].icon, c.flag0) << c.nation0 << " v " << c.nation1;
    EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + b].icon, c.flag1) << c.nation0 << " v " << c.nation1;
  }
  gScenario.nation[0] = nations[0];
  gScenario.nation[1] = nations[1];
  gScenario.month = month;
  gScenario.year = year;
}

TEST_F(MapMarkersTest, TargetMarkersOfTheCurrentSidesFireMissions) {
  struct Case {
    int unitClass;
    int16_t order;
    int16_t picture;
  };
  // Each unit gets the target 20, 20+u, so marker u can be checked against its own case. For a
  // bombard order the unit class picks the picture: class 12 gives the plain target, class 50 the
  // light aircraft.
  const Case cases[] = {{12, ORDER_BOMBARD, MARKER_TARGET},
                        {50, ORDER_BOMBARD, MARKER_LIGHT_AIRCRAFT},
                        {60, ORDER_CLUSTER_MISSION, MARKER_AIR_DROP},
                        {50, ORDER_SMOKE_MISSION, MARKER_SMOKE}};
  for (const Case& c : cases) {
    const int u = Unit(0, 3, 3, c.unitClass);
    gUnit[u].order = c.order;
    gUnit[u].targetX = 20;
    gUnit[u].targetY = static_cast<uint8_t>(20 + u);
  }
  // An enemy unit with a bombard order and an idle own unit must both get no marker. Markers come
  // only from the current side's units that hold a fire order.
  const int enemy = Unit(1, 4, 4);
  gUnit[enemy].order = ORDER_BOMBARD;
  gUnit[enemy].targetX = gUnit[enemy].targetY = 9;
  const int idle = Unit(0, 4, 5);
  gUnit[idle].order = ORDER_NONE;
  ShowTargetMarkers();
  for (int u = 0; u < 4; ++u) {
    const MapObject& m = gLoc[LOC_TARGET_MARKS + u];
    EXPECT_EQ(+m.icon, cases[u].picture) << u;
    EXPECT_EQ(+m.x, 20);
    EXPECT_EQ(+m.y, 20 + u);
    EXPECT_EQ(+m.hidden, 1);
  }
  EXPECT_EQ(+gLoc[LOC_TARGET_MARKS + enemy].x, -1);
  EXPECT_EQ(+gLoc[LOC_TARGET_MARKS + idle].x, -1);
  // With x 0 the marker stays off the map. With 8,7 it is placed, with the plain target picture.
  PlaceTargetMarker(idle, 0, 7);
  EXPECT_EQ(+gLoc[LOC_TARGET_MARKS + idle].x, -1);
  PlaceTargetMarker(idle, 8, 7);
  EXPECT_EQ(+gLoc[LOC_TARGET_MARKS + idle].x, 8);
  EXPECT_EQ(+gLoc[LOC_TARGET_MARKS + idle].icon, MARKER_TARGET);
  // Showing the markers also sets every priority point of side 0, the current side, to shown.
  for (const PriorityPoint& p : gPri[0]) EXPECT_EQ(+p.shown, 1) << "reference points shown";
  gPri[1][0].shown = 1;
  // Hiding clears every slot from LOC_TARGET_MARKS up to LOC_UNIT_FLAGS, but unshows only the
  // current side's priority points.
  HideTargetMarkers();
  for (int n = LOC_TARGET_MARKS; n < LOC_UNIT_FLAGS; ++n) ASSERT_EQ(+gLoc[n].x, -1);
  for (const PriorityPoint& p : gPri[0]) EXPECT_EQ(+p.shown, 0);
  EXPECT_EQ(gPri[1][0].shown, 1) << "the other side's points stay";
}

TEST_F(MapMarkersTest, FacingArcIsFortyFiveDegreesEachWay) {
  const int u = Unit(0, 20, 20);
  gLoc[u].turretIcon = -1;  // no turret sprite: the hull aims
  // The arc edge is traced on both sides. Bearing plus 45 lies inside, plus 46 outside. Minus 45,
  // written as plus 315 so it stays in the 0 to 359 range, lies inside, so the comparison wraps
  // modulo 360.
  const int16_t bearing = HexBearing(20, 20, 30, 25);
  gUnit[u].hullBearing = static_cast<int16_t>(bearing + 45);
  EXPECT_TRUE(InFacingArc(u, 30, 25));
  gUnit[u].hullBearing = static_cast<int16_t>(bearing + 46);
  EXPECT_FALSE(InFacingArc(u, 30, 25));
  gUnit[u].hullBearing = static_cast<int16_t>(bearing - 45 + 360);
  EXPECT_TRUE(InFacingArc(u, 30, 25));
}

// The facing that counts is the turret's only for a class with a turret of
// its own whose map object shows a turret sprite.
TEST_F(MapMarkersTest, FacingArcFollowsTheTurretOfTurretedClasses) {
  struct Case {
    int unitClass;
    int16_t turretIcon;
    bool followsTurret;
  };
  const Case cases[] = {
      {12, 1201, true},   // tank with its turret sprite
      {12, -1, false},    // tank drawn without a turret
      {18, 1801, false},  // assault gun: the sprite turns, the gun does not
      {1, -1, false},     // rifles
  };
  const int16_t bearing = HexBearing(20, 20, 30, 25);
  for (const Case& c : cases) {
    const int u = Unit(0, 20, 20, c.unitClass);
    gLoc[u].turretIcon = c.turretIcon;
    // Hull and turret point 90 degrees apart, with exactly one of them on the target. Swapping
    // them must therefore flip the result, which shows which bearing the class uses.
    gUnit[u].hullBearing = static_cast<int16_t>(bearing + 90);
    gUnit[u].turretBearing = bearing;
    EXPECT_EQ(InFacingArc(u, 30, 25), c.followsTurret) << "class " << c.unitClass;
    gUnit[u].hullBearing = bearing;
    gUnit[u].turretBearing = static_cast<int16_t>(bearing + 90);
    EXPECT_EQ(InFacingArc(u, 30, 25), !c.followsTurret) << "class " << c.unitClass;
  }
}

}  // namespace
