// Bridges of the battle map.
#pragma once

// Every bridge goes, except in column 0 and row 0: a bridged water hex
// becomes plain water without road tiles; a bridge on dry ground (terrain
// 431) loses its road tiles and every terrain flag.
void RemoveAllBridges();
