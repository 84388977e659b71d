// Unit messages and the status text every unit read-out prints.
#pragma once
#include <cstdint>

// Status words by index: 0..6 are the unit status values, 7 "Buttoned",
// 8 "Immobilised", 9 "Passenger".
extern const char* const gStatusWords[10];

// The unit's status text, with the moving speed when withSpeed is 1. One
// shared buffer, overwritten by every call: print or copy it first. May set
// hexesMoved of an immobilised unit to 0.
const char* UnitStatusText(int unit, int withSpeed);

// The short status word the formation screens list, with ",R[nn]" for a
// reinforcement when mark is 1. Shares UnitStatusText's buffer. May set
// hexesMoved of an immobilised unit to 0.
const char* UnitStatusWord(int16_t unit, uint8_t mark);

// 1 for the ski classes (162..169).
uint8_t IsSkiClass(int16_t unit);

// A one-line message about the unit in the message bar, the message pause,
// then the unit's information panel again. The text is cut at 503
// characters.
void UnitMessage(int unit, const char* format, ...) __attribute__((format(printf, 2, 3)));
