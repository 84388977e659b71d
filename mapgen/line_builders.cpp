/*
 * Lays linear features across the generator's map one hex at a time and picks each hex's piece
 * from the ends its neighbours offer. Secondary and paved roads, railways and tramlines share the
 * LayRoad walker, set up by a RoadKind that names the layer, flag, piece tables and tile routine;
 * crossings stack pieces across gPaved, gRoad and gField, and roads merge them through
 * FixRoadJunction. Streams, hedgerows and trenches share LineWalk, which writes gRiver and, for
 * trenches, charges the fortification points of the side whose phase is running. Both walkers lay
 * a start piece for the first direction, then a course piece per hex chosen by entry direction and
 * turn, and finally retile the end hexes from their neighbours.
 */
#include "mapgen/line_builders.h"

#include <array>

#include "world/edge_overlays.h"
#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "world/map_data.h"
#include "mapgen/stream_banks.h"
#include "world/terrain_classes.h"

namespace {

constexpr int16_t kNone = 99;  // an empty connection slot, or no end to report
// Route codes 936..985 map to frames 0..49 of the mask table.
constexpr int kRouteFrames = 50;
// LineFrame maps line codes 133..143 and 157..168 to frames 0..22.
constexpr int kLineFrames = 23;
// Railway and tramline tiles lie this far above the road pieces of the same
// code; tramline pieces sit on the paved half of that file.
constexpr int kRailOffset = 8250;
constexpr int kPavedOffset = 52;
// After this many steps LayRoad gives up and keeps what it has laid.
constexpr int kStepLimit = 501;
// Crossings allowed in one walk; after that an occupied hex has its piece overwritten instead of
// stacked.
constexpr int kCrossingLimit = 9;

// ---- Piece tables ----------------------------------------------------------

struct RoutePiece {
  // The piece code, as passed to RoutePieceTile.
  int16_t code;
  uint8_t count;
  // The directions 0..5 the piece connects, only the first count of them used, in the order the
  // tile routine matches them.
  int8_t ends[4];
};

// Rows 9..11 are the straight bridges, 12 and 13 the vertical pieces of a
// north-south run, 14 and 15 the bridges for a pair of ends.
constexpr RoutePiece kRoute[41] = {
    {936, 2, {0, 3}},       {937, 2, {2, 5}},       {952, 2, {1, 4}},       {940, 2, {0, 2}},
    {941, 2, {0, 4}},       {943, 2, {1, 3}},       {945, 2, {1, 5}},       {944, 2, {2, 4}},
    {942, 2, {3, 5}},       {974, 2, {0, 3}},       {975, 2, {2, 5}},       {976, 2, {1, 4}},
    {955, 2, {1, 5}},       {954, 2, {2, 4}},       {979, 2, {1, 5}},       {978, 2, {2, 4}},
    {946, 3, {0, 1, 3}},    {947, 3, {1, 2, 5}},    {948, 3, {2, 3, 5}},    {949, 3, {0, 3, 4}},
    {950, 3, {1, 3, 5}},    {951, 3, {0, 2, 4}},    {963, 3, {1, 3, 4}},    {964, 3, {0, 2, 5}},
    {965, 3, {0, 1, 4}},    {966, 3, {0, 3, 5}},    {967, 3, {1, 2, 4}},    {968, 3, {0, 2, 3}},
    {969, 3, {2, 4, 5}},    {985, 3, {1, 4, 5}},    {938, 4, {0, 2, 3, 5}}, {939, 4, {1, 2, 4, 5}},
    {953, 4, {0, 1, 3, 4}}, {960, 4, {0, 2, 3, 4}}, {961, 4, {0, 1, 3, 5}}, {970, 4, {1, 3, 4, 5}},
    {971, 4, {1, 2, 3, 5}}, {972, 4, {0, 1, 2, 4}}, {973, 4, {0, 2, 4, 5}}, {983, 4, {0, 2, 3, 4}},
    {984, 4, {0, 1, 3, 5}},
};

// The same layout for stream, hedgerow and trench pieces, with at most three ends.
struct LinePiece {
  int16_t code;
  uint8_t count;
  int8_t ends[3];
};

// Rows 0..14 have two ends, rows 0..2 being the straight runs; rows 15..22 are the three-way
// forks.
constexpr LinePiece kLine[23] = {
    {133, 2, {0, 3}},    {160, 2, {2, 5}},    {134, 2, {1, 4}},    {140, 2, {0, 2}},    {138, 2, {0, 4}},
    {139, 2, {1, 3}},    {136, 2, {1, 5}},    {135, 2, {2, 4}},    {137, 2, {3, 5}},    {141, 2, {1, 2}},
    {142, 2, {4, 5}},    {143, 2, {2, 3}},    {157, 2, {0, 1}},    {158, 2, {3, 4}},    {159, 2, {0, 5}},
    {161, 3, {0, 3, 4}}, {162, 3, {0, 2, 3}}, {163, 3, {0, 1, 3}}, {164, 3, {0, 3, 5}}, {165, 3, {1, 4, 5}},
    {166, 3, {2, 4, 5}}, {167, 3, {1, 2, 5}}, {168, 3, {1, 2, 4}},
};

// Codes up to 146 count from 133 and higher codes from 146, so the table packs without gaps: 143
// is frame 10, 157 is frame 11 and 168 is frame 22.
constexpr int LineFrame(int code) { return code <= 146 ? code - 133 : code - 146; }

template <typename Piece>
constexpr uint8_t EndMask(const Piece& p) {
  uint8_t m = 0;
  // Sets bit e for each end e, so ends {0, 3} give 0b1001, which is 9.
  for (int i = 0; i < p.count; ++i) m = static_cast<uint8_t>(m | (1 << p.ends[i]));
  return m;
}

// The ends of every piece by its frame, so that the tile routines look a
// neighbour's tile up instead of scanning the tables for it.
constexpr std::array<uint8_t, kRouteFrames> MakeRouteMasks() {
  std::array<uint8_t, kRouteFrames> m{};
  // Indexed by code - 936. Frames with no piece keep mask 0, so RouteEndsOf reads them as having
  // no ends.
  for (const RoutePiece& p : kRoute) m[static_cast<size_t>(p.code - 936)] = EndMask(p);
  return m;
}
constexpr std::array<uint8_t, kLineFrames> MakeLineMasks() {
  std::array<uint8_t, kLineFrames> m{};
  for (const LinePiece& p : kLine) m[static_cast<size_t>(LineFrame(p.code))] = EndMask(p);
  return m;
}
constexpr std::array<uint8_t, kRouteFrames> kRouteMask = MakeRouteMasks();
constexpr std::array<uint8_t, kLineFrames> kLineMask = MakeLineMasks();

// course[d][u]: the piece of a hex entered in direction d that runs on
// straight (u 0), turns to d - 1 (u 1) or to d + 1 (u 2).
constexpr int16_t kRoadCourse[6][3] = {{936, 940, 941}, {952, 943, 945}, {937, 944, 940},
                                       {936, 942, 943}, {952, 941, 944}, {937, 945, 942}};
constexpr int16_t kPavedCourse[6][3] = {{988, 992, 993},  {1004, 995, 997}, {989, 996, 992},
                                        {988, 994, 995}, {1004, 993, 996}, {989, 997, 994}};
// Line pieces by entry direction and turn; each kind's piece tile routine turns the code into a
// tile.
constexpr int16_t kLineCourse[6][3] = {{133, 140, 138}, {134, 139, 136}, {160, 135, 140},
                                       {133, 137, 139}, {134, 138, 135}, {160, 136, 137}};
// Bridges by direction; a direction and its opposite share a piece.
constexpr int16_t kWoodBridge[6] = {974, 976, 975, 974, 976, 975};
constexpr int16_t kStoneBridge[6] = {1026, 1028, 1027, 1026, 1028, 1027};
// The first piece of a route by its starting direction, again shared by opposite directions.
constexpr int16_t kRoadFirst[6] = {936, 952, 937, 936, 952, 937};
constexpr int16_t kPavedFirst[6] = {988, 1004, 989, 988, 1004, 989};

// Two pieces stacked in one hex and the single piece that joins them; FixRoadJunction matches the
// pair in either order.
struct Junction {
  int16_t a, b, joined;
};
constexpr Junction kJunctions[22] = {
    {936, 937, 938}, {936, 952, 953}, {937, 952, 939}, {936, 954, 960}, {936, 955, 961}, {940, 941, 951},
    {942, 943, 950}, {944, 945, 939}, {936, 940, 968}, {936, 941, 949}, {937, 944, 969}, {937, 945, 947},
    {944, 952, 967}, {937, 942, 948}, {941, 952, 965}, {942, 952, 970}, {937, 943, 971}, {940, 952, 972},
    {937, 941, 973}, {936, 944, 983}, {936, 945, 984}, {945, 952, 985},
};

// ---- Small helpers ---------------------------------------------------------

void Step(int16_t dir, int16_t* x, int16_t* y) { StepHex(dir, 1, *x, *y, x, y); }

// u follows the course tables: 0 keeps the direction, 1 turns to d - 1 and 2 to d + 1, wrapping
// round the six directions.
int16_t Turned(int16_t dir, int u) {
  if (u == 1) return WrapDirection(static_cast<int16_t>(dir - 1));
  if (u == 2) return WrapDirection(static_cast<int16_t>(dir + 1));
  return dir;
}

// The turn towards the target for a difference t = target direction -
// current direction: 1 turns to d - 1, 2 to d + 1.
int TurnFor(int t) { return (t == 1 || t == 2 || t == -3 || t == -4 || t == -5) ? 2 : 1; }

uint32_t Flags(int x, int y) { return gBlock[x][y].flags; }

bool HasBuilding(int x, int y) { return (Flags(x, y) & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) != 0; }

// A building hex that gCityArea marks as 1; unpaved routes stop when they reach one.
bool InCityBuilding(int x, int y) { return HasBuilding(x, y) && gCityArea[x][y] == 1; }

// A block of the sector grid; blocks outside it read as used by nothing.
uint8_t SectorUseAt(int bx, int by) {
  if (bx < 0 || by < 0 || bx >= kSectorColumns || by >= kSectorRows) return 0;
  return gSectorUse[bx * kSectorRows + by];
}

// Streams, hedgerows and trench lines mark the block one column west of
// the hex; the first block column has none, and nothing is marked there.
void MarkLineSector(int x, int y) {
  // x 35, y 42 marks block (2, 4).
  const int bx = x / 10 - 1, by = y / 10;
  if (bx < 0 || by < 0 || bx >= kSectorColumns || by >= kSectorRows) return;
  gSectorUse[bx * kSectorRows + by] = 3;
}

// ---- Tile routines ---------------------------------------------------------

struct RouteTileKind {
  int neighbourOffset;  // the kind's tiles above the road pieces
  // Added to the piece chosen when the hex is not water.
  int resultOffset;
  int waterResultOffset;  // for the bridge pieces chosen on water
  bool paved;             // the paved kind knows every junction row
};

constexpr RouteTileKind kRoadTiles{0, 0, 0, false};
constexpr RouteTileKind kPavedTiles{kPavedOffset, kPavedOffset, kPavedOffset, true};
constexpr RouteTileKind kRailTiles{kRailOffset, kRailOffset, kRailOffset, false};
// Tram ends are read and laid on the paved half of the rail file, but tram bridges use the unpaved
// rail bridge tiles.
constexpr RouteTileKind kTramTiles{kRailOffset + kPavedOffset, kRailOffset + kPavedOffset, kRailOffset, false};

// The ends of a tile of this kind. Empty cells (-1) and tiles outside the kind's 50 frames have
// none.
uint8_t RouteEndsOf(int tile, int firstTile) {
  const int frame = tile - firstTile;
  return (tile >= 0 && frame >= 0 && frame < kRouteFrames) ? kRouteMask[static_cast<size_t>(frame)] : 0;
}

bool HasEnd(const int8_t* ends, int count, int e) {
  for (int i = 0; i < count; ++i)
    if (ends[i] == e) return true;
  return false;
}

// The first `count` ends of a route piece as a mask.
constexpr uint8_t LeadingEnds(const RoutePiece& p, int count) {
  uint8_t m = 0;
  for (int i = 0; i < count && i < p.count; ++i) m = static_cast<uint8_t>(m | (1 << p.ends[i]));
  return m;
}

// For each route row, its first two, three and four ends as masks.
constexpr std::array<std::array<uint8_t, 3>, 41> MakeLeadingEnds() {
  // Row r with n ends sits at index n - 2; rows with fewer than n ends give only the ends they
  // have.
  std::array<std::array<uint8_t, 3>, 41> m{};
  for (size_t r = 0; r < 41; ++r)
    for (int n = 2; n <= 4; ++n) m[r][static_cast<size_t>(n - 2)] = LeadingEnds(kRoute[r], n);
  return m;
}
constexpr std::array<std::array<uint8_t, 3>, 41> kLeadingEnds = MakeLeadingEnds();

// Picks a route tile for (x, y) from the ends carried by its neighbours' pieces in the road, paved
// and field layers, read with this kind's tiles. outDir gets a direction only when a bridge or a
// lone-end straight is chosen, and -1 means no piece fits.
int16_t RouteTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir, const RouteTileKind& k) {
  *outDir = kNone;
  if (!InMapInUse(x, y)) return -1;
  const int firstTile = RoutePieceTile(936) + k.neighbourOffset;
  int c[4] = {kNone, kNone, kNone, kNone};
  // A neighbour in direction i counts when its piece has end i, and the slot then records (i + 3)
  // % 6. At most four slots fill; any further ends are dropped.
  for (int i = 0; i < 6; ++i) {
    int16_t nx, ny;
    StepHex(i, 1, x, y, &nx, &ny);
    if (InMapInUse(nx, ny)) {
      const uint8_t ends = RouteEndsOf(gRoad[nx][ny], firstTile) | RouteEndsOf(gPaved[nx][ny], firstTile) |
                           RouteEndsOf(gField[nx][ny], firstTile);
      if (ends & (1 << i)) {
        for (int& slot : c)
          if (slot == kNone) {
            slot = (i + 3) % 6;
            break;
          }
      }
    }
    // The first and last rows run on off the map, to the south and north.
    if (y == 0) {
      // Because this sits inside the loop, the last pass leaves exactly these two ends whatever
      // the neighbours held.
      c[0] = 4, c[1] = 5, c[2] = c[3] = kNone;
    } else if (y == gMaxY - 1) {
      c[0] = 1, c[1] = 2, c[2] = c[3] = kNone;
    }
  }
  uint8_t connected = 0;
  for (int slot : c)
    if (slot != kNone) connected = static_cast<uint8_t>(connected | (1 << slot));
  // A row matches when its first count ends are all connected; extra connections are allowed, so
  // four ends can match a three-end row.
  auto allConnected = [&](const RoutePiece& p, int count) {
    const uint8_t need = kLeadingEnds[static_cast<size_t>(&p - kRoute)][count - 2];
    return (connected & need) == need;
  };
  // An exact two-end match on the first two slots, in either order.
  auto isPair = [&](const RoutePiece& p) {
    return (p.ends[0] == c[0] && p.ends[1] == c[1]) || (p.ends[0] == c[1] && p.ends[1] == c[0]);
  };

  int row = -1;
  bool bridge = false;
  // On water a bridge comes first: an exact pair from rows 14 and 15, else a straight bridge
  // through c[0]. The bridge tile offset is then used.
  if (IsRoadWaterHex(x, y)) {
    for (int r : {14, 15})
      if (row < 0 && isPair(kRoute[r])) row = r;
    for (int r = 9; r <= 11 && row < 0; ++r)
      if (HasEnd(kRoute[r].ends, 2, c[0])) row = r;
    if (row >= 0) {
      bridge = true;
      *outDir = static_cast<int16_t>(c[0]);
    }
  }
  // Off water, pieces with more ends win: four-end rows, then three-end rows, then the vertical
  // pair rows, then plain two-end pieces, so ends 0 and 3 alone give row 0, code 936. The paved
  // kind also tests row 40 for four ends, tests rows 30..40 by their first three ends, and accepts
  // vertical rows by containment.
  if (row < 0) {
    const int lastFour = k.paved ? 40 : 39;
    const int lastThree = k.paved ? 40 : 29;
    for (int r = 30; r <= lastFour && row < 0; ++r)
      if (allConnected(kRoute[r], 4)) row = r;
    for (int r = 16; r <= lastThree && row < 0; ++r)
      if (allConnected(kRoute[r], 3)) row = r;
    for (int r : {12, 13})
      if (row < 0 && isPair(kRoute[r])) row = r;
    if (k.paved)
      for (int r : {12, 13})
        if (row < 0 && allConnected(kRoute[r], 2)) row = r;
    for (int r = 0; r <= 8 && row < 0; ++r)
      if (allConnected(kRoute[r], 2)) row = r;
  }
  // When nothing matched, a lone end gets the straight piece through it and is reported in outDir.
  // Two or more unmatched ends, or none at all (c[0] is kNone), give -1.
  if (row < 0) {
    if (c[1] != kNone) return -1;
    for (int r = 0; r <= 2 && row < 0; ++r)
      if (HasEnd(kRoute[r].ends, 2, c[0])) row = r;
    if (row < 0) return -1;
    *outDir = static_cast<int16_t>(c[0]);
  }
  return static_cast<int16_t>(RoutePieceTile(kRoute[row].code) + (bridge ? k.waterResultOffset : k.resultOffset));
}

using PieceTileFn = int16_t (*)(int);

// Picks the stream, hedgerow or trench piece for (x, y) from the gRiver pieces of its neighbours,
// using up to three ends; outDir is set only for a lone end.
int16_t LineTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir, PieceTileFn pieceTile, bool hedgerow) {
  *outDir = kNone;
  if (!InMapInUse(x, y)) return -1;
  const int firstFrameTile = pieceTile(133);
  int c[3] = {kNone, kNone, kNone};
  int16_t lastSeen = -1;
  for (int i = 0; i < 6; ++i) {
    int16_t nx, ny;
    StepHex(i, 1, x, y, &nx, &ny);
    if (IsOffMap(nx, ny)) continue;
    // lastSeen ends up as the gRiver value of the last on-map neighbour, whatever it holds.
    lastSeen = gRiver[nx][ny];
    const int frame = lastSeen - firstFrameTile;
    const uint8_t ends = (lastSeen >= 0 && frame >= 0 && frame < kLineFrames) ? kLineMask[static_cast<size_t>(frame)] : 0;
    if (!(ends & (1 << i))) continue;
    const int e = (i + 3) % 6;
    // A fourth end overwrites the third.
    if (c[0] == kNone) c[0] = e;
    else if (c[1] == kNone) c[1] = e;
    else c[2] = e;
  }
  auto connected = [&](int e) { return e != kNone && (c[0] == e || c[1] == e || c[2] == e); };
  int row = -1;
  // A lone end takes a straight row. With two or more ends, a three-way fork whose ends are all
  // connected wins over a two-end piece.
  if (c[1] == kNone) {
    for (int r = 0; r <= 2 && row < 0; ++r)
      if (HasEnd(kLine[r].ends, 2, c[0])) row = r;
    if (row >= 0) *outDir = static_cast<int16_t>(c[0]);
  } else {
    for (int r = 15; r <= 22 && row < 0; ++r)
      if (connected(kLine[r].ends[0]) && connected(kLine[r].ends[1]) && connected(kLine[r].ends[2])) row = r;
    for (int r = 0; r <= 14 && row < 0; ++r)
      if (connected(kLine[r].ends[0]) && connected(kLine[r].ends[1])) row = r;
  }
  // With no piece found, a hedgerow below ground gives -1; every other case returns lastSeen, so
  // the hex copies its last neighbour's value, possibly -1.
  if (row < 0) return (hedgerow && gBlock[x][y].height < 0) ? int16_t{-1} : lastSeen;
  return pieceTile(kLine[row].code);
}

// ---- Road builders ---------------------------------------------------------

using TileLayer = int16_t[kMapColumns][kMapRows];

// Everything LayRoad needs to lay one kind of route; the four instances below differ only in these
// fields.
struct RoadKind {
  // The layer the walk writes to and checks for crossings.
  TileLayer* layer;
  uint32_t flag;
  uint32_t bridgeFlags;  // the bridge flag, and the rail or tram flag with it
  // The course table, indexed by entry direction and turn.
  const int16_t (*course)[3];
  const int16_t* bridge;
  const int16_t* first;
  int tileOffset;        // added to the piece tile of a code
  int16_t vertical[2];   // the vertical pieces of even and odd rows
  // Clears a hex before a piece goes in.
  void (*prepare)(int16_t, int16_t);
  // Retiles the end hexes.
  int16_t (*tileFromNeighbours)(int16_t, int16_t, int16_t*);
  // Paved walks may reach the last column and row, run straight down the target's column,
  // re-measure after bridges, stack crossings across three layers, and pass city buildings after
  // the start.
  bool paved;
  // Calls FixRoadJunction at each crossing.
  bool mergeJunctions;
  int treeDistance;      // roadside trees beyond this distance; -1 none
};

int16_t PieceTile(const RoadKind& k, int code) { return static_cast<int16_t>(RoutePieceTile(code) + k.tileOffset); }

// Position, target and bearing of one LayRoad walk; Measure refreshes the bearing after each step.
struct Walk {
  const RoadKind& k;
  int16_t x0, y0, x1, y1;
  int16_t x, y, dir = 0, nd = 0, dist = 0, t = 0;

  int16_t& Cell(int cx, int cy) { return (*k.layer)[cx][cy]; }
  bool AtTarget() const { return x == x1 && y == y1; }
  void Measure() {
    // nd is the direction to the target, dist the distance, and t the raw difference nd - dir that
    // TurnFor reads.
    nd = static_cast<int16_t>(HexDirection(x, y, x1, y1));
    dist = HexDistance(x, y, x1, y1);
    t = static_cast<int16_t>(nd - dir);
  }

  // The end of the walk at the target: both ends get the piece their
  // neighbours call for. When the walk gave up short of the target a tile
  // routine that finds no piece leaves the hex as it is.
  int16_t Finish(bool reached) {
    int16_t out = kNone, startOut;
    if (InMapInUse(x1, y1)) {
      // Only a target that was reached is cleared before it is retiled.
      if (reached) k.prepare(x1, y1);
      const int16_t tile = k.tileFromNeighbours(x1, y1, &out);
      if (reached || tile != -1) Cell(x1, y1) = tile;
    }
    const int16_t tile = k.tileFromNeighbours(x0, y0, &startOut);
    if (reached || tile != -1) Cell(x0, y0) = tile;
    // Returns the target's outDir, which is kNone unless its piece was a bridge or a lone-end
    // straight.
    return out;
  }
};

// Walks from (x0, y0) towards (x1, y1), laying one piece per hex. It returns the target's outDir,
// the last direction, or -1; a start on a city building, or for unpaved kinds a step onto one,
// returns last unchanged.
int16_t LayRoad(const RoadKind& k, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last) {
  if (!InMapInUse(x0, y0)) return -1;
  // Paved walks may reach the last column and row; the other kinds stop one short.
  const int maxX = k.paved ? gMaxX - 1 : gMaxX - 2;
  const int maxY = k.paved ? gMaxY - 1 : gMaxY - 2;
  Walk w{k, x0, y0, x1, y1, x0, y0};
  w.dist = HexDistance(x0, y0, x1, y1);
  w.dir = static_cast<int16_t>(HexDirection(x0, y0, x1, y1));
  if (InCityBuilding(x0, y0)) return last;

  k.prepare(x0, y0);
  if (IsRoadWaterHex(x0, y0)) {
    w.Cell(x0, y0) = PieceTile(k, k.bridge[w.dir]);
    gBlock[x0][y0].flags |= k.bridgeFlags;
  } else {
    w.Cell(x0, y0) = PieceTile(k, k.first[w.dir]);
    // A land start also loses HEX_IMPASSABLE; a water start gets the bridge flags instead.
    gBlock[x0][y0].flags = (gBlock[x0][y0].flags | k.flag) & ~HEX_IMPASSABLE;
  }
  Step(w.dir, &w.x, &w.y);
  w.Measure();

  int crossings = 0, steps = 0, u = 0;
  for (;;) {
    if (w.AtTarget() || w.dist == 0) return w.Finish(true);
    // After 501 steps the walk ends through Finish without clearing the target.
    if (++steps > kStepLimit) return w.Finish(false);
    int16_t& x = w.x;
    int16_t& y = w.y;
    // Leaving the kind's bounds abandons the walk with -1 and no retiling of the ends.
    if (x < 0 || x > maxX || y < 0 || y > maxY) return -1;
    // A walk from column 0 that has passed beyond the target column, or from row 0 past the target
    // row, also gives up.
    if ((x0 == 0 && x1 < x) || (y0 == 0 && y1 < y)) return -1;

    // Far from the edges and from blocks other lines have crossed, a line
    // that points straight at a distant target turns aside now and then.
    const bool wander = x >= 5 && x <= gMaxX - 6 && y >= 5 && y <= gMaxY - 6 &&
                        SectorUseAt(x / 10, y / 10) == 0 && RandomBelow(9) <= 1;
    // Outside a wander step dist reads 0, so the walk only turns to face the target. On a wander
    // step, a walk already facing a target 9 or more hexes away turns to d - 1, since TurnFor(0)
    // is 1; dist 12 with t 0 gives u 1.
    const int dist = wander ? w.dist : 0;
    if ((w.nd == w.dir && dist < 9) || w.dir < 0) {
      w.dir = w.nd;
      u = 0;
    } else {
      u = TurnFor(w.t);
    }
    // Since dist is 0 off wander steps, roadside trees grow only where the wander draw passed and
    // the target lies beyond treeDistance.
    if (k.treeDistance >= 0 && RandomBelow(10) < gGenTrees && dist > k.treeDistance) LineRoadWithTrees(x, y);

    if (!k.paved && InCityBuilding(x, y)) return last;
    k.prepare(x, y);
    // Measured once, before the crossing loop. Inside the loop a long crossing forces turns to d +
    // 1 unless the walk faces a target closer than 9.
    const bool tooLong = WaterCrossingTooLong(w.dir, x, y);

    // Crossing another line of the same layer: the pieces are stacked and,
    // for roads, merged into a junction.
    while (w.Cell(x, y) != -1 && crossings <= kCrossingLimit) {
      ++crossings;
      // A crossing piece uses the turn worked out on the previous hex.
      const int16_t piece = PieceTile(k, k.course[w.dir][u]);
      // Paved crossings push the existing pieces down, gRoad into gField and gPaved into gRoad,
      // with the new piece on top. Other kinds write theirs into gField over whatever it held.
      if (k.paved) {
        gField[x][y] = gRoad[x][y];
        gRoad[x][y] = gPaved[x][y];
        gPaved[x][y] = piece;
      } else {
        gField[x][y] = piece;
      }
      HexRecord& h = gBlock[x][y];
      h.obstacle = h.sightCost = 0;
      h.flags |= k.flag;
      if (k.mergeJunctions) FixRoadJunction(x, y);
      // A crossing on the target retiles both ends from their neighbours and returns the current
      // direction, without calling Finish.
      if (w.AtTarget()) {
        int16_t out;
        w.Cell(x0, y0) = k.tileFromNeighbours(x0, y0, &out);
        w.Cell(x1, y1) = k.tileFromNeighbours(x1, y1, &out);
        return w.dir;
      }
      w.dir = Turned(w.dir, u);
      Step(w.dir, &x, &y);
      w.Measure();
      // A crossing that steps off the map returns -1.
      if (!InMapInUse(x, y)) return -1;
      if ((w.nd == w.dir && w.dist < 9) || (w.dir < 0 && !tooLong)) {
        u = 0;
        w.dir = w.nd;
      } else {
        u = tooLong ? 2 : TurnFor(w.t);
      }
    }
    // A crossing that ends on the target hands over to the target step
    // rather than laying a through piece there and walking past it.
    if (w.AtTarget()) continue;

    k.prepare(x, y);
    // Water gets the bridge for the current direction and is crossed straight, with no turn. Only
    // the paved kind re-measures here; the other kinds choose their next turn from the bearing
    // taken before the bridge.
    if (IsRoadWaterHex(x, y)) {
      w.Cell(x, y) = PieceTile(k, k.bridge[w.dir]);
      gBlock[x][y].flags |= k.bridgeFlags;
      Step(w.dir, &x, &y);
      if (k.paved) w.Measure();
      continue;
    }

    // A vertical pair starts on an even row heading south-west or on an odd row heading west.
    const bool pairRow = (w.dir == DIR_SOUTH_WEST && y % 2 == 0) || (w.dir == DIR_WEST && y % 2 == 1);
    // It also needs the target more than two rows further on in this column, dry ground on rows y
    // - 1, y and y + 1, and, for unpaved kinds, a hex outside the city.
    const bool verticalPair = x == x1 && y < y1 - 2 && pairRow && y >= 1 && y + 1 < gMaxY &&
                              gBlock[x][y - 1].height >= 0 && gBlock[x][y].height >= 0 &&
                              gBlock[x][y + 1].height >= 0 && (k.paved || gCityArea[x][y] != 1);
    if (verticalPair) {
      // vertical[y & 1] picks the even- or odd-row piece. The second piece goes into the first
      // free layer of the next row; for unpaved kinds with both layers taken, that hex gets
      // neither piece nor flag.
      w.Cell(x, y) = PieceTile(k, k.vertical[y & 1]);
      gBlock[x][y].flags |= k.flag;
      ++y;
      // The hex is cleared before its piece goes in: clearing a house or
      // trees empties gRoad and gField, which would take the piece with them
      // and leave two dead ends.
      k.prepare(x, y);
      const int16_t piece = PieceTile(k, k.vertical[y & 1]);
      bool laid = true;
      if (k.paved) {
        if (gPaved[x][y] == -1) gPaved[x][y] = piece;
        else if (gRoad[x][y] == -1) gRoad[x][y] = piece;
      } else if (gRoad[x][y] == -1) {
        gRoad[x][y] = piece;
      } else if (gPaved[x][y] == -1) {
        gPaved[x][y] = piece;
      } else {
        laid = false;
      }
      if (laid) gBlock[x][y].flags |= k.flag;
      // The walk leaves the second hex straight on in dir.
      u = 0;
    } else if (k.paved && x == x1 && y < y1 - 2) {
      u = 0;
      w.Cell(x, y) = PieceTile(k, k.course[w.dir][0]);
      gBlock[x][y].flags |= k.flag;
    } else {
      w.Cell(x, y) = PieceTile(k, k.course[w.dir][u]);
      gBlock[x][y].flags |= k.flag;
    }
    w.dir = Turned(w.dir, u);
    Step(w.dir, &x, &y);
    w.Measure();
    if (!k.paved && InMapInUse(x, y) && InCityBuilding(x, y)) return last;
  }
}


// Secondary roads use gRoad, wood bridges and junction merging, and may get roadside trees beyond
// distance 3.
const RoadKind kSecondaryRoad{&gRoad,  HEX_ROAD,        HEX_WOOD_BRIDGE,      kRoadCourse,
                              kWoodBridge, kRoadFirst, 0, {954, 955},
                              PrepareHexForRoad, RoadTileFromNeighbours, false, true, 3};
const RoadKind kPavedRoad{&gPaved,  HEX_PAVED_ROAD,  HEX_STONE_BRIDGE,      kPavedCourse,
                          kStoneBridge, kPavedFirst, 0, {1006, 1007},
                          PrepareHexForPavedRoad, PavedRoadTileFromNeighbours, true, true, 2};
// Railways share gRoad and the road course and first-piece tables, with tiles kRailOffset higher;
// they neither merge junctions nor get trees.
const RoadKind kRailway{&gRoad, HEX_RAILWAY, HEX_STONE_BRIDGE | HEX_RAILWAY, kRoadCourse,
                        kStoneBridge, kRoadFirst, kRailOffset, {954, 955},
                        PrepareHexForRailway, RailwayTileFromNeighbours, false, false, -1};
// Tramlines use the paved course tables with rail-file tiles and wood bridges.
const RoadKind kTramline{&gRoad, HEX_TRAMLINE, HEX_WOOD_BRIDGE | HEX_TRAMLINE, kPavedCourse,
                         kWoodBridge, kPavedFirst, kRailOffset, {1006, 1007},
                         PrepareHexForTramline, TramlineTileFromNeighbours, false, false, -1};

// ---- Stream, hedgerow and trench builders ----------------------------------

enum class LineKind { Stream, Hedgerow, Trench };

// The marsh, rough and grass classes for one stream, and the bank class laid along its course.
struct StreamBanks {
  int16_t marsh = 333, rough = 5, grass = 399, bank = 399;
};

// Season 2 in months 1 and 2, or 11 and 12, swaps all three classes. Later draws may reset marsh
// or change grass, and a last pair of draws picks the bank: a draw below 33 gives marsh, else a
// draw below 50 gives rough, else grass.
StreamBanks ChooseStreamBanks() {
  StreamBanks b;
  const int season = gScenario.season, month = gScenario.month, ground = gScenario.groundType;
  if (season == 2 && (month == 1 || month == 2)) {
    b.marsh = 30, b.rough = 22, b.grass = 153;
  } else if (season == 2 && (month == 11 || month == 12)) {
    b.marsh = 10, b.rough = 22, b.grass = 383;
  }
  // Ground type 3 or jungle takes one draw, and a draw above 50 resets marsh to 333.
  if ((ground == 3 || gJungle) && RandomBelow(99) > 50) b.marsh = 333;
  if (ground == 2) {
    if (RandomBelow(99) > 66) b.marsh = 333;
  } else {
    // When season is not 0 the && tests short-circuit, so no draw is made and marsh becomes 10. In
    // season 0 up to four draws run in order until one passes, and the last case again sets marsh
    // to 10.
    const bool desert = season == 0;
    if (desert && RandomBelow(99) < 25) b.marsh = 333;
    else if (desert && RandomBelow(99) < 25) b.grass = 350;
    else if (desert && RandomBelow(99) < 60) b.grass = 1;
    else if (desert && RandomBelow(99) < 50) b.grass = 12;
    else b.marsh = 10;
  }
  b.bank = b.grass;
  if (RandomBelow(99) < 33) b.bank = b.marsh;
  else if (RandomBelow(99) < 50) b.bank = b.rough;
  return b;
}

PieceTileFn LinePieceTile(LineKind kind) {
  switch (kind) {
    case LineKind::Stream: return StreamPieceTile;
    case LineKind::Hedgerow: return HedgerowPieceTile;
    case LineKind::Trench: break;
  }
  return TrenchPieceTile;
}

int16_t LineTileFor(LineKind kind, int16_t x, int16_t y, int16_t* out) {
  switch (kind) {
    case LineKind::Stream: return StreamTileFromNeighbours(x, y, out);
    case LineKind::Hedgerow: return HedgerowTileFromNeighbours(x, y, out);
    case LineKind::Trench: break;
  }
  return TrenchTileFromNeighbours(x, y, out);
}

}  // namespace

// When set, trenches are laid without charging points, as in editor mode.
bool gFreeTrenches = false;

bool TrenchesCostPoints() { return !gEditorMode && !gFreeTrenches; }

namespace {

// The fortification points of the side whose phase runs, or null when no
// side's phase runs.
int16_t* FortificationPoints() {
  // Only sides 0 and 1 have points, kept in gMineBuy2.
  if (gCurrentSide < 0 || gCurrentSide > 1) return nullptr;
  return &gMineBuy2[gCurrentSide];
}

// Lays one stream, hedgerow or trench into gRiver. The walk heads straight for the target, turning
// at most one direction per hex and never wandering; it lays the start piece, a course piece per
// hex, and a neighbour-chosen piece on the target, then retiles the ends.
class LineWalk {
 public:
  // budget_ is set only for trenches, and only while TrenchesCostPoints holds.
  LineWalk(LineKind kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1)
      : kind_(kind), x0_(x0), y0_(y0), x1_(x1), y1_(y1), budget_(kind == LineKind::Trench && TrenchesCostPoints()) {}

  int16_t Run() {
    if (!InMapInUse(x0_, y0_)) return -1;
    // Bank classes are drawn once per stream, before any hex is laid.
    if (kind_ == LineKind::Stream) banks_ = ChooseStreamBanks();
    // A trench that costs points stops with -1 when the running side has none left or no side's
    // phase is running; streams and hedgerows always pass.
    if (!PointsLeft()) return -1;
    MarkLineSector(x0_, y0_);
    int16_t x = x0_, y = y0_;
    int16_t dir = static_cast<int16_t>(HexDirection(x0_, y0_, x1_, y1_));
    LayStart(dir);
    Step(dir, &x, &y);
    if (!PointsLeft()) return -1;
    // A first step off the map skips the walk and goes straight to retiling the ends.
    if (!IsOffMap(x, y)) {
      for (;;) {
        if (x == x1_ && y == y1_) break;
        // A hex outside the map in use ends the walk with -1 and leaves the ends as laid.
        if (!InMapInUse(x, y)) return -1;
        const int16_t nd = static_cast<int16_t>(HexDirection(x, y, x1_, y1_));
        int u = 0;
        if (nd == dir || dir < 0) dir = nd;
        else u = TurnFor(nd - dir);
        // Points are checked before and after each hex, so a trench stops with -1 as soon as its
        // side runs out.
        if (!PointsLeft()) return -1;
        LayHex(x, y, LinePieceTile(kind_)(kLineCourse[dir][u]), false);
        dir = Turned(dir, u);
        Step(dir, &x, &y);
        if (!PointsLeft()) return -1;
        // Off-map hexes skip the sector mark and the target test and go back to the loop head.
        if (IsOffMap(x, y)) continue;
        MarkLineSector(x, y);
        if (x == x1_ && y == y1_) {
          if (!PointsLeft()) return -1;
          int16_t out = kNone;
          // The target takes its piece from its neighbours. When that gives an out direction and
          // no points are charged, the walk returns at once without retiling the ends; otherwise
          // the loop head sees the target and breaks.
          LayTarget(x, y, &out);
          if (out < kNone && !budget_) return dir;
        }
      }
    }
    int16_t out;
    // Both ends are retiled from their neighbours, except that a trench's start keeps the piece
    // LayStart gave it.
    if (InMapInUse(x1_, y1_)) gRiver[x1_][y1_] = LineTileFor(kind_, x1_, y1_, &out);
    if (kind_ != LineKind::Trench) gRiver[x0_][y0_] = LineTileFor(kind_, x0_, y0_, &out);
    // Returns the last direction walked, or the start direction when the first step left the map.
    return dir;
  }

 private:
  bool PointsLeft() const {
    if (!budget_) return true;
    const int16_t* points = FortificationPoints();
    return points && *points > 0;
  }
  void Charge(int x, int y) {
    // A hex that is already a trench is never charged again, and points stop at 0.
    if (!budget_ || (Flags(x, y) & HEX_TRENCH)) return;
    int16_t* points = FortificationPoints();
    if (points && *points > 0) --*points;
  }

  // Lays the start hex with the straight piece for dir. A stream adds its flag and then clears
  // trees; hedgerows and trenches drop any tree tiles and replace all flags.
  void LayStart(int16_t dir) {
    const int x = x0_, y = y0_;
    HexRecord& h = gBlock[x][y];
    const int16_t piece = LinePieceTile(kind_)(kLineCourse[dir][0]);
    switch (kind_) {
      case LineKind::Stream:
        gRiver[x][y] = piece;
        h.flags |= HEX_STREAM;
        ClearTrees(x, y, HEX_STREAM, 0);
        SprayBankClass(x0_, y0_, banks_.bank, banks_.marsh, banks_.rough);
        break;
      case LineKind::Hedgerow:
        // The tree tile goes with the trees.
        if (h.flags & HEX_TREES) gRoad[x][y] = gField[x][y] = -1;
        gRiver[x][y] = piece;
        h.flags = HEX_HEDGEROW;
        // A hedgerow start is raised once, with no change to its obstacle or sight cost.
        h.height = static_cast<int16_t>(h.height + 3 + RollDie(2));
        break;
      case LineKind::Trench:
        if (h.flags & HEX_TREES) gRoad[x][y] = gField[x][y] = -1;
        Charge(x, y);
        gRiver[x][y] = piece;
        h.flags = HEX_TRENCH;
        h.obstacle = RandomBelow(2);
        break;
    }
  }

  // On a wooded hex the flags become the given flag alone and gRoad and gField are emptied, taking
  // the tree tile with them; other hexes are untouched.
  void ClearTrees(int x, int y, uint32_t flag, int16_t sightCost) {
    HexRecord& h = gBlock[x][y];
    if (!(h.flags & HEX_TREES)) return;
    h.flags = flag;
    gRoad[x][y] = gField[x][y] = -1;
    h.obstacle = 0;
    h.sightCost = sightCost;
  }

  void RaiseHedgerow(int x, int y) {
    HexRecord& h = gBlock[x][y];
    // Each call adds 3 + RollDie(2) to the height and sets the obstacle to 3 + RollDie(2).
    h.height = static_cast<int16_t>(h.height + 3 + RollDie(2));
    h.obstacle = static_cast<int16_t>(3 + RollDie(2));
  }

  // One hex of the line; target is set for the last hex, whose piece comes
  // from its neighbours.
  void LayHex(int x, int y, int16_t piece, bool target, int16_t* out = nullptr) {
    HexRecord& h = gBlock[x][y];
    switch (kind_) {
      case LineKind::Stream:
        if (!target) ClearTrees(x, y, HEX_STREAM, 0);
        // Unless its flags are exactly HEX_WATER, a body hex gets the course piece, height -2,
        // HEX_STREAM alone and the bank class, while the target adds HEX_STREAM and takes its
        // piece from its neighbours.
        if (h.flags != HEX_WATER) {
          if (target) {
            gRiver[x][y] = StreamTileFromNeighbours(static_cast<int16_t>(x), static_cast<int16_t>(y), out);
            h.height = -2;
            h.flags |= HEX_STREAM;
          } else {
            gRiver[x][y] = piece;
            h.height = -2;
            h.flags = HEX_STREAM;
            SetHexClass(x, y, banks_.bank);
          }
        }
        // The target's trees are cleared after its piece is set, so a wooded target's flags become
        // HEX_STREAM alone.
        if (target) ClearTrees(x, y, HEX_STREAM, 0);
        SprayBankClass(static_cast<int16_t>(x), static_cast<int16_t>(y), banks_.bank, banks_.marsh, banks_.rough);
        break;
      case LineKind::Hedgerow:
        // A wooded hex is raised here and again below if its height is not negative, so it climbs
        // twice.
        if (h.flags & HEX_TREES) {
          ClearTrees(x, y, HEX_HEDGEROW, 20);
          RaiseHedgerow(x, y);
        }
        if (h.height >= 0) {
          gRiver[x][y] = target ? HedgerowTileFromNeighbours(static_cast<int16_t>(x), static_cast<int16_t>(y), out)
                                : piece;
          RaiseHedgerow(x, y);
          h.sightCost = 20;
          h.flags = HEX_HEDGEROW;
        }
        break;
      case LineKind::Trench:
        // Outside editor mode a wooded hex below ground keeps its trees; on dry ground the steps
        // below clear them either way.
        if (gEditorMode && (h.flags & HEX_TREES)) {
          h.flags = HEX_TRENCH;
          gRoad[x][y] = gField[x][y] = -1;
          h.obstacle = RandomBelow(2);
          h.sightCost = 0;
        }
        if (h.height >= 0) {
          Charge(x, y);
          gRoad[x][y] = gField[x][y] = -1;
          gRiver[x][y] = target ? TrenchTileFromNeighbours(static_cast<int16_t>(x), static_cast<int16_t>(y), out)
                                : piece;
          h.obstacle = RandomBelow(2);
          // The target hex gets no sight cost, while body hexes cost 20.
          h.sightCost = target ? 0 : 20;
          h.flags = HEX_TRENCH;
        }
        break;
    }
  }

  void LayTarget(int x, int y, int16_t* out) { LayHex(x, y, -1, true, out); }

  LineKind kind_;
  int16_t x0_, y0_, x1_, y1_;
  bool budget_;
  StreamBanks banks_;
};

}  // namespace

// ---- Public routines -------------------------------------------------------

bool IsRoadWaterHex(int16_t x, int16_t y) {
  if (!InMapInUse(x, y)) return false;
  // Any hex below ground counts as water, and so do the listed classes at any height.
  return gBlock[x][y].height < 0 || OneOf(gTerId[x][y], {10, 30, 333, 11, 432, 431, 40});
}

int16_t RoadTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir) {
  return RouteTileFromNeighbours(x, y, outDir, kRoadTiles);
}
int16_t PavedRoadTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir) {
  return RouteTileFromNeighbours(x, y, outDir, kPavedTiles);
}
int16_t RailwayTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir) {
  return RouteTileFromNeighbours(x, y, outDir, kRailTiles);
}
int16_t TramlineTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir) {
  return RouteTileFromNeighbours(x, y, outDir, kTramTiles);
}
int16_t StreamTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir) {
  return LineTileFromNeighbours(x, y, outDir, StreamPieceTile, false);
}
int16_t HedgerowTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir) {
  // Only hedgerows give -1 for an unmatched hex below ground.
  return LineTileFromNeighbours(x, y, outDir, HedgerowPieceTile, true);
}
int16_t TrenchTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir) {
  return LineTileFromNeighbours(x, y, outDir, TrenchPieceTile, false);
}

int16_t LaySecondaryRoad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last) {
  return LayRoad(kSecondaryRoad, x0, y0, x1, y1, last);
}
int16_t LayPavedRoad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last) {
  return LayRoad(kPavedRoad, x0, y0, x1, y1, last);
}
int16_t LayRailway(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last) {
  return LayRoad(kRailway, x0, y0, x1, y1, last);
}
int16_t LayTramline(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last) {
  return LayRoad(kTramline, x0, y0, x1, y1, last);
}
// last is unused by the line walks.
int16_t LayStream(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t /*last*/) {
  return LineWalk(LineKind::Stream, x0, y0, x1, y1).Run();
}
int16_t LayHedgerow(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t /*last*/) {
  return LineWalk(LineKind::Hedgerow, x0, y0, x1, y1).Run();
}
int16_t LayTrenchLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t /*last*/) {
  return LineWalk(LineKind::Trench, x0, y0, x1, y1).Run();
}

// Merges two stacked route pieces into their junction piece, first with the unpaved codes and then
// with codes kPavedOffset higher. A gPaved and gRoad pair merges into gPaved on a hex without
// HEX_ROAD; a gField and gRoad pair merges into gRoad on a hex without HEX_PAVED_ROAD. Only the
// first match is applied.
void FixRoadJunction(int16_t x, int16_t y) {
  if (!InMapInUse(x, y)) return;
  const uint32_t flags = Flags(x, y);
  for (int paved = 0; paved < 2; ++paved) {
    for (const Junction& j : kJunctions) {
      const int offset = paved * kPavedOffset;
      const int16_t a = RoutePieceTile(j.a + offset), b = RoutePieceTile(j.b + offset);
      const int16_t joined = RoutePieceTile(j.joined + offset);
      auto pair = [&](int16_t p, int16_t q) { return (p == a && q == b) || (p == b && q == a); };
      if (pair(gPaved[x][y], gRoad[x][y]) && !(flags & HEX_ROAD)) {
        gPaved[x][y] = joined;
        gRoad[x][y] = -1;
        return;
      }
      if (pair(gField[x][y], gRoad[x][y]) && !(flags & HEX_PAVED_ROAD)) {
        // For example, the tiles of 936 in gField and 937 in gRoad become the tile of 938 in
        // gRoad, and gField is emptied.
        gRoad[x][y] = joined;
        gField[x][y] = -1;
        return;
      }
    }
  }
}

namespace {

// A hex already on the other kinds of line takes the new flag beside them;
// a building or wood is cleared for it.
void PrepareHex(int16_t x, int16_t y, uint32_t flag, uint32_t keepWith) {
  if (!InMapInUse(x, y)) return;
  HexRecord& h = gBlock[x][y];
  // A hex that already carries a keepWith line only adds the flag, keeping its other flags and
  // tiles.
  if (h.flags & keepWith) {
    h.flags |= flag;
  } else if (h.flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_TREES)) {
    h.flags = flag;
    gRoad[x][y] = gField[x][y] = -1;
  } else {
    // A plain hex is left exactly as it is, obstacle and sight cost included.
    return;
  }
  h.obstacle = h.sightCost = 0;
}

}  // namespace

void PrepareHexForPavedRoad(int16_t x, int16_t y) { PrepareHex(x, y, HEX_PAVED_ROAD, HEX_ROAD); }
void PrepareHexForRoad(int16_t x, int16_t y) { PrepareHex(x, y, HEX_ROAD, HEX_PAVED_ROAD); }
void PrepareHexForRailway(int16_t x, int16_t y) { PrepareHex(x, y, HEX_RAILWAY, HEX_ROAD | HEX_PAVED_ROAD); }
void PrepareHexForTramline(int16_t x, int16_t y) { PrepareHex(x, y, HEX_TRAMLINE, HEX_ROAD | HEX_PAVED_ROAD); }

// Walks from (x, y) along dir over water and prices the crossing: class-40 hexes cost 2 when
// gWideRiver is 1, stream hexes 6, other water 1, and a bridge on the next hex adds 99. More than
// 22 is too long, so 12 wide-river hexes (cost 24) are too long and 22 other water hexes are not.
bool WaterCrossingTooLong(int16_t dir, int16_t x, int16_t y) {
  // A direction outside 0..5 is never too long and drains nothing.
  if (dir < 0 || dir > 5) return false;
  auto isWater = [](int cx, int cy) {
    const int cls = gTerId[cx][cy];
    // Class 11 counts only below ground; 432, 431 and 40 count at any height.
    return (cls == 11 && gBlock[cx][cy].height < 0) || cls == 432 || cls == 431 || cls == 40;
  };
  int cost = 0;
  while (InMapInUse(x, y) && isWater(x, y)) {
    const uint32_t flags = Flags(x, y);
    if (gTerId[x][y] == 40 && gWideRiver == 1) cost += 2;
    else if (flags & HEX_STREAM) cost += 6;
    else cost += 1;
    Step(dir, &x, &y);
    if (InMapInUse(x, y) && (Flags(x, y) & (HEX_STONE_BRIDGE | HEX_WOOD_BRIDGE))) cost += 99;
  }
  // The hex after the water, or (x, y) itself when it is not water, is drained if it is a sunken
  // swamp with no building and no stream.
  if (InMapInUse(x, y)) {
    HexRecord& h = gBlock[x][y];
    if (h.height < 0 && (h.flags & HEX_SWAMP) && !HasBuilding(x, y) && !(h.flags & HEX_STREAM)) {
      // The far bank is drained so the road has ground to land on.
      h.flags &= ~HEX_SWAMP;
      SetHexClass(x, y, gGroundSet + 1);
      h.height = 4;
      h.obstacle = 0;
      BuildEdgeOverlays();
    }
  }
  return cost > 22;
}

// Plants trees on the six neighbours of (x, y). Each neighbour that is dry and has all four layers
// empty gets one with chance gGenTrees in 11; the tile is shapeFile * 250 plus a random frame, so
// shape file 3 and frame 5 give 755.
void LineRoadWithTrees(int16_t x, int16_t y) {
  const int season = gScenario.season, month = gScenario.month;
  int treeClass = 17;
  if (gSavannah || gArid) {
    treeClass = 17;
  } else if (season == 2 && month >= 3 && month <= 11) {
    treeClass = 382;
  } else if (season == 2) {
    treeClass = 52;
  } else if (season == 1 && !gJungle) {
    if (month <= 3 || month >= 11) treeClass = 382;
    else if (month == 10) treeClass = 516;
  } else if (gJungle) {
    treeClass = 53;
  }
  const TerrainClass& c = gTerrainClass[static_cast<size_t>(treeClass)];
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, x, y, &nx, &ny);
    if (IsOffMap(nx, ny)) continue;
    if (RandomBelow(11) >= gGenTrees) continue;
    HexRecord& h = gBlock[nx][ny];
    if (h.height < 0 || gField[nx][ny] != -1 || gRiver[nx][ny] != -1 || gRoad[nx][ny] != -1 || gPaved[nx][ny] != -1)
      continue;
    gField[nx][ny] = static_cast<int16_t>(c.shapeFile * 250 + RandomBelow(c.frameCount));
    h.obstacle = 8;
    h.sightCost = RollDie(3) == 1 ? 30 : 40;
    h.flags |= HEX_TREES;
  }
}

namespace {

using TileFn = int16_t (*)(int16_t, int16_t, int16_t*);

// Retiles (x, y) and each neighbour that has flag but not without, writing only where the routine
// finds a piece, so an unmatched hex keeps its old tile.
void RetileAround(int16_t x, int16_t y, TileLayer& layer, TileFn fn, uint32_t flag, uint32_t without) {
  auto retile = [&](int16_t hx, int16_t hy) {
    int16_t out;
    const int16_t tile = fn(hx, hy, &out);
    if (tile != -1) layer[hx][hy] = tile;
  };
  retile(x, y);
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, x, y, &nx, &ny);
    if (!InMapInUse(nx, ny)) continue;
    const uint32_t f = Flags(nx, ny);
    if ((f & flag) && !(f & without)) retile(nx, ny);
  }
}

}  // namespace

// Sweeps the interior and retiles every paved road, road and railway hex together with its
// neighbours. Railway hexes that also carry a road are left to the road pass, and the railway pass
// skips neighbours that carry a road.
void RetilePavedRoads() {
  for (int16_t x = 1; x < MapColumnsInUse() - 1; ++x)
    for (int16_t y = 1; y < MapRowsInUse() - 1; ++y) {
      if (Flags(x, y) & HEX_PAVED_ROAD) RetileAround(x, y, gPaved, PavedRoadTileFromNeighbours, HEX_PAVED_ROAD, 0);
      if (Flags(x, y) & HEX_ROAD) RetileAround(x, y, gRoad, RoadTileFromNeighbours, HEX_ROAD, 0);
      if ((Flags(x, y) & HEX_RAILWAY) && !(Flags(x, y) & HEX_ROAD))
        RetileAround(x, y, gRoad, RailwayTileFromNeighbours, HEX_RAILWAY, HEX_ROAD);
    }
}
