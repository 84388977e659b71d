/*
 * Applies one map-edit tool to one hex. ApplyEditorTool switches on the tool number and hands the
 * hex to a brush, a layer clear, a flag write, a route, trench or building piece, damage, or a
 * label. FillArea runs one tool over every interior hex within range of a centre; map text is the
 * exception and asks for its text only once. The seasonal tools choose their classes from the
 * scenario's month, location and ground type and from the climate globals. The prompts read text
 * or numbers on message pane 3, and the height and range prompts reject values out of their
 * bounds.
 */
#include "mapgen/editor_tools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/blast.h"
#include "mapgen/brushes.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "mapgen/urbanisation.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/terrain_classes.h"

int16_t gSpecialBuildingKind = 0;

namespace {

constexpr int kMessagePane = 3;
constexpr int kPromptColour = 12;
constexpr int kNumberLine = 20;
// TakeObjectsOff scans map objects from this index up, so objects before it stay where they are.
constexpr int kFirstMapObjectOffHex = 1201;

// The seasonal classes of the tools that lay ground of the season: rough
// family, tree class, crop class, wheat class.
struct SeasonClasses {
  int rough = 5;
  int trees = 17;
  int crops = 9;
  int wheat = 55;
};

// The first matching branch wins. For example, desert location 34 gives rough 434, crops and wheat
// 12 and trees 53. A desert map at another location with ground type 3 gives rough 32, wheat 26
// and crops 55. Winter in months 3..11 without arid gives trees 382 and crops 31; winter in
// December to February gives trees 52 and crops 317. An arid winter in May fails both winter
// branches and ends with trees 17. Rough stays 5 on every map that is neither desert nor winter.
SeasonClasses ClassesOfSeason() {
  SeasonClasses c;
  const int month = gScenario.month;
  const bool jungle = gJungle != 0;
  if (DesertBattle()) {
    c.trees = 53;
    if (OneOf(gScenario.locationId, {20, 34, 72, 145, 148, 153, 155, 159, 161, 171, 174})) {
      c.rough = 434;
      c.wheat = c.crops = 12;
    } else {
      c.rough = 32;
      c.wheat = c.crops = 26;
      if (gScenario.groundType > 2) c.crops = 55;
    }
  } else if (WinterBattle() && !gArid && month >= 3 && month <= 11) {
    c.rough = 22;
    c.trees = 382;
    c.crops = c.wheat = 31;
  } else if (WinterBattle() && (month == 12 || month == 1 || month == 2)) {
    c.rough = 22;
    c.trees = 52;
    c.crops = c.wheat = 317;
  } else if (SummerBattle() && !jungle && !gArid) {
    if (month <= 3 || month >= 11) c.trees = 382;
    else if (month == 10) c.trees = 516;
  } else if (gSavannah || gArid) {
    c.trees = 17;
  } else if (jungle) {
    c.trees = 53;
  }
  return c;
}

bool SummerWithoutJungle() { return SummerBattle() && !gJungle; }
// Only January and February count here, while ClassesOfSeason's midwinter branch also takes
// December.
bool Midwinter() { return WinterBattle() && !gJungle && (gScenario.month == 1 || gScenario.month == 2); }

// Savannah and arid maps are tested first, so they get 262 even in winter.
int OrchardClass() {
  const int month = gScenario.month;
  if (gSavannah || gArid) return 262;
  if (WinterBattle() || (SummerWithoutJungle() && (month <= 3 || month >= 11))) return 263;
  if (SummerWithoutJungle() && month == 10) return 517;
  return 262;
}

// Water and iced beds take bridges instead of road, railway and tramline
// pieces.
bool IsBridgeHex(int x, int y) {
  return gBlock[x][y].height < 0 || OneOf(gTerId[x][y], {10, 11, 30, 40, 333, 431, 432});
}

// Neither the flag word nor the heights change here; the river layer (streams, trenches,
// hedgerows) is cleared only when asked.
void ClearLayers(int x, int y, bool river) {
  gBlock[x][y].smoke = 0;
  gSmoke[x][y] = gRoad[x][y] = gPaved[x][y] = gField[x][y] = -1;
  if (river) gRiver[x][y] = -1;
}

// An object is taken off by setting its x to -1.
void TakeObjectsOff(int x, int y) {
  for (int i = kFirstMapObjectOffHex; i < kMapObjectCount; ++i) {
    const int16_t ox = gLoc[i].x, oy = gLoc[i].y;
    if (ox == x && oy == y) gLoc[i].x = -1;
  }
}

// Tiles are numbered file * 250 + frame, the encoding building_sites decodes with / 250 and % 250;
// file 3, frame 7 gives 757.
int16_t TileFrame(int terrainClass, int frame) {
  return static_cast<int16_t>(TerrainTileFile(terrainClass) * 250 + frame);
}

// The whole flag word is replaced, and sight cost is left as it was.
void SetPlainFlags(int x, int y, uint32_t flags, int16_t height) {
  HexRecord& h = gBlock[x][y];
  h.flags = flags;
  h.obstacle = 0;
  h.height = height;
}

// The brush runs first, then everything above the ground is cleared except the river layer, so a
// stream on rough ground keeps its tile.
void LayRough(int x, int y, int family) {
  PaintRough(x, y, family);
  ClearLayers(x, y, false);
  HexRecord& h = gBlock[x][y];
  h.obstacle = static_cast<int16_t>(2 + RandomBelow(3));
  h.sightCost = 20;
  h.flags |= HEX_ROUGH;
}

// A hex with any of these flags refuses trees and orchards, and the tool leaves it unchanged.
constexpr uint32_t kNoTreesFlags = HEX_PAVED_ROAD | HEX_ROAD | HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE |
                                   HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_WATER | HEX_STREAM;

// The trees go in the field layer, replacing any crop there. The frame is random within the
// class's frame count, and a roll of 1 on RollDie(3) gives sight cost 30, otherwise 40.
void PlantTrees(int x, int y, int treeClass) {
  HexRecord& h = gBlock[x][y];
  if (h.flags & kNoTreesFlags) return;
  const int16_t count = gTerrainClass[static_cast<size_t>(treeClass)].frameCount;
  gField[x][y] = TileFrame(treeClass, RandomBelow(count));
  h.obstacle = static_cast<int16_t>(8 + RandomBelow(6));
  h.sightCost = RollDie(3) == 1 ? 30 : 40;
  h.flags |= HEX_TREES;
}

void PlantOrchard(int x, int y) {
  HexRecord& h = gBlock[x][y];
  if (h.flags & kNoTreesFlags) return;
  gField[x][y] = TileFrame(OrchardClass(), 0);
  h.obstacle = static_cast<int16_t>(3 + RandomBelow(2));
  h.sightCost = 30;
  h.flags |= HEX_TREES;
}

// A road, railway or tramline piece: over water a bridge, on dry ground
// the line itself, which clears what stood on the hex.
void LayRoute(int x, int y, int16_t (*tile)(int16_t, int16_t, int16_t*), int16_t (&layer)[kMapColumns][kMapRows],
              uint32_t bridgeFlags, uint32_t groundFlags, bool clearObstacle) {
  // The tile function picks the piece from the neighbours. The bridge test comes after the piece
  // is written, and flags are ORed so that earlier flags stay. A paved road writes the paved
  // layer, replacing any building tile there, and keeps the hex's obstacle.
  int16_t dir;
  const int16_t piece = tile(static_cast<int16_t>(x), static_cast<int16_t>(y), &dir);
  layer[x][y] = piece;
  HexRecord& h = gBlock[x][y];
  if (IsBridgeHex(x, y)) {
    h.flags |= bridgeFlags;
  } else {
    h.flags |= groundFlags;
    if (clearObstacle) h.obstacle = h.sightCost = 0;
  }
}

// When trenches cost points, a new trench takes one from the current side's count. Re-laying over
// an existing trench is free, but it is still refused at zero points.
void LayTrenchPiece(int16_t x, int16_t y) {
  HexRecord& h = gBlock[x][y];
  const bool hadTrench = (h.flags & HEX_TRENCH) != 0;
  if (TrenchesCostPoints()) {
    // No side's phase runs: no points to spend, nothing to build.
    if (gCurrentSide < 0 || gCurrentSide > 1) return;
    int16_t& points = gMineBuy2[gCurrentSide];
    if (points <= 0) return;
    if (!hadTrench) --points;
  }
  int16_t dir;
  // The trench tile takes the river layer, so a stream or hedgerow tile there is replaced, and the
  // flag word becomes HEX_TRENCH alone.
  gRiver[x][y] = TrenchTileFromNeighbours(x, y, &dir);
  h.flags = HEX_TRENCH;
}

// A multi-hex building covers up to four columns and three rows from its
// hex; one that would reach the border ring is no site.
void PlaceBuilding(int x, int y, int kind) {
  // Kinds up to 6 are multi-hex. With gMaxX 40 the hex's x may be at most 35 (35 + 3 = 38).
  if (kind <= 6 && (x + 3 > gMaxX - 2 || y + 2 > gMaxY - 2)) return;
  PlaceHouse(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(kind));
}

void LayField(int x, int y, int fieldClass) {
  PaintField(fieldClass, x, y);
  // Class 26 is sand ground, so it takes the soft-sand flag instead of the field flag; either way
  // the flag word is replaced.
  gBlock[x][y].flags = fieldClass == 26 ? HEX_SOFT_SAND : HEX_FIELD;
}

void LayCultivated(int x, int y, int fieldClass) {
  PaintField(fieldClass, x, y);
  HexRecord& h = gBlock[x][y];
  h.obstacle = 0;
  const int16_t height = h.height;
  // The height is truncated to a multiple of 10: 37 becomes 30, and -3 becomes 0.
  h.height = static_cast<int16_t>(height / 10 * 10);
}

// The label a hex holds; a byte of 100 or more from a map file is none.
int HexLabel(int x, int y) {
  const int label = gBlock[x][y].label;
  return label < kMapTextCount ? label : 0;
}

// The text prompt of the map text tool; false on Escape, which leaves the
// labels as they are.
bool AskMapText(char (&text)[kMapTextLength]) {
  // The text is emptied before the prompt, and its last byte is forced to 0 afterwards, so the
  // full-length copy in WriteMapText always ends in a terminator.
  gTextLeft = 1;
  gTextBackground = -1;
  WipePaneRecorded(kMessagePane, kPromptColour);
  gCurrentPane = kMessagePane;
  gPendingKey = 0;
  text[0] = 0;
  const bool entered = EditLinePrompt(kMessagePane, text, "Text>", 1, kMapTextLength, 2, 2, nullptr);
  text[kMapTextLength - 1] = 0;
  WipePaneRecorded(kMessagePane, kPromptColour);
  PumpAndPresentPane(kMessagePane);
  return entered;
}

// Writes the text to the hex's label, or to `freeLabel` for an unlabelled
// hex (taken once, on first need, so that an area shares one number).
void WriteMapText(int x, int y, const char (&text)[kMapTextLength], int16_t* freeLabel) {
  // Empty text sets the hex's label byte to 0 but still copies the empty string into slot n, which
  // lets FirstFreeMapLabel hand that slot out again. n stays below 1 when no slot is free.
  int n = HexLabel(x, y);
  if (n == 0) {
    if (*freeLabel == 0) *freeLabel = FirstFreeMapLabel();
    n = *freeLabel;
  }
  if (n < 1) return;
  std::memcpy(gMapText[n], text, kMapTextLength);
  gBlock[x][y].label = static_cast<uint8_t>(text[0] ? n : 0);
}

// The free slot is checked before the prompt, so the user is not asked when every slot is taken.
void LayMapText(int x, int y) {
  int16_t freeLabel = 0;
  if (HexLabel(x, y) == 0) {
    freeLabel = FirstFreeMapLabel();
    if (freeLabel < 1) return;
  }
  char text[kMapTextLength];
  if (!AskMapText(text)) return;
  WriteMapText(x, y, text, &freeLabel);
}

// The test is strict, so a range of 0 covers no hex.
bool InFill(int x, int y, int i, int j, int16_t range) {
  const auto d = static_cast<uint16_t>(HexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                                   static_cast<int16_t>(i), static_cast<int16_t>(j)));
  return d < static_cast<uint16_t>(range);
}

// The map text over an area: one question, one text for every hex.
void FillMapText(int16_t x, int16_t y, int16_t range) {
  // The first pass makes sure the area holds a hex, and either a labelled hex or a free slot,
  // before it asks. Labelled hexes keep their own numbers, while unlabelled ones share one new
  // number.
  const int columns = MapColumnsInUse(), rows = MapRowsInUse();
  bool anyLabel = false;
  bool anyHex = false;
  for (int i = 1; i <= columns - 2; ++i)
    for (int j = 1; j <= rows - 2; ++j)
      if (InFill(x, y, i, j, range)) {
        anyHex = true;
        if (HexLabel(i, j) != 0) anyLabel = true;
      }
  if (!anyHex || (!anyLabel && FirstFreeMapLabel() < 1)) return;
  char text[kMapTextLength];
  if (!AskMapText(text)) return;
  int16_t freeLabel = 0;
  for (int i = 1; i <= columns - 2; ++i)
    for (int j = 1; j <= rows - 2; ++j)
      if (InFill(x, y, i, j, range)) WriteMapText(i, j, text, &freeLabel);
}

// A number typed on the message pane; false on Escape.
bool AskNumberOnMessagePane(const char* prompt, long* value) {
  gTextLeft = 1;
  gTextBackground = -1;
  WipePaneRecorded(kMessagePane, kPromptColour);
  gCurrentPane = kMessagePane;
  gPendingKey = 0;
  char line[kNumberLine] = "";
  if (!EditLinePrompt(kMessagePane, line, prompt, 1, kNumberLine, 3, 3, nullptr)) return false;
  *value = std::strtol(line, nullptr, 10);
  return true;
}

}  // namespace

void ApplyEditorTool(int16_t x, int16_t y, int16_t tool) {
  // Hexes in the border ring are rejected here, since no brush checks its hex.
  if (x < 1 || x > gMaxX - 2 || y < 1 || y > gMaxY - 2 || !InMapStorage(x, y)) return;
  HexRecord& h = gBlock[x][y];
  switch (tool) {
    // This resets the hex to the ground set's base class: flags and height 0, every layer cleared
    // including the river, and objects removed.
    case 7:
      SetPlainFlags(x, y, 0, 0);
      ClearLayers(x, y, true);
      SetHexClass(x, y, gGroundSet);
      TakeObjectsOff(x, y);
      break;
    case 8:
    case 65:
    case 66:
      // These water-like classes keep every layer but the river. The swamp flag is ORed, so a road
      // or building flag survives.
      SetHexClass(x, y, tool == 8 ? 10 : tool == 65 ? 30 : 333);
      gRiver[x][y] = -1;
      h.height = -2;
      h.obstacle = 2;
      h.flags |= HEX_SWAMP;
      break;
    case 9:
    case 10:
    case 29: {
      // Tool 9 gives level 1 at height 10, tool 10 gives level 2 at 20, and tool 29 gives level 3
      // at 30.
      const int level = tool == 9 ? 1 : tool == 10 ? 2 : 3;
      SetHexClass(x, y, gGroundSet + level);
      ClearLayers(x, y, true);
      SetPlainFlags(x, y, 0, static_cast<int16_t>(level * 10));
      break;
    }
    case 11:
      LayRough(x, y, ClassesOfSeason().rough);
      break;
    case 69: LayRough(x, y, 366); break;
    case 70: LayRough(x, y, 5); break;
    case 71: LayRough(x, y, 32); break;
    case 72: LayRough(x, y, 22); break;
    case 76: LayRough(x, y, 434); break;
    case 12:
      SetHexClass(x, y, 40);
      ClearLayers(x, y, true);
      // Deep water sits below the swamp tools' -2, and its flag word is HEX_WATER alone.
      h.height = -3;
      h.flags = HEX_WATER;
      TakeObjectsOff(x, y);
      break;
    case 74:
      // Objects are always removed, but ice is laid only at midwinter; in other months the tool
      // changes nothing else.
      TakeObjectsOff(x, y);
      if (Midwinter()) {
        SetHexClass(x, y, 431);
        SetPlainFlags(x, y, 0, -2);
        ClearLayers(x, y, false);
      }
      break;
    case 13: PlantTrees(x, y, ClassesOfSeason().trees); break;
    case 48: PlantOrchard(x, y); break;
    case 14: LayRoute(x, y, RoadTileFromNeighbours, gRoad, HEX_WOOD_BRIDGE, HEX_ROAD, true); break;
    case 15: LayRoute(x, y, PavedRoadTileFromNeighbours, gPaved, HEX_STONE_BRIDGE, HEX_PAVED_ROAD, false); break;
    case 59:
      LayRoute(x, y, RailwayTileFromNeighbours, gRoad, HEX_STONE_BRIDGE | HEX_RAILWAY, HEX_RAILWAY, true);
      break;
    case 61:
      LayRoute(x, y, TramlineTileFromNeighbours, gRoad, HEX_WOOD_BRIDGE | HEX_TRAMLINE, HEX_TRAMLINE, true);
      break;
    case 16: {
      int16_t dir;
      gRiver[x][y] = StreamTileFromNeighbours(x, y, &dir);
      h.flags |= HEX_STREAM;
      break;
    }
    case 55: {
      int16_t dir;
      gRiver[x][y] = HedgerowTileFromNeighbours(x, y, &dir);
      h.flags = HEX_HEDGEROW;
      break;
    }
    case kTrenchTool: LayTrenchPiece(x, y); break;
    // In house mode 2 this lays multi-hex kind 2; otherwise single kind 9.
    case 17: PlaceBuilding(x, y, gHousePlacementMode == 2 ? 2 : 9); break;
    case 18: {
      // Stone every time: now and then a multi-hex building of any stone
      // shape, and a single house only of the stone frames.
      const bool plain = RandomBelow(99) > 8;
      // In mode 2 the shape is kind 3 or kind 1; otherwise a single stone house.
      const bool multi = gHousePlacementMode == 2;
      PlaceBuilding(x, y, multi ? (plain ? 3 : 1) : kStoneHouseKind);
      break;
    }
    case 31:
    case 32:
    case 33:
    case 34: {
      static constexpr int kSpecialKinds[4] = {0, 4, 5, 6};
      const int counter = gSpecialBuildingKind;
      if (counter >= 0 && counter <= 3) PlaceBuilding(x, y, kSpecialKinds[counter]);
      break;
    }
    case 19:
    case 58: PaintHighGrass(x, y); break;
    case 21:
      // A stream hex keeps its tile and flags; any other hex loses its river tile and gets the
      // slope flag alone. Height 0 applies either way.
      SetHexClass(x, y, 466);
      ClearLayers(x, y, false);
      if (!(h.flags & HEX_STREAM)) {
        gRiver[x][y] = -1;
        h.flags = HEX_SLOPE;
      }
      h.obstacle = 0;
      h.height = 0;
      break;
    case 22: LayField(x, y, ClassesOfSeason().wheat); break;
    case 28: LayField(x, y, ClassesOfSeason().crops); break;
    case 51: LayCultivated(x, y, 230); break;
    case 62: LayCultivated(x, y, 301); break;
    case 63: LayCultivated(x, y, 317); break;
    case 64: LayCultivated(x, y, 31); break;
    case 73: LayCultivated(x, y, 415); break;
    case 23: DamageHex(x, y, 6); break;
    case kHeavyDamageTool: ApplyHitToTerrain(x, y, kHeavyDamageBrush, 1); break;
    case 30:
      // gPavingClass is whatever class the last cobblestone brush set.
      SetHexClass(x, y, gPavingClass);
      ClearLayers(x, y, true);
      SetPlainFlags(x, y, HEX_CITY_PAVING, 0);
      break;
    case 49: PaintWinterGround(x, y, 153); break;
    case 50: PaintWinterGround(x, y, 214); break;
    case 52: PaintImpassable(x, y); break;
    case 53: PaintMud(x, y); break;
    case 57: PaintVolcanicSand(x, y); break;
    case 67: PaintRedSand(x, y); break;
    case 68: PaintGreySand(x, y); break;
    case 77: PaintClearTerrain(x, y); break;
    case 78: PaintBareEarth(x, y); break;
    case 79: PaintBeachSand(x, y); break;
    case 80: PaintBrickCobbles(x, y); break;
    case 81: PaintStoneCobbles(x, y); break;
    case 82: PaintShortGrass(x, y); break;
    case 83: PaintShortGrass2(x, y); break;
    case 84: PaintForestFloor(x, y); break;
    case 85: PaintRedEarth(x, y); break;
    case kMapTextTool: LayMapText(x, y); break;
    default:
      if (tool >= 36 && tool <= 47) {
        // Tools 36..47 give levels 4..15; tool 40 gives level 8 at height 80.
        const int level = tool - 32;
        PaintHighHillLevel(x, y, level);
        ClearLayers(x, y, true);
        SetPlainFlags(x, y, 0, static_cast<int16_t>(level * 10));
      }
      break;
  }
}

void FillArea(int16_t x, int16_t y, int16_t tool, int16_t range) {
  // Map text has its own fill, so the area gets one prompt instead of one per hex.
  if (tool == kMapTextTool) {
    FillMapText(x, y, range);
    return;
  }
  const int columns = MapColumnsInUse(), rows = MapRowsInUse();
  for (int i = 1; i <= columns - 2; ++i)
    for (int j = 1; j <= rows - 2; ++j)
      if (InFill(x, y, i, j, range)) ApplyEditorTool(static_cast<int16_t>(i), static_cast<int16_t>(j), tool);
}

void LockHouseType() {
  // -1 means no house type yet, and the lock already held is kept.
  if (gLastHouseType != -1) gLockedHouseType = gLastHouseType;
}

int16_t FirstFreeMapLabel() {
  // Slot 0 is never handed out; -1 means every slot holds text.
  for (int n = 1; n < kMapTextCount; ++n)
    if (gMapText[n][0] == 0) return static_cast<int16_t>(n);
  return -1;
}

bool AskHexHeight(int16_t x, int16_t y) {
  long value = 0;
  if (!AskNumberOnMessagePane("Set hex height >", &value)) return false;
  // Out-of-bounds heights and hexes off the playable map return false and leave the height as it
  // was.
  if (value < kLowestHexHeight || value > kHighestHexHeight || !OnPlayableMap(x, y)) return false;
  gBlock[x][y].height = static_cast<int16_t>(value);
  return true;
}

bool AskFillRange(int16_t* range) {
  long value = 0;
  // A null range returns false without a prompt. Range 0 is accepted and makes FillArea touch no
  // hex.
  if (!range || !AskNumberOnMessagePane("New Fill Range:", &value)) return false;
  if (value < 0 || value > kMaxFillRange) return false;
  *range = static_cast<int16_t>(value);
  return true;
}
