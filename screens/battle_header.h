// The battle's turn, visibility and length at the right of the message bar.
#pragma once

// Draws over whatever the message bar holds; neither wipes nor presents.
// In the scenario editor the location's name stands in place of the turn.
void DrawBattleHeader();
