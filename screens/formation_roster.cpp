/*
 * Fills gRoster with the side's units. Every slot is first marked -1, then units are added
 * formation by formation in table order, and by unit number within each formation. The fill stops
 * at kRosterSize entries.
 */
#include "screens/formation_roster.h"

#include "world/units.h"

FormationRoster gRoster;

void BuildFormationRoster(int16_t side) {
  gRoster.count = 0;
  for (int16_t& entry : gRoster.unit) entry = -1;
  const int units = UnitLoopBound();
  for (int f = 0; f < kMaxFormations; ++f) {
    const FormationRecord& form = gForm[f];
    if (!form.inUse || form.side != side) continue;
    for (int u = 0; u < units; ++u) {
      const int formation = gUnit[u].formation;
      const int unitSide = gUnit[u].side;
      if (formation != f || unitSide != side) continue;
      // A full roster ends the whole build, so formations later in the table get no entries.
      if (gRoster.count >= kRosterSize) return;
      gRoster.unit[gRoster.count++] = static_cast<int16_t>(u);
    }
  }
}
