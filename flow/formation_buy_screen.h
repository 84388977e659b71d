// The formation screen of the purchase: what a formation type becomes at the
// battle date, the other types in service for each class in it, and BUY.
#pragma once
#include <cstdint>

// Runs until EXIT, or until a purchase leaves no room for another.
void FormationBuyScreen(int16_t side, int16_t formationType);
// The two-line notice of a formation type with nothing to buy at the date,
// for two seconds or until a key or click.
void NoUnitsMessage();

// Where the first unit's picture goes (640 x 480 layout) when the list of
// the formation's units ended at listEnd and the alternatives at
// alternativesEnd; false when it is not shown. Below a short list the
// picture would lie under the unit's page, which starts right after the
// list: then it goes under the alternatives, where they leave room.
bool FormationPortraitPlace(int listEnd, int alternativesEnd, int* x, int* y);
