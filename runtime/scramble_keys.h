// The turn-file scrambler's keys: a setting ("TurnFileKeys" of the game's
// settings file) with built-in keys as its default.
#pragma once
#include <array>
#include <cstdint>

// The key bytes of the scrambler past the tag. Both players of a game need
// the same ones: files scrambled with other keys do not load.
constexpr int kScrambleKeyCount = 25;
using ScrambleKeys = std::array<uint8_t, kScrambleKeyCount>;
extern ScrambleKeys gScrambleKeys;
// From 50 hexadecimal digits; null or "" restores the built-in keys; any
// other text keeps the keys and gives false.
bool SetScrambleKeys(const char* hex);
