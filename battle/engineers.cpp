/*
 * Resolves what a minefield does to a unit entering it, and runs three clearing passes for mines,
 * dragon's teeth and wire. Each obstacle lives both as per-hex flags in gMine, gMineDetect, gWire
 * and gDragon and as a marker object in gLoc whose strength counts what is left, so each change
 * touches both and notes the hex's layer change. MinefieldEntry scores a step with MineHitChance
 * and hands a blast to VehicleMeetsMine or FootMeetsMine. The passes walk the side's units, pick a
 * hex with WorkedHex and spend a halving work budget; ClearMines can call MinefieldEntry back for
 * an accident.
 */
#include "battle/engineers.h"

#include <cstdio>

#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/end_of_phase.h"
#include "battle/fire.h"
#include "battle/move_step.h"
#include "battle/suppression.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/shot_animation.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

// Mine and wire marks share this one object range; the FindMark tests tell them apart by strength,
// mines at or below kWireBase and wire above it.
constexpr int kFirstMark = LOC_MINE_MARKS, kLastMark = 6220;
// The dragon's-teeth works are searched with an accept-all test, so the first works object found
// on the hex is the one worked.
constexpr int kFirstWorks = LOC_WORKS, kLastWorks = 2220;
// Wire strength is kWireBase plus the strands left, so 1003 is three strands, and a wire mark
// falls to 1000 or below when its last strand goes.
constexpr int kWireBase = 1000;

// An engineer's work roll: d(W+1) against d(50), the work's draw first. One
// draw per statement, so the order does not depend on the compiler.
bool WorkRollSucceeds(int W) {
  const int work = RandomBelow(static_cast<int16_t>(W + 1));
  return work > RandomBelow(50);
}
constexpr int16_t kMinePicture = 1426;
constexpr int16_t kBurningWreck = 1467;
constexpr int16_t kDisabledPicture = 1483;
// These two classes count as clearers in the passes below and get fixed work budgets in place of
// the figure from experience and men.
constexpr int kMineClearTank = 36, kEngineerTank = 37;

// Classes in this list lose fewer passengers to a mine, and VehicleMeetsMine fixes their blast
// resistance at 7.
bool IsMrv(uint8_t unitClass) { return ClassIn(unitClass, {217, 219, 220, 237, 238, 239}); }
bool IsMotorcycle(uint8_t unitClass) { return ClassIn(unitClass, {49, 187, 188}); }
bool IsEngineerInfantry(uint8_t unitClass) {
  return ClassIn(unitClass, {20, 140, 141, 145, 166, 170, 171, 174, 195, 250});
}
// The dragon's-teeth clearers: the engineer classes but the mine-clearing tank.
bool ClearsTeeth(uint8_t unitClass) {
  return ClassIn(unitClass, {20, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250});
}

// First marker object on the hex whose strength passes the test; -1 none.
template <typename Test>
int FindMark(int first, int last, int x, int y, Test test) {
  // Scans from first to last inclusive and returns the lowest matching index, so with two marks on
  // one hex only the first is worked.
  for (int n = first; n <= last; ++n)
    if (gLoc[n].x == x && gLoc[n].y == y && test(static_cast<int>(gLoc[n].strength))) return n;
  return -1;
}

// Both flags go together, and NoteHexLayerChange tells the per-hex bookkeeping that the hex
// changed.
void ClearMinefield(int x, int y) {
  gMine[x][y] = 0;
  gMineDetect[x][y] = 0;
  NoteHexLayerChange(x, y);
}

// Passing the text as the argument of "%s" keeps a percent sign in a unit's name from being read
// as a format.
void Message(int x, int y, const char* text) { PrintAt(x, y, "%s", text); }

// A mine under a vehicle: any passenger is unloaded and hurt first, then the vehicle is either
// destroyed and left as a burning wreck or immobilised where it stands.
void VehicleMeetsMine(int16_t unit, int x, int y) {
  UnitRecord& u = gUnit[unit];
  const int16_t first = u.passenger;
  // Passenger loss: a listed class loses nothing unless RandomBelow(100) comes under 34, and then
  // RandomBelow(3) men; any other carrier loses RandomBelow(10). The loss is capped at the men
  // left, so the unsigned count cannot wrap.
  if (IsUnitIndex(first)) {
    UnloadCarrier(unit, 1, 25, 10, -1);
    UnitRecord& p = gUnit[first];
    int d;
    if (IsMrv(u.unitClass))
      d = RandomBelow(100) < 34 ? RandomBelow(3) : 0;
    else
      d = RandomBelow(10);
    if (d > p.men) d = p.men;
    p.men = static_cast<uint8_t>(p.men - d);
    p.damage = static_cast<uint16_t>(p.damage + d);
    p.menLost = static_cast<uint8_t>(p.menLost + d);
    p.status = STATUS_PINNED;
    p.movesUsed = 99;
    SetFootUnitIcon(first);
  }
  // D, the larger of size and row-1 HE armour, is the vehicle's resistance: destruction needs
  // RandomBelow(9) above D, so a listed class at D 7 is destroyed only on a draw of 8.
  int D = u.size > u.armour[1][AMMO_HE] ? u.size : u.armour[1][AMMO_HE];
  if (IsMrv(u.unitClass)) D = 7;
  char line[48];
  if (RandomBelow(9) > D) {
    // The crew bail-out is tried before DestroyUnit, with a chance that rises with experience.
    if (RandomBelow(110) < u.experience) BailOutCrew(unit, 1, 99);
    DestroyUnit(unit, 1, -1);
    // One draw per statement: the order of draws inside one expression is
    // the compiler's, and the battle must replay alike whatever built it.
    const int16_t wreck = static_cast<int16_t>(kBurningWreck + RandomBelow(3));
    const int16_t turret = static_cast<int16_t>(kBurningWreck + RandomBelow(3));
    PlaceWreckMark(LOC_WRECKS + unit, wreck, turret, x, y);
    SetHexSmoke(x, y, 101);
    // %.15s holds the name to 15 characters, so the line fits the 48-byte buffer.
    std::snprintf(line, sizeof line, "%.15s DESTROYED by MINE", u.name);
    Message(18, 14, line);
    PlayRecordedSound(72);
    MessagePause();
    ShockNearbyFriends(unit);
  } else {
    // Immobilised: speed and swim both go to zero, and the object is unhidden under the disabled
    // picture used for both the wreck and its turret.
    u.speed = 0;
    u.swim = 0;
    AddSuppression(unit, 10);
    u.damage = static_cast<uint16_t>(u.damage + 1);
    gLoc[unit].hidden = 0;
    PlaceWreckMark(LOC_WRECKS + unit, kDisabledPicture, kDisabledPicture, x, y);
    std::snprintf(line, sizeof line, "%.15s IMMOBILISED by MINE", u.name);
    Message(18, 14, line);
    MessagePause();
  }
}

// A mine under men on foot costs one or two men, never more than are left. A unit with no men to
// lose is still pinned, but it gets no message and no suppression.
void FootMeetsMine(int16_t unit) {
  UnitRecord& u = gUnit[unit];
  int loss = RandomBelow(2) + 1;
  if (loss > u.men) loss = u.men;
  u.men = static_cast<uint8_t>(u.men - loss);
  u.damage = static_cast<uint16_t>(u.damage + loss);
  u.menLost = static_cast<uint8_t>(u.menLost + loss);
  u.status = STATUS_PINNED;
  u.movesUsed = 99;
  if (loss > 0) {
    SetFootUnitIcon(unit);
    if (loss == 1)
      PrintAt(18, 14, " %d CASUALTY in MINEFIELD", loss);
    else
      PrintAt(18, 14, " %d CASUALTIES in MINEFIELD", loss);
    MessagePause();
    // Suppression is three per man lost, so 6 for two casualties.
    AddSuppression(unit, static_cast<int16_t>(3 * loss));
  }
  // A unit emptied by the blast is destroyed and its map object removed.
  if (u.men == 0) {
    DestroyUnit(unit, 1, -1);
    RemoveObject(unit);
  }
}

// The hex a unit works on in a clearing pass, or false when it has none:
// its own hex when that holds the obstacle and it is one of the pass's
// engineers, else the hex in front of it.
template <typename Holds>
bool WorkedHex(int unit, bool engineer, Holds holds, int* wx, int* wy) {
  const MapObject& o = gLoc[unit];
  if (IsOffMap(o.x, o.y)) return false;
  // When engineer is false, the unit's own hex is never worked; only the hex ahead of it is.
  if (engineer && holds(o.x, o.y)) {
    *wx = o.x;
    *wy = o.y;
    return true;
  }
  int16_t fx = 0, fy = 0;
  StepHex(o.facing, 1, o.x, o.y, &fx, &fy);
  // The hex in front of a unit at the map's edge may lie beyond it.
  if (IsOffMap(fx, fy) || !InMapStorage(fx, fy) || !holds(fx, fy)) return false;
  *wx = fx;
  *wy = fy;
  return true;
}

// A worker must be in use, belong to the side both in its record and on its map object, and be
// ready or pinned; any other status sits the pass out.
bool MayWork(int unit, int side) {
  const UnitRecord& u = gUnit[unit];
  return u.inUse && u.side == side && gLoc[unit].side == side &&
         (u.status == STATUS_READY || u.status == STATUS_PINNED);
}

// The clearing message at the worked hex, and the noise that may bring the
// other side's guns down on it.
void AnnounceWork(int x, int y, int side, const char* text) {
  // When the computer plays the current side, the view is centred with -1 in place of gViewSide.
  // The noise at 75 goes to AnswerNoise for the worked hex.
  const bool computer = ComputerPlaysSide(gCurrentSide);
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  CentreViewOn(x, y, 1, computer ? -1 : gViewSide);
  gTextBackground = -1;
  PrintAt(18, 4, "%s", text);
  AnswerNoise(x, y, 75, side);
}

}  // namespace

// k = strength/10 - 1, held to 0..3, picks one of four pictures from kMinePicture: strength 25
// gives k 1, 5 gives 0, and 45 or more gives 3.
int16_t MinePictureAfterBlast(int strength) {
  int k = strength / 10 - 1;
  if (k < 0) k = 0;
  if (k > 3) k = 3;
  return static_cast<int16_t>(kMinePicture + k);
}

// This is the same scale, one step higher than after a blast: strength 25 gives k 2, and 30 or
// more gives 3.
int16_t MinePictureAfterClearing(int strength) {
  int k = strength / 10;
  if (k < 0) k = 0;
  if (k > 3) k = 3;
  return static_cast<int16_t>(kMinePicture + k);
}

// Fields of fewer than 10 teeth use the lower pair of pictures, and roll picks one picture of the
// pair.
int16_t DragonTeethPicture(int teeth, int roll) {
  return static_cast<int16_t>((teeth < 10 ? 1421 : 1423) + (roll ? 1 : 0));
}

// Example: a field of strength 20, entered after 2 hexes by 10 undetected men who are not
// engineers, gives 20+2+10 = 32. The same field, known and entered from a standstill by a listed
// clearer, gives 20/10 = 2, minus 5, floored to 1.
int MineHitChance(int16_t unit, int strength, bool detected) {
  // An index that is not a unit gets the least chance, 1.
  if (!IsUnitIndex(unit)) return 1;
  const UnitRecord& u = gUnit[unit];
  int L = strength + u.hexesMoved;
  if (!detected && u.hexesMoved > 1) L += u.men;
  // Stepping carefully into a known field: a standing start and a unit
  // that clears mines for a living.
  const bool careful = u.hexesMoved == 0 && detected &&
                       (u.unitClass == kMineClearTank || u.unitClass == kEngineerTank ||
                        gClassCategory[u.unitClass] == 4);
  // A careful clearer divides by 10 and any other engineer by 5; the two never stack.
  if (careful)
    L /= 10;
  else if (IsEngineer(unit))
    L /= 5;
  // Knowing the field takes 5 off and caps L at 30, so a known field goes off only on a draw of 30
  // or below.
  if (detected) {
    L -= 5;
    if (L > 30) L = 30;
  }
  return L < 1 ? 1 : L;
}

void MarkMinefieldFound(int x, int y) {
  gMineDetect[x][y] = 1;
  NoteHexLayerChange(x, y);
}

void MinefieldEntry(int x, int y, int16_t unit) {
  if (!gPref[PREF_MINES] || IsOffMap(x, y) || !InMapStorage(x, y) || !InUnitRange(unit))
    return;
  // The accept-all test can also match a wire mark from the shared range. With no mark found, or
  // with wire on the hex, the mine flags are wiped and the unit passes unharmed.
  const int mark = FindMark(kFirstMark, kLastMark, x, y, [](int) { return true; });
  if (mark < 0 || gWire[x][y]) {
    ClearMinefield(x, y);
    return;
  }
  gMoveUndo.unit = -1;
  UnitRecord& u = gUnit[unit];
  const bool detected = gMineDetect[x][y] != 0;
  const int L = MineHitChance(unit, gLoc[mark].strength, detected);
  // On a blast the field becomes known and loses one strength. It survives to show a new picture
  // only when RandomBelow(5) is below what is left, so the weaker the field, the likelier the
  // blast removes it.
  if (RandomBelow(50) <= L) {
    MarkMinefieldFound(x, y);
    ClearMessagePane();
    int strength = gLoc[mark].strength - 1;
    if (strength < 0) strength = 0;
    gLoc[mark].strength = static_cast<int16_t>(strength);
    if (RandomBelow(5) < strength) {
      gLoc[mark].icon = MinePictureAfterBlast(strength);
      gLoc[mark].hidden = 0;
    } else {
      ClearMinefield(x, y);
      RemoveObject(static_cast<int16_t>(mark));
    }
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
    CentreViewOn(x, y, 1, gViewSide);
    gImpactSound = 24;
    AnimateShot(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x),
                static_cast<int16_t>(y), 1, 1548, -1);
    SetMessageInk(14);
    // Any class with a non-zero move kind, except motorcycles, takes the vehicle path; motorcycles
    // and foot troops lose men instead.
    if (gClassMoveKind[u.unitClass] != 0 && !IsMotorcycle(u.unitClass))
      VehicleMeetsMine(unit, x, y);
    else
      FootMeetsMine(unit);
    // Ink 10 is set back after the report, whichever path ran.
    SetMessageInk(10);
    return;
  }
  // With no blast, only an engineer learns anything; any other unit passes with the mark left as
  // it was.
  if (!IsEngineer(unit)) return;
  gLoc[mark].hidden = 0;
  // An engineer unhides the mark every time, but only the first discovery spends its remaining
  // moves and is announced.
  if (detected) return;
  u.movesUsed = u.speed;
  PlayRecordedSound(1);
  MarkMinefieldFound(x, y);
  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(12, 14, "%.15s detects MINEFIELD", u.name);
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  CentreViewOn(x, y, 1, gViewSide);
  PresentScreen();
  SetMessageInk(10);
  MessagePause();
}

void ClearMines(int side) {
  // Only mined hexes already detected can be worked, so a field must first be found through
  // MinefieldEntry or MarkMinefieldFound.
  const auto holds = [](int x, int y) { return gMine[x][y] && gMineDetect[x][y]; };
  for (int i = 0; i < UnitLoopBound(); ++i) {
    if (!MayWork(i, side)) continue;
    UnitRecord& u = gUnit[i];
    const bool clearer = u.unitClass == kMineClearTank || u.unitClass == kEngineerTank ||
                         gClassCategory[u.unitClass] == 4;
    if (!clearer) continue;
    int x = 0, y = 0;
    if (!WorkedHex(i, IsEngineer(static_cast<int16_t>(i)), holds, &x, &y)) continue;
    // Work budget W: experience 80 with 10 men gives 80, and engineer infantry multiply that by 4
    // to reach 320. The two tank classes replace it with 250 or 150. Any movement, or a status
    // other than ready, then halves the budget.
    int W = u.experience * u.men / 10;
    if (IsEngineerInfantry(u.unitClass)) W *= 4;
    if (u.unitClass == kMineClearTank) W = 250;
    if (u.unitClass == kEngineerTank) W = 150;
    if (u.hexesMoved > 0 || u.status != STATUS_READY) W /= 2;
    // Marks above kWireBase are wire and are skipped.
    const int mark = FindMark(kFirstMark, kLastMark, x, y, [](int s) { return s <= kWireBase; });
    if (mark < 0) continue;
    int strength = gLoc[mark].strength;
    int lifted = 0;
    bool gone = false;
    // W halves after every attempt, hit or miss, so 160 allows attempts at 160, 80, 40, 20, 10, 5,
    // 2 and 1, eight in all. Each lift also needs a morale draw and a draw above the unit's
    // suppression.
    while (W > 0 && strength > 0) {
      if (WorkRollSucceeds(W) && RandomBelow(80) < u.morale &&
          u.suppression < RandomBelow(100)) {
        --strength;
        ++lifted;
        gLoc[mark].strength = static_cast<int16_t>(strength);
        gLoc[mark].icon = MinePictureAfterClearing(strength);
        // After a lift, the field is removed when RandomBelow(10) is not below the strength left,
        // so weak fields tend to vanish before their count reaches zero.
        if (RandomBelow(10) >= strength) {
          ClearMinefield(x, y);
          RemoveObject(static_cast<int16_t>(mark));
          gone = true;
          break;
        }
      }
      W /= 2;
    }
    // left is 0 once the mark is removed, so a cleared field cannot cause the accident. The
    // accident replays MinefieldEntry on the worked hex with the worker as the unit, and needs no
    // mine lifted, a draw under left and a draw above experience.
    const int left = gone ? 0 : strength;
    // The accident's rolls come whether or not a mine was lifted.
    if (RandomBelow(200) < left && u.experience < RandomBelow(100) && lifted == 0)
      MinefieldEntry(x, y, static_cast<int16_t>(i));
    // Nothing is announced unless at least one mine came up.
    if (lifted == 0) continue;
    char line[64];
    if (gone)
      std::snprintf(line, sizeof line, "%.15s CLEARS A PATH THROUGH THE MINES", u.name);
    else if (lifted > 1)
      std::snprintf(line, sizeof line, "%.15s CLEARS %d MINES (%d)", u.name, lifted, left);
    else
      std::snprintf(line, sizeof line, "%.15s CLEARS 1 MINE (%d)", u.name, left);
    AnnounceWork(x, y, side, line);
    PresentScreen();
    Delay(2000);
    MessagePause();
    ClearMessagePane();
  }
}

// Every listed class may clear the teeth on the hex it stands on. The budget has no class
// multiplier and the lift needs no morale draw; the engineer tank's budget is fixed at 300.
void ClearDragonTeeth(int side) {
  const auto holds = [](int x, int y) { return gDragon[x][y] != 0; };
  for (int i = 0; i < UnitLoopBound(); ++i) {
    if (!MayWork(i, side)) continue;
    UnitRecord& u = gUnit[i];
    if (!ClearsTeeth(u.unitClass)) continue;
    int x = 0, y = 0;
    if (!WorkedHex(i, true, holds, &x, &y)) continue;
    int W = u.experience * u.men / 10;
    if (u.unitClass == kEngineerTank) W = 300;
    if (u.hexesMoved > 0 || u.status != STATUS_READY) W /= 2;
    const int teethObject = FindMark(kFirstWorks, kLastWorks, x, y, [](int) { return true; });
    // A hex flagged in gDragon that has no works object is passed over.
    if (teethObject < 0) continue;
    int teeth = gLoc[teethObject].strength;
    int cleared = 0;
    while (W > 0 && teeth > 0) {
      if (WorkRollSucceeds(W) && u.suppression < RandomBelow(100)) {
        --teeth;
        ++cleared;
        gLoc[teethObject].strength = static_cast<int16_t>(teeth);
        gLoc[teethObject].icon = DragonTeethPicture(teeth, RandomBelow(2));
        // Removal after a lift needs fewer teeth than RandomBelow(5)+5, so small fields go quickly
        // while big ones wear down one tooth at a time.
        if (teeth < RandomBelow(5) + 5) {
          gDragon[x][y] = 0;
          NoteHexLayerChange(x, y);
          RemoveObject(static_cast<int16_t>(teethObject));
          break;
        }
      }
      W /= 2;
    }
    if (cleared == 0) continue;
    char line[64];
    if (cleared > 1)
      std::snprintf(line, sizeof line, "%.15s CLEARS %d DRAGON TEETH", u.name, cleared);
    else
      std::snprintf(line, sizeof line, "%.15s CLEARS 1 DRAGONS TOOTH", u.name);
    AnnounceWork(x, y, side, line);
    PumpAndPresentPane(3);
    MessagePause();
  }
}

void ClearWire(int side) {
  const auto holds = [](int x, int y) { return gWire[x][y] != 0; };
  for (int i = 0; i < UnitLoopBound(); ++i) {
    if (!MayWork(i, side)) continue;
    UnitRecord& u = gUnit[i];
    const bool engineer = IsEngineer(static_cast<int16_t>(i));
    // Only engineers and category-4 units work wire, and non-engineers reach only the hex ahead of
    // them.
    if (!engineer && gClassCategory[u.unitClass] != 4) continue;
    int x = 0, y = 0;
    if (!WorkedHex(i, engineer, holds, &x, &y)) continue;
    // Here the class bonus is added rather than replacing the figure: experience 80 with 10 men
    // gives 80, plus 40 for an engineer makes 120, and plus 20 on a good draw makes 140. Other
    // category-4 units halve their figure instead.
    int W = u.experience * u.men / 10;
    if (u.unitClass == kEngineerTank)
      W += 85;
    else if (u.unitClass == kMineClearTank)
      W += 60;
    else if (engineer)
      W += 40;
    else
      W /= 2;
    if (RandomBelow(80) < u.experience) W += 20;
    // Moving a single hex does not halve the wire budget, unlike the mine and teeth passes, where
    // any movement does.
    if (u.hexesMoved > 1 || u.status != STATUS_READY) W /= 2;
    // The floor of 1 keeps WorkRollSucceeds drawing from at least two values.
    if (W < 1) W = 1;
    const int mark = FindMark(kFirstMark, kLastMark, x, y, [](int s) { return s > kWireBase; });
    if (mark < 0) continue;
    // Each unit gets a single roll per pass; a failure ends its work on the wire for this pass.
    if (!WorkRollSucceeds(W)) continue;
    // Strands cut: the engineer tank cuts one, or on most draws two or three by experience; the
    // mine-clearing tank cuts one or two; engineer units cut one or two; anyone else cuts one.
    int strands = 1;
    if (u.unitClass == kEngineerTank) {
      if (RandomBelow(99) >= 26) strands = RandomBelow(99) < u.experience ? 3 : 2;
    } else if (u.unitClass == kMineClearTank) {
      if (RandomBelow(99) > 50) ++strands;
    } else if (engineer) {
      if (RandomBelow(99) < u.experience / 2) ++strands;
    }
    // Example: a mark at 1002 cut by two falls to 1000, which is not above kWireBase, so the wire
    // is gone and its flag and object are removed.
    const int strength = gLoc[mark].strength - strands;
    gLoc[mark].strength = static_cast<int16_t>(strength);
    const bool gone = strength <= kWireBase;
    if (gone) {
      gWire[x][y] = 0;
      NoteHexLayerChange(x, y);
      gLoc[mark].strength = -1;
      RemoveObject(static_cast<int16_t>(mark));
    }
    char line[64];
    if (gone)
      std::snprintf(line, sizeof line, "%.15s CLEARS A PATH THROUGH THE WIRE", u.name);
    else if (strands == 1)
      std::snprintf(line, sizeof line, "%.15s CLEARS 1 STRAND OF WIRE", u.name);
    else
      std::snprintf(line, sizeof line, "%.15s CLEARS %d STRANDS OF WIRE", u.name, strands);
    AnnounceWork(x, y, side, line);
    PresentScreen();
    Delay(2000);
    MessagePause();
  }
}
