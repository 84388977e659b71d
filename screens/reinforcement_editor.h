// The scenario editor's reinforcement and auxiliary-unit keys, and the
// messages that refuse what auxiliary units may not do.
#pragma once
#include <cstdint>

// Asks for the unit's reinforcement turn and arrival chance; the unit's
// present hex becomes its arrival hex.
void ReinforcementDataPrompt(int16_t unit);
// Steps the unit's auxiliary status 0 -> 1 -> 2 -> 0 for it and its
// passengers; refused for side 1 and for side 0's headquarters unit.
void ToggleAuxiliaryStatus(int16_t unit);
// Message n (1..6, any other number the general refusal) in the message
// bar, held for a second.
void AuxiliaryUnitMessage(int n);
// The text of message n.
const char* AuxiliaryUnitMessageText(int n);
