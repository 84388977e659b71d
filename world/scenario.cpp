/*
 * Defines the storage for the scenario header and the flow globals that world/scenario.h declares.
 * All of them have static storage, so every one starts at zero before any code runs; gRevealAll
 * and gInEncyclopaedia only spell that out.
 */
#include "world/scenario.h"

ScenarioHeader gScenario;

// Starting at 0 means the computer plays side 0 until a screen or a loaded file sets the mode.
uint16_t gGameMode;
uint16_t gCamp;
uint8_t gCampNum;
int16_t gUsrCampNum;
uint16_t gAllowed;
uint16_t gSpent;
uint16_t gMineBuy;
int16_t gMineBuy2[2];
int32_t gMoney;
int16_t gSpecialBattle;
EmailRecord gEmail;
uint8_t gCompDeploy[2];
uint8_t gCompBuy[2];
uint8_t gAirControl[2];
uint8_t gWideRiver;
uint8_t gBeach;
int32_t gPBEMMode;

uint8_t gEditorMode;
uint8_t gFigureSet[2];
uint8_t gRandomRiver;
uint8_t gVisibilityChoice;
uint8_t gWaterChoice;
uint8_t gPurchaseMode;
uint8_t gStoredMap;
uint8_t gPlayerComputer[2];
uint8_t gSideBroken[2];
int32_t gLoadedForces;
int16_t gPbemSlot;
int32_t gTurnEnded;
uint8_t gPlayerInterrupt;
uint8_t gQuitToMenu;
uint8_t gBattleAbandoned;
uint8_t gAbortFlag;
uint8_t gGameRunning;
uint8_t gCapturedMode;
uint8_t gHomeNation[2];
int8_t gForcedResult;
uint8_t gViewSide;
int16_t gCurrentSide;
int32_t gFromScenario;
uint8_t gKeepRounds;
uint8_t gRevealAll = 0;
uint8_t gInEncyclopaedia = 0;
