// The hex map the rules read: its size and the per-hex records. Every layer
// is indexed by column then row (x * 200 + y), whatever the map's own size.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kMapColumns = 160;
constexpr int kMapRows = 200;

#pragma pack(push, 1)
struct HexRecord {
  int16_t height;         // 0: ground height; -1 shallow water, -2 and below deep
  int16_t obstacle;       // 2: obstacle height above the ground
  int16_t sightCost;      // 4: charged when a sight line passes below the obstacle's top
  uint8_t mark;           // 6: display mark, 0 reachable or selected
  uint32_t flags;         // 7: terrain flag word
  uint8_t reserved11[2];  // 11
  uint8_t smoke;          // 13: 0..100 density, 101 burning, 102 burning wreck
  uint8_t label;          // 14: place label number, 0 none
};
#pragma pack(pop)
static_assert(sizeof(HexRecord) == 15);
static_assert(offsetof(HexRecord, smoke) == 13);

extern int32_t gMaxX;  // map width in hexes, at most 160
extern int32_t gMaxY;  // map height in hexes, at most 200
extern HexRecord gBlock[kMapColumns][kMapRows];
