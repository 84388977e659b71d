// The after-battle looks at the forces: a side's unit roster and the review
// of the end-of-battle positions.
#pragma once

// The roster of the side's units; returns when the player leaves it.
void UnitRosterScreen(int side, int flag);
// The end-of-battle positions of both sides; returns when the player
// leaves it.
void ReviewMapScreen();
