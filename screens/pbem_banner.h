// The turn-file security state shown in the message bar of the battle
// screens.
#pragma once
#include <cstdint>

// Nothing outside turn-file games. wait 0 shows the banner for 2 seconds,
// wait 1 until a key is pressed.
void PbemSecurityBanner(uint8_t wait);

// Either of the two turn-file passwords is set.
bool IsEmailGame();
