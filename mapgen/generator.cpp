/*
 * Builds a whole battle map in one call. GenerateRandomMap first settles the generator variables:
 * it applies and consumes the location presets and raises urbanisation and tree levels on large
 * maps. It then clears the terrain and runs the painting passes in a fixed order, because each
 * pass reads what earlier ones laid: rivers, hills, walks, roads, towns, houses, fields, woods,
 * beach, features and bridges. It ends with the objective hook and the height, overlay, border and
 * building-site passes. GenerateLocationMap loads a location's values into the generator variables
 * first, and RegenerateLocationMap wraps it for the scenario's own location.
 */
#include "mapgen/generator.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "world/edge_overlays.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "mapgen/brushes.h"
#include "mapgen/building_sites.h"
#include "mapgen/generator_vars.h"
#include "mapgen/ground_cover.h"
#include "mapgen/hills_rivers.h"
#include "mapgen/line_builders.h"
#include "mapgen/locations.h"
#include "world/map_data.h"
#include "mapgen/map_features.h"
#include "mapgen/road_network.h"
#include "mapgen/shore_heights.h"
#include "mapgen/urbanisation.h"
#include "mapgen/bridges.h"

const char* const kRiverWidthPrompt = " How wide should the river be? (0-9 (x2)) ";

// When gEditorMode is 0, RegenerateLocationMap runs this hook a second time, after
// GenerateRandomMap has already run it.
PlaceObjectivesFn gPlaceVictoryObjectives = nullptr;

namespace {

constexpr int kCursorArrow = 0;
constexpr int kCursorHourglass = 2;

// Keeps the location switches as they stood for this map, since the end of GenerateRandomMap zeros
// most of them and sets gRoadsideMode to -1.
void TakeLastMapCopies() {
  gLastPlainGrass = gPlainGrass;
  gLastArid = gArid;
  gLastSavannah = gSavannah;
  gLastRiverFrozen = gRiverFrozen;
  gLastUniformGrass = gUniformGrass;
  gLastPresetClimate = gPresetClimate;
  gLastRoadsideMode = gRoadsideMode;
  gLastPresetUrban = gPresetUrban;
}

// Values 1 to 3 become the season, 96 sets summer with ground type 2, and 97 to 99 set ground
// types 1 to 3. Any other value changes nothing, and the preset is consumed either way.
void ApplyClimatePreset() {
  switch (gPresetClimate) {
    case 1:
    case 2:
    case 3:
      gScenario.season = static_cast<uint8_t>(gPresetClimate);
      break;
    case 96:
      gScenario.season = 1;
      gScenario.groundType = 2;
      break;
    case 97:
      gScenario.groundType = 1;
      break;
    case 98:
      gScenario.groundType = 2;
      break;
    case 99:
      gScenario.groundType = 3;
      break;
    default:
      break;
  }
  gPresetClimate = 0;
}

// Must run after ApplyClimatePreset, which can change the season. Any season other than 1 or 2
// takes the desert set and forces paving class 47, overriding the paving roll.
void ChooseGroundSet() {
  if (gScenario.season == 1) {
    gGroundSet = 1;
    ChooseSummerGroundSet();
  } else if (gScenario.season == 2) {
    gGroundSet = 18;
  } else {
    gGroundSet = 36;
    gPavingClass = 47;
    ChooseDesertGroundSet();
  }
}

// Asks for a width digit; any key that is not a digit counts as 0. The
// question stands 66 pixels down the current pane; a pane too low for that
// (the message bar the map editor generates from) shows it on its last
// line instead, since a question nobody sees leaves the program waiting
// for good.
int AskRiverWidth(int& answer) {
  // For example, a pane 40 pixels high with a 12-pixel line fails 66 + 12 <= 40, so the question
  // moves to y = 40 - 12 - 2 = 26. Panes outside 0..29 are not measured.
  int y = 66;
  if (gCurrentPane >= 0 && gCurrentPane < 30) {
    const int height = gPaneRect[gCurrentPane][3] - gPaneRect[gCurrentPane][1];
    const int line = std::max(FontHeight(gFont), 12);  // a line even before a font is set
    if (y + line > height) y = std::max(0, height - line - 2);
  }
  PrintAt(10, y, "%s", kRiverWidthPrompt);
  PumpAndPresent();
  // The raw character is kept in answer because the bridge rule later tests it against '0'..'2';
  // the return value is only the digit.
  answer = WaitForKeyLowered() & 0xff;
  return (answer >= '0' && answer <= '9') ? answer - '0' : 0;
}

}  // namespace

void ResetObjectivesAndPlan() {
  std::memset(gSectorPlan, 0, sizeof gSectorPlan);
  std::memset(gSectorUse, 0, sizeof gSectorUse);
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = kObjectiveUnset;
    gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveValue[i] = 50;
    gScenario.objectiveOwner[i] = 2;
  }
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < kPriorityPoints; ++k)
      gPri[side][k] = PriorityPoint{0, 0, kObjectiveUnset, kObjectiveUnset};
  // Works in sectors of 10 hexes. For a 100 by 80 map, w = 10 and h = 8, so l is 4 or 5 and m is 2
  // to 5. Each side with mission 2 or 3 moves l towards its home edge and takes objective 0; when
  // both qualify, side 1 wins.
  const int w = gMaxX / 10, h = gMaxY / 10;
  int r = h / 2;
  if (r < 2) r = 2;
  const int m = RandomBelow(static_cast<int16_t>(r)) + h / 4;
  int l = RandomBelow(2) + w * 4 / 10;
  for (int side = 0; side < 2; ++side) {
    if (gScenario.mission[side] != 2 && gScenario.mission[side] != 3) continue;
    if (gScenario.homeEdge[side] == 0)
      l = w * 2 / 10;
    else if (gScenario.homeEdge[side] == 1)
      l = w * 7 / 10;
    gScenario.objectiveOwner[0] = static_cast<uint8_t>(side);
  }
  // Column rules beat the row rule. For l = 2, column 3 gets 2, columns 1 and 7 get 1, and then
  // row m gets 1. For l in 4..6 only row m is marked.
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 6; ++j) {
      uint8_t mark = 0;
      if ((i == l + 1 && l < 4) || (i == l - 1 && l > 6))
        mark = 2;
      else if ((i == l - 1 && l < 4) || (i == l + 1 && l > 6))
        mark = 1;
      else if (j == m)
        mark = 1;
      else if ((l > 6 && i == 2) || (l < 4 && i == 7))
        mark = 1;
      gSectorPlan[i * kSectorRows + j] = mark;
    }
  // Objective 0 falls in the 10 by 10 block of sector (l, m); l = 4 and m = 3 gives x 40..49 and y
  // 30..39.
  const int ox = RandomBelow(10) + l * 10;
  const int oy = RandomBelow(10) + m * 10;
  gScenario.objectiveX[0] = static_cast<uint8_t>(ox);
  gScenario.objectiveY[0] = static_cast<uint8_t>(oy);
}

void GenerateRandomMap(int16_t streams, int16_t hills, int16_t urban, int16_t trees,
                       int16_t maxHillLevel, int16_t hillBase, int16_t grass, int16_t rough) {
  MarkMiniMapDirty();
  SetMouseCursor(kCursorHourglass);
  gGenTrees = trees;
  gGenStreams = streams;
  gGenUrban = urban;
  TakeLastMapCopies();
  gJungle = gScenario.groundType == 3 ? 1 : 0;
  if (gEditorMode == 1) gPresetUrban = gPresetWideRiver = gPresetClimate = gPresetBeach = 0;

  // U, the urbanisation the road and town passes work with, can differ
  // from gGenUrban when a preset raised only the minimum.
  int u = urban;
  if (gPresetUrban > 0) {
    gGenUrban = gPresetUrban;
    if (u < gPresetUrban) u = gPresetUrban;
    gPresetUrban = 0;
  }
  auto raiseUrban = [&](int by) {
    gGenUrban = static_cast<int16_t>(gGenUrban + by);
    u += by;
  };
  // Size raises urbanisation. For example, a 150 by 100 map with urban 6 gains 1, 1, 1 and 2 from
  // the width rules, giving 11. That makes gUrbanMap and gBigCity 1.
  if ((gMaxY >= 120 || gMaxX >= 120) && (gGenUrban == 1 || gGenUrban == 2)) raiseUrban(1);
  if (gMaxY >= 120 && gGenUrban > 5) {
    raiseUrban(1);
    if (gMaxY >= 140) raiseUrban(1);
    if (gMaxY >= 180) raiseUrban(1);
  }
  if (gMaxX > 100 && u > 5) {
    raiseUrban(1);
    if (gMaxX >= 120) raiseUrban(1);
    if (gMaxX >= 140) raiseUrban(1);
    if (gMaxX >= 140) raiseUrban(2);
  }
  gUrbanMap = gGenUrban >= 5 ? 1 : 0;
  int treeLevel = trees;
  // For example, with gMaxY 140, gMaxX 120 and trees 3, raise = 1 + 1 + 1 + 0 + 1 + 0 + 0 = 4, so
  // the tree level becomes 7. A tree level of 0 stays 0.
  if ((gMaxY >= 100 || gMaxX > 100) && trees > 0) {
    const int raise = 1 + (gMaxY >= 120) + (gMaxY >= 140) + (gMaxY >= 160) + (gMaxX > 100) +
                      (gMaxX > 130) + (gMaxX > 140);
    treeLevel += raise;
    gGenTrees = static_cast<int16_t>(gGenTrees + raise);
  }

  if (gPresetWideRiver == 1) {
    gWideRiver = 1;
    gPresetWideRiver = 0;
  }
  gGenHills = hills;
  gHousePlacementMode = 0;
  gGenRough = rough;
  gBigCity = gGenUrban > 7 ? 1 : 0;
  const int paving = RollDie(100);
  gPavingClass = paving < 40 ? 47 : (paving < 80 ? 483 : 482);
  if (gPresetClimate != 0) ApplyClimatePreset();
  ChooseGroundSet();
  ClearMapTerrain();
  ResetObjectivesAndPlan();

  if (gWideRiver == 1 && gRandomRiver == 0)
    LayWideRiverCourse();
  else
    LayStreams(streams);
  RaiseHills(hills, maxHillLevel, hillBase);
  RaiseLowRidges(hills);
  GrassWalks(grass);
  MeadowWalks(grass);
  LakeWalks(gGenLakes);
  MarshWalks(gGenMarsh);
  ScatterRough(hills);
  MudWalks(gGenMud);
  TerraceHills(hills);

  bool prompted = false;
  int answer = 0;
  // The width is only chosen in play mode. Campaigns roll 8, 6 or 7; a preset width comes next;
  // small maps take 1 or sometimes 2; only otherwise is the player asked. WidenRiver gets the
  // digit plus one, so an answer of '3' gives 4.
  if (gEditorMode == 0 && gWideRiver == 1) {
    int digit;
    if (gCampNum != 0) {
      if (RollDie(3) == 1)
        digit = 8;
      else if (RollDie(3) == 1)
        digit = 6;
      else
        digit = 7;
    } else if (gPresetRiverWidth >= 0) {
      digit = gPresetRiverWidth;
    } else if (gMaxX < 40) {
      digit = 1;
    } else if (gMaxX < 50) {
      digit = RandomBelow(99) <= 33 ? 2 : 1;
    } else {
      digit = AskRiverWidth(answer);
      prompted = true;
    }
    WidenRiver(static_cast<int16_t>(digit + 1));
  }
  DressRiverBanks();

  // The road passes and the city/town choice use u, while BuildCity and PlaceHouseClusters get
  // gGenUrban. Villages (u = 4) and towns (u = 5) raise gGenUrban just before the house clusters.
  // gUrbanMap and gBigCity were already fixed from the earlier value.
  const int16_t urbanLevel = static_cast<int16_t>(u);
  LayMainRoads(urbanLevel);
  LaySecondaryRoads(urbanLevel);
  LayRailwayLine(urbanLevel);
  if (u > 5) {
    BuildCity(gGenUrban);
  } else if (u == 4) {
    gGenUrban = static_cast<int16_t>(gGenUrban + 2 + RandomBelow(2));
  } else if (u == 5) {
    BuildTown();
    gGenUrban = static_cast<int16_t>(gGenUrban + 3 + RandomBelow(3));
  }
  PlaceHouseClusters(gGenUrban);
  LayFieldsAndPatches(grass);
  PlantWoods(static_cast<int16_t>(treeLevel));
  PlantOrchards(gGenOrchards);
  DryRiverBeds();
  RetilePavedRoads();

  if (gPresetBeach == 1) {
    gBeach = 1;
    gScenario.landingBattle = gScenario.battlesFought;
    gPresetBeach = 0;
  }
  if (gBeach == 1) MakeBeachStrip(-1);
  AddMapFeatures();

  if (gWideRiver == 1) {
    // A low river (an answer of 0 to 2) may keep its bridges; in a
    // campaign the answer counts only one time in five, and no prompt is
    // shown there, so the bridges go.
    const bool answerCounts = gCampNum != 0 ? RollDie(5) == 1 : true;
    bool remove = true;
    if (answerCounts && prompted && answer >= '0' && answer <= '2') remove = RandomBelow(99) < 33;
    if (remove) RemoveAllBridges();
  }

  // These finishing passes run after every painting pass, with the objective hook before them.
  SetMouseCursor(kCursorArrow);
  if (gPlaceVictoryObjectives) gPlaceVictoryObjectives();
  RecomputeHexHeights();
  FinalTerrainPass();
  BuildEdgeOverlays();
  ResetMapBorder();
  LevelLargeBuildingSites();

  // The railway chance stays: it belongs to the location until the next
  // choice of location sets it again.
  gPlainGrass = gSavannah = gArid = gRiverFrozen = gUniformGrass = 0;
  gPresetClimate = 0;
  gRoadsideMode = -1;
}

// Every value set here is read by a later pass, such as gGenLakes by LakeWalks and gGenOrchards by
// PlantOrchards. So they must be in place before GenerateRandomMap starts.
void GenerateLocationMap(int location) {
  const BattleLocationRecord& place = LocationRecord(location);
  const LocationTerrainRecord& ground = LocationTerrain(location);
  gRoadCode = place.roadCode;
  gTerrainMod = place.terrainMod;
  gGenRiverTrees = place.riverTrees;
  gGenRiverMarsh = place.riverMarsh;
  gGenRiverMud = place.riverMud;
  gGenRiverRough = place.riverRough;
  gGenMud = place.mud;
  gGenOrchards = place.orchards;
  gGenLakes = place.lakes;
  gGenMarsh = place.marsh;
  gGenFields = ground.fields;
  GenerateRandomMap(ground.streams, ground.hills, ground.urban, ground.trees, ground.maxHillLevel,
                    ground.hillBase, ground.grass, ground.rough);
}

// gJungle is set here from the ground type and again inside GenerateRandomMap. Centring uses the
// cursor hex and the current side.
void RegenerateLocationMap(uint8_t centreView) {
  gJungle = gScenario.groundType == 3 ? 1 : 0;
  GenerateLocationMap(gScenario.locationId);
  if (centreView) CentreViewOn(gCursorX, gCursorY, 1, gCurrentSide);
  if (gEditorMode == 0 && gPlaceVictoryObjectives) gPlaceVictoryObjectives();
}
