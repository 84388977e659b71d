// The load menu on a drawn map: a click on a unit picks what to load into.
#include <gtest/gtest.h>

#include "battle/load_menu.h"
#include "tests/ui_map/map_fixture.h"
#include "tests/support/battle_harness.h"
#include "ui/map_resources.h"

namespace maptest {
namespace {

// The load menu's map click: the player clicks a truck next to the squad
// before the battle starts and the squad rides in it.
constexpr int kTruckClass = 26;

class LoadMenuClickTest : public MapFixture {};

TEST_F(LoadMenuClickTest, ClickingATruckLoadsTheSquad) {
  const int truck = AddUnit(0, kTruckClass, kIconTruck, 33, 36, 90);
  gUnit[truck].moveClass = 1;
  gUnit[truck].motorised = 1;
  gUnit[truck].liftCapacity = 112;
  const int squad = AddUnit(0, kInfantryClass, kIconInfantry, 32, 36, 90);
  gUnit[squad].men = 8;
  gUnit[squad].passenger = -1;
  gUnit[truck].passenger = -1;
  gScenario.turn = 0;
  SetZoomLevel(2);
  CentreViewOn(32, 36, 1, 0);
  int sx, sy;
  HexPickPoint(33, 36, &sx, &sy);
  gMouseX = sx;
  gMouseY = sy;
  harness->ThenClick(sx, sy);
  EXPECT_EQ(LoadMenu(static_cast<int16_t>(squad)), truck);
  EXPECT_FALSE(harness->GaveUp());
  EXPECT_EQ(battletest::ByValue(gUnit[squad].carriedBy), truck);
}

}  // namespace
}  // namespace maptest
