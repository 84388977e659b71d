// Keeping the map's tables in step with the units and marks standing on it.
#pragma once
#include <cstdint>

// Amphibious tanks on water take their swimming picture, keeping the hull
// and turret icons they had; back on land they show those again. Wrecks
// keep whatever icon they have.
void UpdateDdTanks();
// While kept (the computer's turn), the amphibious tanks are listed once and
// only they are looked at, the list made again after a unit record is given
// a side (as units are created) or the loop bound moves: the pictures follow
// every move the turn makes without reading every unit's record each time.
// Keeping, or ending it, forgets the list.
void KeepDdTankList(bool keep);
// For tests: every kept list used is compared with the units' classes as
// they stand; the lists found different are counted here.
extern bool gCheckKeptDdTanks;
extern uint64_t gKeptDdTanksWrong;
// The dug-in flag goes from every hex of the map no live dug-in mark stands
// on, so that a loaded battle shows no position nobody dug.
void ClearOrphanDugInFlags();
