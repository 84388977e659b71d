// The pass that closes each side's phase, in its fixed order, and the unit
// services it owns: mine detection, command links, resupply, the
// start-of-turn resets, crews bailing out of and remounting their vehicles,
// the campaign's tidy-up after a battle and digging in before the first
// turn.
#pragma once
#include <cstdint>

// Command contact words of a unit or a formation link, by state 0..2.
extern const char* const kContactWord[3];

// Everything that happens between the phases, after side's phase.
void EndOfPhase(int side);
// The per-unit resets before side moves.
void StartOfTurnReset(int side);
// One unit's search for enemy minefields around it.
void DetectMines(int16_t unit);
// Formation links and unit contact states of a side.
void UpdateCommandLinks(int side);
// Ammunition carriers of a side hand out rounds.
void Resupply(int side);
// The crew leaves its vehicle or gun and becomes a unit of its own; the
// crew unit's number, or -1 when no crew left (the vehicle is then as it
// was). forced skips the morale conditions and adds suppression to the crew.
int16_t BailOutCrew(int16_t unit, int16_t forced, int16_t suppression);
// A crew unit mans its vehicle again; either may be negative and is then
// searched for within maxRange of the other. A crew mans vehicles of its
// own side only, and a vehicle whose own crew still names it back is manned
// by that crew only. The vehicle's number, or -1.
int16_t RemountCrew(int16_t vehicle, int16_t crew, int16_t maxRange);
// True for the engineer classes.
bool IsEngineer(int16_t unit);
// After a campaign battle: crews remount, losses settle, non-core units go.
void EndBattleTidyUp();
// Before the first turn: units of an attacking or defending side dig in.
void DigInAtStart(int side);
