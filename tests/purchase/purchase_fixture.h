// Fresh purchase state for each test: empty unit and formation tables, the
// flow globals a purchase reads, numbered leader names, and the generated
// data folder as the current folder (its order-of-battle files are the
// sample forces). A test that needs a file of its own writes it into a
// throw-away folder with UseOwnOob.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "formats/oob.h"
#include "tests/support/oob_lookup.h"
#include "tests/support/test_env.h"
#include "tests/world/oob_fixture.h"
#include "tests/world/tables_fixture.h"
#include "world/battle_state.h"
#include "world/leader_names.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

// Packed fields read by value.
template <typename T>
T ByValue(T v) {
  return v;
}

class PurchaseTest : public TablesTest {
 protected:
  static constexpr int kUs = 12;  // a nation whose quality rows are set
  // Two sample types as side 0 buys them at the battle date: the file's
  // cost times 1.05 for the troops' experience, rounded up.
  static constexpr int kBattleTankPrice = 89;  // 84 in the file
  static constexpr int kHqSectionPrice = 53;   // 50 in the file

  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(testenv::SampleDataDir());
    ResetTables();
  }
  // Empty tables and the flow globals of a June 1980 battle; the current
  // folder stays.
  void ResetTables() {
    TablesTest::SetUp();
    std::memset(gNameUsed, 0, sizeof gNameUsed);
    std::memset(gLeaderNames, 0, sizeof gLeaderNames);
    for (int n = 0; n < kLeaderNations; ++n) {
      for (int k = 0; k < kLeaderNamesPerNation; ++k) {
        std::snprintf(gLeaderNames[n][k], 16, "N%d-%d", n, k);
      }
    }
    std::memset(gFormCon, 0, sizeof gFormCon);
    gScenario.nation[0] = kUs;
    gScenario.nation[1] = 11;
    gScenario.month = 6;
    gScenario.year = 80;  // year class 11: experience 75, morale 70 for nation 12
    gScenario.mission[0] = 1;
    gScenario.mission[1] = 3;
    gPref[PREF_COUNTRY_EXP] = 1;
    gPref[PREF_TROOP_QUAL0] = 70;
    gPref[PREF_TROOP_QUAL1] = 70;
    gSpent = 0;
    gAllowed = 60000;
    gCamp = 0;
    gBeach = 0;
    gAirControl[0] = gAirControl[1] = 0;
    gCapturedMode = 0;
    gHomeNation[0] = gHomeNation[1] = 0;
    gEditorMode = 0;
    gRebuildMode = 0;
    gFormExpMod = gFormMoraleMod = 0;
    gCompBuyTag = 0;
    RandomSeed(12345);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    own_.reset();
  }

  // Switches to a folder holding only this file for the nation.
  void UseOwnOob(int nation, const OobImage& image) {
    own_.emplace();
    own_->Write("game data/oobs/" + OobFileName(nation), image.Bytes());
    std::filesystem::current_path(own_->path());
    gOobBufferNation = -1;
  }

  // The formation of that name in the side's order of battle in service at
  // the battle date; 0 when there is none.
  static int FormationNamed(int side, const std::string& name) {
    return battletest::FormationInService(gScenario.nation[side], name);
  }
  static int OobCost(int unitType) { return OobWord({gOobBuffer, kOobFileSize}, kOobUnitCost, unitType); }
  static uint8_t OobClass(int unitType) { return OobByte({gOobBuffer, kOobFileSize}, kOobUnitClass, unitType); }

  static int UnitsOfSide(int side) {
    int n = 0;
    for (const UnitRecord& u : gUnit) n += (u.inUse && u.side == side) ? 1 : 0;
    return n;
  }
  static int FormationsOfSide(int side) {
    int n = 0;
    for (const FormationRecord& f : gForm) n += (f.inUse && f.side == side) ? 1 : 0;
    return n;
  }
  // Expands and buys as the purchase screens do; the expansion's price.
  static int32_t Buy(int side, int formation) {
    const int32_t price = ExpandFormationType(formation, side);
    BuyFormation(side, formation);
    return price;
  }

  std::filesystem::path saved_;
  std::optional<testenv::TempDir> own_;
};
