/*
 * Keeps the turn-file scrambler's key bytes in one global that starts as the built-in set.
 * SetScrambleKeys decodes the text into a local array and copies it into the global only after
 * every digit pair is valid, so a rejected text leaves the previous keys in use.
 */
#include "runtime/scramble_keys.h"

#include <cstring>

namespace {

// Any fixed bytes serve; they only have to be the same for both players.
constexpr ScrambleKeys kBuiltInScrambleKeys = {0x3D, 0x91, 0x5E, 0xC2, 0x17, 0x6B, 0xA4, 0x28, 0xF3,
                                               0x4C, 0x85, 0x1A, 0xD9, 0x62, 0xB7, 0x0E, 0x73, 0xE8,
                                               0x39, 0x9C, 0x54, 0xCB, 0x26, 0x8F, 0x41};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ScrambleKeys gScrambleKeys = kBuiltInScrambleKeys;

bool SetScrambleKeys(const char* hex) {
  if (!hex || !hex[0]) {
    gScrambleKeys = kBuiltInScrambleKeys;
    return true;
  }
  if (std::strlen(hex) != 2 * kScrambleKeyCount) return false;
  ScrambleKeys keys;
  for (int i = 0; i < kScrambleKeyCount; ++i) {
    const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // The high digit comes first in each pair, so "A7" gives 10 * 16 + 7 = 167.
    keys[i] = static_cast<uint8_t>(high * 16 + low);
  }
  gScrambleKeys = keys;
  return true;
}
