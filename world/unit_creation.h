// Unit creation services the unit tables call: leaders, formation member
// numbering and cost by troop quality.
#pragma once
#include <cstdint>

// Command type of a leader: 0 infantry, 1 artillery and observers, 2 armour
// and the rest.
enum CommandType : int { COMMAND_INFANTRY = 0, COMMAND_ARTILLERY = 1, COMMAND_ARMOUR = 2 };

// Fills the leader record with the unit's number for a side; -1 (nothing
// written) for a unit number of 1000 or more.
int16_t CreateLeader(int side, int commandType, int rank, int16_t unit);
// Every formation in use: commander = headquarters unit; a formation whose
// headquarters has left takes its first member; members numbered 0, 1, 2 ...
// in unit order.
void RenumberFormations();
// The cost scaled by bands of experience and morale; at least 1.
int ScaleCostByQuality(int morale, int experience, int baseCost);
// Fills the free unit record slot from entry `entry` of the order of
// battle of the side's nation.
void CreateUnit(int16_t slot, int16_t entry, int side, int setAmmunition);
