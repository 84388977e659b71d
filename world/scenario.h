// The scenario header and the flow globals beside it: everything the game
// flow knows about the battle in hand. The header and most globals travel
// whole inside saved games, turn files and scenarios, so their layout is a
// file format: packed, little-endian, every offset fixed.
#pragma once
#include <cstddef>
#include <cstdint>

enum BattlePhase : uint8_t {
  PHASE_NEW = 0,
  PHASE_DEPLOY_SIDE1 = 1,
  PHASE_DEPLOY_SIDE0 = 2,
  PHASE_TURN_SIDE0 = 3,
  PHASE_TURN_SIDE1 = 4,
  PHASE_ENDED = 5,
  PHASE_PURCHASE_SIDE1 = 6,
  PHASE_LINE_UP = 7,
  PHASE_OVER_SIDE0 = 8,
  PHASE_OVER_SIDE1 = 9,
  PHASE_SIDE1_DEPLOYS = 10,
  PHASE_LOADED_START = 222,
};

constexpr int kObjectiveCount = 21;
constexpr uint8_t kObjectiveUnset = 222;
constexpr int16_t kPlayer2MarkerUnset = 9788;  // player 2's first password not yet set
constexpr int kLossCategories = 10;

#pragma pack(push, 1)
struct ScenarioHeader {
  uint8_t unused0;                           // 0
  uint8_t groundType;                        // 1: 0 desert, 2 temperate, 3 jungle
  int16_t locationId;                        // 2: 999 = none; user campaign node while loading
  uint8_t month;                             // 4: 1..12
  uint8_t year;                              // 5: year - 1900
  uint8_t season;                            // 6: 0 desert, 1 summer, 2 winter
  uint8_t campaignStarted;                   // 7
  uint8_t phase;                             // 8: BattlePhase
  uint8_t nation[2];                         // 9: nation code 0..99 per side
  uint8_t unused11[2];                       // 11
  uint8_t mission[2];                        // 13: 0 Assault, 1 Advance, 2 Delay, 3 Defend
  uint8_t gameLength;                        // 15: last turn; 0 = open-ended
  uint8_t turn;                              // 16: 0 before, 1..98, 99 over, 100 abandoned
  uint8_t objectiveX[kObjectiveCount];       // 17: 222 = unset
  uint8_t objectiveY[kObjectiveCount];       // 38
  uint8_t objectiveValue[kObjectiveCount];   // 59
  uint8_t objectiveOwner[kObjectiveCount];   // 80: 0, 1, 2 nobody
  uint8_t homeEdge[2];                       // 101: 0 low columns, 1 high columns
  uint8_t visibility;                        // 103: in hexes
  uint8_t wind;                              // 104: direction 0..5
  int16_t player2MarkerA;                    // 105
  int16_t player2MarkerB;                    // 107
  int16_t result[2];                         // 109: -2..2 per side
  int16_t campaignNode;                      // 113: 999 and above = campaign over
  int16_t battlesFought;                     // 115
  int16_t resultCount[5][2];                 // 117: by side 0's result, decisive defeat first
  char locationName[32];                     // 137
  uint8_t unused169[78];                     // 169
  int16_t linkCopies[3];                     // 247: purchase mode, both player-computer flags
  int16_t campaignBattles;                   // 253
  int16_t campaignStart[2];                  // 255: month, year - 1900
  int16_t campaignEnd[2];                    // 259: month, year - 1900
  int16_t dateStep;                          // 263: hundredths of a month per battle
  int16_t dateRemainder;                     // 265
  int16_t campaignNations[4];                // 267: player's, then three enemies
  uint16_t menLostTotal[2];                  // 275
  int32_t lossesTotal[2 * kLossCategories];  // 279: side * 10 + category
  int32_t menLost[2];                        // 359
  int32_t losses[2 * kLossCategories];       // 367: side * 10 + category
  int16_t recorderChannel;                   // 447
  int16_t campaignRegion;                    // 449: 0..4, 999 = none
  uint32_t score[2];                         // 451
  uint8_t containerFlag;                     // 459: set while a file is being written
  int16_t longCampaignSetup[2];              // 460
  int16_t userCampaignNumber;                // 464
  uint8_t specialBattle;                     // 466
  int16_t deployLine[2];                     // 467: 0 = half the map width
  uint8_t scenarioBattle;                    // 471
  uint8_t deployMark;                        // 472
  int16_t landingBattle;                     // 473
  int8_t difficulty;                         // 475: -3..3
  uint8_t unused476[118];                    // 476
};

// Turn-file and player-control record.
struct EmailRecord {
  uint16_t gameMode;           // 0: gGameMode as last stored
  uint8_t playerComputer[2];   // 2
  char password[2][10];        // 4: player 1 (side 0), player 2 (side 1)
  uint8_t passwordEntered[2];  // 24: on the current visit to the security screen
  uint8_t controlValid;        // 26: offsets 0..3 hold valid settings
};
#pragma pack(pop)

static_assert(sizeof(ScenarioHeader) == 594);
static_assert(offsetof(ScenarioHeader, locationId) == 2);
static_assert(offsetof(ScenarioHeader, objectiveX) == 17);
static_assert(offsetof(ScenarioHeader, homeEdge) == 101);
static_assert(offsetof(ScenarioHeader, locationName) == 137);
static_assert(offsetof(ScenarioHeader, linkCopies) == 247);
static_assert(offsetof(ScenarioHeader, menLostTotal) == 275);
static_assert(offsetof(ScenarioHeader, recorderChannel) == 447);
static_assert(offsetof(ScenarioHeader, score) == 451);
static_assert(offsetof(ScenarioHeader, scenarioBattle) == 471);
static_assert(offsetof(ScenarioHeader, difficulty) == 475);
static_assert(sizeof(EmailRecord) == 27);

extern ScenarioHeader gScenario;

// Saved flow globals.
extern uint16_t gGameMode;  // 0 computer plays side 0, 1 side 1, 2 neither, 3 both
// Whether the computer plays the side (0 or 1) in the current game mode.
inline bool ComputerPlaysSide(int side) {
  return gGameMode == 3 || ((side == 0 || side == 1) && gGameMode == side);
}
extern uint16_t gCamp;
extern uint8_t gCampNum;
extern int16_t gUsrCampNum;
extern uint16_t gAllowed;
extern uint16_t gSpent;
extern uint16_t gMineBuy;
extern int16_t gMineBuy2[2];
extern int32_t gMoney;
extern int16_t gSpecialBattle;
extern EmailRecord gEmail;
extern uint8_t gCompDeploy[2];
extern uint8_t gCompBuy[2];
extern uint8_t gAirControl[2];
extern uint8_t gWideRiver;
extern uint8_t gBeach;
// A river-assault battle: set together with gWideRiver, 1 or 0.
extern uint8_t gRiverAssault;
// 1 when the scenario's designer locked the map sides: the home edges stay
// as stored.
extern uint8_t gMapSidesLocked;
extern int32_t gPBEMMode;  // 333 basic, anything else full

// Flow globals that are not saved.
extern uint8_t gEditorMode;
extern uint8_t gFigureSet[2];
extern uint8_t gRandomRiver;
extern uint8_t gVisibilityChoice;
extern uint8_t gWaterChoice;
extern uint8_t gPurchaseMode;
extern uint8_t gStoredMap;
extern uint8_t gPlayerComputer[2];  // set with gGameMode by the player control screen
extern uint8_t gSideBroken[2];
extern int32_t gLoadedForces;
extern int16_t gPbemSlot;
extern int32_t gTurnEnded;
extern uint8_t gPlayerInterrupt;
extern uint8_t gQuitToMenu;
extern uint8_t gBattleAbandoned;
extern uint8_t gAbortFlag;
extern uint8_t gGameRunning;
extern uint8_t gCapturedMode;
extern uint8_t gHomeNation[2];
extern int8_t gForcedResult;
extern uint8_t gViewSide;
extern int16_t gCurrentSide;  // the side whose phase runs
extern int32_t gFromScenario;  // the battle was started from a stored scenario
extern uint8_t gKeepRounds;    // fire spends no rounds
// The debug setting "FLAGCheatOn" is gDebugMode (runtime/settings.h).
extern uint8_t gRevealAll;        // every map object drawn for both sides
extern uint8_t gInEncyclopaedia;
// 1 exactly while the deployment screen runs.
extern uint8_t gDeployScreenOpen;  // the unit pages show the encyclopaedia's entries
