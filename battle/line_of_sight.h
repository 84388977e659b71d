// Who sees whom: the spotting matrix, the hidden flags of units, and the
// range and sight-line queries the fire, artillery, air and screen code ask.
#pragma once
#include <cstdint>

#include "save/save_blocks.h"  // gLosList[spotter][seen], saved with every game
#include "world/hexgeom.h"
#include "world/map_objects.h"

enum SpottingMode : int {
  SPOT_MOVED = 1,    // who sees the unit (reaction and return fire), then what it sees
  SPOT_FIRED = 2,    // who sees the unit (reaction fire)
  SPOT_REFRESH = 3,  // what the unit sees; never hides it
};

// Set while the deployment screen is open: spotting refreshes do nothing.
extern uint8_t gSpottingSuspended;
// Set while a refresh runs; a nested refresh (through reaction fire) returns
// at once.
extern uint8_t gSpottingBusy;
// ThermalSight of the pair SpotValue or ConcealValue is working on; 0
// outside them.
extern uint8_t gThermalSight;

// Reaction fire of the spotting pass; DecideOpFire unless a test watches
// the pass.
using ReactionFireFn = int16_t (*)(int16_t firer, int16_t target);
extern ReactionFireFn gReactionFire;

// False only when the pass is known to have changed nothing: a
// SPOT_REFRESH that left every entry of the spotting table, every hidden
// flag and every movement signature as it found them and destroyed no
// unit. Run again on the same state it would change nothing again.
bool UpdateSpotting(int unit, int mode, int includeRouted = 0);

// Range in hexes from unit spotter to unit target when the target can be
// seen, else 999; 0 in the same hex. A negative target names the hex
// (-target, y).
int LosRange(int spotter, int target, int y = 0);
// Hex distance of two units, each at its carrier's hex when carried; 100
// when both are off the map, 0 for an index of 1000 or more.
int UnitRange(int a, int b);
// The same measure between the map places of two such units.
inline int PlacesRange(const MapObject& a, const MapObject& b) {
  if (a.x == -1 && a.y == -1 && b.x == -1 && b.y == -1) return 100;
  return HexDistance(a.x, a.y, b.x, b.y);
}
// The unit whose map position UnitRange measures from for a unit: its
// outermost carrier while it rides one, else the unit itself.
int RangePlace(int unit);
int HexRange(int x1, int y1, int x2, int y2);
// The larger of the battle's visibility and the unit's vision.
int VisionRange(int unit);
// The sight-line budget: the larger of visibility + 1 and the unit's
// vision, at most 30.
int SightBudget(int unit);
int ThermalSight(int spotter, int target);
// Height of the unit's eyes: its altitude when airborne, else its hex's
// ground + 3; 0 off the map.
int UnitEyeHeight(int unit);
// The spotter sees the target when SpotValue >= ConcealValue and LosRange
// is below 999.
int SpotValue(int spotter, int target);
int ConcealValue(int spotter, int target);
