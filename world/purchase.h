// Buying forces by formation: an order-of-battle formation type is expanded
// into the unit types in service at the battle date, priced, and bought as
// formation records and units with graded leaders, charged against the
// side's points. Also the tables the purchase lists are filtered with, the
// side's force value and the removal of a bought formation.
#pragma once
#include <cstdint>

constexpr int kBuyListEntries = 60;

// One unit of the purchase work list. Entries of one group become one
// formation record; group 0 holds the units the bought formation type names
// directly, each expanded sub-formation the next number.
struct BuyEntry {
  int16_t unit;       // order-of-battle unit index, 0 = nothing found
  int16_t group;
  int16_t formation;  // order-of-battle formation, on the first entry of a group
};

// Valid from one ExpandFormationType to the next.
extern BuyEntry gBuyList[kBuyListEntries];
// Built for one side and date by BuildAvailableUnitTables.
extern uint8_t gUnitAvailable[1000];
extern int16_t gClassCheapest[256];
// Set while the campaign rebuild screen is open.
extern uint8_t gRebuildMode;
// Why the last expansion or purchase passed over something the order of
// battle holds (a slot naming nothing, a file that cannot be read); empty
// when nothing was passed over. For the caller's message.
extern char gPurchaseNote[160];

// Fills gBuyList for the side's nation at the battle date and returns the
// total price of its entries; 0 with an empty list when the formation type is
// not in service (or the order of battle cannot be read).
int32_t ExpandFormationType(int formationType, int side);
// Buys what gBuyList holds; the list must come from ExpandFormationType of
// the same formation type and side.
void BuyFormation(int side, int formationType);
void BuildAvailableUnitTables(int side);
// The cheapest available type of the class of the formation type's first
// unit (of its first sub-formation's first unit when that comes first); 0 for
// none.
int16_t RepresentativeUnit(int formationType);
// Sum of the cost fields of the side's units in use.
int32_t ForceValue(int side);
// The core of a deletion once it is allowed: frees every unit of the side in
// the formation, gives back their costs (to gAllowed when refund is set, else
// off gSpent) and an air strike where one was bought, hands the formations
// under its HQ to its superior HQ and releases the record.
void RemoveBoughtFormation(int16_t formation, int side, bool refund);
// Where the purchased-force list page starts after deletedUnit's formation
// went; -1 when the page before must be shown.
int16_t ListAnchorAfterDelete(int16_t firstShown, int16_t nextPageFirst, int16_t deletedUnit);
