// How a side's formations hang together: the details of one formation as
// the headquarters menu shows them, the structure of a company, and moving
// a platoon under another company.
#pragma once
#include <cstdint>

// Prints the formation's details in the middle of the headquarters menu
// (pane 5): type, name, control, reaction turn, leader, units, and the
// company commanding it or the formations it commands. commandsStart is the
// commanded formation to list from (-1 or 0: from the first). Returns the
// commanded formation at which the list was cut for want of room, -1 when
// it was complete. Changes no data.
int16_t DrawFormationDetails(int16_t formation, int16_t commandsStart);

// The structure of the formation's company (or battle group): its HQ
// platoon, pages of its platoons and the details of the chosen one; before
// the first turn or in the scenario editor a platoon may be cross-attached.
void CompanyStructureScreen(int16_t formation, int16_t side);

// Lists the side's other HQ formations that may take the platoon (a core
// platoon only those with a core HQ unit) and puts the platoon under the one
// assigned: the platoon's superiorHq becomes that company's HQ unit.
// Returns 1 when left with CANCEL, 0 after an assignment or Escape.
uint8_t CrossAttachScreen(int16_t platoon, int16_t platoonHq, int16_t company, int16_t side);
