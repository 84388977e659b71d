#include "flow/battle_flow.h"

#include <cstdio>
#include <cstring>

#include "ai/computer_deploy.h"
#include "ai/computer_purchase.h"
#include "ai/computer_turn.h"
#include "ai/goal_hexes.h"
#include "ai/objectives.h"
#include "ai/opening_fire.h"
#include "battle/end_of_phase.h"
#include "battle/spotting_runs.h"
#include "flow/battle_report.h"
#include "flow/battle_score.h"
#include "flow/battle_setup.h"
#include "flow/purchase_screen.h"
#include "flow/phase_menus.h"
#include "flow/player_control.h"
#include "formats/oob_texts.h"
#include "mapgen/battle_location.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "mapgen/map_features.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "save/pbem_verify.h"
#include "save/save_container.h"
#include "screens/auto_save.h"
#include "screens/line_up.h"
#include "screens/save_failure.h"
#include "screens/slot_screens.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/battle_state.h"
#include "world/hex_occupancy.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"
#include "runtime/settings.h"

int gLastBattleTurns = 0;

namespace {

// Battles running, single or campaign: a close of the window in between
// keeps the battle.
int gBattlesRunning = 0;

constexpr int kCursorArrowKind = 0;
constexpr int kEscapeKey = 27;
constexpr int kCursorHourglassKind = 2;

// A row for every nation the table below does not spell out: some air
// support in every period, more from the jet age on.
constexpr int16_t kTypicalAirRow[13] = {2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4};

struct AirRow {
  int nation;
  int16_t values[13];
};
constexpr AirRow kAirRows[] = {
    {0, {3, 5, 6, 7, 6, 5, 4, 3, 0, 0, 0, 0, 0}},
    {4, {3, 3, 4, 3, 3, 3, 3, 3, 2, 6, 12, 12, 12}},
    {11, {4, 3, 3, 2, 3, 5, 6, 8, 6, 7, 7, 7, 6}},
    {12, {3, 3, 4, 4, 5, 8, 10, 12, 9, 9, 9, 10, 14}},
    {23, {3, 3, 4, 3, 3, 3, 3, 0, 0, 0, 1, 2, 2}},
    {44, {0, 0, 0, 0, 0, 0, 0, 0, 4, 8, 8, 8, 8}},
    {70, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {80, {0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10}},
};

struct AirTable {
  int16_t rows[100][13];
  constexpr AirTable() : rows() {
    for (int n = 0; n < 100; ++n)
      for (int c = 0; c < 13; ++c) rows[n][c] = kTypicalAirRow[c];
    for (const AirRow& r : kAirRows)
      for (int c = 0; c < 13; ++c) rows[r.nation][c] = r.values[c];
  }
};
constexpr AirTable kAirTable;

bool Player1HasPassword() { return gEmail.password[0][0] != '\0'; }
bool Player2HasPassword() { return gEmail.password[1][0] != '\0'; }

int16_t Pref(int index) { return gPref[index]; }

// A wide box across the middle of the centred screen for the turn file's
// notices, down to the row given; its popup pane, -1 when none opened.
int OpenTurnFileBox(int bottom) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  const int slot = OpenPopupPane(60 + dx, 200 + dy, 580 + dx, bottom + dy);
  if (slot >= 0) VfxWipePane(gPane[slot], 15);
  return slot;
}

// A failed write of the turn file, with its reason, and whether the player
// wants to try again; without, the file keeps the turn last sent.
bool AskToRetryTurnFile(const char* reason) {
  const int slot = OpenTurnFileBox(250);
  if (slot < 0) return false;
  const int kept = gCurrentPane;
  gCurrentPane = slot;
  PrintAt(6, 4, "The turn file was NOT saved: %.60s", reason);
  PrintAt(6, 18, "Nothing of this turn reaches your opponent until it is.");
  PrintAt(6, 32, "Try again? Y/N");
  gCurrentPane = kept;
  // Answered by its keys only: a stray click gives up no turn.
  int key = 0;
  while (key != 'y' && key != 'n' && key != kEscapeKey) key = WaitForKeyLowered();
  ClosePopupPane(slot);
  return key == 'y';
}

// After the player gave up writing the turn file.
void TellTurnNotSaved() {
  ShowSaveFailure("This turn was NOT saved",
                  "Nothing of it reaches your opponent: the turn file holds what it held before. "
                  "Open the game again to play.");
}

// Writes the turn file of the current slot, the security store first (a
// store that does not know this turn would refuse the file later); a
// failure is shown and may be tried again. False when the player gave up:
// what the store counted is then taken back, since no file records it.
bool WriteTurnFileFor(int side, int loads, int exits) {
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_TURN_FILE, list);
  bool storeDone = false;
  for (;;) {
    const char* reason = nullptr;
    char why[sizeof gContainerError] = {};
    if (!storeDone && !UpdatePbemCounters(gPbemSlot, side, loads, exits)) {
      reason = "the security store could not be updated";
    } else {
      // Counted once: a second try must not count the exit again.
      storeDone = true;
      // A turn file another program saved since this one read it (another
      // window, the opponent's file copied in) is asked about, naming it:
      // no keeps it, and a try again asks again; a refusal alone would
      // come back the same at every try.
      if (!MayWriteOverSlot(SAVE_TURN_FILE, gPbemSlot, "Turn file")) {
        reason = "another program saved this slot since - you kept its file";
      } else if (SaveContainer(SAVE_TURN_FILE, gPbemSlot, 0, list)) {
        // The list's label follows the turn unless the player named the slot.
        if (!RenewGameMadeTitle(gPbemSlot, 1))
          ShowSaveFailure("The turn was saved, but its title in the list was not.");
        return true;
      }
      if (!reason) {
        std::snprintf(why, sizeof why, "%s", gContainerError);
        reason = why;
      }
    }
    std::fprintf(stderr, "Turn file: %s\n", reason);
    if (AskToRetryTurnFile(reason)) continue;
    if (storeDone && (loads != 0 || exits != 0) &&
        !UpdatePbemCounters(gPbemSlot, side, -loads, -exits))
      std::fprintf(stderr, "Turn file: the security store kept the counted turn\n");
    return false;
  }
}

// The turn file after a side's phase of a turn-file game: the counters
// note one more exit of that player. A finished turn then goes to the other
// one; an unfinished one waits for its own player, who was told not to send
// it.
void WriteTurnFile(int side, bool finished) {
  if (!WriteTurnFileFor(side, 0, 1))
    TellTurnNotSaved();
  else if (finished)
    TellTurnFileToSend(side == 0 ? 2 : 1);
}

// The side's purchase by hand; false when it was abandoned.
bool HumanPurchase(int side) {
  BuyCommandFormation(side);
  gMineBuy = 0;
  if (!PurchaseScreen(static_cast<int16_t>(side))) {
    gScenario.turn = 100;
    return false;
  }
  gMineBuy2[side] = static_cast<int16_t>(gMineBuy);
  return true;
}

void ComputerPurchaseStep(int side) {
  gMineBuy = 0;
  ComputerBuysForSide(side);
  gMineBuy2[side] = static_cast<int16_t>(gMineBuy);
}

void LineUpWithHourglass() {
  SetMouseCursor(kCursorHourglassKind);
  LineUpSides(-1);
  RebuildHexUnitCount(-1);
  SetMouseCursor(kCursorArrowKind);
}

// Side's deployment, by the computer or through the side's menu.
void DeploySide(int side) {
  if (gCompDeploy[side])
    DeployComputerSide(side);
  else
    DeployMenu(static_cast<int16_t>(side));
}

void EndTheBattle() {
  gScenario.phase = PHASE_ENDED;
  if (!TallyBattleScore()) return;
  // The slot holds the ended battle from here on, as a finished battle's
  // saved game stores it: a resume shows its report and never opens its
  // last orders again.
  gScenario.phase = PHASE_OVER_SIDE0;
  AutoSave(0);
  gScenario.phase = PHASE_ENDED;
  BattleReport();
  ClearActiveMenus();
}

// The map of a new battle, from the location's generator values.
void GenerateBattleMap() {
  gScenario.scenarioBattle = 0;
  SetMouseCursor(kCursorHourglassKind);
  GenerateLocationMap(gScenario.locationId);
  SetMouseCursor(kCursorArrowKind);
}

// Set-up of a new battle; false when the battle is not to go on (the set-up
// screen was left, a purchase abandoned, or the game handed over).
bool SetUpNewBattle() {
  gSideBroken[0] = gSideBroken[1] = 0;
  gWideRiver = 0;
  gBeach = 0;
  gMineBuy = 0;
  ResetSideFormations(0);
  ResetSideFormations(1);
  ResetSideUnits(0);
  ResetSideUnits(1);
  // A focus hex belongs to the map it was chosen on.
  ResetFocusHexes();
  gScenario.gameLength = static_cast<uint8_t>(15 + RandomBelow(4) + RandomBelow(4));
  gAbortFlag = 0;
  BattleSetupScreen();
  AssignFigureSets();
  if (gAbortFlag == 1) return false;
  AssignHomeEdges();
  gVisibilityChoice = 5;
  const uint8_t visibility = gScenario.visibility;
  ChooseBattleLocation();
  gScenario.visibility = visibility;
  AllocateAirControl();
  gScenario.gameLength = static_cast<uint8_t>(gScenario.gameLength + ExtraTurnsForMap(gScenario.locationId));
  gScenario.wind = static_cast<uint8_t>(RandomBelow(6));
  std::memset(gLosList, 0, sizeof gLosList);
  if (!gStoredMap) {
    GenerateBattleMap();
  } else {
    LoadMapScreen();
    gScenario.scenarioBattle = 0;
    PlaceVictoryObjectives();
  }

  gSpent = 0;
  gAllowed = Side0Allowance();
  if ((gPurchaseMode == 1 && gCompBuy[0] == 0) || gPurchaseMode == 2) {
    if (!HumanPurchase(0)) return false;
  } else {
    gAllowed = ComputerSide0Allowance(gAllowed);
    ComputerPurchaseStep(0);
  }

  if (!gLoadedForces) {
    gScenario.phase = PHASE_PURCHASE_SIDE1;
    // Two players at one machine: what the hand-over stores is what a close
    // during it keeps.
    if (gGameMode == 2 && !Player1HasPassword()) RefreshResumePoint();
    PbemSecurityScreen(0);
    if (Player1HasPassword()) {
      const int slot = TurnFileHandOverScreen(AskYes);
      if (slot >= 0) {
        gPbemSlot = static_cast<int16_t>(slot);
        TellTurnFileToSend(2);
      }
      return false;
    }
    if (gGameMode == 2) {
      HandOverSaveScreen(2, AskYes);
      return false;
    }
  }
  return true;
}

// Two people at one machine with forces of their own: player 2 buys and
// deploys on the sides lined up then, and hands the battle back at the
// line-up. Lined up again, his units would lose the facings he gave them.
bool HotSeatLinesUpForPlayer2() { return !gLoadedForces && gGameMode == 2 && !Player1HasPassword(); }

// Player 2's deployment at one machine, on the sides lined up for it, and
// the battle handed back to player 1, as first played and as resumed: his
// own menu whatever the set-up's deploy toggle says (AUTO DEPLOY is his to
// choose there). The defenders dig in once player 1 has deployed too.
void Player2DeploysAndHandsBack() {
  gScenario.phase = PHASE_SIDE1_DEPLOYS;
  gScenario.turn = 0;
  gScenario.deployMark = 0;
  DeployMenu(1);
  if (gScenario.turn > 98) return;
  gScenario.phase = PHASE_LINE_UP;
  RefreshResumePoint();
  HandOverSaveScreen(1, AskYes);
}

// Side 1's points and purchase; false when RunBattle is to return.
bool PurchaseSide1() {
  if (gSpent > gAllowed) gSpent = gAllowed;
  gAllowed = Side1Allowance(gSpent);
  gSpent = 0;
  if (!gLoadedForces) {
    if (HotSeatLinesUpForPlayer2()) {
      if (!HumanPurchase(1)) return false;
      gScenario.phase = PHASE_SIDE1_DEPLOYS;
      LineUpWithHourglass();
      Player2DeploysAndHandsBack();
      return false;
    }
    if (gCompBuy[1] == 0) {
      if (!HumanPurchase(1)) return false;
    } else {
      ComputerPurchaseStep(1);
    }
  }
  gScenario.phase = PHASE_LINE_UP;
  PbemSecurityScreen(1);
  // He has just typed his password there, and his deployment menu follows
  // in the same sitting: it does not ask for it again.
  if (Player2HasPassword() && !gLoadedForces && !gCompDeploy[1]) gPasswordProvedSide = 1;
  return gScenario.turn <= 98;
}

bool SideGivesOrders(int side) {
  if (gGameMode == 3) return gPlayerInterrupt != 0;
  return side == 0 ? (gGameMode == 1 || gGameMode == 2) : (gGameMode == 0 || gGameMode == 2);
}


// The turns of both sides until the battle ends or is handed over.
void TurnLoop() {
  for (;;) {
    const bool turnFile = Player2HasPassword();
    if (gScenario.phase == PHASE_TURN_SIDE0) {
      if (gScenario.turn == 0) {
        KeepOpeningPassesResumePoint();
        BeforeFirstTurn();
      }
      if (gScenario.turn < 99) gLastBattleTurns = gScenario.turn;
      // Resumed as this phase was carried out: the orders were given then.
      const bool ordersGiven = ResumesInto(RULES_SIDE0_PHASE);
      if (SideGivesOrders(0) && !ordersGiven && !OrdersMenu(0)) return;
      if (gScenario.turn > 98) {
        EndTheBattle();
        return;
      }
      // The phase is carried out from here, the player's orders spent: a
      // close while it runs resumes here and runs it as it would have run.
      RefreshResumePoint(RULES_SIDE0_PHASE);
      if (!turnFile || gTurnEnded == 1) ComputerTurn(0);
      const bool goesOn = turnFile ? CheckBattleEnd() : BattleGoesOnMidTurn();
      if (turnFile) {
        // A turn left to finish later is the player's own still, on the
        // last turn as on any other: nothing of it is played out or scored
        // until he ends it.
        if (goesOn || gTurnEnded != 1) {
          if (gTurnEnded == 1) {
            EndOfPhase(0);
            gScenario.phase = PHASE_TURN_SIDE1;
          }
          WriteTurnFile(0, gTurnEnded == 1);
          return;
        }
        EndOfPhase(0);
        if (gScenario.turn > 98) {
          gScenario.phase = PHASE_OVER_SIDE0;
          ScoreBattle();
          gScenario.phase = PHASE_OVER_SIDE1;
        } else {
          gScenario.phase = PHASE_TURN_SIDE1;
        }
        WriteTurnFile(0, true);
      } else if (goesOn) {
        EndOfPhase(0);
        gScenario.phase = PHASE_TURN_SIDE1;
      } else {
        EndTheBattle();
        return;
      }
      if (Player1HasPassword()) return;
    }

    bool side1Phase = gScenario.phase == PHASE_TURN_SIDE1;
    if (gScenario.turn > 98) {
      if (!turnFile) {
        EndTheBattle();
        return;
      }
      side1Phase = true;
    }
    if (side1Phase) {
      const bool skipToTest = gScenario.turn > 98;
      if (!skipToTest) {
        const bool ordersGiven = ResumesInto(RULES_SIDE1_PHASE);
        if (SideGivesOrders(1) && !ordersGiven && !OrdersMenu(1)) return;
        // As for side 0: the phase resumes from its start, the orders
        // before it spent and its rolls as they would have been.
        RefreshResumePoint(RULES_SIDE1_PHASE);
        if (!turnFile || gTurnEnded == 1) ComputerTurn(1);
      }
      const bool goesOn = turnFile ? CheckBattleEnd() : BattleGoesOnMidTurn();
      if (turnFile) {
        // As for side 0: a turn to finish later is kept unplayed; a battle
        // that ended passes on finished.
        const bool unfinished = !skipToTest && gTurnEnded != 1;
        if (goesOn || unfinished) {
          if (!unfinished) {
            EndOfPhase(1);
            gScenario.phase = PHASE_TURN_SIDE0;
            ++gScenario.turn;
          }
        } else {
          gScenario.phase = PHASE_OVER_SIDE1;
          ScoreBattle();
          gScenario.phase = PHASE_OVER_SIDE0;
          gScenario.turn = 99;
        }
        WriteTurnFile(1, !unfinished);
        return;
      }
      if (!goesOn) {
        EndTheBattle();
        return;
      }
      EndOfPhase(1);
      gScenario.phase = PHASE_TURN_SIDE0;
    }
    // The turn limit, once both sides have played the turn, as the campaign
    // loops test it.
    if (gScenario.turn < 99) ++gScenario.turn;
    if (gScenario.turn >= 99 || !CheckBattleEnd()) {
      EndTheBattle();
      return;
    }
  }
}

}  // namespace

void KeepResumePoint() { AutoSave(0); }

void KeepOpeningPassesResumePoint() {
  ResumesInto(RULES_OPENING_PASSES);
  AutoSave(0, RULES_OPENING_PASSES);
}

void BeforeFirstTurn() {
  gViewSide = gGameMode == 0 ? 1 : 0;
  SendAirUnitsOffMap();
  PlanOpeningFireMissions(0);
  RunSpottingRuns(0);
  PlanOpeningFireMissions(1);
  RunSpottingRuns(1);
  EndOfPhase(0);
  EndOfPhase(1);
  gScenario.turn = 1;
}

const int16_t (&gAirControlTable)[100][13] = kAirTable.rows;

int16_t AirControlEntry(int nation, int yearClass) {
  if (nation < 0 || nation >= 100 || yearClass < 0 || yearClass > 12) return 0;
  return gAirControlTable[nation][yearClass];
}

const int16_t gNationLocationStart[100] = {
    0,   12,  1,   12,  58,  10,  63,  0,   12,  70,  12,  39,  0,   0,  13, 5,  71, 12, 177, 18,
    18,  0,   12,  116, 116, 177, 59,  0,   0,   7,   84,  107, 67,  16, 2,  15, 9,  51, 55,  1,
    3,   18,  3,   1,   9,   65,  231, 2,   65,  65,  155, 18,  77,  201, 116, 18, 77, 18, 6,  65,
    18,  78,  72,  145, 69,  15,  17,  153, 12,  78,  156, 80,  116, 2,   76,  77, 75, 75, 198, 19,
    77,  77,  65,  65,  65,  65,  77,  1,   197, 78,  78,  1,   1,   1,   1,   1,  1,  1,  1,   1};

const int16_t gCampaignRegionLocations[3][5] = {
    {126, 127, 128, 129, 130}, {131, 132, 133, 134, 135}, {136, 137, 138, 139, 140}};

const int16_t gVisibilityBase[6] = {1, 2, 4, 8, 16, 32};

// Infantry figure sets: 0 for the western armies, 1 for the eastern bloc,
// 2 for the Asian armies, 4 for the irregular forces; 3 is the set a side
// takes when both would look alike.
const uint8_t gNationFigureSet[100] = {
    0, 2, 1, 2, 0, 0, 2, 0, 0, 4, 2, 1, 0, 0, 2, 0, 2, 2, 2, 2,   // 0..19
    2, 2, 2, 2, 2, 4, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,   // 20..39
    1, 1, 2, 1, 0, 0, 0, 0, 0, 0, 2, 2, 1, 0, 0, 2, 1, 4, 1, 2,   // 40..59
    0, 1, 4, 4, 2, 2, 0, 0, 2, 2, 4, 2, 4, 0, 2, 4, 2, 2, 4, 1,   // 60..79
    0, 4, 0, 0, 4, 0, 0, 4, 1, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};  // 80..99

uint16_t Side0Allowance() {
  // 16-bit arithmetic as the header keeps it.
  uint16_t allowed = static_cast<uint16_t>(RandomBelow(2500) + (gScenario.year - 46) * 100 + 500);
  if (Pref(PREF_POINT0) != 0) allowed = static_cast<uint16_t>(Pref(PREF_POINT0));
  if (gScenario.mission[0] == 3 && allowed > 26000) allowed = 26000;
  if (gScenario.mission[0] == 2 && allowed > 32500) allowed = 32500;
  return allowed;
}

uint16_t ComputerSide0Allowance(uint16_t allowed) {
  static constexpr uint16_t kLeast[4] = {300, 300, 150, 150};
  const int mission = gScenario.mission[0] < 4 ? gScenario.mission[0] : 1;
  return allowed < kLeast[mission] ? kLeast[mission] : allowed;
}

uint16_t Side1Allowance(uint16_t spent) {
  uint16_t allowed;
  if (gScenario.mission[0] == 1 && gScenario.mission[1] == 1) {
    allowed = spent;
  } else {
    static constexpr int32_t kFactor[4] = {25, 20, 5, 4};
    const int mission = gScenario.mission[1] < 4 ? gScenario.mission[1] : 1;
    // Two and a half times a large purchase does not fit the 16-bit
    // allowance: it is held at the most the field can take, not wrapped.
    const int32_t wide = static_cast<int32_t>(spent) * kFactor[mission] / 10;
    allowed = static_cast<uint16_t>(wide > 65535 ? 65535 : wide);
  }
  if (Pref(PREF_POINT1) != 0) allowed = static_cast<uint16_t>(Pref(PREF_POINT1));
  return allowed;
}

BattleRunning::BattleRunning() : keeper_([] { SaveRunningBattle(); }) {
  // A new battle has not begun: nothing of it is kept until it has, and the
  // battle the slot holds is not its own. A loaded one came in with its load.
  if (gScenario.phase == PHASE_NEW) BeginBattleInHand(false);
  ++gBattlesRunning;
}

BattleRunning::~BattleRunning() { --gBattlesRunning; }

bool SaveRunningBattle() {
  static bool saving = false;
  // The slot gets the last resume point the battle passed; a close anywhere
  // else (the rules half way through a phase, a purchase, the set-up of a
  // battle not yet begun) writes nothing newer than that.
  if (gBattlesRunning == 0 || saving || !HoldsResumePoint()) return false;
  saving = true;
  const bool saved = WriteResumePoint();
  saving = false;
  return saved;
}

bool IsBattlePhase(int phase) {
  return (phase >= PHASE_NEW && phase <= PHASE_SIDE1_DEPLOYS) || phase == PHASE_LOADED_START;
}

int AirYearClass(int year) {
  if (year < 39) return 0;
  if (year <= 44) return year - 38;
  if (year <= 49) return 7;
  if (year <= 59) return 8;
  if (year <= 69) return 9;
  if (year <= 79) return 10;
  if (year <= 89) return 11;
  return 12;
}

bool LinkAwaitTurn(int) { return false; }
bool LinkSendTurnFirst() { return false; }
bool LinkSendTurnSecond() { return false; }

void ResetSideUnits(int16_t side) {
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (gUnit[u].inUse && gUnit[u].side == side) FreeUnitSlot(static_cast<int16_t>(u));
    MapObject& mark = gLoc[LOC_DUG_IN + u];
    mark.x = -1;
    mark.y = -1;
  }
}

void ResetSideFormations(int16_t side) {
  for (int f = 0; f < kMaxFormations; ++f)
    if (gForm[f].inUse && gForm[f].side == side) FreeFormationSlot(static_cast<int16_t>(f));
}

void AssignFigureSets() {
  for (int side = 0; side < 2; ++side) {
    const int nation = gScenario.nation[side];
    gFigureSet[side] = nation < 100 ? gNationFigureSet[nation] : 0;
  }
  if (gFigureSet[0] == gFigureSet[1]) gFigureSet[1] = 3;
  if (gScenario.season == 0) {
    if (gFigureSet[0] == 1 && gFigureSet[1] != 3) gFigureSet[0] = 3;
    if (gFigureSet[1] == 1 && gFigureSet[0] != 3) gFigureSet[1] = 3;
  }
}

void ComputerBuysForSide(int side) {
  gCurrentSide = static_cast<int16_t>(side);
  SetMouseCursor(kCursorHourglassKind);
  gSideBroken[side & 1] = 0;
  if (side == 1 && gCamp > 0 && gAiAdjustPercent != 0) {
    const float scaled = static_cast<float>(gAllowed) * (static_cast<float>(gAiAdjustPercent) * 0.01f);
    const int32_t points = static_cast<int32_t>(scaled);
    gAllowed = static_cast<uint16_t>(points > 65000 ? 65000 : points);
  }
  ComputerPurchase(static_cast<int16_t>(side), static_cast<int16_t>(gScenario.nation[side & 1]));
  SetMouseCursor(kCursorArrowKind);
}

namespace {

enum class ForcesVerdict { kGoesOn, kOver, kUndecided };

// What the state of the two forces alone says: a broken side, or one with
// nothing in good order, ends the battle whatever the turn.
ForcesVerdict JudgeForces() {
  gSideBroken[0] = gSideBroken[1] = 0;

  int good[2] = {0, 0}, total[2] = {0, 0}, held[2] = {0, 0};
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side > 1 || r.offMap) continue;
    ++total[r.side];
    if (r.status < 2) ++good[r.side];
  }
  for (int o = 0; o < kObjectiveCount; ++o) {
    const uint8_t owner = gScenario.objectiveOwner[o];
    if (owner > 1) continue;
    good[owner] += 9;
    ++held[owner];
  }

  if (gScenario.turn < gScenario.gameLength) {
    for (int u = 0; u < UnitLoopBound(); ++u) {
      const UnitRecord& r = gUnit[u];
      if ((r.unitClass == 47 || r.unitClass == 60 || r.unitClass == 61) && r.damage == 0)
        return ForcesVerdict::kGoesOn;
    }
    for (int u = 0; u < UnitLoopBound(); ++u) {
      const uint8_t arrives = gUnit[u].reinforceTurn;
      if (arrives > 0 && arrives >= gScenario.turn) return ForcesVerdict::kGoesOn;
    }
  }

  if (good[0] == 0) return gScenario.turn <= gScenario.gameLength ? ForcesVerdict::kGoesOn : ForcesVerdict::kOver;
  if (good[0] * 3 < total[0]) gSideBroken[0] = 1;
  if (gSideBroken[0] && held[0] == 0) return ForcesVerdict::kOver;
  if (good[1] == 0) return ForcesVerdict::kOver;
  if (good[1] * 3 < total[1]) gSideBroken[1] = 1;
  if (gSideBroken[1] && held[1] == 0) return ForcesVerdict::kOver;
  return ForcesVerdict::kUndecided;
}

// A result forced with the debug switch ends the battle at once.
bool ForcedResultEnds() {
  // The debug switch counts for nothing in a turn-file game: the opponent
  // could not see a result forced on his own machine.
  if (gDebugMode && gForcedResult > 0 && !Player1HasPassword()) {
    gScenario.turn = gScenario.gameLength;
    return true;
  }
  return false;
}

}  // namespace

bool BattleGoesOnMidTurn() {
  if (ForcedResultEnds()) return false;
  if (gScenario.turn > 98) return false;
  return JudgeForces() != ForcesVerdict::kOver;
}

bool CheckBattleEnd() {
  if (ForcedResultEnds()) return false;
  if (gScenario.turn > 98) return false;
  const ForcesVerdict verdict = JudgeForces();
  if (verdict != ForcesVerdict::kUndecided) return verdict == ForcesVerdict::kGoesOn;

  if (Player1HasPassword()) return gScenario.turn != gScenario.gameLength;
  // Asked with the turn about to be played, as every loop asks once the
  // counter has gone up: a stored battle plays its last turn too.
  if (gScenario.scenarioBattle) return gScenario.turn <= gScenario.gameLength;
  if (gScenario.turn == gScenario.gameLength && gScenario.gameLength > 0 && RandomBelow(99) < 25)
    ++gScenario.gameLength;
  if (gScenario.gameLength > 0 && gScenario.turn > gScenario.gameLength) return false;
  if (gScenario.gameLength == 0 && gScenario.turn + RandomBelow(10) > 30) return false;
  return true;
}

void AllocateAirControl() {
  gAirControl[0] = gAirControl[1] = 0;
  int best = 0;
  for (int value : {static_cast<int>(static_cast<uint16_t>(Pref(PREF_POINT0))),
                    static_cast<int>(static_cast<uint16_t>(Pref(PREF_POINT1))), static_cast<int>(gAllowed)})
    if (value != 0 && value > best) best = value;
  const int bonus = best > 4000 ? (best - 4000) / 2000 : 0;
  const int yearClass = AirYearClass(gScenario.year);
  const bool forced = Pref(PREF_AIR0) >= 0 || Pref(PREF_AIR1) >= 0;
  if (!forced) {
    if (gScenario.year < 70) {
      if (gScenario.season > 1) {
        if (RandomBelow(50) < 20) return;
      } else if (RandomBelow(99) < 2) {
        return;
      }
    } else if (RandomBelow(99) < 2) {
      return;
    }
    if (gScenario.visibility < 20 && gScenario.year < 80 && RandomBelow(15) > gScenario.visibility) return;
  }
  const int16_t entry0 = AirControlEntry(gScenario.nation[0], yearClass);
  const int16_t entry1 = AirControlEntry(gScenario.nation[1], yearClass);
  int a = RandomBelow(entry0);
  int b = RandomBelow(entry1);
  if (a > b) {
    a -= b;
    b = 0;
    if (RandomBelow(5) > a) a *= 2;
  } else if (b > a) {
    b -= a;
    a = 0;
    if (RandomBelow(5) > b) b *= 2;
  }
  if (RandomBelow(100) > 85 && entry0 > 0 && entry1 > 0) {
    a = RandomBelow(entry0);
    b = RandomBelow(entry1);
    a = a < 1 ? 1 : (a > 3 ? 3 : a);
    b = b < 1 ? 1 : (b > 3 ? 3 : b);
  } else {
    if (a > 0) a += bonus;
    if (b > 0) b += bonus;
  }
  const auto isUs = [](int n) { return n == 12 || n == 13; };
  const auto isFoe = [](int n) { return n == 72 || n == 23 || n == 58; };
  const int n0 = gScenario.nation[0], n1 = gScenario.nation[1];
  if (InDateWindow(1, 60, 12, 73) && (isUs(n0) || isUs(n1)) && (isFoe(n0) || isFoe(n1)) &&
      RandomBelow(99) > 80) {
    if (isUs(n0)) {
      if (a < 1) a = 1;
    } else if (b < 1) {
      b = 1;
    }
  }
  if (!gScenario.campaignStarted) {
    if (Pref(PREF_AIR0) >= 0) a = Pref(PREF_AIR0);
    if (Pref(PREF_AIR1) >= 0) b = Pref(PREF_AIR1);
  }
  gAirControl[0] = static_cast<uint8_t>(a);
  gAirControl[1] = static_cast<uint8_t>(b);
}

void ChooseBattleLocation() {
  const auto startOf = [](int nation) { return nation >= 0 && nation < 100 ? gNationLocationStart[nation] : 0; };
  int start = startOf(gScenario.nation[0]);
  if (startOf(gScenario.nation[1]) > start) start = startOf(gScenario.nation[1]);
  const bool campaign = gCamp > 0;
  if (campaign && gCampNum == 1) {
    int kind;
    if (RandomBelow(100) < 60)
      kind = 0;
    else if (RandomBelow(100) < 60)
      kind = 1;
    else
      kind = gScenario.mission[0] == 3 ? 2 : 0;
    const int region = gScenario.campaignRegion;
    if (region != 999 && region >= 0 && region < 5) gScenario.locationId = gCampaignRegionLocations[kind][region];
  }
  const bool fixedPlace = campaign && gScenario.campaignRegion != 999 && gScenario.locationId != 999;
  if (fixedPlace) start = gScenario.locationId;

  int best = start;
  bool found = false;
  for (int i = start + 1; i < kLocationRows; ++i) {
    const BattleLocationRecord& row = LocationRecord(i);
    const bool pair = (row.nationA == gScenario.nation[0] && row.nationB == gScenario.nation[1]) ||
                      (row.nationA == gScenario.nation[1] && row.nationB == gScenario.nation[0]);
    if (!pair || row.year != gScenario.year || (row.month != gScenario.month && row.month != 0)) continue;
    if (!found) {
      best = i;
      found = true;
    } else if (RandomBelow(99) < 15 && !campaign) {
      best = i;
    }
  }
  if (!fixedPlace) {
    gPresetUrban = 0;
    const int picked = PickBattleLocation(gScenario.year, gScenario.month, gScenario.nation[0], gScenario.nation[1]);
    if (picked >= 0) best = picked;
    gScenario.locationId = static_cast<int16_t>(best);
  }

  const BattleLocationRecord& place = LocationRecord(best);
  int snow = place.climateCode;
  if (snow >= 3) {
    const int m = gScenario.month;
    if (m == 12 || m == 1 || m == 2)
      snow *= 3;
    else if (m >= 4 && m <= 10)
      snow = 0;
  }
  if (!gEditorMode) {
    if (gArid) {
      gScenario.season = 1;
      snow = 0;
    } else if (place.climateCode == 0) {
      gScenario.season = 0;
    } else {
      gScenario.season = (RandomBelow(100) < snow && snow > 2) ? 2 : 1;
    }
  }
  gScenario.groundType = place.climateCode == 1 ? 3 : (place.climateCode == 0 ? 0 : 2);
  AssignFigureSets();
  if (!gEditorMode) {
    const int choice = gVisibilityChoice < 6 ? gVisibilityChoice : 5;
    const int base = gVisibilityBase[choice];
    int v = base + RandomBelow(static_cast<int16_t>(2 * base + 1));
    if (RandomBelow(200) < snow + 50 && snow > 4) v /= 2;
    gScenario.visibility = static_cast<uint8_t>(v);
    gScenario.locationId = static_cast<int16_t>(best);
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    const char* name = gLocationNameOverride[0] ? gLocationNameOverride : LocationName(best);
    if (name) std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", name);
    std::memset(gLocationNameOverride, 0, sizeof gLocationNameOverride);
    MissionSummaryBox(0);
  }
  const bool assault = gScenario.mission[0] == 0 || gScenario.mission[1] == 0;
  if (place.waterCode == 1 && assault) gWideRiver = 1;
  if (place.waterCode == 2 && assault) gBeach = 1;
  if (!fixedPlace) {
    switch (gWaterChoice) {
      case 1: gWideRiver = 1; gRandomRiver = 0; gBeach = 0; break;
      case 2: gWideRiver = 0; gRandomRiver = 0; gBeach = 1; break;
      case 3: gWideRiver = 1; gRandomRiver = 1; gBeach = 0; break;
      default: break;
    }
  }
}

bool SavePbemGame(int side, bool force) {
  if (!force && !Player2HasPassword()) return false;
  return WriteTurnFileFor(side, 0, 0);
}

void TellTurnFileToSend(int player) {
  char path[kSavePathSize];
  SavePath(path, SAVE_TURN_FILE, gPbemSlot, 0);
  // The title file goes too: without it the slot shows as empty on the
  // other side, though the game opens.
  char title[kSavePathSize];
  SaveCommentPath(title, gPbemSlot, 1);
  const int slot = OpenTurnFileBox(264);
  if (slot < 0) return;
  const int kept = gCurrentPane;
  gCurrentPane = slot;
  PrintAt(6, 4, "Turn file saved. Send this file to player %d:", player);
  PrintAt(6, 18, "%.80s", path);
  PrintAt(6, 32, "and with it its title file:");
  PrintAt(6, 46, "%.80s", title);
  gCurrentPane = kept;
  PresentScreen();
  DelayOrInput(5000);
  ClosePopupPane(slot);
}

void RunBattle() {
  const BattleRunning running;
  ClearActiveMenus();
  gCamp = 0;
  gQuitToMenu = 0;
  // A campaign battle left earlier must not silence this battle's report.
  gBattleAbandoned = 0;
  gKeepRounds = 0;
  gEditorMode = 0;
  gScenario.campaignStarted = 0;
  gLastBattleTurns = 0;
  std::memset(gScenario.menLostTotal, 0, sizeof gScenario.menLostTotal);
  std::memset(gScenario.lossesTotal, 0, sizeof gScenario.lossesTotal);

  // The phase comes from a saved file: one the machine does not know would
  // otherwise fall through to the end of the battle and score it.
  if (!IsBattlePhase(gScenario.phase)) return;
  if (gScenario.phase == PHASE_OVER_SIDE0 || gScenario.phase == PHASE_OVER_SIDE1) {
    BattleReport();
    return;
  }
  if (gScenario.phase != PHASE_TURN_SIDE0) {
    if (gScenario.phase == PHASE_SIDE1_DEPLOYS) {
      if (HotSeatLinesUpForPlayer2()) {
        Player2DeploysAndHandsBack();
        return;
      }
      // Any other game deploys side 1 at its own step, on the sides as they
      // stand lined up, and side 0 after it.
      gScenario.phase = PHASE_DEPLOY_SIDE1;
    }
    if (gScenario.phase == PHASE_NEW && !LinkAwaitTurn(2)) {
      if (!SetUpNewBattle()) return;
    }
    if (gScenario.phase == PHASE_LOADED_START) {
      gScenario.phase = PHASE_PURCHASE_SIDE1;
      if (SavePbemGame(0, true))
        TellTurnFileToSend(2);
      else
        TellTurnNotSaved();
      return;
    }
    if (!LinkSendTurnFirst()) {
      if (gScenario.phase == PHASE_PURCHASE_SIDE1 && !PurchaseSide1()) return;
      if (gScenario.phase == PHASE_LINE_UP) {
        if (!HotSeatLinesUpForPlayer2()) LineUpWithHourglass();
        gScenario.phase = PHASE_DEPLOY_SIDE1;
        if (Player2HasPassword()) SavePbemGame(1, false);
      }
      if (gScenario.phase == PHASE_DEPLOY_SIDE1) {
        gScenario.turn = 0;
        // The sides stand lined up already: a deployment under way, resumed,
        // keeps every unit as placed and faced.
        if (gGameMode == 2 && !Player1HasPassword()) {
          DeployMenu(0);
          if (gScenario.turn > 98) return;
          gScenario.phase = PHASE_TURN_SIDE0;
          // Defenders start dug in here as in every other kind of game.
          DigInAtStart(0);
          DigInAtStart(1);
          TurnLoop();
          return;
        }
        if (!gLoadedForces) DeploySide(1);
        if (gScenario.turn > 98) return;
        gScenario.phase = PHASE_DEPLOY_SIDE0;
        if (Player1HasPassword()) {
          if (SavePbemGame(0, false))
            TellTurnFileToSend(1);
          else
            TellTurnNotSaved();
          return;
        }
      }
    }
    LinkAwaitTurn(1);
    if (!LinkSendTurnSecond() && gScenario.phase == PHASE_DEPLOY_SIDE0) {
      gScenario.turn = 0;
      gScenario.deployMark = 0;
      gCurrentSide = 0;
      if (!gLoadedForces) DeploySide(0);
      if (gScenario.turn > 98) return;
      gScenario.phase = PHASE_TURN_SIDE0;
      DigInAtStart(0);
      DigInAtStart(1);
      if (Player2HasPassword()) SavePbemGame(0, true);
      // The player proved himself at his deployment menu just now, and his
      // first orders menu follows in the same sitting: it does not ask again.
      if (!gLoadedForces && !gCompDeploy[0] && Player1HasPassword() && SideGivesOrders(0))
        gPasswordProvedSide = 0;
    }
    gPlayerInterrupt = 0;
  }
  TurnLoop();
}
