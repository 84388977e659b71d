/*
 * Runs a side's morale phase. RecoverSuppression recomputes each unit's suppression from time,
 * cover, fire, leaders and nearby friends, and remounts crews beside their abandoned vehicles.
 * Rally gives up to three leaders in turn a draw to halve one unit's suppression. RetreatAndRout
 * bails crews out of failing vehicles in categories 3 and 5 and clears orders. It then lets each
 * retreating or routed unit hold or move toward its rally point or home edge through the
 * gRetreatUnitTo hook. SurrenderCheck gives each routed unit next to ready enemies a rising chance
 * to surrender through SurrenderTo.
 */
#include "battle/morale.h"

#include <algorithm>
#include <cstdlib>

#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/computer_side.h"
#include "battle/destruction.h"
#include "battle/end_of_phase.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/opfire_filters.h"
#include "battle/suppression.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

// While unset, RetreatAndRout skips the move but still does everything before it.
RetreatMoveFn gRetreatUnitTo = nullptr;

namespace {

// The OOB entry that marks a unit as a crew; only such a unit is remounted into its vehicle.
constexpr int kCrewEntry = 249;
constexpr int kWaterTerrain = 40;
// rallyState value for a unit that has given up its rally point and heads for the home edge.
constexpr uint8_t kHeadingHome = 223;

bool Flies(const UnitRecord& u) { return u.aircraft != 0; }

// The hex a unit stands on, its carrier's when it rides.
void UnitHex(int u, int16_t* x, int16_t* y) {
  const int top = TopCarrier(static_cast<int16_t>(u));
  // When TopCarrier yields no unit index, the unit's own location is used.
  const int at = IsUnitIndex(top) ? top : u;
  *x = gLoc[at].x;
  *y = gLoc[at].y;
}

uint32_t FlagsAt(int u) {
  int16_t x, y;
  UnitHex(u, &x, &y);
  return InMapStorage(x, y) ? gBlock[x][y].flags : 0;
}

bool BurningAt(int u) {
  int16_t x, y;
  UnitHex(u, &x, &y);
  // Smoke above 100 counts as burning.
  return InMapStorage(x, y) && gBlock[x][y].smoke > 100;
}

bool WaterTerrainAt(int u) {
  int16_t x, y;
  UnitHex(u, &x, &y);
  return InMapStorage(x, y) && gTerId[x][y] == kWaterTerrain;
}

// Integer percent that truncates, e.g. Scaled(7, 55) = 3.
int Scaled(int s, int percent) { return s * percent / 100; }

bool RidesIn(int passenger, int carrier) {
  return TopCarrier(static_cast<int16_t>(passenger)) == carrier;
}

// Example of the first steps: s = 20 on turn 6 drops to 18 (turn divisible by 3), then to 17
// (early turn, side not broken). A dug-in, visible, uncarried unit then keeps 55 percent, giving
// 9. Every change is applied to a local copy and stored once, capped at 255.
void RecoverOne(int u) {
  UnitRecord& uu = gUnit[u];
  const int turn = gScenario.turn;
  const int side = uu.side ? 1 : 0;
  const bool carried = uu.carriedBy >= 0;
  const bool hidden = gLoc[u].hidden != 0;
  const int moveKind = gClassMoveKind[uu.unitClass];
  const int cat = gClassCategory[uu.unitClass];
  const int before = uu.suppression;
  int s = before;
  if (uu.unitClass == 0) s = Scaled(s, 36);
  if (turn > 0 && s > 5 && turn % 3 == 0) s = Scaled(s, 90);
  if (gSideBroken[side])
    s += 9;
  else if (turn < 15 && s > 0)
    s -= 1;
  // A unit without a leader record gets no leader's help (and no draw).
  if (IsUnitIndex(uu.leader) &&
      RandomBelow(static_cast<int16_t>(turn + 100)) < gLeader[uu.leader].rally && s > 0)
    s -= 1;

  const uint32_t flags = FlagsAt(u);
  if (uu.dugIn || (flags & HEX_TRENCH)) {
    s = Scaled(s, carried || hidden ? 33 : 55);
  } else if (carried || (flags & (HEX_STONE_BUILDING | HEX_ROUGH | HEX_IMPASSABLE))) {
    s = Scaled(s, carried || hidden ? 50 : 66);
  } else if (flags & (HEX_TREES | HEX_WOODEN_BUILDING)) {
    s = Scaled(s, hidden ? 75 : 90);
  } else if (hidden) {
    s -= 6;
  }
  if (uu.contact == 0 && !Flies(uu) && !uu.offMap) s += 5;
  if (!carried && BurningAt(u) && !Flies(uu)) {
    s += 15;
    // A foot unit (move kind 0) in a burning hex can lose a man, gaining a point of damage, when
    // RandomBelow(200) falls under its raised suppression.
    if (moveKind == 0 && uu.men > 0 && RandomBelow(200) < s) {
      uu.men = static_cast<uint8_t>(uu.men - 1);
      uu.damage = static_cast<int16_t>(uu.damage + 1);
      uu.menLost = static_cast<uint8_t>(std::min(uu.menLost + 1, 255));
    }
  }
  if (uu.speed == 0 && uu.swim == 0 && (cat == 1 || cat == 2 || cat == 6)) s += 3;

  bool alone = true;
  if (!carried) {
    for (int f = 0; f < UnitLoopBound(); ++f) {
      if (f == u) continue;
      const UnitRecord& fu = gUnit[f];
      if (!fu.inUse || fu.side != uu.side || fu.offMap) continue;
      if (fu.carriedBy >= 0) {
        // Friends riding in this unit count as company and remove 1 each. Other carried friends
        // are ignored.
        if (RidesIn(f, u)) {
          alone = false;
          s -= 1;
        }
        continue;
      }
      // Friends more than 6 hexes away change nothing (every effect below
      // needs 6 or less): a column or row apart that large settles it
      // without the range.
      if (std::abs(gLoc[u].x - gLoc[f].x) > 6 || std::abs(gLoc[u].y - gLoc[f].y) > 6) continue;
      const int d = UnitRange(u, f);
      if (fu.status == STATUS_READY && d <= 6) alone = false;
      if (moveKind > 1 && gClassMoveKind[fu.unitClass] == 0 && fu.status == STATUS_ROUTED) continue;
      if (fu.status >= STATUS_ROUTED) {
        if (d <= 6) s += 1;
        continue;
      }
      // A foot unit with suppression at or below 14 - men gets no help from ready friends, e.g. 10
      // men at s = 4.
      if (s <= 14 - uu.men && moveKind == 0) continue;
      // The condition binds first: 2 is taken when 5 + RandomBelow(10) < s, otherwise 1. At s = 8
      // that is 2 only for draws of 0 to 2.
      if (fu.status == STATUS_READY && d <= 6 && s > 0) s -= 5 + RandomBelow(10) < s ? 2 : 1;
    }
  } else {
    // A carried unit is never alone and loses 10 outright.
    alone = false;
    s -= 10;
  }
  if (alone) s += 1;
  s = std::max(s, 0);
  if (cat == 4 && uu.damage > uu.men) s = std::max(s, 10);
  // A unit that started suppressed keeps at least 1, so one pass never clears it fully.
  if (before > 0) s = std::max(s, 1);
  uu.suppression = static_cast<uint8_t>(std::min(s, 255));
  AddSuppression(static_cast<int16_t>(u), 0);
  // A damaged unit of move kind 7 is forced into retreat before the bail-out checks.
  if (moveKind == 7 && uu.damage > 0) uu.status = STATUS_RETREATING;

  if (WaterTerrainAt(u)) return;
  if (uu.status != STATUS_RETREATING && uu.status != STATUS_ROUTED) return;
  // Class 0 bails out only when routed and RollDie(6) gives 1. An immobile unit (no speed, no
  // swim), or a routed one in category 3 or 5, bails out whenever it is retreating or routed.
  if (uu.unitClass == 0) {
    if (uu.status == STATUS_ROUTED && RollDie(6) == 1) BailOutCrew(static_cast<int16_t>(u), 0, 0);
  } else if ((uu.speed == 0 && uu.swim == 0) ||
             (uu.status == STATUS_ROUTED && (cat == 3 || cat == 5))) {
    BailOutCrew(static_cast<int16_t>(u), 0, 0);
  }
}

struct RallyAttempt {
  int leader;
  int rallier;
};

}  // namespace

void RecoverSuppression(int side) {
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& uu = gUnit[u];
    // Reinforcements of the side are zeroed even when the rest of the filter would skip them.
    if (uu.side == side && uu.reinforceTurn > 0) uu.suppression = 0;  // arrives fresh
    if (!uu.inUse || uu.offMap || uu.reinforceTurn > 0 || uu.side != side ||
        uu.status >= STATUS_DESTROYED)
      continue;
    if (uu.status == STATUS_ABANDONED) {
      const int crew = uu.crewVehicle;
      // The crew is remounted only when the crew unit names this vehicle back and carries the crew
      // entry; abandoned units never reach RecoverOne.
      if (IsUnitIndex(crew) && gUnit[crew].crewVehicle == u &&
          gUnit[crew].oobEntry == kCrewEntry)
        RemountCrew(static_cast<int16_t>(u), static_cast<int16_t>(crew), 0);
      continue;
    }
    RecoverOne(u);
  }
}

uint8_t Rally(int u, int withMessages) {
  if (!IsUnitIndex(u) || !gUnit[u].inUse || gUnit[u].status > STATUS_ROUTED) return 0;
  UnitRecord& uu = gUnit[u];
  if (uu.suppression < 2 && withMessages == 1) {
    gCurrentPane = 3;
    SetMessageInk(14);
    PrintAt(8, 4, "May Not Rally if Suppression is Less than %d", 2);
    PumpAndPresent();
    SetMessageInk(10);
    MessagePause();
    return 0;
  }
  auto leaderOf = [](int unit) {
    return IsUnitIndex(unit) ? static_cast<int>(gUnit[unit].leader) : -1;
  };
  // The attempts are tried in order, stopping at the first success. First, the formation
  // commander's leader rallying from the HQ unit. Second, the superior HQ's leader. Last, the
  // unit's own leader, rallying from the unit itself.
  RallyAttempt attempts[3] = {{-1, -1}, {-1, -1}, {leaderOf(u), u}};
  const int formation = uu.formation;
  if (formation < kMaxFormations) {
    const FormationRecord& form = gForm[formation];
    attempts[0] = {leaderOf(form.commander), form.hqUnit};
    // A formation without a superior headquarters (-1) has no second
    // attempt: there is no unit to read.
    if (form.superiorHq >= 0) attempts[1] = {leaderOf(form.superiorHq), form.superiorHq};
  }
  const int prefSide = gLoc[u].side ? 1 : 0;
  bool success = false;
  for (int k = 0; k < 3 && !success; ++k) {
    const int L = attempts[k].leader;
    const int R = attempts[k].rallier;
    if (!IsUnitIndex(L) || !InUnitRange(R)) continue;
    LeaderRecord& leader = gLeader[L];
    // Example: rally 60 with bonus 10 and a rout preference of 100 gives 50. Two damage makes it
    // 44, routed halves it to 22, and damage at or over men makes it 15.
    int chance = (leader.rally - leader.rallyBonus) * gPref[PREF_ROUT0 + prefSide] / 100;
    // A rallier other than the unit must be within 6 hexes and not retreating or worse. The
    // commander's attempt also needs contact above 1.
    if (R != u && (UnitRange(R, u) >= 6 || gUnit[R].status >= STATUS_RETREATING)) continue;
    if (k == 0 && uu.contact <= 1) continue;
    if (chance <= 0) continue;
    chance -= 3 * uu.damage;
    if (uu.status == STATUS_ROUTED) chance /= 2;
    if (uu.status == STATUS_RETREATING) chance = chance * 8 / 10;
    if (uu.damage >= uu.men) chance = chance * 7 / 10;
    chance = std::max(chance, 1);
    if (RandomBelow(100) < chance) {
      // Success raises the bonus by 2, trimming that leader's later chances by 2. Failure sets the
      // bonus equal to rally, so the leader's chance is 0 and skipped while the bonus stays there.
      leader.rallyBonus = static_cast<uint8_t>(std::min(leader.rallyBonus + 2, 255));
      // The negative amount truncates: suppression 9 takes 5 off, suppression 8 takes 4.
      AddSuppression(static_cast<int16_t>(u), static_cast<int16_t>(-(uu.suppression + 1) / 2));
      success = true;
    } else {
      leader.rallyBonus = leader.rally;
    }
    // Messages appear only for units whose side differs from gGameMode. Game mode 3 skips the
    // pause.
    if (uu.side != gGameMode && withMessages == 1) {
      ClearMessagePane();
      gCurrentPane = 3;
      SetMessageInk(14);
      const int nation = leader.nation < kRankNations ? leader.nation : 0;
      const int rank = leader.rank < kRankCount ? leader.rank : 0;
      PrintAt(18, 4, "%s %.15s", gRankTitles[nation][rank], leader.name);
      PrintAt(18, 14, "%s", success ? "reduces suppression" : "Rally Attempt Fails ");
      PumpAndPresent();
      SetMessageInk(10);
      if (gGameMode != 3) MessagePause();
    }
  }
  // A unit back at pinned or better drops its heading-home state, so a later retreat may use the
  // rally point again.
  if (uu.status <= STATUS_PINNED && uu.rallyState == kHeadingHome) uu.rallyState = 0;
  return success ? 1 : 0;
}

void RetreatAndRout(int side) {
  gRoutPassActive = 1;
  // First pass: retreating or routed vehicles of categories 3 and 5 on the map lose their orders
  // and bail out their crews.
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& uu = gUnit[u];
    if (uu.side != side || !uu.inUse || uu.offMap || uu.reinforceTurn > 0 || Flies(uu)) continue;
    if (uu.status != STATUS_RETREATING && uu.status != STATUS_ROUTED) continue;
    if (IsOffMap(gLoc[u].x, gLoc[u].y)) continue;
    const int cat = gClassCategory[uu.unitClass];
    if (cat != 3 && cat != 5) continue;
    uu.order = ORDER_NONE;
    uu.targetX = uu.targetY = 0;
    BailOutCrew(static_cast<int16_t>(u), 1, 0);
  }
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& uu = gUnit[u];
    if (uu.side == side && uu.inUse && uu.status >= STATUS_RETREATING) {
      uu.order = ORDER_NONE;
      uu.targetX = uu.targetY = 0;
    }
  }

  const bool broken = gSideBroken[side ? 1 : 0] != 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& uu = gUnit[u];
    const int ux = gLoc[u].x, uy = gLoc[u].y;
    // The default destination is just past the home edge (column -1 or gMaxX) on the unit's own
    // row. It is computed for every unit before the side filter.
    int tx = gScenario.homeEdge[uu.side ? 1 : 0] == 0 ? -1 : gMaxX;
    int ty = uy;
    if (uu.formation < kMaxFormations) {
      const FormationRecord& form = gForm[uu.formation];
      // Only nonzero rally coordinates replace the default. Within 3 hexes of the point, a routed
      // or flying unit switches to the home edge and is marked heading home, and a retreating one
      // clears the mark.
      if (form.rallyX != 0 || form.rallyY != 0) {
        if (form.rallyX != 0) tx = form.rallyX;
        if (form.rallyY != 0) ty = form.rallyY;
        if (HexRange(ux, uy, tx, ty) <= 3 || uu.rallyState == kHeadingHome || Flies(uu)) {
          if (uu.status == STATUS_ROUTED || Flies(uu)) {
            tx = gScenario.homeEdge[uu.side ? 1 : 0] == 0 ? -1 : gMaxX;
            ty = uy;
            uu.rallyState = kHeadingHome;
          } else if (uu.status == STATUS_RETREATING) {
            uu.rallyState = 0;
          }
        }
      }
    }
    // The player may change delays and animation while the pass runs.
    BattleHotkeys();
    if (uu.side != side || !uu.inUse || uu.offMap || uu.status > STATUS_ROUTED) continue;
    const int near = NearestEnemyDistance(u);
    // Uncarried units on the outer rows or columns leave the battle: destroyed if no men remain,
    // otherwise set off map.
    if ((ux < 1 || uy < 1 || ux > gMaxX - 2 || uy > gMaxY - 2) && uu.carriedBy < 0) {
      RemoveObject(static_cast<int16_t>(u));
      if (uu.men == 0)
        DestroyUnit(static_cast<int16_t>(u), 1, -1);
      else
        uu.offMap = 1;
      continue;
    }
    const uint32_t flags = FlagsAt(u);
    // Holding strength starts at half the morale. Example: morale 80 gives 40, routed in the open
    // gives 13, and hidden gives 26. It is capped at 60.
    int D = uu.morale / 2;
    if (uu.status == STATUS_RETREATING || uu.status == STATUS_ROUTED) {
      if (uu.dugIn || (flags & HEX_TRENCH) || uu.unitClass == 0) {
        D = D * 9 / 10;
        if (near < 2) D = D * 75 / 100;
      } else if (uu.status == STATUS_ROUTED) {
        D /= 3;
      }
    }
    if (gLoc[u].hidden) D *= 2;
    D = std::min(D, 60);

    bool hold = false;
    if (!Flies(uu)) {
      if ((flags & (HEX_STONE_BUILDING | HEX_TRENCH | HEX_WOODEN_BUILDING)) || uu.dugIn) {
        // In buildings, trenches or when dug in, RandomBelow(99) > 33 alone makes holding likely
        // whatever D is.
        hold = RandomBelow(100) < D || RandomBelow(99) > 33 || (near > 3 && RandomBelow(99) < D);
      } else if (flags & (HEX_HOLE | HEX_TREES | HEX_STONE_BUILDING | HEX_ROUGH | HEX_IMPASSABLE |
                          HEX_HEDGEROW | HEX_TRENCH | HEX_WOODEN_BUILDING)) {
        hold = RandomBelow(99) > 80 || (near > 6 && RandomBelow(99) < D);
      } else {
        hold = RandomBelow(200) < D;
      }
    }
    // These overrides apply in order. Class 54 and broken sides never hold, class 47 always holds
    // even when broken, and class 0 holds only with no enemy adjacent.
    if (uu.unitClass == 54 || broken) hold = false;
    if (uu.unitClass == 47) hold = true;
    if (uu.unitClass == 0) hold = near > 1 && RandomBelow(99) > 10;
    if (!uu.motorised && !Flies(uu) && uu.carriedBy < 0 && BurningAt(u) && uu.damage >= uu.men) {
      AddSuppression(static_cast<int16_t>(u), static_cast<int16_t>(33 + RandomBelow(33)));
      hold = false;
    }
    if (hold) {
      // A holder whose nearest enemy is at least 10 + RandomBelow(10) away may keep 80 percent of
      // its suppression, but never when the side is broken.
      if (RandomBelow(100) <= D && 10 + RandomBelow(10) <= near && !broken) {
        uu.suppression = static_cast<uint8_t>(uu.suppression * 8 / 10);
        AddSuppression(static_cast<int16_t>(u), 0);
      }
      continue;
    }
    if (uu.status != STATUS_RETREATING && uu.status != STATUS_ROUTED) continue;
    ClearMessagePane();
    const int moveKind = gClassMoveKind[uu.unitClass];
    const bool visible = !gLoc[u].hidden;
    if (visible && moveKind != 4 && moveKind != 5 && moveKind != 7) {
      SetMessageInk(14);
      PrintAt(16, 16, "%.15s RETREATING\n", uu.name);
      PumpAndPresent();
      SetMessageInk(10);
    }
    // A visible, retreating category 4 unit with smoke fires it at its own hex before moving.
    // missionCountdown is zeroed for the shot and set to 222 after.
    if (uu.status == STATUS_RETREATING && gClassCategory[uu.unitClass] == 4 && visible &&
        uu.smokeAmmo > 0) {
      uu.order = ORDER_DIRECT_SMOKE;
      uu.targetX = static_cast<uint8_t>(ux);
      uu.targetY = static_cast<uint8_t>(uy);
      uu.missionCountdown = 0;
      FireAtTarget(u, -1);
      uu.missionCountdown = 222;
    }
    if (gRetreatUnitTo) gRetreatUnitTo(u, tx, ty);
  }
  gRoutPassActive = 0;
}

uint8_t SurrenderTo(int u, int captor, int chance) {
  if (!IsUnitInPlay(u) || !IsUnitInPlay(captor)) return 0;
  UnitRecord& uu = gUnit[u];
  const UnitRecord& c = gUnit[captor];
  // Two draws must both pass: RandomBelow(100) at most 50, and RandomBelow(100) at most the
  // chance.
  if (Flies(uu) || RandomBelow(100) > 50 || RandomBelow(100) > chance) return 0;
  if (Flies(c) || c.side == uu.side || UnitRange(u, captor) >= 2 || c.status != STATUS_READY)
    return 0;
  gLoc[u].hidden = 0;
  // Both the unit's location record and its dug-in record are revealed.
  gLoc[LOC_DUG_IN + u].hidden = 0;
  gCursorX = gLoc[u].x;
  gCursorY = gLoc[u].y;
  DrawMiniMap(gViewSide, 0);
  CentreViewOn(gCursorX, gCursorY, 0, gViewSide);
  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(18, 4, "%.15s SURRENDERS TO %.15s!!!", uu.name, c.name);
  PumpAndPresent();
  SetMessageInk(10);
  MessagePause();
  Delay(1000);
  DestroyUnit(static_cast<int16_t>(u), 1, static_cast<int16_t>(captor));
  // men is zeroed after DestroyUnit runs, and nearby friends are shocked last.
  uu.men = 0;
  gLoc[u].turretIcon = -1;
  ShockNearbyFriends(static_cast<int16_t>(u));
  return 1;
}

void SurrenderCheck(int side) {
  SetDrawRecordHooks(true);
  const bool broken = gSideBroken[side ? 1 : 0] != 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const int near = NearestEnemyDistance(u);
    const UnitRecord& uu = gUnit[u];
    if (uu.status != STATUS_ROUTED || uu.side != side || !uu.inUse || uu.offMap || near >= 2 ||
        Flies(uu))
      continue;
    // Example: a broken side, 2 damage and a failed experience-plus-morale draw give 3 + 15 + 10 +
    // 4 = 32, halved to 16 when dug in.
    int chance = 3;
    if (broken) chance += 15;
    if (RandomBelow(300) > uu.experience + uu.morale) chance += 10;
    chance += 2 * uu.damage;
    if (uu.dugIn) chance /= 2;
    // Adjacent ready enemies are tried in unit order. Each refusal adds 5 to the chance for the
    // next one.
    for (int e = 0; e < UnitLoopBound(); ++e) {
      const UnitRecord& eu = gUnit[e];
      if (!eu.inUse || eu.side == uu.side || eu.status != STATUS_READY || eu.offMap || Flies(eu))
        continue;
      if (UnitRange(u, e) >= 2) continue;
      if (SurrenderTo(u, e, chance)) break;
      chance += 5;
    }
  }
  SetDrawRecordHooks(false);
}
