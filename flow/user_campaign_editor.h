// The user campaign editor: the node table of a campaign of linked scenarios.
#pragma once

#include "ui/toolkit.h"

// Edits campaign slot `slot` (clamped to 0..1000); the campaign file is
// written only by SAVE.
void UserCampaignEditor(int slot);

// One page of 25 slot titles as text buttons 500..524 of the menu (slot =
// first + i), under the list's title: kind 0 saved games, 1 scenarios,
// 2 user campaigns; PREVIOUS (600) and NEXT (601) where the list goes on.
void SlotListPage(Menu* menu, int kind, int first);
