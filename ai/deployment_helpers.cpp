#include "ai/deployment_helpers.h"

#include "battle/computer_side.h"
#include "battle/line_of_sight.h"
#include "battle/transport.h"
#include "world/class_tables.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kFar = 9999;
constexpr int kNearEnough = 999;

bool IsTransportClass(uint8_t cls) {
  return ClassIn(cls, {23,  24,  25,  26,  27,  28,  32,  33,  34,  41,  42,  47,
                       53,  60,  120, 121, 122, 123, 124, 125, 126, 127, 136, 138,
                       167, 183, 204, 205, 217, 219, 220, 237, 238, 239, 245, 251});
}

// On a beach or wide-river map a carrier that cannot swim takes infantry
// only when it flies (or, across a river, when it is a boat or amphibian).
bool MayCarryHere(const UnitRecord& carrier) {
  if (carrier.swim != 0) return true;
  const uint8_t cls = carrier.unitClass;
  if (gBeach && !ClassIn(cls, {60, 47, 53, 204, 205})) return false;
  if (gWideRiver && !ClassIn(cls, {60, 47, 53, 204, 205, 42, 41, 34, 33})) return false;
  return true;
}

bool FitsCarrier(const UnitRecord& carrier, const UnitRecord& r) {
  const int cat = gClassCategory[r.unitClass];
  return (cat == 4 || cat == 5) && r.men <= carrier.liftCapacity;
}

// Observers, snipers and headquarters never ride along.
bool NeverPaired(const UnitRecord& r) {
  const uint8_t cls = r.unitClass;
  if (ClassIn(cls, {55, 63, 229, 243, 45, 235, 242, 249, 147, 164})) return true;
  return cls == 143 && !r.garrison;
}

}  // namespace

void PairCarrierWithInfantry(int unit, int /*side*/) {
  if (!IsUnitInPlay(unit)) return;
  const UnitRecord& carrier = gUnit[unit];
  const int side = gLoc[unit].side;
  if (!MayCarryHere(carrier) || !IsTransportClass(carrier.unitClass)) return;
  const bool opening = gScenario.turn == 0;

  int partner = -1;
  int best = kNearEnough;
  // The six sweeps of the search are alike but for the first two, which
  // keep to the carrier's formation; later repeats of a sweep can only find
  // ties, which keep the earlier unit, so one sweep of each kind decides.
  for (int sweep : {0, 2}) {
    bool stop = false;
    for (int c = 0; c < UnitLoopBound(); ++c) {
      const UnitRecord& r = gUnit[c];
      if (c == unit || !r.inUse || r.side != side || r.status > STATUS_PINNED ||
          r.carrierPartner >= 0 || r.carriedBy >= 0 || !FitsCarrier(carrier, r))
        continue;
      int distance = opening ? 1 : UnitRange(unit, c);
      if (NeverPaired(r) || (sweep < 2 && r.formation != carrier.formation)) distance = kFar;
      if (distance < best) {
        best = distance;
        partner = c;
        if (opening && sweep == 0 && gClassCategory[r.unitClass] == 4) {
          stop = true;
          break;
        }
      }
    }
    if (stop) break;
  }
  if (partner < 0) return;
  PairCarrierPartners(unit, partner);
  if (!opening && best > 1) return;
  if (gUnit[partner].garrison) return;
  if (LoadPassenger(static_cast<int16_t>(unit), static_cast<int16_t>(partner)) < 0) return;
  if (!opening) return;
  // Before the first turn the units that follow the partner in the table
  // ride along while they belong to the formation and fit.
  for (int next = partner + 1; next < UnitLoopBound(); ++next) {
    const UnitRecord& r = gUnit[next];
    if (!r.inUse || r.formation != gUnit[partner].formation || !FitsCarrier(carrier, r) ||
        r.garrison || r.carriedBy >= 0)
      break;
    if (LoadPassenger(static_cast<int16_t>(unit), static_cast<int16_t>(next)) < 0) break;
  }
}
