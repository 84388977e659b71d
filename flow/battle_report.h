// The battle report: both sides' losses and scores, the result level each
// side earned, looks at the units and the final positions, and the text
// that goes with the result.
#pragma once

// Ranks gScenario.score into gScenario.result and runs the report screen.
// A battle the player ended from the orders screen is not reported (unless
// the debug setting is on).
void BattleReport();
