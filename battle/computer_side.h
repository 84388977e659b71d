// Small services of the computer side's turn and the end-of-phase pass:
// the option keys while the computer thinks, counting and finding enemies,
// the attack-helicopter test, pairing infantry with carriers, and the sweep
// of misplaced minelet weapons and drowning units.
#pragma once
#include <cstdint>

// Set by BattleHotkeys for a key it has no use for.
extern uint8_t gKeyPressed;
// A watcher's request to take over side 0 while the computer plays both
// sides; every computer turn clears it.
extern uint8_t gTakeOverRequest;
// The smooth-move setting: shown by its key, read by no rule.
extern uint8_t gSmoothMove;
// Services of the battle screens the keys call; nothing while none is
// installed.
using ScreenServiceFn = void (*)();
extern ScreenServiceFn gShowObjectiveFlags;
extern ScreenServiceFn gPreferencesScreen;
extern ScreenServiceFn gRebuildBattleScreen;
using MissionPanelFn = void (*)(int side, int mission);
extern MissionPanelFn gDrawMissionPanel;

// Redraws the mission panel on every tenth count.
void ComputerTurnProgress(int count, int side, int mission);
bool IsAttackHelicopter(int unit);
// Marks a step of the battle loop; no behaviour.
void TurnStepHook(int step);
// Serves window messages once, then acts on the pending key.
void BattleHotkeys();
// Enemies the unit sees; the nearest becomes gThreatUnit.
int CountSpottedEnemies(int unit);
// Pairs infantry with carriers for a computer side that attacks.
void PairInfantryWithCarriers(int side);
// Carrier partners name each other. Unpairing a unit also clears its
// partner's link back to it; pairing two units first unpairs both from
// whatever partners they had.
void UnpairCarrierPartner(int unit);
void PairCarrierPartners(int a, int b);
// Hexes to the nearest Ready or Pinned enemy that is not an off-map
// class; 999 none. The distance routines reset gThreatUnit to -1.
int NearestEnemyDistance(int unit);
// The same among the enemies not hidden; enemy -1 when none.
int NearestVisibleEnemy(int unit, int16_t* enemy);
// Both in one pass over the records: returns NearestEnemyDistance's answer
// and leaves NearestVisibleEnemy's in *visibleDistance and *enemy.
int NearestEnemyAndVisible(int unit, int* visibleDistance, int16_t* enemy);
// The unit records the distance routines have looked at so far: a measure
// of their work that the machine's load does not move (the benchmarks read
// it).
extern uint64_t gNearestEnemyRecords;
// While on, the distance routines read only the records of the enemy's
// side, listed once for as long as no record is given a side and the units
// in play do not grow in number (the computer's turn sets it for its
// length: it asks for the nearest enemy of every unit, pass after pass).
// Each switch forgets the lists.
void KeepSideLists(bool keep);
// Minelet weapons knocked out where they do not belong; units in deep water
// drown.
void PhaseEndUnitSweep();
