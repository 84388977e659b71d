/*
 * A linear congruential generator whose state every draw advances. RandomBelow masks its 15-bit
 * outputs and rejects those out of range, and RollDie and RandomSpread build on it. Beside it sit
 * the date window test and a rounded point distance.
 */
#include "world/random.h"

#include <cmath>
#include <cstdlib>

#include "world/scenario.h"

uint32_t gRandomState = 1;
uint32_t gRandomHighWord = 0;

int RandomNext() {
  // Multiplier 22695477 and increment 1, taken modulo 2^32 by unsigned wraparound; bits 16 to 30
  // form the result.
  gRandomState = gRandomState * 22695477u + 1u;
  return static_cast<int>((gRandomState >> 16) & 0x7FFF);
}

void RandomSeed(uint32_t seed) {
  gRandomState = seed;
  gRandomHighWord = 0;
  RandomNext();
}

int16_t RandomBelow(int16_t n) {
  if (n <= 0) return 0;
  // Smallest all-ones mask above n: n = 100 gives 127, while any n above 16383 keeps 32767.
  int mask = 32767;
  for (int m = 1; m <= 16383; m = m * 2 + 1) {
    if (m > n) {
      mask = m;
      break;
    }
  }
  int r;
  do {
    r = RandomNext() & mask;
  } while (r >= n);
  return static_cast<int16_t>(r);
}

int RandomSpread(int16_t n) {
  const int plus = RandomBelow(n);
  const int minus = RandomBelow(n);
  return plus - minus;
}

int16_t RollDie(int16_t n) {
  if (n == 0) return 0;
  return static_cast<int16_t>(RandomBelow(n) + 1);
}

bool DateInWindow(int month, int year, int16_t fromMonth, int16_t fromYear, int16_t toMonth,
                  int16_t toYear) {
  if (year > toYear || year < fromYear) return false;
  if (year == fromYear && month < fromMonth) return false;
  if (year == toYear && month > toMonth) return false;
  return true;
}

bool InDateWindow(int16_t fromMonth, int16_t fromYear, int16_t toMonth, int16_t toYear) {
  return DateInWindow(gScenario.month, gScenario.year, fromMonth, fromYear, toMonth, toYear);
}

int16_t PointDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int64_t dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
  const int64_t s = dx * dx + dy * dy;
  // The square root to the nearest whole number, halves rounded down. The
  // floating-point root of a sum this small is off by at most one either
  // way; the two loops put it right.
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(s)));
  while (r * r > s) --r;
  while ((r + 1) * (r + 1) <= s) ++r;
  // Worked example: s = 2 gives 1, and s = 3 gives 2, since 1 + 1 < 3.
  return static_cast<int16_t>(r * r + r < s ? r + 1 : r);
}
