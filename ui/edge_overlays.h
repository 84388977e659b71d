// Edge overlays: where two kinds of terrain meet, the hex of the lower-ranked
// terrain gets pieces of its higher-ranked neighbours laid over the sides it
// shares with them. Also the tile codes of line pieces (streams, routes,
// hedgerows, trenches).
#pragma once
#include <cstdint>

constexpr int kEdgePieceCount = 31;

// Sides (bit d = the side towards direction d) of each edge piece; the index
// is the piece's frame in a ground tile file.
extern const uint8_t gEdgePieces[kEdgePieceCount];

// Recomputes gEdge for every hex of the current map from gTerId, and marks
// hexes below a higher neighbour as slopes.
void BuildEdgeOverlays();

// Tile codes (file * 250 + frame) of line pieces; -1 for a piece number
// below the first piece.
int16_t StreamPieceTile(int piece);
int16_t RoutePieceTile(int piece);
int16_t HedgerowPieceTile(int piece);
int16_t TrenchPieceTile(int piece);
