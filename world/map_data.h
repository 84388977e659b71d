// The hex map the rules read and the map view draws: its size, the tile
// layers, the per-hex records and the generator's scratch data. Every layer
// is indexed by column then row (x * 200 + y), whatever the map's own size;
// only the first gMaxX columns and gMaxY rows belong to the current map.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/hexgeom.h"

constexpr int kMapColumns = 160;
constexpr int kMapRows = 200;
constexpr int kMapTextCount = 100;
constexpr int kMapTextLength = 64;
constexpr int kEdgeTilesPerHex = 6;
constexpr int kSectorColumns = 10;
constexpr int kSectorRows = 8;
constexpr int16_t kBorderClass = 47;

// Terrain flag bits of HexRecord::flags.
enum : uint32_t {
  HEX_FIELD = 1u << 0,
  HEX_SLOPE = 1u << 1,
  HEX_TREES = 1u << 2,
  HEX_STREAM = 1u << 3,
  HEX_STONE_BUILDING = 1u << 4,
  HEX_WOODEN_BUILDING = 1u << 5,
  HEX_ROAD = 1u << 6,
  HEX_PAVED_ROAD = 1u << 7,
  HEX_WOOD_BRIDGE = 1u << 8,
  HEX_STONE_BRIDGE = 1u << 9,
  HEX_SWAMP = 1u << 10,
  HEX_WATER = 1u << 11,
  HEX_ROUGH = 1u << 12,
  HEX_HOLE = 1u << 13,
  HEX_DUG_IN = 1u << 14,
  HEX_FOXHOLE = 1u << 15,
  HEX_MUD = 1u << 16,
  HEX_HEDGEROW = 1u << 17,
  HEX_SNOWDRIFTS = 1u << 18,
  HEX_SOFT_SAND = 1u << 19,
  HEX_TRENCH = 1u << 20,
  HEX_VOLCANIC_SAND = 1u << 21,
  HEX_CLEAR = 1u << 22,
  HEX_TALL_GRASS = 1u << 23,
  HEX_CITY_PAVING = 1u << 24,
  HEX_BIT25 = 1u << 25,  // set by no routine; old maps may carry it
  HEX_GRASS = 1u << 26,
  HEX_RAILWAY = 1u << 27,
  HEX_TRAMLINE = 1u << 28,
  HEX_IMPASSABLE = 1u << 30,
};

#pragma pack(push, 1)
struct HexRecord {
  int16_t height;         // 0: ground height; -1 shallow water, -2 wet beds, -3 deep
  int16_t obstacle;       // 2: obstacle height above the ground
  int16_t sightCost;      // 4: charged when a sight line passes below the obstacle's top
  uint8_t mark;           // 6: display mark: non-zero draws the hex shaded
  uint32_t flags;         // 7: terrain flag word
  uint8_t reserved11[2];  // 11: kept as a loaded map has them
  uint8_t smoke;          // 13: 0..100 density, 101 burning, 102 burning wreck
  uint8_t label;          // 14: place label number, 0 none
};

// Edge overlays of a hex: the first count tiles are drawn in order over the
// base tile.
struct EdgeRecord {
  uint8_t count;
  int16_t tiles[kEdgeTilesPerHex];
};
#pragma pack(pop)
static_assert(sizeof(HexRecord) == 15);
static_assert(offsetof(HexRecord, smoke) == 13);
static_assert(sizeof(EdgeRecord) == 13);

extern int32_t gMaxX;  // map width in hexes, at most 160
extern int32_t gMaxY;  // map height in hexes, at most 200
extern HexRecord gBlock[kMapColumns][kMapRows];

// Tile layers: file * 250 + frame, -1 none (gTerrain is always set).
extern int16_t gTerrain[kMapColumns][kMapRows];
extern int16_t gRiver[kMapColumns][kMapRows];
extern int16_t gRoad[kMapColumns][kMapRows];
extern int16_t gPaved[kMapColumns][kMapRows];
extern int16_t gField[kMapColumns][kMapRows];
extern int16_t gSmoke[kMapColumns][kMapRows];
// Terrain class of each hex, an index into gTerrainClass.
extern int16_t gTerId[kMapColumns][kMapRows];
extern EdgeRecord gEdge[kMapColumns][kMapRows];
// Place labels: text n is label number n; 64 bytes, NUL-terminated.
extern char gMapText[kMapTextCount][kMapTextLength];

// Battle layers a map reset clears.
extern uint8_t gMine[kMapColumns][kMapRows];
extern uint8_t gWire[kMapColumns][kMapRows];
extern uint8_t gMineDetect[kMapColumns][kMapRows];
extern uint8_t gDragon[kMapColumns][kMapRows];
// Counts the changes to the hex layers the movement costs read (terrain
// flags and heights, minefields, wire, dragon's teeth): costs worked out
// from them hold while the count stays as it was. Every writer of those
// layers during a battle notes its change, here or at its hex below.
extern uint32_t gMapLayerChanges;
inline void NoteMapLayerChange() { ++gMapLayerChanges; }
// A change of those layers at one hex that leaves its height, obstacle and
// sight cost as they were (a crater, a mine found, wire cut, a bridge
// fallen): what was worked out for the other hexes holds, and sight lines,
// which read none of it, hold too. The last kHexLayerNoteCount hexes noted
// are kept, in order, as hex indexes (x * kMapRows + y).
constexpr uint32_t kHexLayerNoteCount = 1024;  // a power of two: the count may wrap
static_assert(kMapColumns * kMapRows <= 65536 && (kHexLayerNoteCount & (kHexLayerNoteCount - 1)) == 0);
extern uint32_t gHexLayerNotes;  // the hexes noted so far
extern uint16_t gHexLayerNoted[kHexLayerNoteCount];
void NoteHexLayerChange(int x, int y);
// Calls visit(hex index) for each hex noted since `mark` (gHexLayerNotes as
// it stood then); false, visiting none, when more were noted since than are
// kept.
template <typename Visit>
bool ForEachHexLayerChangeSince(uint32_t mark, Visit visit) {
  if (gHexLayerNotes - mark > kHexLayerNoteCount) return false;
  for (uint32_t n = mark; n != gHexLayerNotes; ++n) visit(int{gHexLayerNoted[n % kHexLayerNoteCount]});
  return true;
}
// Counts the changes to the smoke of the hexes, by blocks of 8 x 8 hexes:
// sight lines read the smoke besides the layers above, and a line traced
// while the counts of the blocks around it stay as they were holds.
constexpr int kSmokeBlock = 8;
constexpr int kSmokeBlockColumns = (kMapColumns + kSmokeBlock - 1) / kSmokeBlock;
constexpr int kSmokeBlockRows = (kMapRows + kSmokeBlock - 1) / kSmokeBlock;
extern uint32_t gSmokeChanges[kSmokeBlockColumns][kSmokeBlockRows];

// Generator scratch data, not saved.
extern uint8_t gCityArea[kMapColumns][kMapRows];
extern uint8_t gSectorPlan[kSectorColumns * kSectorRows];  // column * 8 + row
extern uint8_t gSectorUse[kSectorColumns * kSectorRows];

extern int16_t gGroundSet;    // terrain class of the map's plain ground
extern int16_t gPavingClass;  // 47, 482 or 483

// True inside the storage of the layers (not only the current map).
inline bool InMapStorage(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(kMapColumns) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(kMapRows);
}
// True on the playable map (inside the border ring) and inside the storage,
// so that the layers may be read there.
inline bool OnPlayableMap(int x, int y) { return !IsOffMap(x, y) && InMapStorage(x, y); }

// A hex's smoke (0..100 density, 101 burning, 102 a burning wreck), set and
// counted in gSmokeChanges: every writer of the smoke during a battle sets
// it here.
inline void SetHexSmoke(int x, int y, int smoke) {
  if (!InMapStorage(x, y) || gBlock[x][y].smoke == smoke) return;
  gBlock[x][y].smoke = static_cast<uint8_t>(smoke);
  ++gSmokeChanges[x / kSmokeBlock][y / kSmokeBlock];
}

// The limits every map routine relies on: 20..160 columns, 20..200 rows.
constexpr int kMinMapSide = 20;
bool IsValidMapSize(int32_t width, int32_t height);
// A map-size preference outside 20..largest gives the largest map, not the
// nearest limit.
int MapSizeFromPreference(int value, int largest);

// The current map's columns and rows held within the storage: the whole-map
// passes loop over these.
inline int MapColumnsInUse() { return gMaxX < 0 ? 0 : (gMaxX > kMapColumns ? kMapColumns : gMaxX); }
inline int MapRowsInUse() { return gMaxY < 0 ? 0 : (gMaxY > kMapRows ? kMapRows : gMaxY); }
// True inside those columns and rows, the border ring included.
inline bool InMapInUse(int x, int y) {
  return x >= 0 && y >= 0 && x < MapColumnsInUse() && y < MapRowsInUse();
}

// The map text of a label number, or none for 0 and numbers past the table
// (a label byte comes from a map file).
const char* MapLabelText(int label);

// A random base tile of a terrain class: its shape file * 250 + 31 + a
// variant (frame 31 for a class without variants; an unknown class counts
// as class 0).
int16_t RandomBaseTile(int terrainClass);
// Gives a hex the terrain class and a random base tile of it.
void SetHexClass(int x, int y, int terrainClass);

// Every hex of the storage plain ground of gGroundSet, map objects other than
// units off the map, border and edge overlays rebuilt.
void ClearMapTerrain();
// The border ring of the current map plain (class 47 tiles, the class of its
// inner neighbour) and the edge overlays recomputed, none on the border.
void ResetMapBorder();

// Set by every change of the map that the mini-map shows; the mini-map
// redraws its terrain and clears it.
extern uint8_t gMiniMapDirty;
void MarkMiniMapDirty();

// Every hex's display mark back to 0: no hex drawn shaded.
void ClearHexMarks();
