// The game's settings file ("game data\\VOSKGAME.INI"): read at start-up,
// never written by the game.
#pragma once
#include <cstdint>

// graphics
extern uint16_t gUnitMoveDelay;
extern int gGraphDelay;
extern int16_t gShellExpDelayMulti;
extern int16_t gShotSpeed;
extern int16_t gShotDelay;
extern int16_t gMissileSpeed;
extern int16_t gMgSpeed;
extern int16_t gMgShotDelay;
extern int gMusicBaseVolume;
extern uint8_t gUseSystemCross;
// screen
extern int gScreenWidth;  // declared with the panes too
extern uint8_t gUseDxInWindows;
extern uint8_t gFullScreen;
extern uint8_t gShowIntro;
// debug
extern uint8_t gBuildAllTerrain;
extern uint8_t gDebugFileOn;
extern uint8_t gDebugMode;
// game
extern uint16_t gAiAdjustPercent;
extern uint8_t gShowBlastCircles;
extern int gScrollSensitivity;
extern int gScrollWait;
// Chance in percent that a generated battle's objectives are scattered
// singly over the defender's ground rather than laid in three clusters
// (and that a meeting engagement spreads them rather than clustering).
extern int16_t gShotgunPercent;
extern int16_t gShowIdNumbers;
extern int16_t gInterfaceClick;
extern int gDelayAdjust;
extern int16_t gRangeCode;

// Also sets the turn-file scrambler's keys from "TurnFileKeys" of the game
// section (50 hexadecimal digits) when it is given.
void ReadIniSettings();
int ReadIniGameSection();
