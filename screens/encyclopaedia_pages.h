// The data page of one unit type of the loaded order-of-battle file: the
// full page of the encyclopaedia (beside its list and as its hover page)
// and the compact page the hover line and the purchase screens show beside
// their lists. Pages print on the current pane at the page origin
// (gHoverPageX, gHoverPageY); the caller has wiped the box behind them.
#pragma once
#include <cstdint>

#include "world/scenario.h"

// 1 while the encyclopaedia runs: unit pages take their full layout.
inline uint8_t& gEncyclopaediaMode = gInEncyclopaedia;

// side -1 prints the file's cost, side 0 or 1 that side's purchase price of
// it; fromPurchase 1 from the purchase screen (its column header ink). A
// fixed-wing aircraft's compact page is AircraftTypePage.
void EncyclopaediaUnitPage(int16_t entry, int16_t side, uint8_t fromPurchase);
void AircraftTypePage(int16_t entry);
