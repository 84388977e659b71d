// The change unit menu: a unit replaced by another type of its nation.
#pragma once
#include <cstdint>

// Returns when the player presses Exit. In a campaign only compatible types
// are offered, paid from the campaign money; in the scenario editor
// (gEditorMode) the types are chosen by page and nothing is paid.
void ChangeUnitScreen(int16_t unit);

// The page a unit class is listed on: 1 Armour, 2 Artillery, 3 Infantry,
// 4 Misc, 0 none.
int ChangeUnitPage(uint8_t unitClass);
// Whether, in a campaign, a unit of class `from` may become a type of class
// `to`. commandUnit: the unit is its side's first unit; navalGun: the type's
// first weapon is naval artillery.
bool CampaignChangeAllowed(uint8_t from, bool commandUnit, uint8_t to, bool navalGun);
// Whether, in the editor with that page shown, a unit of class `from` may
// become a type of class `to`.
bool EditorChangeAllowed(uint8_t from, bool commandUnit, int page, uint8_t to);
