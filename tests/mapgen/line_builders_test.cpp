#include "mapgen/line_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "tests/mapgen/line_piece_ends.h"
#include "tests/mapgen/mapgen_fixture.h"

namespace mapgentest {
namespace {

using Builder = int16_t (*)(int16_t, int16_t, int16_t, int16_t, int16_t);

struct KindInfo {
  const char* name;
  Builder lay;
  uint32_t flag;
};

KindInfo Info(Kind k) {
  switch (k) {
    case Kind::Road: return {"road", LaySecondaryRoad, HEX_ROAD};
    case Kind::Paved: return {"paved road", LayPavedRoad, HEX_PAVED_ROAD};
    case Kind::Railway: return {"railway", LayRailway, HEX_RAILWAY};
    case Kind::Tramline: return {"tramline", LayTramline, HEX_TRAMLINE};
    case Kind::Stream: return {"stream", LayStream, HEX_STREAM};
    case Kind::Hedgerow: return {"hedgerow", LayHedgerow, HEX_HEDGEROW};
    case Kind::Trench: return {"trench", LayTrenchLine, HEX_TRENCH};
  }
  return {};
}

class LineBuilderTest : public MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    NewMap(60, 50, 1);
    gEditorMode = 1;
    gCurrentSide = 0;
    gGenTrees = gGenStreams = 0;
    std::memset(gSectorUse, 0, sizeof gSectorUse);
  }
  void TearDown() override {
    gEditorMode = 0;
    gMineBuy2[0] = gMineBuy2[1] = 0;
  }

  // Lines that point straight at their target run straight: no block is
  // free for wandering.
  static void NoWandering() { std::memset(gSectorUse, 1, sizeof gSectorUse); }

  static void Water(int x, int y) { SetGround(x, y, 40, -3, HEX_WATER); }
};

// ---- Tile routines -----------------------------------------------------------

TEST_F(LineBuilderTest, RoadPiecesFromTheirNeighbours) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> neighbours;  // direction, road piece code
    int y;
    bool water;
    int piece;  // expected code, -1 none
    int out;
  };
  const Case cases[] = {
      {"no neighbour", {}, 20, false, -1, 99},
      {"one end east: a straight piece through it", {{0, 936}}, 20, false, 936, 3},
      {"one end south-east", {{1, 952}}, 20, false, 952, 4},
      {"west and east", {{0, 936}, {3, 936}}, 20, false, 936, 99},
      {"a neighbour whose end points away", {{0, 952}}, 20, false, -1, 99},
      {"three ends", {{0, 936}, {3, 936}, {5, 937}}, 20, false, 968, 99},
      {"four ends", {{0, 936}, {3, 936}, {2, 937}, {5, 937}}, 20, false, 938, 99},
      {"a bridge over water", {{0, 936}, {3, 936}}, 20, true, 974, 3},
      {"a lone end on water", {{1, 952}}, 20, true, 976, 4},
      {"land on the first row runs off the map", {}, 0, false, -1, 99},
      {"water on the first row gets a bridge", {}, 0, true, 976, 4},
  };
  for (const Case& c : cases) {
    NewMap(60, 50, 1);
    const int16_t x = 20, y = static_cast<int16_t>(c.y);
    for (auto [dir, code] : c.neighbours) {
      int16_t nx, ny;
      StepHex(dir, 1, x, y, &nx, &ny);
      gRoad[nx][ny] = RoutePieceTile(code);
      gPaved[nx][ny] = RoutePieceTile(code + 52);
      gField[nx][ny] = static_cast<int16_t>(RoutePieceTile(code) + 8250);
    }
    if (c.water) Water(x, y);
    struct Routine {
      const char* name;
      int16_t (*fn)(int16_t, int16_t, int16_t*);
      int offset, waterOffset;
    };
    const Routine routines[] = {
        {"road", RoadTileFromNeighbours, 0, 0},
        {"paved", PavedRoadTileFromNeighbours, 52, 52},
        {"railway", RailwayTileFromNeighbours, 8250, 8250},
    };
    for (const Routine& r : routines) {
      int16_t out = -5;
      const int16_t tile = r.fn(x, y, &out);
      const int expected = c.piece < 0 ? -1 : RoutePieceTile(c.piece) + (c.water ? r.waterOffset : r.offset);
      EXPECT_EQ(tile, expected) << c.what << " / " << r.name;
      EXPECT_EQ(out, c.out) << c.what << " / " << r.name;
    }
  }
}

TEST_F(LineBuilderTest, OnlyThePavedRoadTakesAFourWayPieceForThreeEnds) {
  // Ends 1, 2 and 3 have no three-way piece: the paved road takes the first
  // four-way piece that has them, the other kinds a bend through two.
  const int16_t x = 20, y = 20;
  for (auto [dir, code] : std::vector<std::pair<int, int>>{{4, 952}, {5, 937}, {0, 936}}) {
    int16_t nx, ny;
    StepHex(dir, 1, x, y, &nx, &ny);
    gRoad[nx][ny] = RoutePieceTile(code);
    gPaved[nx][ny] = RoutePieceTile(code + 52);
  }
  int16_t out;
  EXPECT_EQ(PavedRoadTileFromNeighbours(x, y, &out), RoutePieceTile(971 + 52));
  EXPECT_EQ(RoadTileFromNeighbours(x, y, &out), RoutePieceTile(943));
}

TEST_F(LineBuilderTest, StreamPiecesFromTheirNeighbours) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> neighbours;  // direction, piece code
    int piece;  // -1: the last neighbour's tile is returned
    int out;
  };
  const Case cases[] = {
      {"one end east", {{0, 133}}, 133, 3},
      {"east and west", {{0, 133}, {3, 133}}, 133, 99},
      {"a bend", {{0, 133}, {4, 134}}, 139, 99},  // ends 3 and 1
      {"a fork", {{0, 133}, {3, 133}, {1, 134}}, 161, 99},
      {"no fitting piece: the last neighbour's tile", {{5, 134}}, -1, 99},
  };
  for (const Case& c : cases) {
    NewMap(60, 50, 1);
    const int16_t x = 20, y = 20;
    int16_t last = -1;
    for (auto [dir, code] : c.neighbours) {
      int16_t nx, ny;
      StepHex(dir, 1, x, y, &nx, &ny);
      gRiver[nx][ny] = last = StreamPieceTile(code);
    }
    int16_t out = -5;
    const int16_t tile = StreamTileFromNeighbours(x, y, &out);
    EXPECT_EQ(tile, c.piece < 0 ? last : StreamPieceTile(c.piece)) << c.what;
    EXPECT_EQ(out, c.out) << c.what;
  }
  // A hedgerow below ground with no fitting piece gets none.
  int16_t out;
  gRiver[21][20] = HedgerowPieceTile(134);
  gBlock[20][20].height = -1;
  EXPECT_EQ(HedgerowTileFromNeighbours(20, 20, &out), -1);
}

TEST_F(LineBuilderTest, JunctionsMergeTwoPiecesOfAHex) {
  struct Case {
    const char* what;
    int paved, road, field;  // piece codes, 0 empty
    uint32_t flags;
    int pavedAfter, roadAfter, fieldAfter;
  };
  const Case cases[] = {
      {"two secondary roads", 0, 936, 937, 0, 0, 938, 0},
      {"in either layer", 0, 937, 936, 0, 0, 938, 0},
      {"a straight and a vertical piece", 0, 954, 936, 0, 0, 960, 0},
      {"two paved roads", 988, 989, 0, 0, 990, 0, 0},
      {"not on a road hex", 988, 989, 0, HEX_ROAD, 988, 989, 0},
      {"not on a paved hex", 0, 936, 937, HEX_PAVED_ROAD, 0, 936, 937},
      {"a pair the table lacks", 0, 936, 936, 0, 0, 936, 936},
  };
  auto tile = [](int code) { return code ? RoutePieceTile(code) : int16_t{-1}; };
  for (const Case& c : cases) {
    gPaved[10][10] = tile(c.paved);
    gRoad[10][10] = tile(c.road);
    gField[10][10] = tile(c.field);
    gBlock[10][10].flags = c.flags;
    FixRoadJunction(10, 10);
    EXPECT_EQ(gPaved[10][10], tile(c.pavedAfter)) << c.what;
    EXPECT_EQ(gRoad[10][10], tile(c.roadAfter)) << c.what;
    EXPECT_EQ(gField[10][10], tile(c.fieldAfter)) << c.what;
  }
}

TEST_F(LineBuilderTest, PreparingAHexForALine) {
  struct Case {
    const char* what;
    void (*prepare)(int16_t, int16_t);
    uint32_t flags;
    uint32_t flagsAfter;
    bool cleared;
  };
  const Case cases[] = {
      {"paved on a road", PrepareHexForPavedRoad, HEX_ROAD | HEX_TREES, HEX_ROAD | HEX_TREES | HEX_PAVED_ROAD, false},
      {"paved through a house", PrepareHexForPavedRoad, HEX_STONE_BUILDING, HEX_PAVED_ROAD, true},
      {"road through a wood", PrepareHexForRoad, HEX_TREES | HEX_FIELD, HEX_ROAD, true},
      {"railway over a paved road", PrepareHexForRailway, HEX_PAVED_ROAD, HEX_PAVED_ROAD | HEX_RAILWAY, false},
      {"tramline through a wooden house", PrepareHexForTramline, HEX_WOODEN_BUILDING, HEX_TRAMLINE, true},
      {"plain ground is left alone", PrepareHexForRoad, HEX_FIELD, HEX_FIELD, false},
  };
  for (const Case& c : cases) {
    gBlock[10][10].flags = c.flags;
    gBlock[10][10].obstacle = 15;
    gBlock[10][10].sightCost = 40;
    gRoad[10][10] = gField[10][10] = 7;
    c.prepare(10, 10);
    EXPECT_EQ(+gBlock[10][10].flags, c.flagsAfter) << c.what;
    EXPECT_EQ(gField[10][10], c.cleared ? -1 : 7) << c.what;
    const bool touched = c.flags != c.flagsAfter || c.cleared;
    EXPECT_EQ(+gBlock[10][10].obstacle, touched ? 0 : 15) << c.what;
  }
}

// ---- Lines laid on a blank map -------------------------------------------------

struct LineCase {
  const char* what;
  Kind kind;
  int x0, y0, x1, y1;
  int waterColumn;   // a band of water two columns wide from here, 0 none
  Kind crossing;     // a north-south line of this kind laid first in column 30
  bool crossed;
};

TEST_F(LineBuilderTest, LinesJoinTheirEnds) {
  const LineCase cases[] = {
      {"road west to east", Kind::Road, 5, 20, 50, 24, 0, Kind::Road, false},
      {"road north to south", Kind::Road, 30, 2, 28, 45, 0, Kind::Road, false},
      {"road over a river", Kind::Road, 5, 20, 50, 20, 25, Kind::Road, false},
      {"road across a road", Kind::Road, 5, 20, 50, 20, 0, Kind::Road, true},
      {"paved road west to east", Kind::Paved, 5, 20, 50, 24, 0, Kind::Road, false},
      {"paved road over a river", Kind::Paved, 5, 20, 50, 20, 25, Kind::Road, false},
      {"paved road across a paved road", Kind::Paved, 5, 20, 50, 20, 0, Kind::Paved, true},
      {"paved road north to south", Kind::Paved, 30, 1, 31, 48, 0, Kind::Road, false},
      {"railway north to south", Kind::Railway, 20, 1, 25, 47, 0, Kind::Road, false},
      {"railway over a river", Kind::Railway, 5, 20, 50, 20, 25, Kind::Road, false},
      {"railway across a road", Kind::Railway, 5, 20, 50, 20, 0, Kind::Road, true},
      {"tramline", Kind::Tramline, 5, 20, 50, 24, 0, Kind::Road, false},
      {"tramline over a river", Kind::Tramline, 5, 20, 50, 20, 25, Kind::Road, false},
      {"stream", Kind::Stream, 5, 20, 50, 30, 0, Kind::Road, false},
      {"stream north to south", Kind::Stream, 30, 3, 33, 45, 0, Kind::Road, false},
      {"hedgerow", Kind::Hedgerow, 5, 20, 50, 10, 0, Kind::Road, false},
      {"trench line", Kind::Trench, 5, 20, 40, 28, 0, Kind::Road, false},
  };
  for (const LineCase& c : cases) {
    for (unsigned seed : {3u, 17u, 40u}) {
      NewMap(60, 50, 1);
      RandomSeed(seed);
      std::memset(gSectorUse, 0, sizeof gSectorUse);
      const std::string what = std::string(c.what) + " seed " + std::to_string(seed);
      if (c.waterColumn)
        for (int x = c.waterColumn; x < c.waterColumn + 2; ++x)
          for (int y = 1; y < 49; ++y) Water(x, y);
      if (c.crossed) {
        Info(c.crossing).lay(30, 1, 30, 48, -1);
      }
      const int16_t result = Info(c.kind).lay(static_cast<int16_t>(c.x0), static_cast<int16_t>(c.y0),
                                              static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), -1);
      EXPECT_GE(result, 0) << what;
      EXPECT_TRUE(Joined(c.kind, c.x0, c.y0, c.x1, c.y1)) << what;
      EXPECT_NE(HexEnds(c.kind, c.x1, c.y1), 0) << what << ": the target holds a piece";
      if (c.waterColumn) {
        const uint32_t bridge = (c.kind == Kind::Road || c.kind == Kind::Tramline) ? HEX_WOOD_BRIDGE : HEX_STONE_BRIDGE;
        int bridges = 0;
        for (int y = 1; y < 49; ++y) bridges += (gBlock[c.waterColumn][y].flags & bridge) ? 1 : 0;
        EXPECT_GE(bridges, 1) << what << ": a bridge over the river";
      }
      if (c.crossed && c.kind != Kind::Railway) {
        EXPECT_TRUE(Joined(c.crossing, 30, 1, 30, 48)) << what << ": the crossed line still joins";
      }
    }
  }
}

// A line running down its target's column lays the vertical pieces two at a
// time; the lower hex of a pair is cleared of its trees or house before its
// piece goes in, or the clearing would take the piece with it.
TEST_F(LineBuilderTest, AVerticalRunThroughWoodsAndHousesStaysJoined) {
  const int16_t treeTile = static_cast<int16_t>(gTerrainClass[17].shapeFile * 250);
  const int16_t houseTile = static_cast<int16_t>(gTerrainClass[46].shapeFile * 250 + 3);
  for (Kind kind : {Kind::Road, Kind::Paved, Kind::Railway, Kind::Tramline})
    for (bool houses : {false, true}) {
      const std::string what = std::string(Info(kind).name) + (houses ? " through houses" : " through woods");
      NewMap(60, 50, 1);
      NoWandering();
      for (int x = 25; x <= 35; ++x)
        for (int y = 1; y < 49; ++y) {
          if (houses) {
            gPaved[x][y] = houseTile;
            gBlock[x][y].flags = HEX_STONE_BUILDING;
          } else {
            gField[x][y] = treeTile;
            gBlock[x][y].flags = HEX_TREES;
          }
        }
      const int16_t result = Info(kind).lay(30, 3, 30, 44, -1);
      EXPECT_GE(result, 0) << what;
      int laid = 0;
      for (int y = 3; y <= 44; ++y) laid += HexEnds(kind, 30, y) != 0;
      EXPECT_GT(laid, 30) << what << ": the line runs down the column";
      EXPECT_TRUE(Joined(kind, 30, 3, 30, 44)) << what;
    }
}

// Laid with no wandering, the first road runs straight along row 20, so hex 22,20 holds the plain
// east-west piece. The second road then runs from 20,24 to 24,16 and crosses that hex. The test
// checks that the merged tile still has ends 0 and 3. It also checks that the second layer,
// gField, was emptied by the merge.
TEST_F(LineBuilderTest, TwoRoadsCrossingInOneHexMergeIntoAJunction) {
  NoWandering();
  ASSERT_GE(LaySecondaryRoad(5, 20, 40, 20, -1), 0);
  // The second road enters the first one's straight piece (ends 0 and 3)
  // running south-west to north-east.
  const int16_t straight = RoutePieceTile(936);
  ASSERT_EQ(gRoad[22][20], straight);
  LaySecondaryRoad(20, 24, 24, 16, -1);
  const int16_t tile = gRoad[22][20];
  EXPECT_NE(tile, straight);
  EXPECT_EQ(gField[22][20], -1) << "the second layer is emptied";
  EXPECT_EQ(Mask({0, 3}) & EndsOf(Kind::Road, tile), Mask({0, 3})) << "the junction keeps both ends of the first road";
}

// 938+52 is the four-way paved piece. The block fills columns 10 to 44 and rows 5 to 44, so the
// new road must cross it from end to end. A stacked hex is one whose old block piece went into
// gRoad under the new piece. Exactly ten such hexes are allowed. After that, the new piece takes a
// hex alone: gRoad stays -1 and gPaved changes.
TEST_F(LineBuilderTest, APavedRoadStopsMergingAfterTenCrossings) {
  NoWandering();
  // A block of four-way paved pieces, which never merge with anything.
  const int16_t block = RoutePieceTile(938 + 52);
  for (int x = 10; x < 45; ++x)
    for (int y = 5; y < 45; ++y) gPaved[x][y] = block;
  LayPavedRoad(5, 20, 50, 20, -1);
  int stacked = 0, replaced = 0;
  for (int x = 10; x < 45; ++x)
    for (int y = 5; y < 45; ++y) {
      if (gRoad[x][y] == block) ++stacked;
      if (gRoad[x][y] == -1 && gPaved[x][y] != block) ++replaced;
    }
  EXPECT_EQ(stacked, 10);
  EXPECT_GT(replaced, 0) << "later hexes of the block take the new piece alone";
}

TEST_F(LineBuilderTest, ACrossingThatEndsOnTheTargetFinishesThere) {
  NoWandering();
  // A paved piece one hex before the target: the crossing steps onto the
  // empty target, which takes the last piece of the line.
  gPaved[15][20] = RoutePieceTile(988 + 1);
  const int16_t result = LayPavedRoad(10, 20, 16, 20, -1);
  EXPECT_GE(result, 0);
  EXPECT_EQ(gPaved[16][20], RoutePieceTile(988)) << "the target ends the straight line";
  int laid = 0;
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 50; ++y) laid += gPaved[x][y] != -1 ? 1 : 0;
  // Seven hexes are columns 10 to 16 of row 20, the start to the target inclusive, and nothing
  // else on the map.
  EXPECT_EQ(laid, 7) << "the line does not run on past its target and back";
}

// Beside a river a paved road can fall into a ring round its target: the
// ring's bridge hexes do not turn, and once the road has used up its
// crossings nothing breaks the ring. Met on a map with rivers in columns 17
// and 29 and an earlier road; the draws are replayed so that the walk
// meets the ring again.
TEST_F(LineBuilderTest, APavedRoadCirclingItsTargetGivesUp) {
  RandomSeed(13008);
  for (int expected : {29, 17}) {
    // The seed fixes the two river columns, 29 and then 17. Each is turned into water from row 0
    // to 49 without drawing a tile, so the following draws stay aligned with the recorded
    // sequence.
    const int x = RandomBelow(60);
    ASSERT_EQ(x, expected) << "the random sequence has changed; the ring is no longer met";
    for (int y = 0; y < 50; ++y) {  // no tile drawn: the sequence goes on to the roads
      gTerId[x][y] = 40;
      gBlock[x][y].height = -3;
      gBlock[x][y].flags = HEX_WATER;
    }
  }
  auto road = [](std::array<int, 4> expected) {
    std::array<int, 4> drawn{};
    // Draws are taken from index 3 down to 0. Odd indices are rows in 1..48 and even ones columns
    // in 1..58. The resulting array is start x, start y, target x, target y, in the order the
    // builder takes them.
    for (int i = 3; i >= 0; --i) drawn[static_cast<size_t>(i)] = 1 + RandomBelow(i % 2 ? 48 : 58);
    EXPECT_EQ(drawn, expected) << "the random sequence has changed; the ring is no longer met";
    return LayPavedRoad(static_cast<int16_t>(drawn[0]), static_cast<int16_t>(drawn[1]), static_cast<int16_t>(drawn[2]),
                        static_cast<int16_t>(drawn[3]), -1);
  };
  road({15, 33, 25, 38});
  road({32, 17, 16, 17});
  // The ring round the target, two of its hexes bridges.
  const int ring[8][2] = {{17, 16}, {16, 16}, {15, 17}, {16, 18}, {17, 18}, {18, 18}, {18, 17}, {18, 16}};
  // Every one of the eight hexes round the target 16,17 holds a paved piece. Among them, 17,16
  // lies in the river at column 17 and must be a stone bridge.
  for (const auto& h : ring) EXPECT_NE(gPaved[h[0]][h[1]], -1) << h[0] << "," << h[1];
  EXPECT_TRUE(gBlock[17][16].flags & HEX_STONE_BRIDGE);
}

// Off-map starts and targets return -1. Meeting a house that is marked in gCityArea returns the
// caller's last argument, 77, and this includes a line that starts inside one.
TEST_F(LineBuilderTest, RoadsStopAtTheMapEdgeAndAtCityBuildings) {
  struct Case {
    const char* what;
    Builder lay;
    int x0, y0, x1, y1;
    bool cityHouse;  // a house of a city square in the way, at (15, 20)
    int16_t result;
  };
  const Case cases[] = {
      {"a target beyond the east edge", LayPavedRoad, 50, 20, 70, 20, false, -1},
      {"a start outside the map", LaySecondaryRoad, -3, 20, 10, 20, false, -1},
      {"a start far outside the storage", LayRailway, 222, 222, 10, 20, false, -1},
      {"a road runs into a city house", LaySecondaryRoad, 10, 20, 20, 20, true, 77},
      {"a railway runs into a city house", LayRailway, 10, 20, 20, 20, true, 77},
      {"a road starts in a city house", LaySecondaryRoad, 15, 20, 25, 20, true, 77},
  };
  for (const Case& c : cases) {
    NewMap(60, 50, 1);
    NoWandering();
    if (c.cityHouse) {
      gBlock[15][20].flags = HEX_STONE_BUILDING;
      gCityArea[15][20] = 1;
    }
    EXPECT_EQ(c.lay(static_cast<int16_t>(c.x0), static_cast<int16_t>(c.y0), static_cast<int16_t>(c.x1),
                    static_cast<int16_t>(c.y1), 77),
              c.result)
        << c.what;
    if (c.cityHouse) {
      // The house's flags must survive, so the builder neither prepares nor clears a city house
      // hex.
      EXPECT_EQ(+gBlock[15][20].flags, HEX_STONE_BUILDING) << c.what;
    }
  }
}

// The line from 10,20 to 20,20 is 11 hexes, and the test expects one point per hex from
// gMineBuy2[0] (side 0, set by the fixture). With 50 points, 39 remain. With fewer points than
// hexes, only that many pieces are laid and the result is -1. In editor mode the whole line is
// laid and no points are taken.
TEST_F(LineBuilderTest, TrenchLinesCostFortificationPoints) {
  struct Case {
    const char* what;
    uint8_t editor;
    int16_t points;
    int16_t result;  // -1, or >= 0 (given as 0)
    int pieces;      // trench hexes laid, -1 for the whole line
    int16_t pointsAfter;
  };
  const Case cases[] = {
      {"no points", 0, 0, -1, 0, 0},
      {"one point: one piece", 0, 1, -1, 1, 0},
      {"three points", 0, 3, -1, 3, 0},
      {"enough points", 0, 50, 0, 11, 39},
      {"the editor lays for nothing", 1, 0, 0, 11, 0},
  };
  for (const Case& c : cases) {
    NewMap(60, 50, 1);
    gEditorMode = c.editor;
    gMineBuy2[0] = c.points;
    gMineBuy2[1] = 99;
    const int16_t result = LayTrenchLine(10, 20, 20, 20, -1);
    if (c.result < 0) EXPECT_EQ(result, -1) << c.what;
    else EXPECT_GE(result, 0) << c.what;
    int pieces = 0;
    for (int x = 0; x < 60; ++x)
      for (int y = 0; y < 50; ++y)
        if (gBlock[x][y].flags & HEX_TRENCH) {
          ++pieces;
          // Trench pieces are kept in the gRiver layer, so every trench hex must also hold a
          // gRiver tile.
          EXPECT_NE(gRiver[x][y], -1) << c.what;
        }
    EXPECT_EQ(pieces, c.pieces) << c.what;
    EXPECT_EQ(gMineBuy2[0], c.pointsAfter) << c.what;
    EXPECT_EQ(gMineBuy2[1], 99) << c.what << ": the other side pays nothing";
  }
}

TEST_F(LineBuilderTest, StreamsHedgerowsAndTrenchesShapeTheirHexes) {
  // A stream leaves a plain water hex alone and sinks the others.
  Water(15, 20);
  // The water hex's gTerrain tile is kept so the test can confirm the stream left it unchanged.
  const int16_t waterTile = gTerrain[15][20];
  LayStream(10, 20, 20, 20, -1);
  EXPECT_EQ(+gBlock[15][20].flags, HEX_WATER);
  EXPECT_EQ(gRiver[15][20], -1);
  EXPECT_EQ(gTerrain[15][20], waterTile);
  for (int x = 11; x < 20; ++x) {
    if (x == 15) continue;
    // Every other hex of the stream is sunk to height -2 and carries only the stream flag.
    EXPECT_EQ(+gBlock[x][20].height, -2) << x;
    EXPECT_EQ(+gBlock[x][20].flags, HEX_STREAM) << x;
  }

  // A hedgerow through a wood raises its hexes and clears the trees.
  for (int x = 10; x <= 20; ++x) {
    gBlock[x][30].flags = HEX_TREES;
    gField[x][30] = 9 * 250 + 3;
  }
  LayHedgerow(10, 30, 20, 30, -1);
  for (int x = 10; x <= 20; ++x) {
    EXPECT_EQ(+gBlock[x][30].flags, HEX_HEDGEROW) << x;
    EXPECT_EQ(gField[x][30], -1) << x << ": the tree tiles go with the trees";
    // Hedgerow hexes are raised to at least height 4.
    EXPECT_GE(+gBlock[x][30].height, 4) << x;
  }
  // The middle hedgerow hex sees at sight cost 20.
  EXPECT_EQ(+gBlock[15][30].sightCost, 20);
}

TEST_F(LineBuilderTest, SectorMarksStayInsideTheGrid) {
  uint8_t plan[sizeof gSectorPlan];
  // gSectorPlan is filled with a marker pattern so that any write to it shows up in the memcmp
  // below.
  std::memset(gSectorPlan, 0x55, sizeof gSectorPlan);
  std::memcpy(plan, gSectorPlan, sizeof plan);
  NewMap(kMapColumns, kMapRows, 1);
  std::memset(gSectorUse, 0, sizeof gSectorUse);
  // Hexes of the first block column have no block to their west, and
  // hexes past the grid (column 100 and on, row 80 and on) none at all.
  LayStream(3, 25, 8, 25, -1);
  LayHedgerow(120, 90, 150, 190, -1);
  for (uint8_t use : gSectorUse) EXPECT_EQ(use, 0);
  EXPECT_EQ(std::memcmp(plan, gSectorPlan, sizeof plan), 0);
  // Further east the block west of each hex is marked.
  LayStream(25, 25, 35, 25, -1);
  // gSectorUse is indexed as block column × kSectorRows + block row, and the stream marks blocks
  // with the value 3. Row 25 lies in block row 2. Blocks 1 and 2 are west of the stream's hexes,
  // while block 3, which holds the stream's east end, stays unmarked.
  EXPECT_EQ(gSectorUse[1 * kSectorRows + 2], 3);
  EXPECT_EQ(gSectorUse[2 * kSectorRows + 2], 3);
  EXPECT_EQ(gSectorUse[3 * kSectorRows + 2], 0);
}

TEST_F(LineBuilderTest, RetilingJoinsRoadsLaidPieceByPiece) {
  // A cross of roads and a railway laid as bare straight pieces: retiling
  // gives the crossing hex its junction and the ends their dead ends.
  for (int x = 10; x <= 20; ++x) {
    gRoad[x][20] = RoutePieceTile(936);
    gBlock[x][20].flags |= HEX_ROAD;
  }
  gPaved[15][19] = RoutePieceTile(989);
  gBlock[15][19].flags |= HEX_PAVED_ROAD;
  for (int x = 10; x <= 20; ++x) {
    // Railway tiles sit in gRoad, offset by 8250 from the road piece codes. Here they start out as
    // the 940 piece.
    gRoad[x][30] = static_cast<int16_t>(RoutePieceTile(940) + 8250);
    gBlock[x][30].flags |= HEX_RAILWAY;
  }
  RetilePavedRoads();
  EXPECT_EQ(gRoad[12][20], RoutePieceTile(936));
  EXPECT_EQ(gRoad[13][30], RoutePieceTile(936) + 8250) << "railway bends straightened";
  // The lone paved hex at 15,19 has no paved neighbour to join, so retiling leaves its piece
  // unchanged.
  EXPECT_EQ(gPaved[15][19], RoutePieceTile(989)) << "a paved hex with no paved neighbour keeps its piece";
  EXPECT_TRUE(Joined(Kind::Road, 10, 20, 20, 20));
  EXPECT_TRUE(Joined(Kind::Railway, 10, 30, 20, 30));
}

TEST_F(LineBuilderTest, RoadsideTreesOnlyOnEmptyDryGround) {
  // Of the six neighbours of 20,20, two are ruled out. 21,20 is below ground, and 19,20 holds a
  // road piece. That leaves exactly four for trees.
  gGenTrees = 11;
  gBlock[21][20].height = -1;
  gRoad[19][20] = RoutePieceTile(936);
  LineRoadWithTrees(20, 20);
  int planted = 0;
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, 20, 20, &nx, &ny);
    if (gBlock[nx][ny].flags & HEX_TREES) {
      ++planted;
      // A planted tree hex gets obstacle 8, sight cost 30 or 40, and a gField tile from class 17's
      // shape file.
      EXPECT_EQ(+gBlock[nx][ny].obstacle, 8);
      EXPECT_TRUE(gBlock[nx][ny].sightCost == 30 || gBlock[nx][ny].sightCost == 40);
      EXPECT_EQ(gField[nx][ny] / 250, gTerrainClass[17].shapeFile);
    }
  }
  EXPECT_EQ(planted, 4);
  EXPECT_FALSE(gBlock[21][20].flags & HEX_TREES);
  EXPECT_FALSE(gBlock[19][20].flags & HEX_TREES);
}

// Ten water hexes are not too long to cross, but 23 are. Four stream hexes already count as too
// long. In every case, the marsh hex just past the water is drained to height 4 and ground tile
// gGroundSet+1, whatever the answer.
TEST_F(LineBuilderTest, LongWaterCrossingsAndDrainedBanks) {
  struct Case {
    const char* what;
    int width;
    bool stream;
    bool tooLong;
  };
  const Case cases[] = {
      {"narrow river", 10, false, false},
      {"wide river", 23, false, true},
      {"four stream hexes", 4, true, true},
  };
  for (const Case& c : cases) {
    NewMap(60, 50, 1);
    for (int x = 10; x < 10 + c.width; ++x) {
      if (c.stream) SetGround(x, 20, 11, -2, HEX_STREAM);
      else Water(x, 20);
    }
    SetGround(10 + c.width, 20, 333, -2, HEX_SWAMP);
    EXPECT_EQ(WaterCrossingTooLong(DIR_EAST, 10, 20), c.tooLong) << c.what;
    EXPECT_EQ(+gBlock[10 + c.width][20].height, 4) << c.what << ": the far marsh is drained";
    EXPECT_EQ(gTerId[10 + c.width][20], gGroundSet + 1) << c.what;
  }
}

}  // namespace
}  // namespace mapgentest
