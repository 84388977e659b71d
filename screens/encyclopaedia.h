// The encyclopaedia of one nation's unit types: a list of the types of its
// order-of-battle file, 29 to a page, in the order the player chose, with
// the hovered type's picture and page beside it; a click opens the unit
// information screen. Its sort selection screen sets the order and the date
// filter.
#pragma once
#include <cstdint>

// Sort key: 0 entry number, 1 unit class, 2 unit type, 3 availability date.
extern int16_t gEncSortType;
// 1: only the types available at the battle's date.
extern uint8_t gEncDateFilter;

// Browses the nation given first (side 0's when none); on leaving, side 0's
// nation, its loaded order-of-battle file and the font are those it found.
void EncyclopaediaScreen(int nation = -1);
// Changes gEncSortType and gEncDateFilter.
void EncyclopaediaSortScreen();

// The nation picker of the set-up screens, which stand above this floor:
// it writes the side's choice into the scenario header and returns it. The
// shell installs it; while none is installed the flag button changes
// nothing.
using PickNationScreenFn = uint16_t (*)(int16_t side);
extern PickNationScreenFn gPickNationScreen;

// Lists of order-of-battle entry numbers of the loaded file (-1 where
// empty), changed in place.
// Keeps, in order, the entries in service at the battle's date; the rest
// become -1. Returns how many were kept.
int16_t FilterOobByDate(int16_t* list, int16_t length);
// Stable, by class.
void SortOobByClass(int16_t* list, int16_t length);
// Grouped by unit category 1 to 9 in turn, each group stably by class;
// entries of any other category are dropped and their places at the end
// become -1. Returns how many are left.
int16_t SortOobByType(int16_t* list, int16_t length);
// Stable, by the year and then the month the type came into service.
void SortOobByDate(int16_t* list, int16_t length);
