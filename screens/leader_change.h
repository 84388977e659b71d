// The message boxes of the after-battle experience pass: a formation's new
// commander, and a unit that has grown more experienced.
#pragma once
#include <cstdint>

// kind 1 promoted, 2 replaced. A replacement, a turn-file game, and a unit
// that is not in use or an auxiliary show nothing.
void ShowLeaderChange(int16_t leader, int16_t formation, int16_t unit, int kind);
// The unit's new experience band, badge and armour over the map.
void ReportUnitImprovement(int16_t unit);
