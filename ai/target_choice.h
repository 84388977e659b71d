// Which enemy a computer unit aims at while the computer moves its units.
#pragma once
#include <cstdint>

// Scores every enemy the unit sees and makes the best the unit's order
// (ORDER_NONE when there is none). Returns that enemy's score, -1 when none.
// pass is the movement pass (0-9) of the computer turn: early passes leave
// targets that are not worth a shot yet.
int16_t ChooseComputerTarget(int unit, int pass);
// 1 when one of the unit's four weapon slots holds a guided anti-tank
// missile (weapon classes 13, 20 and 21).
uint8_t CarriesAtgm(int unit);
