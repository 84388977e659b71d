// Empty tables for each test: units, formations, leaders, slots, map
// objects and the scenario header.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gForm, 0, sizeof gForm);
    std::memset(gLeader, 0, sizeof gLeader);
    std::memset(gTypeSlots, 0, sizeof gTypeSlots);
    std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
    std::memset(&gScenario, 0, sizeof gScenario);
    std::memset(gPref, 0, sizeof gPref);
    std::memset(gBlock, 0, sizeof gBlock);
    gUnitCount = 0;
    gOobBufferNation = -1;
    gGameMode = 2;
    gWideRiver = 0;
    gQuietEffects = 0;
    gMaxX = 160;
    gMaxY = 200;
    ClearMapObjects();
  }

  // A live unit record of a side, as unit creation leaves it.
  static int16_t LiveUnit(int side, uint8_t status = STATUS_READY) {
    const int16_t u = AllocUnitSlot(side);
    if (u >= 0) {
      gUnit[u].inUse = 1;
      gUnit[u].status = status;
      RecountUnits(-1);
    }
    return u;
  }
};
