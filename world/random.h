// The game's one random generator, the rounded point distance and the
// battle date window.
#pragma once
#include <cstdint>

extern uint32_t gRandomState;  // 1 at start
// The high word of the 64-bit step some rules draw with (RandomModulo); the
// low word is gRandomState. 0 after seeding.
extern uint32_t gRandomHighWord;

int RandomNext();                // 0..32767
void RandomSeed(uint32_t seed);  // sets the state and discards one value
int16_t RandomBelow(int16_t n);  // 0..n-1; 0 for n <= 0
int16_t RollDie(int16_t n);      // 1..n; 0 for n == 0, 1 for n < 0
// RandomBelow(n) - RandomBelow(n) with the added value drawn first. Written
// as one expression the two draws would come in the compiler's order, and a
// seeded battle would play out differently under another compiler.
int RandomSpread(int16_t n);

// Years as years since 1900; ends included. Reads the battle's date.
bool InDateWindow(int16_t fromMonth, int16_t fromYear, int16_t toMonth, int16_t toYear);
// The same test for a given month and year.
bool DateInWindow(int month, int year, int16_t fromMonth, int16_t fromYear, int16_t toMonth,
                  int16_t toYear);
int16_t PointDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
