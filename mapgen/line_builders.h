// Line builders: secondary roads, paved roads, railways, tramlines, streams,
// hedgerows and trench lines laid hex by hex from one hex to another, each
// hex getting the piece whose ends join its neighbours on the line. The
// generator's road, river and town passes and the map edit screen use them;
// the battle's build menu lays trench lines.
//
// A piece is described by its ends, stored reversed: an end d joins the
// neighbour in direction (d + 3) mod 6. Roads and rails keep their pieces in
// gRoad (secondary roads, railways, tramlines) or gPaved (paved roads), a
// second line crossing a hex in gField until the junction is merged;
// streams, hedgerows and trenches keep theirs in gRiver.
#pragma once
#include <cstdint>

// The piece for hex (x, y) from what its neighbours hold, as a tile code,
// or -1 when no piece fits. *outDir is 99, or the one connected end when
// the hex is a bridge or a dead end. Nothing is written on the map.
int16_t RoadTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir);
int16_t PavedRoadTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir);
int16_t RailwayTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir);
int16_t TramlineTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir);
// For these three a hex with no fitting piece gets the tile of the last
// neighbour looked at (a hedgerow below ground gets -1).
int16_t StreamTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir);
int16_t HedgerowTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir);
int16_t TrenchTileFromNeighbours(int16_t x, int16_t y, int16_t* outDir);

// The builders return the target's connected end (99 for none), the
// current direction when a road ends inside a crossing, or, for streams,
// hedgerows and trenches, the direction of the last step. -1 when the line
// runs off the map (or the trench builder runs out of fortification
// points); `last` unchanged when a road starts in, or (but for paved
// roads) runs into, a building of a city square. Roads give up after 501
// steps and finish as if at the target.
int16_t LaySecondaryRoad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last);
int16_t LayPavedRoad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last);
int16_t LayRailway(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last);
int16_t LayTramline(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last);
int16_t LayStream(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last);
int16_t LayHedgerow(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last);
// Where trenches cost (TrenchesCostPoints) each new trench piece costs the
// current side one fortification point.
int16_t LayTrenchLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t last);

// Trenches dug while a battle is set up cost the digging side fortification
// points (gMineBuy2). An editor lays them for nothing: the scenario editor
// (gEditorMode), and the map editor program, which has no battle and no
// points and sets gFreeTrenches when it starts.
extern bool gFreeTrenches;
bool TrenchesCostPoints();

// Two road pieces of one hex (gPaved with gRoad, or gField with gRoad)
// become the one junction piece with the ends of both.
void FixRoadJunction(int16_t x, int16_t y);

// Clear a hex for a line: a hex already on a road takes the new flag too;
// buildings and trees go, leaving the line's flag alone.
void PrepareHexForPavedRoad(int16_t x, int16_t y);
void PrepareHexForRoad(int16_t x, int16_t y);
void PrepareHexForRailway(int16_t x, int16_t y);
void PrepareHexForTramline(int16_t x, int16_t y);

// Walks the water ahead of (x, y) in dir, charging each hex; true when the
// crossing is too long to bridge. Marsh where the walk lands is drained.
bool WaterCrossingTooLong(int16_t dir, int16_t x, int16_t y);
// Plants trees of the season on the empty dry neighbours of a road hex.
void LineRoadWithTrees(int16_t x, int16_t y);
// Every road and railway piece of the map chosen again from its
// neighbours (tramlines are left as laid).
void RetilePavedRoads();

// True for the hexes the road kinds bridge: below ground or of a water or
// marsh class.
bool IsRoadWaterHex(int16_t x, int16_t y);
