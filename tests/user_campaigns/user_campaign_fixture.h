// User campaigns run headless in the throw-away game folder of the flow
// tests: small stored scenarios made by the game's own routines (a
// generated map, forces bought by the computer), campaigns of them, and a
// person who answers whatever a campaign shows.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ai/computer_deploy.h"
#include "ai/objectives.h"
#include "flow/battle_flow.h"
#include "flow/user_campaign_carry.h"
#include "flow/user_campaign_player.h"
#include "save/save_container.h"
#include "save/user_campaign.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/scripted_battle.h"
#include "world/battle_state.h"
#include "world/scenario.h"
#include "world/units.h"

namespace ucamptest {

constexpr int kCampaign = 7;
constexpr int kGameLength = 3;

struct ScenarioRecipe {
  int slot;
  uint32_t seed;
  uint8_t mission0, mission1;
  const char* title;
  bool auxiliary;  // the last unit of side 0 supplied by the node
};

// Record of what the person saw.
struct Seen {
  int briefings = 0, purchases = 0, deploys = 0, summaries = 0, finals = 0, rebuilds = 0, saveScreens = 0;
  int nodesFought[8] = {};
  int battles = 0;
  bool campaignResult = false;
  int maxUnits = 0;
};

class UserCampaignTest : public flowtest::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    keptDebug_ = gDebugMode;
  }
  void TearDown() override {
    gDebugMode = keptDebug_;
    gForcedResult = 0;
    gSecondMerge = 0;
    std::memset(gUserCampaign, 0, sizeof gUserCampaign);
    FlowTest::TearDown();
  }

 public:
  // A stored scenario as the scenario editor saves one, on a small
  // generated map with both forces bought and deployed by the computer.
  static void MakeScenario(const ScenarioRecipe& recipe) {
    scriptedbattle::GenerateFarmlandMap(flowtest::kMapWidth, flowtest::kMapHeight, recipe.seed);
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
    gScenario.month = 6;
    gScenario.year = scriptedbattle::kYear;
    gScenario.mission[0] = recipe.mission0;
    gScenario.mission[1] = recipe.mission1;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gScenario.visibility = 20;
    for (int16_t side = 0; side < 2; ++side) {
      ResetSideFormations(side);
      ResetSideUnits(side);
    }
    for (int side = 0; side < 2; ++side) {
      gHomeNation[side] = gScenario.nation[side];
      gAllowed = 250;
      gSpent = 0;
      gMineBuy = 0;
      ComputerBuysForSide(side);
      DeployComputerSide(side);
    }
    PlaceVictoryObjectives();
    if (recipe.auxiliary) {
      for (int u = UnitLoopBound() - 1; u >= 0; --u) {
        if (gUnit[u].inUse && gUnit[u].side == 0 && gUnit[u].member != 0) {
          gUnit[u].auxiliary = 1;
          break;
        }
      }
    }
    gScenario.gameLength = kGameLength;
    gScenario.turn = 0;
    gScenario.deployMark = 0;
    gScenario.phase = PHASE_TURN_SIDE0;
    gScenario.scenarioBattle = 1;
    gGameMode = 3;  // the computer plays both sides
    gPlayerComputer[0] = gPlayerComputer[1] = 1;
    ASSERT_TRUE(SaveContainer(SAVE_SCENARIO, recipe.slot, 0, gDefaultChunks)) << gContainerError;
    std::snprintf(gScenarioTitle, sizeof gScenarioTitle, "%s", recipe.title);
    WriteScenarioComment(recipe.slot);
  }

  // Three linked scenarios in slots 3, 4 and 5; the middle one supplies an
  // auxiliary unit.
  static void MakeThreeScenarios() {
    MakeScenario({3, 101, 1, 1, "Crossroads", false});
    MakeScenario({4, 202, 0, 3, "Hill 112", true});
    MakeScenario({5, 303, 3, 0, "The Bridge", false});
  }

  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Plays campaign `campaign` from its start, the person answering as
  // StartPerson does.
  void PlayFromTheStart(int campaign, Seen& seen, const int* results) {
    gDebugMode = 1;
    gScenario.campaignStarted = 0;
    gScenario.phase = PHASE_NEW;
    StartPerson(seen, results);
    UserCampaignLoop(campaign);
  }

  // One answer a frame for whatever the campaign shows; the node's result
  // is forced after the first turn (results[node]: gForcedResult 1..5)
  // unless forceResults_ is false.
  // Starts the person on the next frame; a person started before stops.
  void StartPerson(Seen& seen, const int* results) {
    current_ = &seen;
    frames_ = 0;
    Screen().ThenCall([this, &seen, results] { Person(seen, results); });
  }
  void Person(Seen& seen, const int* results) {
    auto& screen = Screen();
    if (++frames_ > 400000 || &seen != current_) return;
    if (beforeAnswer_ && beforeAnswer_()) {
      screen.ThenCall([this, &seen, results] { Person(seen, results); });
      return;
    }
    if (gPendingKey == 0 && !gClickPending) {
      if (CaptionShown("ARMOUR") && ButtonShown(999)) {
        ++seen.purchases;
        screen.ClickButton(999);
      } else if (CaptionShown("Fix All")) {
        ++seen.rebuilds;
        screen.ClickButton(102);
      } else if (CaptionShown("CONTINUE") && ButtonShown(1)) {
        if (screen.PrintedContains("THE CAMPAIGN IS FINISHED !!")) {
          ++seen.finals;
          seen.campaignResult = screen.PrintedContains("Campaign Result");
        } else {
          ++seen.summaries;
        }
        screen.ClearPrinted();
        screen.ClickButton(1);
      } else if ((CaptionShown("Start") || CaptionShown("Go On")) && ButtonShown(3)) {
        ++seen.briefings;
        screen.ClickButton(3);
      } else if (CaptionShown("QUIT DEPLOY")) {
        ++seen.deploys;
        const int node = gScenario.campaignNode;
        if (node >= 0 && node < 8) ++seen.nodesFought[node];
        ++seen.battles;
        int units = 0;
        for (int u = 0; u < UnitLoopBound(); ++u)
          if (gUnit[u].inUse) ++units;
        if (units > seen.maxUnits) seen.maxUnits = units;
        // The person hands both sides to the computer for the battle.
        gGameMode = 3;
        screen.ClickButton(6);
      } else if (!screen.Printed().empty() && screen.Printed().back().text.find("end your turn") != std::string::npos) {
        screen.Key('y');
        screen.ClearPrinted();
      } else if (HotkeyShown('q')) {
        screen.Key('q');
      } else if (CaptionShown("QUIT ORDERS")) {
        screen.ClickButton(2);  // START TURN
      } else {
        if (gScenario.phase == PHASE_ENDED && saveAtEnd_ && !saved_) {
          // What the save screen stores, in the slot the resume reads.
          int32_t list[kChunkListLength];
          ChunkListForKind(SAVE_GAME, list);
          saved_ = SaveContainer(SAVE_GAME, 6, 0, list);
        }
        const bool turns = gScenario.phase == PHASE_TURN_SIDE0 || gScenario.phase == PHASE_TURN_SIDE1;
        if (forceResults_ && turns && gForcedResult == 0 && gScenario.turn <= gScenario.gameLength) {
          const int node = gScenario.campaignNode;
          gForcedResult = static_cast<int8_t>(node >= 0 && node < 8 ? results[node] : 1);
        }
        // Notices, the report, the save screen; a key during the computer's
        // turns would ask for the orders screen.
        if (gActiveMenus) screen.Key(27);
      }
    }
    screen.ThenCall([this, &seen, results] { Person(seen, results); });
  }

  int frames_ = 0;
  const Seen* current_ = nullptr;
  // Called on each frame before the person answers; true holds the answer
  // back for that frame.
  std::function<bool()> beforeAnswer_;
  uint8_t keptDebug_ = 0;
  bool saveAtEnd_ = false;  // the first battle's save screen saves in slot 6
  bool forceResults_ = true;  // false: each battle is fought and scored as it goes
  bool saved_ = false;
};

}  // namespace ucamptest
