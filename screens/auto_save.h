// The battle saved to saved-game slot 0 as the orders phase opens and when
// the player ends the turn.
#pragma once
#include <cstdint>

// The title the auto-save writes beside slot 0.
extern const char kAutoSaveTitle[];

// Nothing in a turn-file game. Writes the slot's title file (120 bytes)
// and the container with the recorder's channels, so that the next player
// can replay the turn. A title file or container that cannot be written is
// reported on the message line; returns whether the save was made.
bool AutoSave(int16_t side);
