// The computer's turn for one side: every formation the computer controls
// holds, fires, moves and rallies by the computer's rules, unit by unit and
// pass by pass, acting only through the battle rules.
#pragma once
#include <cstdint>

void ComputerTurn(int side);
// The movement passes the last computer turn ran (0 when it ended early).
extern int gComputerTurnPasses;

// The parts of the turn a test can look at on their own.
// The chance (0-100) that a held formation is released this turn.
int ReleaseChance(int side);
// The hold turn a formation of a Delay side gets on the first turn.
int DelayHoldTurn(int length);
// The fire sweeps' search: the lowest-numbered enemy in sight within a hex,
// failing that within two hexes or (withHelicopters) a helicopter farther
// off that one of the unit's weapons can reach. It becomes the unit's
// order; -1 when there is none.
int SweepTarget(int unit, bool withHelicopters);
