#include "battle/move_cost.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "world/hex_occupancy.h"
#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/move_step.h"
#include "battle/suppression.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "world/units.h"

constexpr int16_t X = kImpassable;

// Rows 2, 12, 14 and 15 are kept as the table has them; no rule reads them.
const int16_t gTerrainMoveCost[16][8] = {
    {2, 3, 2, 2, X, X, 2, 0},         // 0 clear
    {2, 4, 2, 2, X, X, 2, 0},         // 1 field
    {2, 3, 2, 2, X, X, 2, 0},         // 2
    {1, 6, 4, 2, X, X, 2, 0},         // 3 trees (added to the ground)
    {6, 28, 21, 18, 2, 2, 3, 0},      // 4 stream
    {2, 18, 15, 12, X, X, 15, 0},     // 5 stone building
    {2, 14, 12, 10, X, X, 12, 0},     // 6 wooden building
    {1, 1, 1, 1, X, X, 1, 0},         // 7 secondary road
    {1, 1, 1, 1, X, X, 1, 0},         // 8 paved road
    {1, 1, 1, 1, X, 2, 1, 0},         // 9 wooden bridge
    {1, 1, 1, 1, X, 2, 1, 0},         // 10 stone bridge
    {3, 12, 9, 6, 2, 2, 4, 0},        // 11 swamp
    {2, 3, 2, 2, X, X, 2, 0},         // 12
    {3, 11, 8, 5, X, X, 9, 0},        // 13 rough
    {2, 3, 2, 2, X, X, 2, 0},         // 14
    {2, 3, 2, 2, X, X, 2, 0},         // 15
};

int16_t gReachPoints[kMapColumns][kMapRows];
int16_t gMoveSteps = 0;

namespace {
// The flood resumes at a hex many times and asks for the same neighbours'
// costs each time; nothing a cost depends on changes during one flood, so
// each is worked out once. -1: not yet asked.
int16_t gFloodCost[kMapColumns][kMapRows];
}  // namespace

namespace {

constexpr ClassSet MakeRange(std::initializer_list<int> classes, int first, int last) {
  ClassSet s = MakeClassSet(classes);
  for (int c = first; c <= last; ++c) s[c] = true;
  return s;
}

constexpr ClassSet kAircraft =
    MakeClassSet({44, 47, 50, 53, 60, 61, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253});
// Commandos and rangers: through wire and impassable ground lightly.
constexpr ClassSet kRangers = MakeRange({111, 114, 145, 146, 147, 246, 247, 248, 249, 250}, 83, 88);
// Foot classes that move like wheels: motorcycles and the wagon.
constexpr ClassSet kWheeledFoot = MakeClassSet({49, 109, 187, 188});
constexpr ClassSet kSki = MakeRange({}, 162, 169);
constexpr ClassSet kKeptOutOfWire =
    MakeClassSet({3, 41, 42, 43, 46, 49, 109, 150, 167, 172, 179, 182, 187, 188, 197, 198, 199});
constexpr ClassSet kKeptOffImpassable = MakeClassSet({3, 49, 150, 187, 188});

constexpr uint32_t kRoadOrBridge = HEX_ROAD | HEX_PAVED_ROAD | HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE;
constexpr uint32_t kRoadLike = kRoadOrBridge | HEX_RAILWAY | HEX_TRAMLINE | HEX_CITY_PAVING;

constexpr int kWaterTerrain = 40;
constexpr int kThickIce = 431;
constexpr int kMaxFloodDepth = 222;

bool Winter() { return gScenario.season == 2; }

bool FrozenStreams() { return Winter() && gScenario.groundType != 3 && gScenario.month < 3; }

// Sums built on an impassable table entry (trees for a boat: two of them)
// would wrap in 16 bits and turn into a cheap move; they stay impassable.
int16_t Cost(int points) { return static_cast<int16_t>(points < kImpassable ? points : kImpassable); }

MoveCostParts Fixed(int points) { return MoveCostParts{points, false}; }
// A sum built on an impassable entry stays impassable whatever the crowding
// adds, so it is kept at that.
MoveCostParts Crowded(int points) { return MoveCostParts{points < kImpassable ? points : kImpassable, true}; }

bool IsWaterHex(int x, int y) { return gTerId[x][y] == kWaterTerrain || (gBlock[x][y].flags & HEX_WATER); }

}  // namespace

MoveCostParts MoveCostWithoutCrowding(int x, int y, int16_t unit, int committing) {
  // Every layer below is read only inside the playable map: a detour may
  // ask for a column on the border, and a saved file's map size is not
  // trusted to fit the storage.
  if (!IsUnitIndex(unit)) return Fixed(kImpassable);
  if (!InMapStorage(x, y) || x < 1 || x > gMaxX - 2) return Fixed(kImpassable);
  const UnitRecord& u = gUnit[unit];
  const uint8_t cls = u.unitClass;
  const int kind = u.moveClass;
  const bool air = u.aircraft != 0;
  const HexRecord& hex = gBlock[x][y];
  const uint32_t f = hex.flags;

  // 1. Crowding: added by MoveCost to every cost below that says so.

  // 2. Off the map.
  if (gTerrain[x][y] == 0 || y < 1 || y > gMaxY - 2) return Fixed(kImpassable);
  // Kinds without a column of the table (the error class, damaged records).
  if (kind > 7) return Fixed(kImpassable);

  // 3.-6. Obstacles.
  if (gDragon[x][y] && kind > 0 && !air) return Fixed(kImpassable);
  const bool wire = gWire[x][y] != 0;
  int w = 0;
  if (wire && !air) {
    const int weight = u.loadCost;
    switch (kind) {
      case 1: w = 60; break;
      case 2: w = weight < 15 ? 40 : 30; break;
      case 3: w = weight < 15 ? 25 : (weight < 25 ? 15 : 10); break;
      default: break;
    }
    if (cls == 24) w += 5;
  }
  if (wire && kKeptOutOfWire[cls]) return Fixed(kImpassable);
  if (wire && kind == 0 && !air) w = kRangers[cls] ? 4 : 12;

  // 7. Aircraft fly over everything.
  if (kAircraft[cls]) return Fixed(1);

  // 8. Known minefields, and every minefield to a defender who laid them.
  const int side = u.side;
  const bool defends = side < 2 && gScenario.mission[side] == 3;
  if (gMineDetect[x][y] || (defends && gMine[x][y])) return Crowded(w + 10);

  const auto row = [kind](int r) { return static_cast<int>(gTerrainMoveCost[r][kind]); };
  const bool footLike = kind > 0 || kWheeledFoot[cls];

  // 9. Water for those who can swim.
  const bool water = IsWaterHex(x, y);
  if (water && u.swim > 0) {
    if (f & kRoadOrBridge) {
      int c = w + 1;
      if (f & HEX_HOLE) c += 1;
      if (kind == 4 || kind == 5) c += 6;
      return Crowded(c);
    }
    return Crowded(u.movesUsed >= u.swim ? w + 9 : w + 1);
  }

  // 10. Rice paddies.
  const int terrainId = gTerId[x][y];
  if (terrainId >= 230 && terrainId <= 245)
    return Crowded(u.swim > 0 && u.movesUsed < u.swim ? w + 2 : w + 5);

  // 11. Roads, bridges and paving.
  const bool roadLike = (f & kRoadLike) != 0;
  int v = 0;
  if (roadLike) {
    if (f & HEX_ROAD) {
      v = row(MOVE_ROW_ROAD);
    } else if (f & (HEX_PAVED_ROAD | HEX_TRAMLINE)) {
      v = row(MOVE_ROW_PAVED_ROAD);
    } else if (f & HEX_WOOD_BRIDGE) {
      v = row(MOVE_ROW_WOOD_BRIDGE);
    } else if (f & (HEX_STONE_BRIDGE | HEX_CITY_PAVING)) {
      v = row(MOVE_ROW_STONE_BRIDGE);
    }
    if (f & HEX_STONE_BUILDING) {
      v = row(MOVE_ROW_STONE_BUILDING);
    } else if (f & HEX_WOODEN_BUILDING) {
      v = row(MOVE_ROW_WOODEN_BUILDING);
    }
    if (f & HEX_HOLE) v += 1;
    if (v > 0) {
      if (f & HEX_SLOPE) v += 1;
      if (f & HEX_RAILWAY) {
        v += 1;
        if (u.motorised) v += 1;
      }
      // Snow on the road costs one point on a cheap road, once.
      if (Winter() && v < 4) v += 1;
      return Crowded(v + w);
    }
  }

  // 12. Impassable ground: foot soldiers only, or a bare railway.
  if ((f & HEX_IMPASSABLE) && !air) {
    if (roadLike) return Fixed(Cost(w + 3));
    if (kind > 0 || kKeptOffImpassable[cls]) return Fixed(kImpassable);
    if (cls == 172 || cls == 179 || cls == 182) return Fixed(Cost(w + 20));
  }

  // 13. Water for those who cannot swim.
  if ((f & HEX_WATER) && u.swim == 0) {
    if (hex.height >= -1) return Crowded(w + 9);
    if (!(u.boatCarried && committing == 0)) return Fixed(kImpassable);
  }

  // 14. A swimmer without land speed planning a move. Boats stay out of it:
  // their column already says whether they can float there, and a boat
  // must not plan a course across dry land.
  if (u.swim > 0 && u.speed == 0 && committing == 0 && kind != 4 && kind != 5)
    return Crowded(w + 5);

  // 15. The ground.
  if (f & HEX_ROUGH) {
    v = row(MOVE_ROW_ROUGH);
  } else if (f & HEX_HEDGEROW) {
    v = row(MOVE_ROW_ROUGH) + 2;
    if (footLike) {
      v += 4;
      if (kind == 1 || kWheeledFoot[cls]) {
        v += 6;
      } else if (kind == 2) {
        v += 3;
      }
    }
  } else if (f & HEX_STONE_BUILDING) {
    v = row(MOVE_ROW_STONE_BUILDING);
  } else if (f & HEX_WOODEN_BUILDING) {
    v = row(MOVE_ROW_WOODEN_BUILDING);
  } else if (f & HEX_STREAM) {
    if (FrozenStreams()) {
      v = row(MOVE_ROW_CLEAR);
      if (hex.height < -1) v += 1;
    } else {
      v = row(MOVE_ROW_STREAM);
      if (hex.height == -1) {
        v /= 2;
        if (v < 2) v = 2;
      }
    }
  } else if (terrainId == kThickIce) {
    v = row(MOVE_ROW_CLEAR) + 1;
  } else if (f & HEX_SWAMP) {
    v = row(MOVE_ROW_SWAMP);
  } else if (f & HEX_VOLCANIC_SAND) {
    v = row(MOVE_ROW_STREAM);
  } else if (f & HEX_MUD) {
    v = row(MOVE_ROW_SWAMP) + 1;
    if (footLike) {
      v += 1;
      if (kind == 1 || kWheeledFoot[cls]) {
        v += 16;
      } else if (kind == 2 || cls == 167) {
        v += 10;
      } else {
        v += 6;
      }
    }
  } else if (f & HEX_TRENCH) {
    v = row(MOVE_ROW_ROUGH) + 1;
    if (footLike) v += 12;
  } else if (f & HEX_FIELD) {
    v = row(MOVE_ROW_FIELD);
  } else if (f & HEX_IMPASSABLE) {
    v = row(MOVE_ROW_ROUGH) + (kRangers[cls] ? 1 : 3);
  } else {
    v = row(MOVE_ROW_CLEAR);
  }

  // 16. Modifiers.
  if (f & HEX_SLOPE) v += 1;
  if (f & HEX_SOFT_SAND) {
    if (footLike) v += 3;
    if (kind == 0 || kind == 1 || kWheeledFoot[cls]) v += 1;
    if (cls == 172 || cls == 179) v += 1;
  }
  if (f & HEX_TREES) v += row(MOVE_ROW_TREES);
  if (Winter() && v < 4 && !(f & (HEX_GRASS | HEX_CLEAR)) && !kSki[cls]) v += 1;
  if (f & HEX_SNOWDRIFTS) {
    v += 1;
    if (footLike && !kSki[cls]) v += 2;
  }
  if (f & HEX_HOLE) v += 1;

  return Crowded(v + w);
}

int CrowdingOfCount(int count, int side) { return ComputerPlaysSide(side) && count > 3 ? 4 * count + 6 : count; }

int CrowdingCost(int x, int y, int side) { return CrowdingOfCount(gHexUnitCount[x][y], side); }

int16_t MoveCost(int x, int y, int16_t unit, int committing) {
  const MoveCostParts parts = MoveCostWithoutCrowding(x, y, unit, committing);
  if (!parts.crowded) return static_cast<int16_t>(parts.points);
  return Cost(CrowdingCost(x, y, gUnit[unit].side) + parts.points);
}

void ReachableHexes(int16_t unit) {
  if (!InUnitRange(unit)) return;
  const UnitRecord& u = gUnit[unit];
  const MapObject& o = gLoc[unit];
  const bool onMap = !IsOffMap(o.x, o.y) && InMapStorage(o.x, o.y);

  int kind = gClassMoveKind[u.unitClass];
  if (onMap && IsWaterHex(o.x, o.y) && u.swim > 0 &&
      (u.speed == 0 || !(gBlock[o.x][o.y].flags & kRoadOrBridge)))
    kind = 4;

  if (gPref[PREF_MOVE_RADIUS] == 0) {
    for (auto& column : gBlock)
      for (HexRecord& h : column) h.mark = 0;
    return;
  }

  const int points = (kind == 4 ? u.swim : u.speed) - u.movesUsed;
  const int allowance = u.movesUsed == 0 ? points : -1;

  RebuildHexUnitCount(u.side);
  for (auto& column : gBlock)
    for (HexRecord& h : column) h.mark = 1;
  for (auto& column : gReachPoints)
    for (int16_t& p : column) p = -1;
  gMoveSteps = 0;
  std::memset(gFloodCost, 0xFF, sizeof gFloodCost);

  if (points < 1 || u.status > STATUS_PINNED || (u.status == STATUS_PINNED && kind == 0)) return;
  if (!onMap) return;

  const int width = gMaxX < kMapColumns ? gMaxX : kMapColumns;
  const int height = gMaxY < kMapRows ? gMaxY : kMapRows;

  if (kind == 7) {
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y)
        if (HexDistance(o.x, o.y, static_cast<int16_t>(x), static_cast<int16_t>(y)) <= points)
          gBlock[x][y].mark = 0;
    return;
  }

  SetMouseCursor(2);
  struct Entry {
    int16_t x, y, points;
  };
  Entry stack[kMaxFloodDepth - 1];
  int depth = 0;
  int16_t cx = o.x, cy = o.y;
  int p = points;
  gReachPoints[cx][cy] = static_cast<int16_t>(p);
  stack[depth++] = {cx, cy, static_cast<int16_t>(p)};
  gMoveSteps = 1;

  for (;;) {
    bool taken = false;
    for (int d = 0; d < 6; ++d) {
      int16_t nx, ny;
      StepHex(d, 1, cx, cy, &nx, &ny);
      if (nx <= 0 || nx >= width - 1 || ny <= 0 || ny >= height - 1) continue;
      int c = gFloodCost[nx][ny];
      if (c < 0) c = gFloodCost[nx][ny] = MoveCost(nx, ny, unit, 0);
      const int b = gReachPoints[nx][ny];
      if (b != -1 && b >= p - c) continue;
      // An unmoved unit may always take one step into passable ground.
      if (c > p && !(p == allowance && c < kImpassable)) continue;
      const int left = p - c < 0 ? 0 : p - c;
      if (b < left) {
        gReachPoints[nx][ny] = static_cast<int16_t>(left);
        gBlock[nx][ny].mark = 0;
        cx = nx;
        cy = ny;
        p = left;
        taken = true;
        break;
      }
    }
    if (taken && p >= 1) {
      if (depth >= kMaxFloodDepth - 1) break;  // the stack is full: the flood ends
      stack[depth++] = {cx, cy, static_cast<int16_t>(p)};
      if (depth > gMoveSteps) gMoveSteps = static_cast<int16_t>(depth);
      continue;
    }
    if (!taken && stack[depth - 1].x == cx && stack[depth - 1].y == cy) --depth;
    if (depth == 0) break;
    cx = stack[depth - 1].x;
    cy = stack[depth - 1].y;
    p = stack[depth - 1].points;
  }
  SetMouseCursor(0);
}

namespace {

constexpr int kInkEntry = 9;  // the font's ink value in a colour table
constexpr uint8_t kLossInk = 14, kReportInk = 10;

// A loss report in the message bar, in the losses ink.
void PrintLoss(int x, int y, const char* text) {
  ClearMessagePane();
  gTextBackground = -1;
  gTextColours[0][kInkEntry] = kLossInk;
  PrintAt(x, y, "%s", text);
}

}  // namespace

void WireCrossingCasualties(int16_t chance, int16_t unit) {
  gMoveUndo.unit = -1;
  // The unit's record is read below before the unit-count test; an index
  // outside the table has nothing to read.
  if (!IsUnitIndex(unit)) return;
  UnitRecord& u = gUnit[unit];
  const uint8_t category = gClassCategory[u.unitClass];
  if (category != 4 && category != 5) return;

  int c = chance + u.suppression / 6;
  if (kRangers[u.unitClass]) c /= 2;
  if (c < 0) c = 0;
  if (gPref[PREF_MINES] == 0 || unit >= gUnitCount) return;

  AddSuppression(unit, static_cast<int16_t>(5 + RandomBelow(15)));
  // Losses of a unit the other side cannot see are not announced.
  const bool shown = gLoc[unit].hidden == 0;
  char text[64];

  if (RandomBelow(100) < c) {
    int losses = 1;
    if (RandomBelow(99) > u.experience && RandomBelow(99) > 75) losses = 2;
    if (RandomBelow(250) < u.suppression) losses += 1;
    if (losses > u.men) losses = u.men;
    u.men = static_cast<uint8_t>(u.men - losses);
    u.damage = static_cast<uint16_t>(u.damage + losses);
    u.menLost = static_cast<uint8_t>(u.menLost + losses);
    if (u.specialMode != 1) SetFootUnitIcon(unit);  // not while still landing from the air
    RecordEvent(REC_UNIT, {unit});
    if (shown) {
      KeepCursorInView();
      std::snprintf(text, sizeof text,
                    losses == 1 ? "%d CASUALTY CROSSING WIRE (%d) " : "%d CASUALTIES CROSSING WIRE (%d) ",
                    losses, static_cast<int>(u.damage));
      PrintLoss(300, 24, text);
    }
    AddSuppression(unit, static_cast<int16_t>(RandomBelow(5) + 5 * losses));
    if (shown) {
      PumpAndPresent();
      Delay(3000);
      MessagePause();
    }
    gTextColours[0][kInkEntry] = kReportInk;
  }

  if (u.men == 0) {
    ShockNearbyFriends(unit);
    if (shown) {
      std::snprintf(text, sizeof text, "%.15s DESTROYED ", u.name);
      PrintLoss(18, 14, text);
      PumpAndPresent();
      Delay(3000);
      MessagePause();
      gTextColours[0][kInkEntry] = kReportInk;
    }
    RemoveObject(unit);
    DestroyUnit(unit, 1, -1);
  }
}
