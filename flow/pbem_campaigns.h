// The turn-file campaign menu and its set-up.
//
// The menu lists the 90 slots of the turn-file campaign registry in three
// pages of 30, shows one slot's information and opens the set-up form for a
// new campaign. The registry is read when the menu opens; it is written when
// the menu closes only if a slot changed.
#pragma once
#include <cstdint>

struct Button;

void PbemCampaignsMenu();

// The rows of the menu's current page and its page buttons, the row of the
// selected slot (-1: none) highlighted.
void PbemListPage(int16_t selectedSlot);
// One row: the slot's number and description and its button (500 + row).
void PbemListRow(int slot, int row, bool highlighted);
// Draw hook of the highlighted row.
void SelectedPbemRowColours(Button* button);

// The registry's record of the slot shown in the row of the current page.
void PbemSlotInfoScreen(int slot, int row);

// The set-up form "CAMPAIGN SET UP": true after CONTINUE, which writes the
// campaign fields of the scenario header; false after EXIT (gAbortFlag set).
// The slot and row of the menu's selection (-1: none) are not used.
bool PbemCampaignSetup(int slot, int row);

// Fills gSaveTitle with the slot's description from
// "PBEM Games/PBEMCAMP%.3d.cmt" (at most 199 characters), or with
// "PBEM Campaign - %.3d (empty)" for a slot 0..89 without one.
void ReadPbemCampaignComment(int16_t slot);
