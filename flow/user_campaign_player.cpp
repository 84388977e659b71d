/*
 * Plays a user campaign as a chain of node battles, driven by gScenario.phase and
 * gScenario.campaignNode. UserCampaignLoop reads and checks the campaign header, then either opens
 * a new campaign through OpenUserCampaign or resumes a saved one. For each node it runs SetUpNode
 * (map, briefing, carried-over force, purchase, line-up), then the deployment phases and
 * FightTurns, scores the battle and follows the node's branch for the result. Each step tests the
 * phase and moves it forward, so a saved game re-entering the loop skips the steps it already
 * took. UserCampaignBriefingScreen and UserCampaignMessage are the text screens the steps report
 * through.
 */
#include "flow/user_campaign_player.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/computer_deploy.h"
#include "ai/computer_purchase.h"
#include "ai/computer_turn.h"
#include "battle/destruction.h"
#include "battle/end_of_phase.h"
#include "battle/reinforcements.h"
#include "battle/spotting_runs.h"
#include "flow/battle_flow.h"
#include "flow/battle_score.h"
#include "flow/campaign_loop.h"
#include "flow/campaign_repair.h"
#include "flow/phase_menus.h"
#include "flow/player_control.h"
#include "flow/purchase_screen.h"
#include "flow/user_campaign_carry.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "save/briefing.h"
#include "save/save_container.h"
#include "save/user_campaign.h"
#include "screens/battle_experience.h"
#include "screens/line_up.h"
#include "screens/review_map.h"
#include "screens/slot_screens.h"
#include "ui/colour_cycle.h"
#include "ui/map_resources.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/text_file.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kCursorArrowKind = 0;
constexpr int kCursorHourglassKind = 2;
// The briefing kind shown before a battle; kinds 0..4 follow a result of -2..2.
constexpr int kStartBriefing = 5;
// Button ids of the briefing screen's page and go-on buttons.
constexpr int16_t kPreviousPage = 1;
constexpr int16_t kNextPage = 2;
constexpr int16_t kGoOn = 3;

// A valid index into the header's per-node arrays; a branch outside this range ends the campaign
// in UserCampaignLoop.
bool OnNode(int node) { return node >= 0 && node < kUserCampaignNodes; }

// Only the low byte of a node's word reaches the header's byte fields.
uint8_t Low(int value) { return static_cast<uint8_t>(value & 0xff); }

// FightTurns calls this before every turn, so the river and beach globals hold the node's values
// throughout the battle; an off-range node leaves them unchanged.
void WaterFromNode(int node) {
  if (!OnNode(node)) return;
  const CampaignHeader& c = UserCampaign();
  gWideRiver = c.nodeWideRiver[node];
  gBeach = c.nodeBeach[node];
}

void DateFromNode(int node) {
  if (!OnNode(node)) return;
  const CampaignHeader& c = UserCampaign();
  // Only the low byte of each word is kept: a stored year of 0x012C becomes 0x2C.
  gScenario.month = Low(c.nodeMonth[node]);
  gScenario.year = Low(c.nodeYear[node]);
}

// The opening of a new campaign; false when the player left it.
bool OpenUserCampaign(int campaign, bool* fixedCore) {
  const CampaignHeader& c = UserCampaign();
  // Leaving at the opening briefing returns before any side, money or score state is reset.
  if (!UserCampaignBriefingScreen(campaign, 0, kStartBriefing, "Start", true)) return false;
  ResetSideFormations(0);
  ResetSideFormations(1);
  ResetSideUnits(0);
  ResetSideUnits(1);
  // The player leads side 0 against the computer, as in every campaign;
  // the campaign's saved games carry it.
  gGameMode = 1;
  gPlayerComputer[0] = 0;
  gPlayerComputer[1] = 1;
  RecordPlayerControl();
  gCamp = 1;
  gSpent = 0;
  gMineBuy = 0;
  gMineBuy2[0] = gMineBuy2[1] = 0;
  gMoney = 0;
  gScenario.battlesFought = 0;
  gScenario.campaignNode = 0;
  std::memset(gScenario.resultCount, 0, sizeof gScenario.resultCount);
  std::memset(gScenario.menLostTotal, 0, sizeof gScenario.menLostTotal);
  std::memset(gScenario.lossesTotal, 0, sizeof gScenario.lossesTotal);

  // A negative buy value counts by its magnitude, so -1500 gives 1500. It is widened to 64 bits so
  // that negating INT32_MIN cannot overflow, and only the low 16 bits are kept, so 70000 becomes
  // 4464. Zero falls back to the PREF_POINT0 preference.
  const int32_t buy = c.nodeBuyPoints[0];
  gAllowed = static_cast<uint16_t>(buy < 0 ? -static_cast<int64_t>(buy) : buy);
  if (gAllowed == 0 && gPref[PREF_POINT0] != 0) gAllowed = static_cast<uint16_t>(gPref[PREF_POINT0]);

  gUsrCampNum = static_cast<int16_t>(campaign);
  gScenario.userCampaignNumber = static_cast<int16_t>(campaign);
  gScenario.nation[0] = c.nation;
  gScenario.nation[1] = Low(c.nodeEnemyNation[0]);
  gScenario.mission[0] = Low(c.nodeMissions[0][0]);
  gScenario.mission[1] = Low(c.nodeMissions[0][1]);
  DateFromNode(0);
  gScenario.locationId = c.nodeLocation[0];
  gHomeNation[0] = gScenario.nation[0];
  gHomeNation[1] = gScenario.nation[1];
  gCapturedMode = 0;

  *fixedCore = c.coreType == 1;
  // With coreType 1 no purchase is offered. Otherwise a command formation is bought and the
  // purchase screen runs with both sides' air control zeroed; the values are restored whether or
  // not the player bought.
  if (!*fixedCore) {
    BuyCommandFormation(0);
    const uint8_t air[2] = {gAirControl[0], gAirControl[1]};
    gAirControl[0] = gAirControl[1] = 0;
    const bool bought = PurchaseScreen(0);
    gAirControl[0] = air[0];
    gAirControl[1] = air[1];
    if (!bought) return false;
  }
  gScenario.result[0] = 0;
  gScenario.campaignStarted = 1;
  gScenario.scenarioBattle = 1;
  gScenario.locationId = 0;
  return true;
}

// The merge that refused names the counts; the campaign cannot go on.
bool Merged(int campaign, int node, bool fixedCoreStart, bool* loaded) {
  *loaded = CarryOverUserCampaignForce(campaign, node, fixedCoreStart);
  // These are set after the carry-over whatever it returned. SetUpNode uses *loaded to choose how
  // the sides line up.
  gCampNum = 3;
  gUsrCampNum = static_cast<int16_t>(campaign);
  gScenario.userCampaignNumber = static_cast<int16_t>(campaign);
  // A refusal shows gCarryOverMessage as an error pop-up and stops the campaign.
  if (!gCarryOverRefused) return true;
  UserCampaignMessage(gCarryOverMessage, 15, true);
  return false;
}

// Phase PHASE_NEW: the node's map, its briefing and refit, the merged
// forces, the support purchase and the line-up. False when the campaign
// goes back to the title menu.
bool SetUpNode(int campaign, int node, bool fixedCoreStart) {
  const CampaignHeader& c = UserCampaign();
  gScenario.locationId = static_cast<int16_t>(node);
  gScenario.nation[1] = Low(c.nodeEnemyNation[node]);
  DateFromNode(node);
  gScenario.mission[0] = Low(c.nodeMissions[node][0]);
  gScenario.mission[1] = Low(c.nodeMissions[node][1]);
  gScenario.visibility = Low(c.nodeVisibility[node]);
  gScenario.deployLine[0] = c.nodeDeployLines[node][0];
  gScenario.deployLine[1] = c.nodeDeployLines[node][1];
  WaterFromNode(node);
  gScenario.userCampaignNumber = static_cast<int16_t>(campaign);
  gScenario.turn = 0;
  SetMouseCursor(kCursorHourglassKind);
  gMineBuy = 0;
  gMineBuy2[0] = gMineBuy2[1] = 0;
  // The hourglass set above is put back to the arrow before the failure message.
  if (!LoadContainer(SAVE_CAMPAIGN_MAP, campaign, node, kCampaignMapChunks)) {
    SetMouseCursor(kCursorArrowKind);
    // The campaign cannot go on: the player is told which battle failed.
    std::fprintf(stderr, "Campaign node %d: %s\n", node, gContainerError);
    char text[96];
    // %.3d pads to three digits: campaign 7, node 12 reads C007s012.dat.
    std::snprintf(text, sizeof text, "Battle C%.3ds%.3d.dat will not load [enter]!", campaign, node);
    UserCampaignMessage(text, 15, true);
    return false;
  }
  // OpenUserCampaign already showed node 0's start briefing. Only later nodes show it here, then
  // repair the core and clear the last battle.
  if (node > 0) {
    if (!UserCampaignBriefingScreen(campaign, node, kStartBriefing, "Start", true)) return false;
    RepairCoreUnits();
    EndBattleTidyUp();
    ClearBattlefield();
    RebuildScreen();
  }
  bool loaded = false;
  if (!Merged(campaign, node, fixedCoreStart, &loaded)) return false;
  const int16_t air = c.nodeAirStrikes[node];
  // A negative value leaves the choice to AllocateAirControl. Otherwise side 0's air control takes
  // the stored value and side 1's is 0.
  if (air < 0) {
    AllocateAirControl();
  } else {
    gAirControl[0] = static_cast<uint8_t>(air);
    gAirControl[1] = 0;
  }
  PlaceAuxiliaryUnits(1);
  if (!CampaignBattlePurchase(true)) return false;
  PlaceAuxiliaryUnits(0);
  // The second merge runs after the purchase with gSecondMerge raised and fixedCoreStart false.
  // The flag is lowered before the result is tested, so it never stays set.
  gSecondMerge = 1;
  const bool merged = Merged(campaign, node, false, &loaded);
  gSecondMerge = 0;
  if (!merged) return false;
  // When the carry-over loaded a force, the user campaign line-up is used. Otherwise the general
  // line-up runs and the computer deploys side 1.
  if (loaded) {
    LineUpUserCampaignSides(0);
  } else {
    LineUpSides(-1);
    DeployComputerSide(1);
  }
  ClearCrewsAndLosses(0);
  DateFromNode(node);
  gScenario.campaignStarted = 1;
  gCamp = 1;
  gScenario.gameLength = Low(c.nodeGameLength[node]);
  SetMouseCursor(kCursorArrowKind);
  // The node is left at PHASE_DEPLOY_SIDE1, which UserCampaignLoop takes up in the same pass.
  gScenario.phase = PHASE_DEPLOY_SIDE1;
  ApplyReinforcementSchedule();
  return true;
}

// The turns of the node's battle; false when the player left it.
bool FightTurns(int node) {
  // Each pass runs side 0's then side 1's phase of the current turn, then advances the turn. With
  // gameLength 10, turns 0..10 run and the loop ends with turn 11. A side-0 phase returning false
  // or CheckBattleEnd returning false ends it early.
  for (;;) {
    WaterFromNode(node);
    if (gScenario.phase == PHASE_TURN_SIDE0 && gScenario.turn <= gScenario.gameLength) {
      // The opening passes run only at turn 0, with the resume point kept just before them.
      if (gScenario.turn == 0) {
        KeepOpeningPassesResumePoint();
        CampaignOpeningPasses();
      }
      if (!CampaignSide0Phase()) break;
    }
    if (gScenario.phase == PHASE_TURN_SIDE1 && gScenario.turn <= gScenario.gameLength) {
      const uint8_t interrupt = gPlayerInterrupt;
      CampaignSide1Phase();
      // A player interrupt raised before side 1's phase survives it even if the phase clears it.
      if (interrupt) gPlayerInterrupt = interrupt;
    }
    ++gScenario.turn;
    if (!CheckBattleEnd() || gScenario.turn > gScenario.gameLength) break;
  }
  // Only a turn above 98 or gBattleAbandoned makes this false; how the loop ended does not count.
  return gScenario.turn <= 98 && !gBattleAbandoned;
}

}  // namespace

void UserCampaignMessage(const char* text, int colour, bool wait) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  // A 260 by 14 pane, shifted by the centring offsets; the frame is drawn in pane coordinates
  // 0..259 by 0..13 in colour 14.
  const int popup = OpenPopupPane(190 + dx, 41 + dy, 450 + dx, 55 + dy);
  // Without a pane the message is dropped and nothing waits.
  if (popup < 0) return;
  const VfxPane* pane = gPane[popup];
  VfxWipePane(pane, colour);
  VfxDrawLine(pane, 0, 0, 259, 0, 0, 14);
  VfxDrawLine(pane, 259, 0, 259, 13, 0, 14);
  VfxDrawLine(pane, 259, 13, 0, 13, 0, 14);
  VfxDrawLine(pane, 0, 13, 0, 0, 0, 14);
  const int kept = gCurrentPane;
  // PrintCentred draws into the current pane, so it is switched to the pop-up and restored before
  // presenting.
  gCurrentPane = popup;
  gTextBackground = -1;
  PrintCentred(1, 1, 258, 12, "%s", text);
  gCurrentPane = kept;
  PresentScreen();
  if (wait)
    WaitForInput();
  else
    DelayOrInput(1000);
  // The key answered the message: it is not for the screen after it.
  gPendingKey = 0;
  ResetMouseButtons();
  ClosePopupPane(popup);
}

bool UserCampaignBriefingScreen(int campaign, int node, int kind, const char* caption, bool withExit) {
  // Kind 0..5 picks the file letter; kind 5, the start briefing, is "i".
  static const char* const kLetters[6] = {"a", "b", "c", "d", "e", "i"};
  static const char* const kFallbacks[5] = {"scenarios/scendd.txt", "scenarios/scenmd.txt",
                                            "scenarios/scendrw.txt", "scenarios/scenmv.txt",
                                            "scenarios/scendv.txt"};
  ClearActiveMenus();
  DisableColourCycling();
  if (kind < 0) kind = 0;
  if (kind > 5) kind = 5;
  char path[300];
  // Campaign 12, kind 5, node 3 gives campaigns/U012i003.txt.
  std::snprintf(path, sizeof path, "campaigns/U%.3d%s%.3d.txt", campaign, kLetters[kind], node);
  // A missing start briefing skips the screen. Other kinds fall back to a stock text, and if that
  // is missing too the screen is skipped. A skipped screen answers true even withExit. kFallbacks
  // has no entry for kind 5, which returns before it is indexed.
  if (DataFileSize(path) <= 0) {
    if (kind == kStartBriefing) return true;
    std::snprintf(path, sizeof path, "%s", kFallbacks[kind]);
    if (DataFileSize(path) <= 0) return true;
  }
  int dx, dy;
  OpenCentredPage(&dx, &dy);
  // The page buttons' frames come from the title shape when it has them.
  LoadScreenShape("hexmarchopen.shp");
  // A title shape with fewer than 35 frames is replaced by battle.shp for the page buttons (frames
  // 25 and 30).
  if (!gScreenShape || VfxShapeFrameCount(gScreenShape) < 35) LoadScreenShape("battle.shp");
  std::string error;
  void* lcd = LoadImageFile("game data/graphics/biglcd.shp", ImageKind::Shape, &error);
  PageStack pages;
  Menu menu;
  // Without withExit the answer starts true; with it, only the go-on button makes it true.
  bool result = !withExit;
  for (;;) {
    gCurrentPane = 5;
    if (gPane[5]) VfxWipePane(gPane[5], 0);
    if (lcd) DrawShapeFrame(gPane[5], lcd, 0, 0, 0);
    const int32_t next = ShowTextFile(path, 40 + dx, 40 + dy, 580 + dx, 400 + dy, 0, pages.Current());
    OpenMenu(&menu, 110, 330, -1, "");
    ActivateMenu(&menu);
    // No page buttons when next is negative. PREVIOUS is offered only past page 0, and NEXT only
    // while next is below kTextFileEnd.
    if (next >= 0) {
      if (pages.page > 0) AddShapeButton(&menu, kPreviousPage, 540, 415, gScreenShape, 25, 0);
      if (next < kTextFileEnd) AddShapeButton(&menu, kNextPage, 540, 435, gScreenShape, 30, 0);
    }
    AddTextButtonAt(kGoOn, 294, 422, &menu, "%s", caption ? caption : "");
    if (withExit) AddTextButtonAt(kEscapeId, 294, 436, &menu, "Exit");
    PumpAndPresentPane(5);
    const int16_t id = WaitForButton();
    if (id == kPreviousPage) {
      pages.Back();
    } else if (id == kNextPage) {
      // The next page starts where ShowTextFile stopped.
      pages.Forward(next);
    } else if (id == kGoOn) {
      result = true;
      break;
    } else if (id == kEscapeId) {
      break;
    }
  }
  ResetMouseButtons();
  CloseMenu(&menu);
  ClearActiveMenus();
  PoolFree(lcd);
  TileBackground(0);
  return result;
}

void UserCampaignLoop(int campaign) {
  const BattleRunning running;
  // The slot is clamped: -5 reads campaign 0 and 2000 reads campaign 1000.
  if (campaign < 0) campaign = 0;
  if (campaign > 1000) campaign = 1000;
  ReadUserCampaign(campaign);
  const CampaignHeader& c = UserCampaign();
  char text[200];
  // An empty name means the header did not read.
  if (c.name[0] == 0) {
    std::snprintf(text, sizeof text, "Error loading %s [enter]!", UserCampaignPath(campaign).c_str());
    UserCampaignMessage(text, 15, true);
    return;
  }
  char why[128];
  if (!CheckUserCampaign(c, why, sizeof why)) {
    std::snprintf(text, sizeof text, "%s [enter]!", why);
    UserCampaignMessage(text, 15, true);
    return;
  }
  // A saved game names its node; one that names none cannot go on.
  if (gScenario.campaignStarted && gScenario.campaignNode < 0) {
    std::snprintf(text, sizeof text, "Campaign node %d is not a node [enter]!", gScenario.campaignNode);
    UserCampaignMessage(text, 15, true);
    return;
  }
  gCampNum = 3;
  gBattleAbandoned = 0;
  bool fixedCoreStart = false;
  if (!gScenario.campaignStarted) {
    gScenario.phase = PHASE_NEW;
    if (!OpenUserCampaign(campaign, &fixedCoreStart)) return;
  }

  for (;;) {
    SalServeMessages();
    MarkMiniMapDirty();
    // The point preferences are cleared on every pass. OpenUserCampaign, run before the loop, is
    // the only place their fallback applies.
    gPref[PREF_POINT0] = 0;
    gPref[PREF_POINT1] = 0;
    const int node = gScenario.campaignNode;
    // The sides line up once, as the node is set up: a deployment resumed
    // finds them (and a landing's craft) as the player left them.
    const bool setUpNow = gScenario.phase == PHASE_NEW;
    if (gScenario.phase == PHASE_NEW) {
      if (!OnNode(node) || !SetUpNode(campaign, node, fixedCoreStart)) return;
      // Only the first node set up after the opening gets the fixed core start.
      fixedCoreStart = false;
    }
    // The battle begins in this pass (its deployment runs now), or it was
    // resumed once its turns began.
    const bool beginsNow = gScenario.phase == PHASE_DEPLOY_SIDE1 || gScenario.phase == PHASE_DEPLOY_SIDE0;
    if (gScenario.phase == PHASE_DEPLOY_SIDE1) {
      gScenario.turn = 0;
      gScenario.deployMark = 0;
      // A deployment resumed took these steps before it was saved.
      if (setUpNow) {
        WaterFromNode(node);
        LineUpSides(-1);
        ApplyReinforcementSchedule();
      }
      gCurrentSide = 0;
      DeployMenu(0);
      // DeployMenu reports that the player left by a turn above 98.
      if (gScenario.turn > 98) return;
      gScenario.phase = PHASE_DEPLOY_SIDE0;
    }
    if (gScenario.phase == PHASE_DEPLOY_SIDE0) {
      gScenario.turn = 0;
      gScenario.deployMark = 0;
      gScenario.phase = PHASE_TURN_SIDE0;
    }
    // A battle resumed as it ended is over: its turns are not run again,
    // so the draws between battles come from the battle as it ended.
    if (gScenario.phase != PHASE_ENDED) {
      // A battle resumed in its turns took these steps as it began: its
      // flags and pictures stand as it left them, and placed again they
      // would go into the turn's record for the replay.
      if (beginsNow) {
        // Only player-led sides dig in at the start.
        for (int side = 0; side < 2; ++side)
          if (!gPlayerComputer[side]) DigInAtStart(side);
        UpdateUnitFlagMarkers();
        for (int u = 0; u < UnitLoopBound(); ++u) {
          if (!gUnit[u].inUse) continue;
          AssignUnitIcon(gUnit[u].side, u);
          SetFootUnitIcon(static_cast<int16_t>(u));
        }
      }
      if (!FightTurns(node)) return;

      ScoreBattle();
      // A lost commander ends the campaign at once, with no branch and no save.
      if (CommanderLost(0)) {
        SpecialBattleScreen(99);
        CampaignSummaryScreen(1);
        return;
      }
      ClearActiveMenus();
      gScenario.phase = PHASE_ENDED;
      const int r = gScenario.result[0];
      // A result of -2..2 picks briefing kind r + 2 and branch column r + 2. A result of 1 shows
      // kind 3 and follows nodeBranch[node][3]. A result outside that range keeps campaignNode, so
      // the same node is set up again.
      if (r >= -2 && r <= 2 && OnNode(node)) {
        UserCampaignBriefingScreen(campaign, node, r + 2, "Go On", false);
        gScenario.campaignNode = c.nodeBranch[node][r + 2];
      }
      // The phase is already PHASE_ENDED, so a game saved here skips the turns when it is resumed.
      KeepResumePoint();
      SaveGameScreen(0);
    }
    SeedBetweenBattles();
    if (gScenario.mission[0] == 0 && gBeach) gScenario.landingBattle = gScenario.battlesFought;
    const int next = gScenario.campaignNode;
    // A branch outside the node range ends the campaign with the final summary below.
    if (!OnNode(next)) break;
    gScenario.phase = PHASE_NEW;
    DateFromNode(next);
    PumpAndPresentPane(5);
    EndBattleTidyUp();
    ClearBattlefield();
    ApplyBattleExperience();
    RepairCoreUnits();
    ++gScenario.battlesFought;
    CampaignSummaryScreen(0);
  }
  ApplyBattleExperience();
  ++gScenario.battlesFought;
  CampaignSummaryScreen(1);
}
