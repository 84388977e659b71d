// The end of a battle: victory points and losses of both sides from the
// state of the map, the result level each side earned, and whether a side
// has lost its commanding unit.
#pragma once
#include <cstdint>

// Result levels kept per side in gScenario.result.
enum ResultLevel : int16_t {
  RESULT_DECISIVE_DEFEAT = -2,
  RESULT_MARGINAL_DEFEAT = -1,
  RESULT_DRAW = 0,
  RESULT_MARGINAL_VICTORY = 1,
  RESULT_DECISIVE_VICTORY = 2,
};
// The end-of-battle text of a level is this plus the level (1001..1005).
constexpr int kEndTextBase = 1003;

// Loss categories the report shows: the class table's broad categories,
// with combat aircraft and the other flying classes split off.
enum LossCategory : int {
  LOSS_AFV = 1,
  LOSS_APC = 2,
  LOSS_ARTILLERY = 3,
  LOSS_SOFT_VEHICLE = 6,
  LOSS_COMBAT_AIRCRAFT = 8,
  LOSS_AIR_TRANSPORT = 9,
};
int LossCategoryOfClass(uint8_t unitClass);

// Side 0's level from the two scores (side 1's is its negative). The tests
// run from side 0's decisive victory down, so 0 to 0 is side 0's decisive
// victory.
int16_t ResultLevelOfSide0(uint32_t score0, uint32_t score1);

// Scores the battle into gScenario (scores, men and units lost) without the
// report; false when the player left the battle and nothing was scored.
bool TallyBattleScore();
// Scores the battle and shows the battle report.
void ScoreBattle();

// Whether the side's commanding unit (its first unit in use) is lost. A side
// with no unit in use has lost it.
bool CommanderLost(int side);
