// Making a live unit and its leader from an order-of-battle unit type, and
// pricing it: troop quality by nation and year, leader names and ratings,
// the purchase cost, and the class tests that tell aircraft apart.
#pragma once
#include <array>
#include <cstdint>

// Command type of a leader: 0 infantry, 1 artillery and observers, 2 armour
// and the rest. Above 2 all three ratings are primary.
enum CommandType : int { COMMAND_INFANTRY = 0, COMMAND_ARTILLERY = 1, COMMAND_ARMOUR = 2 };

constexpr int kYearClasses = 13;
// Troop quality by nation (row 0..99) and year class (column 0..12),
// row-major: entry = nation * 13 + year class.
extern const std::array<int16_t, 100 * kYearClasses> gBaseExperience;
extern const std::array<int16_t, 100 * kYearClasses> gBaseMorale;

// Modifiers of the order-of-battle formation type being bought; every
// CreateUnit adds them, whoever calls it, until the next purchase sets them.
extern int8_t gFormExpMod;
extern int8_t gFormMoraleMod;
// Copied into each new unit; the computer purchase sets it while it buys.
extern uint8_t gCompBuyTag;
// Copied into each new unit's garrison field: the computer purchase sets it
// while it buys formations meant to hold objectives, which the computer's
// deployment then posts there and never loads into transports.
extern uint8_t gGarrisonBuy;

// Year class 0..12 of the battle year in the scenario header.
int YearClass();
// The nation whose tables, names and flag a new unit of the side takes:
// the home nation in captured mode, else the side's nation. -1 for a side
// outside 0..1.
int QualityNation(int side);
// The command type a leader of that class gets.
int CommandTypeOf(uint8_t unitClass);

bool IsHelicopterClass(uint8_t unitClass);
bool IsAircraftClass(uint8_t unitClass);
bool IsStrikeAircraftClass(uint8_t unitClass);
bool IsNeverCoreClass(uint8_t unitClass);
// Over the formation's filled slots and one level of the sub-formations they
// name, in the order of battle held in gOobBuffer. directOnly skips the
// sub-formation slots.
bool FormationHasHelicopter(int formationType);
bool FormationHasAircraft(int formationType);
bool FormationHasStrikeAircraft(int formationType, bool directOnly);

// Gives the leader record a name of the side's quality nation that has not
// been given out yet, as far as one can be found.
void PickLeaderName(int side, int16_t leader);
// Fills the leader record with the unit's number for a side and returns the
// number; -1 (nothing written) for a unit number outside the table.
int16_t CreateLeader(int side, int commandType, int rank, int16_t unit);
// Every formation in use: commander = headquarters unit; a formation whose
// headquarters has left takes its first member; members numbered 0, 1, 2 ...
// in unit order.
void RenumberFormations();
// The cost scaled by bands of experience and morale; at least 1.
int ScaleCostByQuality(int morale, int experience, int baseCost);
// Price of a unit type of that order-of-battle cost bought by the side with
// the formation's modifiers; at least 1.
int PurchaseCost(int baseCost, int side, int moraleModifier, int experienceModifier);
// What the purchase screen shows as the side's base experience and morale.
int BaseExperience(int side);
int BaseMorale(int side);
// Fills the unit record (taken for the side with AllocUnitSlot) from entry
// unitType of the order of battle of the side's nation, with a leader when
// asked. False when the type cannot be had: the record then stays taken with
// class 0 and no type slot, for the caller to free.
bool CreateUnit(int16_t unit, int16_t unitType, int side, int withLeader);
