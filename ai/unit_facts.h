// Small facts about a unit that the computer's turn, its movement decision
// and its tactics all ask, and the one way the computer fires at an area.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "battle/fire.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/units.h"

namespace aifacts {

inline int Category(int unit) { return gClassCategory[gUnit[unit].unitClass]; }
inline int MoveKind(int unit) { return gClassMoveKind[gUnit[unit].unitClass]; }
inline bool ClassOf(int unit, std::initializer_list<int> classes) {
  return ClassIn(gUnit[unit].unitClass, classes);
}
inline bool ReadyOrPinned(int unit) { return gUnit[unit].status <= STATUS_PINNED; }
inline bool HasPassengers(int unit) { return gUnit[unit].passenger >= 0; }
inline bool IsCarried(int unit) { return gUnit[unit].carriedBy >= 0; }
// The unit does not move again this turn (it may still fire).
inline void Stay(int unit) { gUnit[unit].stayThisTurn = 1; }
inline bool Staying(int unit) { return gUnit[unit].stayThisTurn != 0; }
// An order that names a unit rather than a mission or nothing.
inline bool IsTargetUnit(int order) { return order >= 0 && order < kMaxUnits; }
inline bool IsFireMissionOrder(int order) {
  return order == ORDER_BOMBARD || order == ORDER_SMOKE_MISSION || order == ORDER_CLUSTER_MISSION;
}
// The unit's formation, -1 when the record names none that exists.
inline int FormationOf(int unit) {
  const int f = gUnit[unit].formation;
  return f < kMaxFormations ? f : -1;
}
inline bool ComputerControls(int unit) {
  const int f = FormationOf(unit);
  return f >= 0 && gFormCon[f] == 1;
}
// Way-point k of the formation counts as set when both its column and row
// are above 0.
inline bool WayPointSet(int formation, int k) {
  return formation >= 0 && formation < kMaxFormations && gWay[formation][k][0] > 0 &&
         gWay[formation][k][1] > 0;
}
// A shot the computer means as fire on the target's hex.
inline void AreaFire(int unit) {
  gAreaFire = 1;
  FireAtTarget(unit, -1);
  gAreaFire = 0;
}

}  // namespace aifacts
