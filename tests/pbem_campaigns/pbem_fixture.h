// The turn-file campaign screens run headless in the flow tests' throw-away
// game folder (which has a "PBEM Games" folder and sees the sample data).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "save/pbem_registry.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/toolkit.h"

namespace pbemtest {

enum : int16_t {
  kInformation = 102,
  kNewCampaign = 103,
  kRow = 500,
  kPrevious = 600,
  kNext = 601,
  kExit = 9999,
  kSetupExit = 198,
  kContinue = 199,
  kEndPrevMonth = 201,
  kStartPrevMonth = 211,
  kStartNextMonth = 212,
  kStartPrevDecade = 227,
  kStartNextDecade = 228,
  kStartPrevYear = 229,
  kEndPrevDecade = 237,
  kEndNextDecade = 238,
  kEndPrevYear = 239,
  kEndNextYear = 240,
  kBattlesUp = 300,
  kBattlesDown = 301,
  kDifficultyUp = 400,
  kDifficultyDown = 401,
  kPlayer1 = 1000,
  kPlayer2 = 1001,
  kRegion = 2000,
};

inline std::filesystem::path RegistryFile() { return std::filesystem::path("PBEM Games") / "PBEMRegistry.dat"; }

class PbemTest : public flowtest::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    std::memcpy(keptTable_, gPbemRegistry, sizeof keptTable_);
    std::memset(gPbemRegistry, 0, sizeof gPbemRegistry);
  }
  void TearDown() override {
    std::memcpy(gPbemRegistry, keptTable_, sizeof keptTable_);
    FlowTest::TearDown();
  }

  static Button* Find(int16_t id) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      if (Button* b = FindButton(m, id)) return b;
    return nullptr;
  }
  static std::string Caption(int16_t id) {
    const Button* b = Find(id);
    return b ? b->caption : "";
  }
  // Flags of the sample screen shape have no face to click on: the choice
  // is made as the poll would make it, once the poll took the one before
  // (the hover line presents frames of its own between two polls).
  PbemTest& Choose(int16_t id) {
    Until([id] {
      if (gChosenId > 0 || !ButtonShown(id)) return false;
      gChosenId = id;
      return true;
    });
    return *this;
  }

  PbemRegistrySlot keptTable_[kPbemRegistrySlots];
};

}  // namespace pbemtest
