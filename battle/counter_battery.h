// Counter-battery fire: idle off-map batteries answer the enemy off-map
// units that fired this turn. The reply is resolved without drawing a round.
#pragma once
#include <array>
#include <cstdint>

constexpr int kCounterBatteryEras = 8;
// [nation * 8 + era]: how well a nation's artillery locates enemy batteries,
// 0..6.
extern const std::array<int16_t, 100 * kCounterBatteryEras> gCounterBatteryFactor;

// The era of the table for a battle year (years since 1900).
int CounterBatteryEra(int year);
// The idle batteries of the side reply.
void CounterBatteryFire(int side);
