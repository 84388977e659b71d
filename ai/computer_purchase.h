// The computer's force purchase: a side the computer plays spends the points
// it is allowed (gAllowed) on formation types named by its pick list, with
// chances, point thresholds and counters per purchase role, and a defending
// side buys mines in the same passes.
#pragma once
#include <cstdint>

// Buys the battalion headquarters (formation type 1) for the side, as far as
// the points allowed cover it.
void BuyCommandFormation(int side);
// The whole purchase of the side (0 or 1) whose nation is given; gAllowed
// must be set. Ends with gSpent holding what was spent (the command
// formation not charged, one point per purchase pass charged) and gMineBuy
// the mines bought. Does nothing for a side outside 0..1.
void ComputerPurchase(int16_t side, int16_t nation);
