/*
 * Turns water, streams and shores into their final terrain. ShoreClass and BeachClass pick the
 * shore and beach classes by season, month, location and jungle. RecomputeHexHeights normalises
 * each hex, then deepens every water or very low hex and rings it with shallow shore, turning any
 * stream beside it into a mouth. MakeBeachStrip floods half the map, lays a drifting band of sand,
 * then makes a band of shallows. It then reruns RecomputeHexHeights and rebuilds the edge overlays
 * before it sets gBeach and clears gWideRiver. FinalTerrainPass normalises the map again and
 * lowers some streams at random.
 */
#include "mapgen/shore_heights.h"

#include "world/edge_overlays.h"
#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"

namespace {

constexpr int kDesert = 0, kSummer = 1, kWinter = 2;
constexpr int kWaterClass = 40;
constexpr int kIceClass = 431;
constexpr int kStreamClass = 11, kFrozenStreamClass = 432;
constexpr int kMouthClass = 56, kFrozenMouthClass = 433;
// RecomputeHexHeights deepens any hex below -2, so both kDeep and kOpenSea count as deep there.
constexpr int16_t kShallow = -1, kDeep = -3, kOpenSea = -4;

// Months 12, 1 and 2 count as midwinter.
bool Midwinter() { return gScenario.month > 11 || gScenario.month < 3; }

// A tile number packs its shape file times 250 plus a frame, as StreamMouthTile unpacks it.
int Shape(int terrainClass) { return gTerrainClass[terrainClass].shapeFile; }

void MakeShore(int x, int y, int shore) {
  gBlock[x][y].height = kShallow;
  SetHexClass(x, y, shore);
}

// Streams lose their slope and become shallow; buildings stand at their
// height and block the view.
void NormaliseHex(int x, int y) {
  HexRecord& h = gBlock[x][y];
  // Only streams at or above ground drop to shallow, so a stream already below zero keeps its
  // depth.
  if ((h.flags & HEX_STREAM) && h.height >= 0) {
    h.height = kShallow;
    h.obstacle = 0;
  }
  if ((h.flags & (HEX_STREAM | HEX_WATER)) || gTerId[x][y] == kIceClass) h.flags &= ~HEX_SLOPE;
  if (h.flags & (HEX_WOODEN_BUILDING | HEX_STONE_BUILDING)) {
    // Wooden buildings get obstacle 15 and stone ones 20. Sight cost is raised to at least 100 and
    // never lowered.
    h.obstacle = (h.flags & HEX_WOODEN_BUILDING) ? 15 : 20;
    if (h.sightCost < 100) h.sightCost = 100;
  }
}

void NormaliseMap() {
  const int maxX = MapColumnsInUse(), maxY = MapRowsInUse();
  for (int x = 0; x < maxX; ++x)
    for (int y = 0; y < maxY; ++y) NormaliseHex(x, y);
}

// A stream running into the water ends in a mouth, ringed by shore.
void MakeMouth(int x, int y, int shore) {
  // The tile is read before gRiver is cleared, because StreamMouthTile needs the stream piece as
  // it was laid.
  gTerrain[x][y] = StreamMouthTile(gRiver[x][y]);
  gRiver[x][y] = -1;
  const bool frozen = gScenario.season == kWinter && gJungle == 0 && gBeach == 0 && Midwinter();
  gTerId[x][y] = static_cast<int16_t>(frozen ? kFrozenMouthClass : kMouthClass);
  gBlock[x][y].height = kShallow;
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
    if (!OnPlayableMap(nx, ny)) continue;
    const int id = gTerId[nx][ny];
    // Neighbours that are already open water or a frozen mouth keep their class. Every other
    // neighbour, land or water, becomes shore at height -1.
    if (id != kFrozenMouthClass && id != kWaterClass) MakeShore(nx, ny, shore);
  }
}

void DeepenWater(int x, int y, int shore) {
  HexRecord& h = gBlock[x][y];
  // Only a shallow hex of water class keeps -1. Any other hex becomes -3: open sea at -4 left by
  // MakeBeachStrip rises to -3 here.
  if (!(gTerId[x][y] == kWaterClass && h.height == kShallow)) h.height = kDeep;
  h.obstacle = 0;
  // The bridge and rail bits are saved before the flags are replaced by HEX_WATER alone.
  const uint32_t old = h.flags;
  uint32_t bridge = 0;
  if (old & HEX_WOOD_BRIDGE)
    bridge = HEX_WOOD_BRIDGE;
  else if (old & HEX_STONE_BRIDGE)
    bridge = HEX_STONE_BRIDGE;
  const bool rails = old & (HEX_RAILWAY | HEX_TRAMLINE);
  SetHexClass(x, y, kWaterClass);
  h.flags = HEX_WATER;
  // A road bridge stands only where its road tile still lies; a tramline
  // bridge over water comes back as a railway bridge.
  if (bridge == HEX_WOOD_BRIDGE && gRoad[x][y] != -1) h.flags |= HEX_WOOD_BRIDGE;
  if (bridge == HEX_STONE_BRIDGE && gPaved[x][y] != -1) h.flags |= HEX_STONE_BRIDGE;
  // If both bridge bits were set, the wooden bridge wins.
  if (bridge && rails) h.flags |= bridge | HEX_RAILWAY;

  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
    if (!OnPlayableMap(nx, ny)) continue;
    // Dry neighbours at or above ground become shore, and lower ones keep their height. Every
    // neighbour on the map is flagged as water afterwards.
    if (gRiver[nx][ny] == -1) {
      if (gBlock[nx][ny].height >= 0) MakeShore(nx, ny, shore);
    } else {
      MakeMouth(nx, ny, shore);
    }
    gBlock[nx][ny].flags |= HEX_WATER;
  }
}

// Integer parts of fractions of the map width.
int Percent(int width, int percent) { return width * percent / 100; }

}  // namespace

int ShoreClass() {
  const int season = gScenario.season, location = gScenario.locationId;
  // Ice applies only in January and February, not December. Desert locations override every
  // earlier choice.
  int shore = 466;
  if (season == kWinter && gJungle == 0 && gScenario.month < 3)
    shore = kIceClass;
  else if (location == 100 && gJungle == 1)
    shore = 285;
  else if (location == 84)
    shore = 366;
  if (season == kDesert) {
    if (OneOf(location, {20, 34, 72, 145, 148, 153, 159, 171, 174}))
      shore = 434;
    else if (OneOf(location, {140, 143, 146, 150, 151, 154, 162}))
      shore = 366;
    else if (OneOf(location, {155, 161}))
      shore = 350;
  }
  return shore;
}

int BeachClass() {
  const int season = gScenario.season, location = gScenario.locationId;
  // The tests are checked in order, and the first match decides.
  if (season == kWinter && gJungle == 0) return 350;
  if (location == 100 && gJungle == 1 && season == kSummer) return 285;
  if (location == 84) return 350;
  if (season == kDesert) {
    if (OneOf(location, {20, 34, 72, 148, 153, 155, 159, 171, 174})) return 334;
    if (OneOf(location, {140, 143, 146, 150, 151, 154, 161, 162})) return 350;
    if (location == 145) return 434;
  }
  return 466;
}

int16_t StreamMouthTile(int16_t tile) {
  // The mouth is drawn from the file of the stream piece as it was laid: the
  // season test of the pieces differs from this one (December streams are
  // not frozen), and a beach made after the streams does not thaw them, so
  // the season alone would pick a file that holds no such piece. Only a
  // tile of neither stream file falls back on the season.
  const int file = tile >= 0 ? tile / 250 : -1;
  // A negative tile gives file -1 and frame 0, so it falls through to the season test.
  const int frame = tile >= 0 ? tile % 250 : 0;
  int mouth;
  if (file == Shape(kFrozenStreamClass)) {
    mouth = Shape(kFrozenMouthClass);
  } else if (file == Shape(kStreamClass)) {
    mouth = Shape(kMouthClass);
  } else {
    const bool frozen = gScenario.season == kWinter && gJungle == 0 && gBeach == 0 && gWideRiver == 0 && Midwinter();
    mouth = frozen ? Shape(kFrozenMouthClass) : Shape(kMouthClass);
  }
  return static_cast<int16_t>(mouth * 250 + frame);
}

void RecomputeHexHeights() {
  const int shore = ShoreClass();
  const int maxX = MapColumnsInUse(), maxY = MapRowsInUse();
  for (int x = 0; x < maxX; ++x)
    for (int y = 0; y < maxY; ++y) {
      NormaliseHex(x, y);
      // Normalising first lets the height test see streams after they have been lowered to
      // shallow.
      if (gTerId[x][y] == kWaterClass || gBlock[x][y].height < -2) DeepenWater(x, y, shore);
    }
}

void MakeBeachStrip(int16_t side) {
  const int beach = BeachClass();
  bool seaEast;
  if (side < 0) {
    int assaulting = 0;
    // Side 0 assaults when its mission is 0. Otherwise side 1 assaults if its mission is 0, and
    // failing that side 0 is used. The sea lies east when the assaulting side's home edge is
    // non-zero.
    if (gScenario.mission[0] == 0) {
      assaulting = 0;
    } else if (gScenario.mission[1] == 0) {
      assaulting = 1;
    } else {
      gBeach = 0;
    }
    seaEast = gScenario.homeEdge[assaulting] != 0;
  } else {
    seaEast = side > 0;
  }

  const int w = MapColumnsInUse(), h = MapRowsInUse();
  // The sea fills the east or the west half, on rows 1 to h-2 only.
  const int seaFirst = seaEast ? w / 2 : 0;
  const int seaEnd = seaEast ? w : w / 2;
  // On a 100-column map the sand starts at columns 47 to 52, then drifts row by row.
  int left = Percent(w, 47), right = Percent(w, 53);
  const int shallowFirst = seaEast ? Percent(w, 45) : Percent(w, 44);
  const int shallowEnd = seaEast ? Percent(w, 56) : Percent(w, 51);

  for (int x = seaFirst; x < seaEnd; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      HexRecord& r = gBlock[x][y];
      gRiver[x][y] = gField[x][y] = gPaved[x][y] = gRoad[x][y] = -1;
      r.obstacle = 0;
      if (r.flags & HEX_STREAM) {
        r.height = kDeep;
        r.flags |= HEX_WATER;
      } else {
        r.height = kOpenSea;
        r.flags = HEX_WATER;
      }
      SetHexClass(x, y, kWaterClass);
    }

  const int location = gScenario.locationId;
  uint32_t beachFlags = HEX_SLOPE;
  if (location == 100 && gJungle == 1)
    beachFlags = HEX_VOLCANIC_SAND;
  else if (location == 84 || (location == 145 && gScenario.season == kDesert))
    beachFlags = HEX_ROUGH;
  int offset = 0;
  for (int y = 1; y <= h - 2; ++y) {
    // Each row may step right and then left, each by chance, so the band stays within two columns
    // of where it started.
    if (RandomBelow(99) < 20 && offset < 2) {
      ++left;
      ++right;
      ++offset;
    }
    if (RandomBelow(99) < 20 && offset > -2) {
      --left;
      --right;
      --offset;
    }
    for (int x = left < 0 ? 0 : left; x < right && x < w; ++x) {
      HexRecord& r = gBlock[x][y];
      // Hexes already shallow or deep are skipped. Open sea and land become sand at height 0, and
      // streams keep their flags.
      if (r.height < 0 && r.height != kOpenSea) continue;
      const bool stream = r.flags & HEX_STREAM;
      if (!stream) gRiver[x][y] = -1;
      gField[x][y] = gPaved[x][y] = gRoad[x][y] = -1;
      r.obstacle = 0;
      r.height = 0;
      if (!stream) r.flags = beachFlags;
      SetHexClass(x, y, beach);
    }
  }

  // The shallow band spans 45 to 55 percent of the width when the sea is east, and 44 to 50
  // percent when it is west. Only open sea in it changes, so sand and streams stay as they are.
  for (int x = shallowFirst; x < shallowEnd; ++x)
    for (int y = 1; y <= h - 2; ++y)
      if (gBlock[x][y].height == kOpenSea) gBlock[x][y].height = kShallow;

  // Any open sea left at -4 becomes deep here and gets a shore ring; the overlays are rebuilt
  // after that.
  RecomputeHexHeights();
  BuildEdgeOverlays();
  gBeach = 1;
  gWideRiver = 0;
}

void FinalTerrainPass() {
  NormaliseMap();
  const int maxX = MapColumnsInUse(), maxY = MapRowsInUse();
  // Column 0 and row 0 are skipped. About one unbridged stream hex in ten is set to shallow; a
  // stone bridge protects it, but a wooden one does not.
  for (int x = 1; x < maxX; ++x)
    for (int y = 1; y < maxY; ++y) {
      const uint32_t flags = gBlock[x][y].flags;
      if ((flags & HEX_STREAM) && !(flags & HEX_STONE_BRIDGE) && RandomBelow(100) < 10) gBlock[x][y].height = kShallow;
    }
}
