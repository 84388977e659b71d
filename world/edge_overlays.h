// Edge overlays: where two kinds of terrain meet, the hex of the lower-ranked
// terrain gets pieces of its higher-ranked neighbours laid over the sides it
// shares with them.
#pragma once
#include <cstdint>

constexpr int kEdgePieceCount = 31;

// Sides (bit d = the side towards direction d) of each edge piece; the index
// is the piece's frame in a ground tile file.
extern const uint8_t gEdgePieces[kEdgePieceCount];

// Recomputes gEdge for every hex of the current map from gTerId, and marks
// hexes below a higher neighbour as slopes.
void BuildEdgeOverlays();
