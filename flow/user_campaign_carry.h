// The force a user campaign carries from battle to battle: before a node's
// battle, its stored battle is loaded and the unit, leader, formation and
// map-object tables are rebuilt to hold the player's own force (or, at the
// start of a fixed-core campaign, the node's own side 0), the node's
// auxiliaries and the node's enemy, renumbered into one consistent set.
#pragma once
#include <cstdint>

// Set by the user campaign loop around its second merge of a node: the
// auxiliaries came with the first and are not added again.
extern uint8_t gSecondMerge;
// Set when the last merge was refused because the merged force would not
// fit the unit or formation tables; the tables then hold the node's stored
// battle as loaded and the campaign cannot go on.
extern uint8_t gCarryOverRefused;
// Why, naming the counts.
extern char gCarryOverMessage[128];

// True when the node's stored battle was loaded and the tables rebuilt.
// fixedCoreStart: a fixed-core campaign at its first merge, whose side 0
// comes from the stored battle.
bool CarryOverUserCampaignForce(int campaign, int node, bool fixedCoreStart);
