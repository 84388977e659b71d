// The sample data's stored battles, made by the game's own routines after
// the rest of the data set is written: three small scenarios (a generated
// map, both forces bought and deployed by the computer, saved as the
// scenario editor saves them) and a user campaign of three nodes linking
// them; and the stored battles of the sample old campaign's three nodes
// (campaign 5, whose record waits in "dos campaigns" to be converted).
// Everything is drawn from fixed seeds, so the files come out the same on
// every run.
//
//   hexmarch_samplebattles DATA_DIR
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "ai/computer_deploy.h"
#include "ai/objectives.h"
#include "app/hooks.h"
#include "flow/battle_flow.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "world/map_objects.h"
#include "platform/sal.h"
#include "runtime/memory_pool.h"
#include "runtime/shell_state.h"
#include "save/save_container.h"
#include "save/user_campaign.h"
#include "sampledata/text_box.h"
#include "screens/slot_screens.h"
#include "ui/panes.h"
#include "world/battle_state.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 24;
constexpr int kCampaign = 1;
constexpr uint8_t kNations[2] = {12, 11};
constexpr uint8_t kYear = 70;

struct Battle {
  int slot;
  uint32_t seed;
  uint8_t mission0, mission1;
  const char* title;
};
// Slots 1..3; the second battle hands the player an auxiliary unit.
constexpr Battle kBattles[3] = {
    {1, 101, 1, 1, "Sample: Crossroads"},
    {2, 202, 0, 3, "Sample: Hill 112"},
    {3, 303, 3, 0, "Sample: The Bridge"},
};

// What a battle is made of: its ground and the two forces the computer
// buys for it.
struct Ground {
  uint32_t seed;
  uint8_t nations[2];
  uint8_t year, month;
  uint8_t mission0, mission1;
  uint8_t visibility;
  uint8_t gameLength;
  bool beach;
};

// A generated map with both forces bought and deployed by the computer and
// the victory objectives placed, ready at side 0's turn as the scenario
// editor stores a battle. False (and why on stderr) when a side got nothing.
bool MakeBattle(const Ground& g, const char* what) {
  std::memset(gUnit, 0, sizeof gUnit);
  std::memset(gForm, 0, sizeof gForm);
  std::memset(gLeader, 0, sizeof gLeader);
  std::memset(gTypeSlots, 0, sizeof gTypeSlots);
  std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
  gUnitCount = 0;
  gScenario = ScenarioHeader{};
  gMaxX = kWidth;
  gMaxY = kHeight;
  gEditorMode = 0;
  gCampNum = 0;
  gRandomRiver = 0;
  gWideRiver = gBeach = 0;
  gPresetRiverWidth = 5;
  gPresetWideRiver = 0;
  gPresetBeach = g.beach ? 1 : 0;
  gRailwayChance = 0;
  gScenario.locationId = 0;
  gScenario.season = 1;
  gScenario.groundType = 2;
  gScenario.month = g.month;
  gScenario.year = g.year;
  RandomSeed(g.seed);
  if (g.beach) {
    // The beach strip faces the side that lands, so a landing knows its
    // missions and edges before its map is made. (The other battles keep
    // the maps they were first made with.)
    gScenario.mission[0] = g.mission0;
    gScenario.mission[1] = g.mission1;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
  }
  RegenerateLocationMap(0);
  gScenario.nation[0] = g.nations[0];
  gScenario.nation[1] = g.nations[1];
  gScenario.mission[0] = g.mission0;
  gScenario.mission[1] = g.mission1;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  gScenario.visibility = g.visibility;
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
    if (RecountUnits(side) == 0) {
      std::fprintf(stderr, "samplebattles: the computer bought nothing for side %d of %s\n", side, what);
      return false;
    }
  }
  PlaceVictoryObjectives();
  // As the scenario editor stores a scenario: ready at side 0's turn.
  for (int i = 0; i < kMaxUnits; ++i) {
    gLoc[LOC_UNITS + i].hidden = 1;
    gLoc[LOC_DUG_IN + i].hidden = 1;
  }
  gScenario.gameLength = g.gameLength;
  gScenario.turn = 0;
  gScenario.deployMark = 0;
  gScenario.phase = PHASE_TURN_SIDE0;
  gScenario.scenarioBattle = 1;
  gGameMode = 1;
  return true;
}

bool MakeScenario(const Battle& b, bool auxiliary) {
  const Ground ground{b.seed, {kNations[0], kNations[1]}, kYear, 6, b.mission0, b.mission1, 20, 3, false};
  char what[32];
  std::snprintf(what, sizeof what, "slot %d", b.slot);
  if (!MakeBattle(ground, what)) return false;
  if (auxiliary) {
    for (int u = UnitLoopBound() - 1; u >= 0; --u) {
      if (gUnit[u].inUse && gUnit[u].side == 0 && gUnit[u].member != 0) {
        gUnit[u].auxiliary = 1;
        break;
      }
    }
  }
  if (!SaveContainer(SAVE_SCENARIO, b.slot, 0, gDefaultChunks)) {
    std::fprintf(stderr, "samplebattles: %s\n", gContainerError);
    return false;
  }
  std::snprintf(gScenarioTitle, sizeof gScenarioTitle, "%s", b.title);
  WriteScenarioComment(b.slot);
  // The campaign's stored battle of this node, as the campaign editor
  // links it.
  gScenario.userCampaignNumber = kCampaign;
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_CAMPAIGN_BATTLE, list);
  if (!SaveContainer(SAVE_CAMPAIGN_BATTLE, kCampaign, b.slot - 1, list)) {
    std::fprintf(stderr, "samplebattles: %s\n", gContainerError);
    return false;
  }
  return true;
}

// Node n holds battle n + 1. A decisive defeat at node 0 skips to node 2;
// node 2 ends the campaign whatever its result.
void FillNode(CampaignHeader& c, int node) {
  c.nodeLinked[node] = 1;
  std::snprintf(c.nodeName[node], kUserCampaignNameSize, "%.31s", gScenarioTitle);
  c.nodeYear[node] = gScenario.year;
  c.nodeMonth[node] = gScenario.month;
  c.nodeEnemyNation[node] = gScenario.nation[1];
  c.nodeMissions[node][0] = gScenario.mission[0];
  c.nodeMissions[node][1] = gScenario.mission[1];
  c.nodeGameLength[node] = gScenario.gameLength;
  c.nodeVisibility[node] = gScenario.visibility;
  c.nodeWideRiver[node] = gWideRiver;
  c.nodeBeach[node] = gBeach;
  c.nodeDeployLines[node][0] = gScenario.deployLine[0];
  c.nodeDeployLines[node][1] = gScenario.deployLine[1];
  c.nodeAirStrikes[node] = 0;
  static const int16_t kBranches[3][5] = {{2, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {1000, 1000, 1000, 1000, 1000}};
  for (int r = 0; r < kUserCampaignResults; ++r) c.nodeBranch[node][r] = kBranches[node][r];
}

// The sample old campaign (campaign 5, "dos campaigns/UCAMP005.DAT") links
// nodes 0 to 2; a player who converts it needs the battle each node names,
// stored for campaign 5 as the campaign editor stores one. Each battle is
// made for its node as the old record describes it: the campaign's nation
// against the node's enemy, at the node's date, with its missions,
// visibility, length and water.
constexpr int kOldCampaign = 5;
constexpr uint8_t kOldCampaignNation = 12;
constexpr uint8_t kOldCampaignEnemy = 44;
constexpr Ground kOldCampaignNodes[3] = {
    {501, {kOldCampaignNation, kOldCampaignEnemy}, 84, 6, 1, 3, 20, 12, false},  // Border Crossing
    {502, {kOldCampaignNation, kOldCampaignEnemy}, 84, 7, 3, 0, 16, 14, false},  // unnamed
    // The Far Shore: a landing. The record also flags a wide river, but the
    // generator lays a beach in place of one.
    {503, {kOldCampaignNation, kOldCampaignEnemy}, 84, 8, 0, 3, 12, 16, true},
};

bool StoreOldCampaignBattles() {
  for (int node = 0; node < 3; ++node) {
    char what[48];
    std::snprintf(what, sizeof what, "node %d of campaign %d", node, kOldCampaign);
    if (!MakeBattle(kOldCampaignNodes[node], what)) return false;
    gScenario.userCampaignNumber = kOldCampaign;
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_CAMPAIGN_BATTLE, list);
    if (!SaveContainer(SAVE_CAMPAIGN_BATTLE, kOldCampaign, node, list)) {
      std::fprintf(stderr, "samplebattles: %s\n", gContainerError);
      return false;
    }
  }
  return true;
}

// Written as the game's text box reads it (see TextBoxText).
bool WriteText(const std::string& path, const std::string& plain) {
  const std::string text = sampledata::TextBoxText(plain);
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && ok;
}

// The briefings a player reads: each battle's own text (the title menu's
// scenario list and the campaign's start of a node show it) and the
// general result texts the campaign falls back on.
bool WriteBriefings() {
  static const char* const kBattleTexts[3] = {
      "The crossroads.\n\nBoth sides are advancing on the same crossroads. Get there first and hold "
      "it.\n",
      "Hill 112.\n\nThe enemy holds the high ground. Take the hill before his reserves arrive.\n",
      "The bridge.\n\nThe enemy is coming on in strength. Hold the bridge at all costs.\n"};
  for (int node = 0; node < 3; ++node) {
    char path[64];
    std::snprintf(path, sizeof path, "campaigns/U%.3di%.3d.txt", kCampaign, node);
    if (!WriteText(path, kBattleTexts[node])) return false;
    std::snprintf(path, sizeof path, "scenarios/tqscn%.3d.txt", kBattles[node].slot);
    if (!WriteText(path, kBattleTexts[node])) return false;
  }
  static const char* const kResults[5][2] = {
      {"scenarios/scendd.txt", "A decisive defeat.\n\nThe battalion has been broken and falls back.\n"},
      {"scenarios/scenmd.txt", "A marginal defeat.\n\nWe have lost ground, but the line holds.\n"},
      {"scenarios/scendrw.txt", "A draw.\n\nNeither side could carry the field.\n"},
      {"scenarios/scenmv.txt", "A marginal victory.\n\nThe enemy has given ground.\n"},
      {"scenarios/scendv.txt", "A decisive victory.\n\nThe enemy is in full retreat.\n"}};
  for (const auto& r : kResults)
    if (!WriteText(r[0], r[1])) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: hexmarch_samplebattles DATA_DIR\n");
    return 2;
  }
  SalConfig config;
  config.headless = true;
  config.virtualClock = true;
  SalConfigure(config);
  if (!PoolCreate(40 * 1000 * 1000)) return 1;
  InstallGameHooks();
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  gLiveDisplay = 0;
  for (const PrefKey& k : kPrefKeys) gPref[k.index] = k.defaultValue;
  gPref[PREF_ANIMATION] = 0;
  gPref[PREF_MAP_WIDTH] = kWidth;
  gPref[PREF_MAP_HEIGHT] = kHeight;

  std::memset(gUserCampaign, 0, sizeof gUserCampaign);
  CampaignHeader& c = UserCampaign();
  std::snprintf(c.name, kUserCampaignNameSize, "%s", "Sample Campaign");
  c.nation = kNations[0];
  const int16_t levels[5] = {2, 4, 6, 8, 1000};
  for (int i = 0; i < 5; ++i) c.victoryLevels[i] = levels[i];
  c.coreType = 0;
  c.nodeBuyPoints[0] = 300;
  c.nodeSupportPoints[0] = 100;
  for (int node = 0; node < 3; ++node) {
    if (!MakeScenario(kBattles[node], node == 1)) return 1;
    FillNode(c, node);
  }
  c.linkedCount = 3;
  if (!WriteBriefings()) {
    std::fprintf(stderr, "samplebattles: cannot write the briefings\n");
    return 1;
  }
  if (!WriteUserCampaign(kCampaign)) {
    std::fprintf(stderr, "samplebattles: cannot write %s\n", UserCampaignPath(kCampaign).c_str());
    return 1;
  }
  if (!StoreOldCampaignBattles()) return 1;
  return 0;
}
