// The right panel while the computer plays a side: the side's mission, the
// turn and the side's flag.
#pragma once

// Names of the missions by code.
constexpr int kMissionCount = 8;
extern const char* const gMissionNames[kMissionCount];

// Puts the battle screens' standard panes back and fills the right panel
// with the mission's name, the turn number and the side's flag (side 1
// shows the shared-nation flag when both sides are of one nation). A
// mission outside the table prints no name; a side other than 0 or 1 shows
// no flag.
void DrawMissionPanel(int side, int mission);
