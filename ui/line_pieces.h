// The tile codes of line pieces (streams, routes, hedgerows, trenches) for
// the battle's season and ground.
#pragma once
#include <cstdint>

// Tile codes (file * 250 + frame) of line pieces; -1 for a piece number
// below the first piece.
int16_t StreamPieceTile(int piece);
int16_t RoutePieceTile(int piece);
int16_t HedgerowPieceTile(int piece);
int16_t TrenchPieceTile(int piece);
