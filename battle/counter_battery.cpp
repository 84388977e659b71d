/*
 * Resolves counter-battery fire for one side. Each idle, Ready off-map battery of that side that
 * holds HE rounds and has enough experience builds a locating strength from its experience, the
 * nation-and-era factor table and the turn. FindEnemyBattery then picks an enemy off-map unit that
 * has fired and passes a roll against that strength. The battery's weapon slots turn ammunition
 * into firepower points, and each point rolls for hits. The hits are shown in the message pane and
 * applied one at a time until they run out or the target is destroyed through DestroyUnit.
 */
#include "battle/counter_battery.h"

#include <array>
#include <string>

#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/direct_fire.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "battle/weapon_choice.h"
#include "ui/panes.h"
#include "world/random.h"
#include "ui/waits.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/text.h"
#include "world/units.h"
#include "formats/oob_texts.h"

namespace {

using FactorRow = std::array<int16_t, kCounterBatteryEras>;

// The rows the rules were set with.
struct KnownRow {
  int nation;
  FactorRow factors;
};
// BuildFactors lets a nation listed here replace the filler row; the search does not stop at a
// match, so a nation listed twice would take the later entry.
constexpr KnownRow kKnownRows[] = {
    {0, {2, 3, 4, 4, 5, 5, 5, 5}},  {3, {1, 1, 1, 1, 1, 1, 2, 3}},  {8, {1, 1, 1, 1, 1, 1, 1, 1}},
    {11, {1, 2, 2, 3, 3, 4, 5, 6}}, {12, {2, 3, 3, 4, 4, 5, 6, 6}}, {14, {0, 1, 1, 2, 2, 3, 4, 4}},
};
// Filler, not data of any nation: every nation without a row of its own
// takes the row of the unnamed nations 93..99, the middle of the known rows.
constexpr FactorRow kFillerRow = {1, 1, 2, 2, 2, 5, 5, 5};

// Flattens the rows to nation * kCounterBatteryEras + era at compile time. For example, nation 12
// in era 3 reads index 99, which holds 4, while nation 5 has no row and reads the filler value 2.
constexpr std::array<int16_t, 100 * kCounterBatteryEras> BuildFactors() {
  std::array<int16_t, 100 * kCounterBatteryEras> table{};
  for (int nation = 0; nation < 100; ++nation) {
    FactorRow row = kFillerRow;
    for (const KnownRow& known : kKnownRows)
      if (known.nation == nation) row = known.factors;
    for (int era = 0; era < kCounterBatteryEras; ++era)
      table[nation * kCounterBatteryEras + era] = row[era];
  }
  return table;
}


bool IsBattery(uint8_t c) { return ClassIn(c, {10, 156, 155, 31}); }

// The damage at which a unit is wrecked: the cost of its type slot when the slot index is valid,
// otherwise the record's own cost.
int DamageLimit(const UnitRecord& r) {
  const int16_t slot = r.typeSlot;
  if (slot >= 0 && slot < kTypeSlotCount) return gTypeSlots[slot].cost;
  return r.cost;
}

// Caps the loss at the men present, so men never goes below zero, and adds the same number to
// menLost.
void LoseMen(UnitRecord& r, int n) {
  if (n > r.men) n = r.men;
  r.men = static_cast<uint8_t>(r.men - n);
  r.menLost = static_cast<uint8_t>(r.menLost + n);
}

void AddDamage(UnitRecord& r, int n) { r.damage = static_cast<int16_t>(r.damage + n); }

// The heavy hit: shock, then either more damage or an ammunition strike on
// up to n loaded slots.
void HeavyHit(int16_t e) {
  UnitRecord& r = gUnit[e];
  AddSuppression(e, RandomBelow(16));
  if (RandomBelow(200) < 100) {
    AddDamage(r, 2 + RandomBelow(15));
    AddSuppression(e, RandomBelow(6));
    return;
  }
  // One strike, or two when the six-way roll comes up 1. Each strike takes the lowest-numbered
  // slot still holding HE or AP, empties it, disables its weapon and costs several men, so a unit
  // with no loaded slot loses nothing on this branch.
  int n = RandomBelow(6) == 1 ? 2 : 1;
  for (int k = 0; k < 4 && n > 0; ++k) {
    if (r.ammo[k][AMMO_HE] == 0 && r.ammo[k][AMMO_AP] == 0) continue;
    AddDamage(r, 30 + RandomBelow(12));
    r.ammo[k][AMMO_HE] = 0;
    r.ammo[k][AMMO_AP] = 0;
    r.weaponDisabled[k] = 1;
    LoseMen(r, 4 + RandomBelow(4));
    --n;
  }
}

// Scans in index order and returns the first enemy off-map, non-aircraft unit with shots counted
// on its first weapon, no worse than pinned, that passes the roll and outranges nothing; -1 if
// none. Strength 80 with 2 shots needs a roll under 100 out of 2000.
int16_t FindEnemyBattery(int16_t b, int strength) {
  const UnitRecord& battery = gUnit[b];
  const int ownRange = gWeaponSlots[battery.weaponSlot[0]].range;
  for (int16_t e = 0; e < UnitLoopBound(); ++e) {
    const UnitRecord& r = gUnit[e];
    if (!r.inUse || !r.offMapClass || r.aircraft || r.side == battery.side) continue;
    const int shots = static_cast<int8_t>(r.weaponShots[0]);
    if (shots <= 0 || r.status > STATUS_PINNED || !IsWeaponIndex(r.weaponSlot[0])) continue;
    if (RandomBelow(2000) >= strength + 10 * shots) continue;
    if (gWeaponSlots[r.weaponSlot[0]].range > ownRange) continue;
    return e;
  }
  return -1;
}

}  // namespace

const std::array<int16_t, 100 * kCounterBatteryEras> gCounterBatteryFactor = BuildFactors();

int CounterBatteryEra(int year) {
  if (year < 39) return 0;
  if (year <= 40) return 1;
  if (year == 41) return 2;
  if (year <= 43) return 3;
  if (year <= 69) return 4;
  if (year <= 79) return 5;
  if (year <= 89) return 6;
  return 7;
}

void CounterBatteryFire(int side) {
  if (side < 0 || side > 1) return;
  const int nation = gScenario.nation[side];
  const int index = nation * kCounterBatteryEras + CounterBatteryEra(gScenario.year);
  // The nation byte comes from a file: a nation past the table has no
  // counter-battery skill rather than a value read from beyond it.
  const int factor =
      (nation >= 0 && nation < 100) ? gCounterBatteryFactor[static_cast<size_t>(index)] : 0;
  const int turn = gScenario.turn;

  for (int16_t b = 0; b < UnitLoopBound(); ++b) {
    UnitRecord& battery = gUnit[b];
    if (!battery.offMap || !battery.inUse || battery.side != side || !IsBattery(battery.unitClass))
      continue;
    // Skipping experience of 64 or less also keeps experience - 60 positive in the strength below.
    if (battery.ammo[0][AMMO_HE] <= 3 || battery.experience <= 64 || battery.order != ORDER_NONE ||
        battery.status != STATUS_READY)
      continue;

    // Worked example: experience 80 and factor 4 give 20 * 4 = 80. That is halved to 40 before
    // turn 15 or raised to 96 after turn 30. Experience 65 to 69 keeps 80% of the value, and dice
    // are added above 90 and again above 110.
    int16_t s = static_cast<int16_t>((battery.experience - 60) * factor);
    if (turn < 15) s = static_cast<int16_t>(s / 2);
    if (turn > 30) s = static_cast<int16_t>(s * 12 / 10);
    if (battery.experience < 70) s = static_cast<int16_t>(s * 8 / 10);
    if (battery.experience > 90) {
      s = static_cast<int16_t>(s + RollDie(6));
      if (battery.experience > 110) s = static_cast<int16_t>(s + RollDie(8));
    }
    // The dice above are rolled before this check, so moving it would shift every later random
    // draw.
    if (!IsWeaponIndex(battery.weaponSlot[0])) continue;

    const int16_t e = FindEnemyBattery(b, s);
    if (e < 0) continue;

    // A slot with 4 or more AP rounds fires AP and adds its full HE kill value. Otherwise, a slot
    // with more than 3 HE adds a die of a third of that value only when an experience roll passes.
    // Either way four rounds are spent.
    int p = 0;
    for (int k = 0; k < 4; ++k) {
      const int16_t w = battery.weaponSlot[k];
      if (!IsWeaponIndex(w)) continue;
      const int kill = gWeaponSlots[w].kill[AMMO_HE];
      if (battery.ammo[k][AMMO_AP] < 4) {
        if (battery.ammo[k][AMMO_HE] > 3) {
          CountShotsFired(b, k, 1, 0);
          for (int i = 0; i < 4; ++i) SpendRound(b, k, AMMO_HE);
          if (RandomBelow(120) <= battery.experience) p += RollDie(static_cast<int16_t>(kill / 3));
        }
      } else {
        CountShotsFired(b, k, 1, 0);
        for (int i = 0; i < 4; ++i) SpendRound(b, k, AMMO_AP);
        p += kill;
      }
    }
    if (p == 0) continue;

    int h = 0;
    // Each firepower point gives two independent chances of a hit, so h can exceed p.
    for (int i = 0; i < p; ++i) {
      if (RandomBelow(10) == 1) ++h;
      if (RandomBelow(200) <= battery.experience) ++h;
    }
    if (battery.unitClass == 31) h += RollDie(20);

    UnitRecord& target = gUnit[e];
    ClearMessagePane();
    gTextBackground = -1;
    SetMessageInk(14);
    PrintAt(14, 4, "%s Counter Battery Fire", NationName(static_cast<int16_t>(nation)).c_str());
    PrintAt(14, 14, "%.15s firing ", battery.name);
    MessagePause();
    Delay(1000);
    PumpAndPresent();
    if (h >= 2)
      PrintAt(14, 24, "%.15s takes %u hits", target.name, static_cast<unsigned>(h));
    else if (h == 1)
      PrintAt(14, 24, "%.15s takes 1 hit", target.name);
    PumpAndPresent();
    SetMessageInk(10);
    Delay(2000);
    MessagePause();

    // Zeroing weaponShots[0] means FindEnemyBattery no longer picks this target for the later
    // batteries of this pass.
    if (h > 0) {
      AddSuppression(e, static_cast<int16_t>(3 * h));
      AddSuppression(e, 8);
      target.order = ORDER_NONE;
      target.shotsFired = 0;
      for (int k = 0; k < 4; ++k) target.weaponShots[k] = 0;
      target.targetFireCount = 0;
      target.firedMark = 0;
    }
    // When damage reaches DamageLimit it is clamped there and the unit loses every man. An emptied
    // unit still in use is destroyed with this battery credited, and setting h to 0 ends the loop.
    while (h > 0) {
      if (RandomBelow(200) > 150) {
        if (target.men >= 10 || RandomBelow(200) > 175) LoseMen(target, 1);
        AddDamage(target, 6 + RandomBelow(15));
        AddSuppression(e, RollDie(8));
        if (RandomBelow(100) > 50 && RandomBelow(200) < battery.experience && target.damage > 49) {
          HeavyHit(e);
          AddSuppression(e, RandomBelow(6));
        }
      }
      AddSuppression(e, RandomBelow(6));
      --h;
      if (RandomBelow(6) == 4) {
        AddDamage(target, 5 + RandomBelow(15));
        AddSuppression(e, RandomBelow(16));
      }
      const int limit = DamageLimit(target);
      if (target.damage >= limit) {
        target.damage = static_cast<int16_t>(limit);
        LoseMen(target, target.men);
      }
      if (target.men == 0 && target.inUse) {
        h = 0;
        DestroyUnit(e, 1, b);
        ClearMessagePane();
        PrintAt(14, 4, ">>>> BATTERY DESTROYED !!");
        PumpAndPresent();
        Delay(3000);
        MessagePause();
      }
    }
  }
}
