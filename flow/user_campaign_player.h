// Playing a user campaign node by node: the opening, each node's battle on
// its stored map with the force carried over, the result's branch to the
// next node, and the briefing texts before and after the battles.
#pragma once
#include <cstdint>

// Runs or resumes the campaign (clamped to 0..1000); returns when it ends
// or the player leaves it.
void UserCampaignLoop(int campaign);

// The briefing of a node: kind 0..4 after a result of -2..2, 5 before the
// battle. True to go on; false when the player chose Exit (offered only
// withExit; without it the screen always answers true).
bool UserCampaignBriefingScreen(int campaign, int node, int kind, const char* caption, bool withExit);

// The pop-up the campaign screens report with: colour 15 (an error) or 12,
// framed in 14, the text centred; waits for a key or a click (wait), else
// stays a second or until one comes.
void UserCampaignMessage(const char* text, int colour, bool wait);
