// The choice of where a new battle is fought: from the two nations and the
// battle date, a battle-location row, a place name and the presets the
// random map generator reads (urbanisation minimum, season or ground,
// vegetation, frozen rivers, railway chance, roadside features, grass).
#pragma once

// A row 0..250, or -1 when no group of the cascade chooses one (the caller
// then uses its own start row). Reads the battle date from gScenario; of
// the year argument only the Swedish group's test for 1940 uses it. The
// month argument is not used.
int PickBattleLocation(int year, int month, int nation0, int nation1);
