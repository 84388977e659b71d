/*
 * Resolves one unit's fire order. FireAtTarget resets per-action flags, keeps a nesting depth so
 * the draw-record hooks follow the outermost call, and calls FireAtTargetBody. The body reads the
 * firer's order as a unit index or an order code with a hex, surveys the four slots into a
 * FireCall, passes ammunition, target and range gates, then sends each passing slot to missile,
 * direct, bombardment, smoke or area fire. It returns the last slot's code. The globals carry
 * state between this code and the routines it calls, and three hook pointers let other rules
 * react.
 */
#include "battle/fire.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/close_assault.h"
#include "battle/direct_fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/missile_fire.h"
#include "battle/move_step.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "world/turret_classes.h"
#include "world/unit_refs.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "world/units.h"
#include "world/map_data.h"

// Set to the firer at the start of each call, and put back to -1 when the order is refused.
int16_t gThreatUnit = -1;
// Cleared by each FireAtTarget; once raised during the slot loop, a unit target's loop stops with
// FIRE_TARGET_GONE.
uint8_t gTargetGone = 0;
// 0 lets every slot fire, while 1 to 4 leaves only the slot numbered one less. Any non-zero value
// also rules out the close assault.
uint8_t gChosenWeapon = 0;
uint8_t gStandoffAttack = 0;
// While set, guided anti-tank weapons are barred from firing.
uint8_t gNoAtgmReaction = 0;
// Cleared on entry, and set at the end of the body only when some slot fired.
uint8_t gFiredThisAction = 0;
uint8_t gFireBookkept = 0;
uint8_t gCombatOccurred = 0;
uint8_t gAreaFire = 0;
// Hooks stay null until installed; while gComputerBombardHex is null, AnswerNoise does nothing.
ComputerBombardHexFn gComputerBombardHex = nullptr;
UnitFaceFirerFn gUnitFaceFirer = nullptr;
UnitFaceFirerFn gVehicleFaceFirer = nullptr;
uint8_t gTargetSmoked = 0;

void AnswerNoise(int x, int y, int chance, int side) {
  if (gComputerBombardHex) gComputerBombardHex(x, y, chance, side);
}

namespace {

// Used only to stop these classes from firing direct smoke beyond one hex.
bool IsFootTroopClass(int c) {
  const auto between = [c](int lo, int hi) { return c >= lo && c <= hi; };
  return between(1, 4) || c == 20 || c == 29 || c == 40 || c == 45 || between(49, 51) || c == 54 ||
         c == 55 || c == 58 || between(63, 65) || between(67, 101) || between(110, 119) ||
         between(140, 147) || c == 149 || c == 150 || between(160, 166) || between(168, 172) ||
         c == 174 || between(176, 179) || between(185, 195) || c == 206 || c == 207 || c == 212 ||
         c == 213 || c == 218 || between(224, 235) || between(240, 244) || between(246, 250) ||
         c == 254;
}

// Prints in the message bar in the loss ink; the report ink comes back on
// leaving.
class LossInk {
 public:
  // Saves gTextColours[0][9] before switching to ink 14 and puts it back on destruction, so every
  // return path of Announce and LaunchMessage restores the ink.
  LossInk() : kept_(gTextColours[0][9]) { SetMessageInk(14); }
  ~LossInk() { gTextColours[0][9] = kept_; }
  // Copies are deleted so that only one object restores the saved value.
  LossInk(const LossInk&) = delete;
  LossInk& operator=(const LossInk&) = delete;

 private:
  uint8_t kept_;
};

// The drawing record hooks stay installed for the outermost call only:
// reaction fire nested inside a missile's flight must not take them away
// from the call it interrupts.
int gFireDepth = 0;

void CentreCursorOn(int x, int y) {
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  DrawMiniMap(gViewSide, 1);
  KeepCursorInView();
}

// Per-call state: it lives in the call, so a nested call cannot disturb it.
struct FireCall {
  // target holds the firer's order, either a unit index or an order code.
  int firer = -1;
  int target = -1;
  int tx = 0, ty = 0;  // the target's hex
  int range = 0;
  bool unitTarget = false;
  bool hexTarget = false;
  // The shots each slot may fire this call, taken from the shots argument or from ShotsAvailable.
  int slotShots[4] = {0, 0, 0, 0};
  // Counts of usable slots holding HE, and of those holding AP, sabot or HEAT; one slot can count
  // in both.
  int heSlots = 0;
  int apSlots = 0;
  // The longest reach among usable slots, with a reach above 199 counted as 1000; fire missions
  // clamp their range to it.
  int longest = 0;
  bool usable[4] = {false, false, false, false};
  // apSuits: some usable slot has ammunition for the target despite the lack of HE.
  // apAtSoftVehicle: AP may be fired at a soft vehicle when no HE is at hand.
  bool apSuits = false;
  bool apAtSoftVehicle = false;
  // Hex direction and bearing from the firer to the target, used to turn turret and hull and to
  // test arcs.
  int direction = 0;
  int bearing = 0;
};

// Reports the firer, target and range once per call, before the first slot fires. For a guided
// anti-tank weapon the cursor goes to the firer, otherwise to the target. Range shows as hexes
// times 50 in yards or metres by gRangeCode, so 4 hexes reads 200. A standoff attack shows the
// weapon, waits a second and returns without the range line.
void Announce(const FireCall& c, int slot) {
  if (gQuietEffects) return;
  UnitRecord& f = gUnit[c.firer];
  const int weapon = f.weaponSlot[slot];
  if (c.unitTarget) {
    const bool fromFirer =
        IsWeaponIndex(weapon) && fireclass::GuidedAntiTank(gWeaponSlots[weapon].weaponClass);
    if (fromFirer)
      CentreCursorOn(gLoc[c.firer].x, gLoc[c.firer].y);
    else
      CentreCursorOn(c.tx, c.ty);
    ClearMessagePane();
  }
  gCurrentPane = 3;
  LossInk ink;
  PrintAt(18, 4, "%.15s firing", f.name);
  if (c.unitTarget) PrintAtCursor(" at %.15s", gUnit[c.target].name);
  if (gStandoffAttack) {
    PrintAt(18, 24, "STANDOFF ATTACK : %.15s",
            IsWeaponIndex(weapon) ? gWeaponSlots[weapon].name : "");
    PumpAndPresent();
    Delay(1000);
    if (c.unitTarget) ClearMessagePane();
    return;
  }
  if (f.order == ORDER_BOMBARD || f.order == ORDER_SMOKE_MISSION) {
    PrintAt(18, 14, "indirect fire\n\n");
  } else if (gRangeCode == 0) {
    PrintAt(18, 14, "range %u yards\n\n", static_cast<unsigned>(c.range * 50));
  } else if (gRangeCode == 1) {
    PrintAt(18, 14, "range %u metres\n\n", static_cast<unsigned>(c.range * 50));
  } else {
    PrintAt(18, 14, "range %u hexes\n\n", static_cast<unsigned>(c.range));
  }
  PumpAndPresent();
  ShotPause();
}

void LaunchMessage(const char* format, const char* weaponName) {
  if (gQuietEffects) return;
  gCurrentPane = 3;
  LossInk ink;
  PrintAt(18, 24, format, weaponName);
  PumpAndPresent();
}

}  // namespace

// Spotting is updated with gNoAtgmReaction raised, so any fire it triggers cannot use guided
// anti-tank weapons. The earlier value is restored afterwards, so an outer raise is kept.
void RefreshDuringLongMissileFlight(int firer) {
  const uint8_t found = gNoAtgmReaction;
  gNoAtgmReaction = 1;
  UpdateSpotting(static_cast<int16_t>(firer), 2, 0);
  gNoAtgmReaction = found;
}

namespace {

// The launch of a missile: smoke on the firer's hex that may draw fire, and
// for a long guided flight a spotting update before the missile lands.
void MissileLaunch(const FireCall& c, int slot, bool first) {
  // first is true for the first slot to fire this call. Later missiles only repeat the message and
  // the launch smoke. The first one may also count as a long flight and move the view to the
  // target.
  UnitRecord& f = gUnit[c.firer];
  const WeaponSlot& w = gWeaponSlots[f.weaponSlot[slot]];
  const int fx = gLoc[c.firer].x, fy = gLoc[c.firer].y;
  const bool sam = w.weaponClass == 12;
  const bool antiTank = fireclass::GuidedAntiTank(w.weaponClass);
  const char* atgm = w.weaponClass == 20 ? "TOP ATTACK ATGM LAUNCH : %.15s" : "ATGM LAUNCH : %.15s";
  if (!first) {
    MessagePause();
    if (sam) {
      LaunchMessage("SAM LAUNCH : %.15s", w.name);
      Delay(1000);
      AddSmoke(fx, fy, 10);
      AnswerNoise(fx, fy, 20, f.side);
      CentreCursorOn(c.tx, c.ty);
    } else if (antiTank) {
      LaunchMessage(atgm, w.name);
      Delay(1000);
      AddSmoke(fx, fy, 10);
      AnswerNoise(fx, fy, 10, f.side);
    }
    return;
  }
  if (sam) {
    AddSmoke(fx, fy, 15);
    AnswerNoise(fx, fy, 20, f.side);
    LaunchMessage("SAM LAUNCH : %.15s", w.name);
    Delay(500);
    ClearMessagePane();
  } else if (antiTank) {
    LaunchMessage(atgm, w.name);
    Delay(1000);
    if (RandomBelow(99) >= 50) {
      AddSmoke(fx, fy, 10);
      AnswerNoise(fx, fy, 20, f.side);
    }
    // The flight is long when the range exceeds RandomBelow(10)+10. gFireBookkept is then cleared,
    // and a firer that is still visible makes noise at 50.
    if (RandomBelow(10) + 10 < c.range) {
      RefreshDuringLongMissileFlight(c.firer);
      ClearMessagePane();
      Delay(500);
      gFireBookkept = 0;
      gCursorX = static_cast<int16_t>(c.tx);
      gCursorY = static_cast<int16_t>(c.ty);
      CentreViewOn(c.tx, c.ty, 1, gViewSide);
      if (!gLoc[c.firer].hidden) AnswerNoise(fx, fy, 50, f.side);
    } else {
      Delay(500);
    }
  }
}

// A hidden firer may give itself away by its launch.
void RevealAfterMissile(const FireCall& c, int slot) {
  // Firers already visible are left alone. Class 12 is seen more readily inside 21 hexes, and
  // guided anti-tank weapons inside 10 hexes or when the name contains "dragon". Classes 8, 9 and
  // 18 are seen on most shots at units. Other weapons need a warhead above 2 and a range under
  // warhead*4+21, so warhead 3 can be seen within 32 hexes when RandomBelow(30) is under 3.
  MapObject& o = gLoc[c.firer];
  if (!o.hidden) return;
  const WeaponSlot& w = gWeaponSlots[gUnit[c.firer].weaponSlot[slot]];
  const int cls = w.weaponClass;
  const int d = c.range;
  bool seen = false;
  if (cls == 12) {
    seen = RandomBelow(99) > (d < 21 ? 75 : 90);
  } else if (fireclass::GuidedAntiTank(cls)) {
    int threshold = d < 10 ? 70 : 90;
    if (NameContains(w.name, "dragon")) threshold = 60;
    seen = RandomBelow(99) > threshold;
  } else if (cls == 8 || cls == 9 || cls == 18) {
    seen = c.unitTarget && RandomBelow(99) > 10;
  } else {
    seen = c.unitTarget && w.warhead > 2 && d < w.warhead * 4 + 21 && RandomBelow(30) < w.warhead;
  }
  if (seen) o.hidden = 0;
}

}  // namespace

// Waits (delay+1)*1000/6 ms from the delay preference, with negatives taken as 0: a setting of 2
// waits 500 ms and 0 waits 166 ms.
void ShotPause() {
  const int delay = std::max<int>(0, gPref[PREF_DELAY]);
  Delay(static_cast<uint32_t>((delay + 1) * 1000 / 6));
}

// A case-insensitive substring test on copies cut to 120 characters; a null argument gives false.
bool NameContains(const char* name, const char* word) {
  if (!name || !word) return false;
  char a[121], b[121];
  std::strncpy(a, name, 120);
  a[120] = '\0';
  std::strncpy(b, word, 120);
  b[120] = '\0';
  for (char* p = a; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  for (char* p = b; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return std::strstr(a, b) != nullptr;
}

// Returns 0 for a bad firer, a bad slot or an empty weapon. The unit's own sound wins when that
// effect exists, and class 215 always uses 53. Otherwise the tests below run in order and the
// first match decides, so moving a test changes which weapons reach the ones after it.
int FiringSound(int firer, int slot, int order) {
  if (!IsUnitRef(firer) || slot < 0 || slot > 3) return 0;
  const UnitRecord& f = gUnit[firer];
  const int weapon = f.weaponSlot[slot];
  if (!IsWeaponIndex(weapon)) return 0;
  const int own = f.unitClass == 215 ? 53 : f.fireSound[slot];
  if (own != 0 && SoundEffectExists(static_cast<int16_t>(own))) return own;

  const WeaponSlot& w = gWeaponSlots[weapon];
  const int wh = w.warhead, cls = w.weaponClass, kill = w.kill[AMMO_HE];
  const int pen = w.penetration[AMMO_HE], range = w.range;
  const bool aircraft = ClassIn(f.unitClass, {44, 214, 223});
  const int cat = gClassCategory[f.unitClass];
  // smallArms picks by HE kill value for warhead-1 weapons that reach the end of the chain.
  const auto smallArms = [kill]() -> int {
    if (kill < 3) return RandomBelow(99) < 33 ? 66 : 61 + RandomBelow(5);
    if (kill > 13) return 212;
    if (kill == 13 || kill == 12 || kill == 10 || kill == 8) return 208;
    if (kill == 11) return 209;
    if (kill == 9 || kill == 7) return 206;
    if (kill == 6) return 51;
    return 52;
  };
  if (wh > 3 && range > 1 && aircraft) return 23;
  if (wh == 2 && cls == 4 && kill == 20) return 200;
  if (wh == 2 && cls == 4 && kill == 16) return 213;
  if ((wh == 2 || wh == 3) && cls == 4) return 213;
  if (wh == 2 && cls == 11 && (kill == 36 || pen == 9)) return 101;
  if (wh == 2 && cls == 11 && (pen == 24 || kill > 7)) return 80;
  if (wh > 1 && range > 1 && aircraft) return 6;
  if (wh == 1 && range > 1 && aircraft) return 9;
  if (cls == 14 || cls == 15) return 28;
  if (wh == 2 && kill > 8) return 100;
  if (wh == 2 && kill > 4) return 213;
  if (order == ORDER_DIRECT_SMOKE && wh < 2) return 21;
  if (order == ORDER_SMOKE_MISSION || order == ORDER_DIRECT_SMOKE) return 28 + RandomBelow(2);
  // Warhead-1 weapons on category 1 or 2 units: a random pick, which is then overridden by kill
  // values 10, 15, or 11, 12 and 14.
  if (wh == 1 && (cat == 1 || cat == 2)) {
    int sound = RandomBelow(99) < 75 ? 209 : 53;
    if (kill == 10) sound = 210;
    if (kill == 15) sound = 211;
    if (kill == 11 || kill == 12 || kill == 14) sound = 208;
    return sound;
  }
  if (order == ORDER_BOMBARD && wh > 5) return 74;
  if (wh == 5 && kill > 9) return 221;
  if (wh == 5 || wh == 6) return 212;
  if (wh == 7) return 73;
  if (wh > 7) return 74;
  if (wh == 4) return 23;
  if (wh == 2 || wh == 3) return 28 + RandomBelow(2);
  if (wh == 1) return smallArms();
  return RandomBelow(99) < 33 ? 66 : 61 + RandomBelow(5);
}

namespace {

// Declared ahead so that FireAtTarget can wrap it.
int16_t FireAtTargetBody(int firer, int shots);

}  // namespace

// The body's code passes through unchanged, and the depth counter falls again whichever return the
// body took.
int16_t FireAtTarget(int firer, int shots) {
  PoolCheck();
  gFiredThisAction = 0;
  // Only the outermost call turns the draw-record hooks on, and only its exit turns them off.
  if (gFireDepth++ == 0) SetDrawRecordHooks(true);
  // A hover pop-up may have moved the title bar; the shot starts from the
  // standard layout.
  SetTitleBarPane(gLayoutRect[4][0], gLayoutRect[4][1], gLayoutRect[4][2], gLayoutRect[4][3]);
  // gThreatUnit, gTargetGone and gTargetSmoked are reset on every call, nested ones included.
  gThreatUnit = static_cast<int16_t>(firer);
  gTargetGone = 0;
  gTargetSmoked = 0;
  const int16_t result = FireAtTargetBody(firer, shots);
  PoolCheck();
  if (--gFireDepth == 0) SetDrawRecordHooks(false);
  return result;
}

namespace {

int16_t FireAtTargetBody(int firer, int shots) {
  if (!InUnitRange(firer)) return FIRE_BAD_FIRER;
  UnitRecord& f = gUnit[firer];
  if (f.status >= STATUS_RETREATING) return FIRE_FIRER_BROKEN;
  // An off-map unit with a reinforcement turn still to come cannot fire yet.
  if (f.offMap && f.reinforceTurn > 0) return FIRE_NOT_NOW;

  FireCall c;
  c.firer = firer;
  // The firer's order field is the target: a unit reference, or, from kMaxUnits up, an order code
  // whose hex is targetX, targetY.
  c.target = f.order;
  const int target = c.target;
  c.unitTarget = IsUnitRef(target);
  // An air unit whose damage has reached its row-0 HE armour is refused as a target with
  // FIRE_BAD_FIRER.
  if (c.unitTarget && target < gUnitCount) {
    const UnitRecord& t = gUnit[target];
    if (fireclass::AirUnit(t.unitClass) && t.damage >= t.armour[0][AMMO_HE]) return FIRE_BAD_FIRER;
  }
  RecordEvent(REC_OBJECT, {firer});
  RecordEvent(REC_UNIT, {firer});

  const MapObject& fo = gLoc[firer];
  if (c.unitTarget) {
    c.range = UnitRange(firer, target);
    c.tx = gLoc[target].x;
    c.ty = gLoc[target].y;
    RecordEvent(REC_OBJECT, {target});
    RecordEvent(REC_UNIT, {target});
  } else if (target >= kMaxUnits) {
    c.tx = f.targetX;
    c.ty = f.targetY;
    // A target hex must lie at least one hex inside every map edge, with x from 1 to gMaxX-2 and y
    // likewise.
    if (c.tx < 1 || c.tx > gMaxX - 2 || c.ty < 1 || c.ty > gMaxY - 2) return FIRE_HEX_ON_BORDER;
    c.range = HexDistance(fo.x, fo.y, static_cast<int16_t>(c.tx), static_cast<int16_t>(c.ty));
    c.hexTarget = true;
  }

  // Weapon survey.
  const bool attackAircraft = fireclass::AttackAircraft(f.unitClass);
  int total = 0;
  for (int slot = 0; slot < 4; ++slot) {
    const int weapon = f.weaponSlot[slot];
    if (!IsWeaponIndex(weapon) || !f.weaponActive[slot] || f.weaponDisabled[slot]) continue;
    const WeaponSlot& w = gWeaponSlots[weapon];
    // A reach above 199 is treated as 1000, the same bound the range gate uses for FIRE_TOO_FAR.
    const int maxRange = w.range > 199 ? 1000 : w.range;
    // Every guided class keeps its minimum range, the anti-radiation and
    // precision-guided ones too.
    int minRange = fireclass::GuidedWeapon(w.weaponClass) ? w.range2 : 0;
    if (gStandoffAttack) minRange = 0;
    // A non-negative shots argument overrides each slot's own count; a negative one asks
    // ShotsAvailable.
    const int s = shots >= 0 ? shots : ShotsAvailable(firer, slot, 0);
    c.slotShots[slot] = s;
    total += s;
    int surveyed = s;
    // Off-map firers, attack aircraft and fire missions count as having shots for this survey
    // whatever their count.
    if (f.offMap || attackAircraft) surveyed = 9;
    if (target == ORDER_BOMBARD || target == ORDER_SMOKE_MISSION) surveyed = 6;
    // A fire mission beyond a weapon's reach fires at its limit instead of
    // being refused, so its weapons count whatever the distance.
    const bool mission = target == ORDER_BOMBARD || target == ORDER_SMOKE_MISSION;
    // A slot is usable when it has shots, the range is not inside its minimum, and the range is
    // within reach or the order is a fire mission.
    if (surveyed > 0 && minRange <= c.range && (c.range <= maxRange || mission)) {
      c.usable[slot] = true;
      if (f.ammo[slot][AMMO_HE] > 0) ++c.heSlots;
      if (f.ammo[slot][AMMO_AP] > 0 || f.ammo[slot][AMMO_SABOT] > 0 || f.ammo[slot][AMMO_HEAT] > 0)
        ++c.apSlots;
      c.longest = std::max(c.longest, maxRange);
    }
  }

  // Ammunition gate.
  const bool targetUnit = c.unitTarget && target < gUnitCount;
  const bool targetVehicle = targetUnit && gUnit[target].motorised;
  const bool targetSoft = target < 0 ? false : IsSoftTarget(target) != 0;
  const auto refuse = [&f](int16_t code) {
    f.order = ORDER_NONE;
    gThreatUnit = -1;
    return code;
  };
  // The order passes when a usable slot has HE or AP, a smoke mission has smoke ammunition, a
  // cluster mission has AP, and, for targets under 1001, a soft target has HE.
  const bool passes = (c.heSlots > 0 || c.apSlots > 0) &&
                      !(target == ORDER_SMOKE_MISSION && f.smokeAmmo == 0) &&
                      !(target == ORDER_CLUSTER_MISSION && c.apSlots == 0) &&
                      !(c.heSlots == 0 && target < 1001 && targetSoft);
  // A failed order may still go ahead: smoke ammunition for smoke orders and HE for bombardment
  // pass. AP alone may fire at a soft vehicle but not at an air unit. A vehicle target, or no AP
  // at all, is refused. Otherwise, any usable slot with ammunition for the target sets apSuits.
  if (!passes) {
    if ((f.smokeAmmo > 0 && (target == ORDER_DIRECT_SMOKE || target == ORDER_SMOKE_MISSION)) ||
        (c.heSlots > 0 && target == ORDER_BOMBARD)) {
      // passes
    } else if (targetSoft && targetVehicle && c.heSlots == 0 && c.apSlots > 0) {
      if (fireclass::AirUnit(gUnit[target].unitClass)) return refuse(FIRE_NO_AMMO);
      c.apAtSoftVehicle = true;
    } else if (targetVehicle || c.apSlots == 0) {
      return refuse(FIRE_NO_AMMO);
    } else {
      for (int slot = 0; slot < 4 && !c.apSuits; ++slot)
        if (c.usable[slot] && WeaponHasAmmoFor(firer, target, slot)) c.apSuits = true;
    }
  }
  // A soft target that is not a vehicle may also be fought by a usable slot holding AP or HEAT but
  // no HE, when WeaponHasAmmoFor agrees.
  if (!targetVehicle && c.apSlots > 0 && !c.apSuits && targetSoft) {
    for (int slot = 0; slot < 4 && !c.apSuits; ++slot) {
      if (!c.usable[slot] || f.ammo[slot][AMMO_HE] > 0) continue;
      if ((f.ammo[slot][AMMO_AP] > 0 || f.ammo[slot][AMMO_HEAT] > 0) &&
          WeaponHasAmmoFor(firer, target, slot))
        c.apSuits = true;
    }
  }

  // Further checks before aiming.
  if (total == 0 && !f.offMap && target < 1001 && !fireclass::StrikeAircraft(f.unitClass)) {
    f.order = ORDER_NONE;
    return FIRE_NO_SHOTS;
  }
  if (target < 0) {
    f.order = ORDER_NONE;
    return FIRE_NO_TARGET;
  }
  if (!f.inUse) {
    f.order = ORDER_NONE;
    gFiredThisAction = 0;
    return FIRE_NOT_IN_USE;
  }
  gMoveUndo.unit = -1;

  const int fCat = gClassCategory[f.unitClass];
  // A turret picture on the map object decides whether the hull must turn and whether the turret
  // frees the firer from the fixed arc.
  const bool hasTurretPicture = fo.turretIcon != -1;
  int targetMove = 0;
  if (c.unitTarget) {
    // A unit reference at or beyond gUnitCount refuses the order.
    if (!targetUnit) return refuse(FIRE_NO_TARGET);
    UnitRecord& t = gUnit[target];
    // Own-side targets are refused for every firer.
    if (t.side == f.side) return FIRE_OWN_SIDE;
    targetMove = t.unitClass == 0 ? 3 : gClassMoveKind[t.unitClass];
    const int tCat = gClassCategory[t.unitClass];
    // With no HE against a soft target, an AP-suited shot at a soft target that is not a vehicle
    // is refused with FIRE_NOT_NOW unless the target's category is 3 to 5. Without the
    // AP-at-soft-vehicle allowance, the result is FIRE_NO_HE.
    if (targetSoft && c.heSlots == 0) {
      if (c.apSuits && !targetVehicle && c.apSlots > 0) {
        if (tCat < 3 || tCat > 5) {
          gFiredThisAction = 0;
          return refuse(FIRE_NOT_NOW);
        }
      } else if (!c.apAtSoftVehicle) {
        gFiredThisAction = 0;
        return refuse(FIRE_NO_HE);
      }
    }
    // The range is taken again along the line of sight, bounded by the firer's vision, replacing
    // the UnitRange figure.
    c.range = LosRange(firer, target, VisionRange(firer));

    // Close assault instead of fire needs all of: range under 2, signed first-slot shots under 6,
    // a category-4 firer whose morale/10 exceeds suppression plus shots fired, a target with row-3
    // HE armour and a move kind of 1 to 3, and no chosen weapon. Morale 80, for example, allows it
    // while suppression plus shots fired is under 8.
    if (c.range < 2 && static_cast<int8_t>(f.weaponShots[0]) < 6 && fCat == 4 &&
        t.armour[3][AMMO_HE] > 0 && f.morale / 10 > f.suppression + f.shotsFired &&
        targetMove >= 1 && targetMove <= 3 && gChosenWeapon == 0) {
      CloseAssault(firer, target, 1);
      return FIRE_ASSAULTED;
    }

    c.direction =
        HexDirections(nullptr, fo.x, fo.y, static_cast<int16_t>(c.tx), static_cast<int16_t>(c.ty));
    c.bearing = HexBearing(fo.x, fo.y, static_cast<int16_t>(c.tx), static_cast<int16_t>(c.ty));
    // Category-4 firers and classes 62 and 253 keep their turret facing.
    if (fCat != 4 && f.unitClass != 62 && f.unitClass != 253) {
      gLoc[firer].turretFacing = static_cast<int16_t>(c.direction);
      f.turretBearing = static_cast<int16_t>(c.bearing);
    }
    // The hull turns for a class without a turret, at point-blank range, or with no turret
    // picture. It also turns for a firer off its phase with a fired mark whose slot 0 is not class
    // 4 or 19, for a slot-3 weapon above class 5, or close in at soft targets when RollDie(4)
    // gives 1.
    if (!ClassIn(f.unitClass, {0, 44, 223, 215, 62, 253, 214}) && (fCat == 3 || f.speed > 0)) {
      const int slot0 = f.weaponSlot[0];
      const int slot3 = f.weaponSlot[3];
      const bool slot0Flak = IsWeaponIndex(slot0) && (gWeaponSlots[slot0].weaponClass == 4 ||
                                                      gWeaponSlots[slot0].weaponClass == 19);
      // The hull also turns now and then to bring a fourth weapon to bear
      // on soft targets close in; any fitted fourth weapon counts.
      const bool turn = !gClassTurret[f.unitClass] || c.range < 2 || !hasTurretPicture ||
                        (f.side != gCurrentSide && !slot0Flak && f.firedMark) ||
                        (IsWeaponIndex(slot3) && gWeaponSlots[slot3].weaponClass > 5) ||
                        (IsWeaponIndex(slot3) && c.range <= 3 && targetSoft && RollDie(4) == 1);
      if (turn) {
        gLoc[firer].facing = static_cast<int16_t>(c.direction);
        f.hullBearing = static_cast<int16_t>(c.bearing);
      }
    }
    // A class-0 firer with no turret picture cannot fire more than 45 degrees off its hull, except
    // into its own hex.
    if (f.unitClass == 0 && AngleDifference(f.hullBearing, c.bearing) > 45 &&
        !(fo.x == c.tx && fo.y == c.ty) && !hasTurretPicture) {
      gThreatUnit = -1;
      gFiredThisAction = 0;
      return FIRE_FORT_ARC;
    }
  } else {
    const bool knownOrder = target == ORDER_BOMBARD || target == ORDER_SMOKE_MISSION ||
                            target == ORDER_DIRECT_SMOKE || target == ORDER_ATTACK_HEX ||
                            target == ORDER_CLUSTER_MISSION;
    // Hex orders must be one of the five known codes, lie inside the map and have no mission
    // countdown running.
    if (c.tx >= gMaxX || c.ty >= gMaxY || !knownOrder || f.missionCountdown != 0)
      return FIRE_BAD_HEX_ORDER;
    c.direction =
        HexDirections(nullptr, fo.x, fo.y, static_cast<int16_t>(c.tx), static_cast<int16_t>(c.ty));
    c.bearing = HexBearing(fo.x, fo.y, static_cast<int16_t>(c.tx), static_cast<int16_t>(c.ty));
    if (fCat != 4 && !ClassIn(f.unitClass, {62, 44, 253, 223, 214})) {
      gLoc[firer].turretFacing = static_cast<int16_t>(c.direction);
      f.turretBearing = static_cast<int16_t>(c.bearing);
    }
    // For class 0 the hull turns only when there is a turret picture; other classes turn as in the
    // unit branch, without the flak and fourth-weapon cases.
    const bool hullTurns = f.unitClass == 0
                               ? hasTurretPicture
                               : !gClassTurret[f.unitClass] || c.range < 2 || !hasTurretPicture;
    if (hullTurns) {
      gLoc[firer].facing = static_cast<int16_t>(c.direction);
      f.hullBearing = static_cast<int16_t>(c.bearing);
    }
    // The firer spots for its own attack-hex and direct-smoke orders.
    if (target == ORDER_ATTACK_HEX || target == ORDER_DIRECT_SMOKE)
      f.spotter = static_cast<int16_t>(firer);
    if (target == ORDER_DIRECT_SMOKE && IsFootTroopClass(f.unitClass) && c.range > 1)
      return FIRE_BAD_HEX_ORDER;
    // Fire missions beyond reach fire at the longest reach, so the range gate below lets them
    // through.
    if ((target == ORDER_BOMBARD || target == ORDER_SMOKE_MISSION) && c.range > c.longest)
      c.range = c.longest;
  }

  // Range gate.
  if ((c.range > 1000 || c.range > c.longest) && !gStandoffAttack) {
    f.order = ORDER_NONE;
    // Beyond 1000 hexes the code is FIRE_TOO_FAR, otherwise FIRE_OUT_OF_RANGE; strike aircraft get
    // their own code either way. Standoff attacks skip this gate.
    int16_t code = c.range <= 1000 ? FIRE_OUT_OF_RANGE : FIRE_TOO_FAR;
    if (fireclass::StrikeAircraft(f.unitClass)) code = FIRE_STRIKE_OUT_OF_RANGE;
    if (c.hexTarget && !gQuietEffects) CentreCursorOn(c.tx, c.ty);
    return code;
  }

  // Slot loop.
  gFiredThisAction = 0;
  // result ends as the code of the last slot that set one, or FIRE_NO_SLOT if none did; a break
  // stops the loop at once.
  bool fired = false;
  int16_t result = FIRE_NO_SLOT;
  const bool targetHeli = targetUnit && fireclass::Helicopter(gUnit[target].unitClass);
  const bool targetAirUnit = targetUnit && fireclass::AirUnit(gUnit[target].unitClass);
  for (int slot = 0; slot < 4; ++slot) {
    const int weapon = f.weaponSlot[slot];
    if (!IsWeaponIndex(weapon)) continue;
    const WeaponSlot& w = gWeaponSlots[weapon];
    const int cls = w.weaponClass;
    const bool suits =
        c.unitTarget || w.warhead > 1 || target == ORDER_DIRECT_SMOKE || target == ORDER_ATTACK_HEX;
    // Slots that are off, disabled, unable to engage or without ammunition are skipped before any
    // code is set. So are warhead-1-or-less weapons against a hex order other than direct smoke or
    // attack hex.
    if (!f.weaponActive[slot] || f.weaponDisabled[slot] || !WeaponCanEngage(firer, target, slot) ||
        !WeaponHasAmmoFor(firer, target, slot) || !suits)
      continue;
    if (gTargetGone && c.unitTarget) {
      result = FIRE_TARGET_GONE;
      break;
    }
    if (target == ORDER_ATTACK_HEX) c.hexTarget = true;
    gFireBookkept = 0;
    if (attackAircraft && f.ammo[slot][AMMO_HE] == 0) continue;
    // Guided anti-tank weapons never fire at class 42.
    if (targetUnit && gUnit[target].unitClass == 42 && fireclass::GuidedAntiTank(cls)) continue;

    // s only decides whether the slot is skipped. Attack aircraft count 9, and smoke orders count
    // at least 2, so a rate of fire of 6 gives 4.
    int s = c.slotShots[slot];
    if (attackAircraft) s = 9;
    if (target == ORDER_SMOKE_MISSION || target == ORDER_DIRECT_SMOKE)
      s = std::max(2, f.rateOfFire - 2);
    if (s <= 0) continue;

    gImpactSound = static_cast<uint8_t>(FiringSound(firer, slot, target));

    const bool guided = fireclass::GuidedWeapon(cls);
    const bool antiTank = fireclass::GuidedAntiTank(cls);
    bool missilePath = false;
    if (targetUnit) {
      const UnitRecord& t = gUnit[target];
      // Missile path: a vehicle, class-0 or class-16 target, or a class-16 weapon against fire
      // control of 100 or more. The weapon must also be guided, or the target a helicopter or not
      // soft.
      missilePath = (targetVehicle || t.unitClass == 0 || t.unitClass == 16 ||
                     (cls == 16 && t.fireControl >= 100)) &&
                    (guided || targetHeli || !targetSoft);
    }

    // A slotRange set to 0 below bars the slot through the reach test, which skips it at any
    // distance above 0. Against the two aircraft classes, distance is also raised by one, so even
    // a same-hex target is out of reach.
    int slotRange = w.range > 199 ? 1000 : w.range;
    int minRange = guided ? w.range2 : 0;
    int distance = c.range;
    if (targetMove == 7 && c.unitTarget && fCat == 4 && !ClassIn(cls, {1, 4, 12, 13, 20, 21}))
      slotRange = 0;
    if (targetMove == 7 && c.unitTarget && (cls == 8 || cls == 9)) {
      result = FIRE_FLAME_AT_AIRCRAFT;
      break;
    }
    if (targetUnit && (gUnit[target].unitClass == 44 || gUnit[target].unitClass == 223) &&
        fCat != 4 && !ClassIn(cls, {4, 12, 19})) {
      slotRange = 0;
      ++distance;
    } else if (attackAircraft && w.range < 2) {
      slotRange = 0;
      result = static_cast<int16_t>(FIRE_AIRCRAFT_SHORT + slot);
    }
    if (slot > 0 && fCat == 4 && target == ORDER_DIRECT_SMOKE) {
      result = FIRE_SMOKE_FIRST_SLOT;
      break;
    }
    if (c.hexTarget && slot > 0 && w.warhead == 0) {
      // No setting lets a unit fire every weapon at a hex.
      slotRange = 0;
    } else if (c.unitTarget && c.slotShots[slot] <= 0 && !attackAircraft) {
      slotRange = 0;
      result = static_cast<int16_t>(FIRE_NO_SHOTS_SLOT + slot);
    }
    if (cls == 12 && w.penetration[AMMO_HEAT] == 0 && !targetAirUnit && !targetHeli) slotRange = 0;
    // A chosen weapon of 1 to 4 bars every other slot.
    if (gChosenWeapon >= 1 && gChosenWeapon <= 4 && gChosenWeapon != slot + 1) slotRange = 0;
    if (cls == 16 && !(targetUnit && gUnit[target].fireControl >= 100)) slotRange = 0;
    if (gNoAtgmReaction && antiTank) slotRange = 0;
    if (c.unitTarget && targetMove == 0 && gChosenWeapon == 0 && f.ammo[slot][AMMO_HE] == 0 &&
        !gUnit[target].squadFlag && !c.apSuits)
      slotRange = 0;
    if (gStandoffAttack) {
      // In a standoff, classes 16 and 17 still in reach, and class 12 with a reach above 99, fire
      // as if at distance 50 with no minimum, so they still need a reach of at least 50. Every
      // other slot is barred.
      if (((cls == 17 || cls == 16) && slotRange > 0) || (cls == 12 && slotRange > 99)) {
        minRange = 0;
        distance = 50;
      } else {
        slotRange = 0;
        result = static_cast<int16_t>(FIRE_NOT_STANDOFF + slot);
      }
    }

    if (distance > slotRange) {
      if (weapon > 0) result = FIRE_OUT_OF_REACH;
      continue;
    }
    // A category-5 unit that has moved cannot fire a weapon of size above 1 with warhead under 2
    // and reach above 1.
    if (fCat == 5 && f.movesUsed > 0 && w.size > 1 && w.warhead < 2 && w.range > 1) {
      result = FIRE_TEAM_MOVED;
      continue;
    }
    if (guided && distance < minRange && !gStandoffAttack) {
      result = FIRE_INSIDE_MINIMUM;
      continue;
    }

    // Arcs. A unit that aims with a turret of its own is free within it;
    // the fixed arc holds only for the rest.
    const int hullAngle = AngleDifference(c.bearing, f.hullBearing);
    const bool onMap = !IsOffMap(fo.x, fo.y);
    const bool aimsWithTurret = gClassTurret[f.unitClass] && hasTurretPicture;
    const bool arcAircraft = attackAircraft && f.unitClass != 215;
    if (slot == 3 && hullAngle > 45 && onMap && !arcAircraft) {
      result = FIRE_HULL_ARC;
      continue;
    }
    if (arcAircraft && hullAngle > 45 && distance > 0 && !gStandoffAttack) {
      result = FIRE_HULL_ARC;
      continue;
    }
    if (!aimsWithTurret && onMap && !attackAircraft && hullAngle > 45) {
      result = FIRE_FIXED_ARC;
      continue;
    }
    if (attackAircraft && w.range > 1 && distance < 2) {
      result = static_cast<int16_t>(FIRE_AIRCRAFT_TOO_CLOSE + slot);
      continue;
    }

    if (target == ORDER_SMOKE_MISSION || target == ORDER_DIRECT_SMOKE) {
      FireSmoke(firer, slot, c.tx, c.ty);
      result = FIRE_SMOKE;
      continue;
    }
    // A category-1 firer may hold a later low-warhead slot beyond 6 hexes. It holds when
    // RandomBelow(experience) is under distance*10, which is 70 at seven hexes, so greener firers
    // hold more often.
    if (slot > 0 && fired && w.warhead < 2 && w.penetration[AMMO_HE] == 0 &&
        w.penetration[AMMO_AP] == 0 && RandomBelow(f.experience) < distance * 10 &&
        !attackAircraft && fCat == 1 && distance > 6) {
      result = FIRE_HELD_OR_AREA;
      continue;
    }
    if (f.status >= STATUS_PINNED && c.unitTarget && cls == 4 && w.warhead < 2) {
      result = FIRE_PINNED_FLAK;
      // A pinned firer's class-4 slot with warhead under 2 does not fire at a unit, but its shots
      // are counted once unless something already fired this action.
      if (!gFiredThisAction) CountShotsFired(firer, slot, 8, 0);
      continue;
    }
    // Area weapons and cluster missions go to FireAtHex; an arc-bound aircraft at one hex or less
    // stops after the first such slot.
    if (cls == 14 || cls == 15 || target == ORDER_CLUSTER_MISSION) {
      FireAtHex(firer, slot, c.tx, c.ty);
      result = FIRE_HELD_OR_AREA;
      if (arcAircraft && distance <= 1) break;
      continue;
    }
    if (c.unitTarget && gUnit[target].men == 0 && !c.hexTarget) {
      result = static_cast<int16_t>(FIRE_NO_MEN + slot);
      continue;
    }
    // Each slot makes one missile, direct or bombardment shot. Only the first firing slot
    // announces, and only direct fire calls the face-firer hook on the target.
    if (missilePath && targetMove != 5 && c.unitTarget && cls != 18) {
      gCombatOccurred = 1;
      if (!fired) Announce(c, slot);
      MissileLaunch(c, slot, !fired);
      MissileFire(firer, slot, target);
      fired = true;
      RevealAfterMissile(c, slot);
      result = FIRE_MISSILE;
    } else if (c.unitTarget) {
      gCombatOccurred = 1;
      if (!fired) Announce(c, slot);
      DirectFire(firer, slot, target);
      if (gUnitFaceFirer) gUnitFaceFirer(target, firer);
      fired = true;
      result = FIRE_DIRECT;
    } else {
      if (!fired) Announce(c, slot);
      BombardHex(firer, slot, c.tx, c.ty);
      result = FIRE_BOMBARDED;
      fired = true;
    }
  }

  // A pinned category 1 or 2 firer facing a pinned category-4 target drops its order, with
  // targetFireCount set to 255.
  if (targetUnit) {
    const UnitRecord& t = gUnit[target];
    if ((fCat == 1 || fCat == 2) && f.status == STATUS_PINNED && gClassCategory[t.unitClass] == 4 &&
        t.status == STATUS_PINNED) {
      f.order = ORDER_NONE;
      f.targetFireCount = 255;
    }
  }
  gFiredThisAction = fired ? 1 : 0;
  return result;
}

}  // namespace
