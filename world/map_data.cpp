/*
 * Storage for the hex map and the routines that write or reset it. Every table is sized for the
 * full 160 by 200 storage, and gMaxX and gMaxY choose the part in use. Terrain writes go through
 * SetHexClass, which counts each change in gMapLayerChanges so that work resting on the layers can
 * tell it is stale. ClearMapTerrain fills every hex, then ResetMapBorder remakes the ring and
 * builds the edge overlays after the border tiles are set.
 */
#include "world/map_data.h"

#include <cstring>

#include "world/edge_overlays.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/terrain_classes.h"

int32_t gMaxX = kMapColumns;
int32_t gMaxY = kMapRows;
HexRecord gBlock[kMapColumns][kMapRows];

int16_t gTerrain[kMapColumns][kMapRows];
int16_t gRiver[kMapColumns][kMapRows];
int16_t gRoad[kMapColumns][kMapRows];
int16_t gPaved[kMapColumns][kMapRows];
int16_t gField[kMapColumns][kMapRows];
int16_t gSmoke[kMapColumns][kMapRows];
int16_t gTerId[kMapColumns][kMapRows];
EdgeRecord gEdge[kMapColumns][kMapRows];
char gMapText[kMapTextCount][kMapTextLength];

uint8_t gMine[kMapColumns][kMapRows];
uint8_t gWire[kMapColumns][kMapRows];
uint8_t gMineDetect[kMapColumns][kMapRows];
uint8_t gDragon[kMapColumns][kMapRows];
uint32_t gMapLayerChanges = 0;
uint32_t gHexLayerNotes = 0;
uint16_t gHexLayerNoted[kHexLayerNoteCount];
uint32_t gSmokeChanges[kSmokeBlockColumns][kSmokeBlockRows];

uint8_t gCityArea[kMapColumns][kMapRows];
uint8_t gSectorPlan[kSectorColumns * kSectorRows];
uint8_t gSectorUse[kSectorColumns * kSectorRows];

int16_t gGroundSet = 1;
int16_t gPavingClass = 47;

// 15 bytes × 160 × 200 = 480000: the packed record size holds across the whole table.
static_assert(sizeof(gBlock) == 480000);
// 13 bytes × 32000 hexes = 416000.
static_assert(sizeof(gEdge) == 416000);

bool IsValidMapSize(int32_t width, int32_t height) {
  return width >= kMinMapSide && width <= kMapColumns && height >= kMinMapSide && height <= kMapRows;
}

int MapSizeFromPreference(int value, int largest) {
  return (value < kMinMapSide || value > largest) ? largest : value;
}

void NoteHexLayerChange(int x, int y) {
  // A hex outside the storage has no index: the whole map is noted instead.
  if (!InMapStorage(x, y)) return NoteMapLayerChange();
  // The 1025th note lands in slot 0 again, replacing the first. The largest index, 159 × 200 + 199
  // = 31999, fits in 16 bits.
  gHexLayerNoted[gHexLayerNotes % kHexLayerNoteCount] = static_cast<uint16_t>(x * kMapRows + y);
  ++gHexLayerNotes;
}

const char* MapLabelText(int label) {
  // Label 0 means none, and a label byte of 100 or more would read past the table.
  if (label <= 0 || label >= kMapTextCount) return nullptr;
  return gMapText[label];
}

int16_t RandomBaseTile(int terrainClass) {
  if (terrainClass < 0 || terrainClass >= kTerrainClassCount) terrainClass = 0;
  const TerrainClass& c = gTerrainClass[terrainClass];
  // For example, shape file 2 gives 2 × 250 + 31 = 531 plus the variant drawn.
  return static_cast<int16_t>(c.shapeFile * 250 + 31 + RandomBelow(c.frameCount));
}

void SetHexClass(int x, int y, int terrainClass) {
  gTerrain[x][y] = RandomBaseTile(terrainClass);
  gTerId[x][y] = static_cast<int16_t>(terrainClass);
  // One change is counted for each call, so ClearMapTerrain adds one for each of the 32000 hexes.
  NoteMapLayerChange();
}

namespace {

void ClearOverlays(int x, int y) {
  gRiver[x][y] = gRoad[x][y] = gPaved[x][y] = gField[x][y] = -1;
}

void ResetBorderHex(int x, int y, int innerX, int innerY) {
  ClearOverlays(x, y);
  gEdge[x][y] = EdgeRecord{};
  gTerrain[x][y] = RandomBaseTile(kBorderClass);
  gTerId[x][y] = gTerId[innerX][innerY];
  NoteMapLayerChange();
}

}  // namespace

void ClearMapTerrain() {
  // Objects numbered below LOC_WRECKS stay on the map.
  for (int n = LOC_WRECKS; n < kMapObjectCount; ++n) RemoveObject(static_cast<int16_t>(n));
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      SetHexClass(x, y, gGroundSet);
      ClearOverlays(x, y);
      gSmoke[x][y] = -1;
      gCityArea[x][y] = gMine[x][y] = gWire[x][y] = gMineDetect[x][y] = gDragon[x][y] = 0;
      HexRecord& h = gBlock[x][y];
      h.height = h.obstacle = h.sightCost = 0;
      h.mark = h.smoke = h.label = 0;
      h.flags = 0;
    }
  }
  // This counts the heights and flags zeroed directly above, which SetHexClass does not see.
  NoteMapLayerChange();
  // Edge overlays are built for the map in use only: outside it they would
  // keep the last map's tiles, and a saved map holds the whole layer.
  std::memset(gEdge, 0, sizeof gEdge);
  ResetMapBorder();
  MarkMiniMapDirty();
}

void ResetMapBorder() {
  // Every map routine relies on the size lying within the storage; a size
  // from elsewhere is not trusted here.
  const int maxX = gMaxX < 3 ? 3 : (gMaxX > kMapColumns ? kMapColumns : gMaxX);
  const int maxY = gMaxY < 3 ? 3 : (gMaxY > kMapRows ? kMapRows : gMaxY);
  for (int y = 0; y < maxY; ++y) {
    ResetBorderHex(0, y, 1, y);
    ResetBorderHex(maxX - 1, y, maxX - 2, y);
  }
  for (int x = 0; x < maxX; ++x) {
    ResetBorderHex(x, 0, x, 1);
    ResetBorderHex(x, maxY - 1, x, maxY - 2);
  }
  BuildEdgeOverlays();
  // The border's edge records are cleared after the build, whatever it set there.
  for (int x = 0; x < maxX; ++x) gEdge[x][0] = gEdge[x][maxY - 1] = EdgeRecord{};
  for (int y = 0; y < maxY; ++y) gEdge[0][y] = gEdge[maxX - 1][y] = EdgeRecord{};
}

uint8_t gMiniMapDirty;

void MarkMiniMapDirty() { gMiniMapDirty = 1; }

void ClearHexMarks() {
  for (auto& column : gBlock)
    for (HexRecord& h : column) h.mark = 0;
}
