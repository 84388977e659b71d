#include "world/unit_creation.h"

#include <cmath>
#include <cstring>

#include "world/random.h"
#include "world/leader_names.h"
#include "world/scenario.h"
#include "world/units.h"

int16_t CreateLeader(int side, int commandType, int rank, int16_t unit) {
  if (unit < 0 || unit >= kMaxUnits) return -1;
  LeaderRecord& l = gLeader[unit];
  const int nation = (side == 0 || side == 1) ? gScenario.nation[side] : -1;
  std::memset(&l, 0, sizeof l);
  // A nation outside the name tables gives a leader without a name.
  const bool named = IsNation(nation);
  if (named) std::memcpy(l.name, gLeaderNames[nation][RandomBelow(100)], 15);
  l.unit = unit;
  l.nation = static_cast<uint8_t>(named ? nation : 0);
  l.rank = static_cast<uint8_t>(rank);
  l.inUse = 1;
  // Middling ratings until the troop-quality tables decide them.
  l.rally = 50;
  l.infantryCommand = l.artilleryCommand = l.armourCommand = 15;
  if (commandType == COMMAND_INFANTRY) l.infantryCommand = 60;
  if (commandType == COMMAND_ARTILLERY) l.artilleryCommand = 60;
  if (commandType == COMMAND_ARMOUR) l.armourCommand = 60;
  return unit;
}

void RenumberFormations() {
  for (int f = 0; f < kMaxFormations; ++f) {
    FormationRecord& form = gForm[f];
    if (!form.inUse) continue;
    form.commander = form.hqUnit;
    const int16_t hq = form.hqUnit;
    const bool hqStays = hq >= 0 && hq < kMaxUnits && gUnit[hq].inUse && gUnit[hq].formation == f;
    int16_t first = -1;
    uint8_t member = 0;
    for (int u = 0; u < kMaxUnits; ++u) {
      if (!gUnit[u].inUse || gUnit[u].formation != f) continue;
      if (first < 0) first = static_cast<int16_t>(u);
      gUnit[u].member = member++;
    }
    if (!hqStays && first >= 0) {
      form.hqUnit = first;
      form.commander = first;
      form.commandWord = 10;
    }
  }
}

namespace {

float ExperienceFactor(int e) {
  if (e <= 10) return 0.333f;
  if (e < 20) return 0.4f;
  if (e < 30) return 0.45f;
  if (e < 40) return 0.5f;
  if (e < 50) return 0.6f;
  if (e < 55) return 0.7f;
  if (e < 60) return 0.8f;
  if (e < 65) return 0.9f;
  if (e < 70) return 0.95f;
  if (e < 75) return 1.0f;
  if (e >= 135) return 1.666f;
  // 75..134 climbs by 0.05 every five points.
  static constexpr float kUpper[] = {1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f,
                                     1.35f, 1.4f, 1.45f, 1.5f, 1.55f, 1.6f};
  return kUpper[(e - 75) / 5];
}

// 1 where no factor applies.
float MoraleFactor(int m) {
  if (m <= 40) return 0.666f;
  if (m < 50) return 0.75f;
  if (m < 55) return 0.8f;
  if (m < 60) return 0.85f;
  if (m < 65) return 0.9f;
  if (m < 70) return 0.95f;
  if (m < 80) return 1.0f;
  // 89 and 90 lie between the bands; they keep the lower one.
  if (m <= 90) return 1.05f;
  return 1.15f;
}

}  // namespace

int ScaleCostByQuality(int morale, int experience, int baseCost) {
  float v = static_cast<float>(baseCost) * ExperienceFactor(experience);
  if (v < 1.0f) v = 1.0f;
  const float m = MoraleFactor(morale);
  if (m != 1.0f) v = v * m;
  const float base = static_cast<float>(baseCost);
  if (v > base) {
    v = std::ceil(v);
  } else if (v < base) {
    v = std::floor(v);
  }
  const int result = static_cast<int>(v);
  return result < 1 ? 1 : result;
}

// stand-in: the full rule comes with force purchase and unit creation
void CreateUnit(int16_t slot, int16_t entry, int side, int setAmmunition) {
  (void)setAmmunition;
  if (slot < 0 || slot >= kMaxUnits || (side != 0 && side != 1)) return;
  UnitRecord& u = gUnit[slot];
  u.inUse = 1;
  u.side = static_cast<uint8_t>(side);
  u.oobEntry = static_cast<uint16_t>(entry);
  u.nation = gScenario.nation[side];
  u.carriedBy = -1;
  u.passenger = -1;
  u.order = ORDER_NONE;
  RecountUnits(-1);
}
