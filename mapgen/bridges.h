// Bridges of the battle map.
#pragma once

// Every bridge goes: water and ice hexes lose their road tiles and bridge
// flags.
void RemoveAllBridges();
