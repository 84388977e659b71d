// Puts back every global the battle rules keep between actions, as the
// program has it at start-up: who saw whom, map objects (hidden flags,
// altitude), the op-fire filters, the view and cursor, the fire and
// spotting flags, the air planning tables, the hooks the rules call. The
// unit, formation and map tables are the caller's to lay out.
//
// Header-only so the benchmarks, which do not link the test harness, can
// start a battle from the same state as the tests.
#pragma once
#include <algorithm>
#include <cstring>

#include "battle/air_support.h"
#include "ai/computer_artillery.h"
#include "battle/air_planning.h"
#include "battle/blast.h"
#include "battle/bombardment.h"
#include "battle/computer_side.h"
#include "battle/destruction.h"
#include "battle/direct_fire.h"
#include "battle/experience_awards.h"
#include "battle/facing_reactions.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/missile_fire.h"
#include "battle/morale.h"
#include "battle/move_step.h"
#include "battle/opfire_filters.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "screens/line_up.h"
#include "screens/orders_phase.h"
#include "screens/unit_moves.h"
#include "screens/unit_status.h"
#include "screens/unit_stepping.h"
#include "battle/weapon_choice.h"
#include "screens/hover_help.h"
#include "screens/preferences_screen.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "battle/move_cost.h"
#include "world/preferences.h"
#include "save/recorder.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "world/units.h"

namespace battletest {

// No units, formations, leaders, type or weapon slots; every map object off
// the map.
inline void ClearForceTables() {
  std::memset(gUnit, 0, sizeof gUnit);
  std::memset(gForm, 0, sizeof gForm);
  std::memset(gLeader, 0, sizeof gLeader);
  std::memset(gTypeSlots, 0, sizeof gTypeSlots);
  std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
  gUnitCount = 0;
  gOobBufferNation = -1;
  ClearMapObjects();
}

// Every preference at its default, animation off.
inline void QuietDefaultPreferences() {
  std::memset(gPref, 0, sizeof gPref);
  for (const PrefKey& k : kPrefKeys) gPref[k.index] = k.defaultValue;
  gPref[PREF_ANIMATION] = 0;
}

inline void ResetBattleGlobals() {
  // Map objects: every field, then off the map as at start-up.
  std::memset(gLoc, 0, sizeof gLoc);
  ClearMapObjects();

  // Saved battle state.
  std::memset(gLosList, 0, sizeof gLosList);
  std::memset(gPri, 0, sizeof gPri);
  std::memset(gLeadExp, 0, sizeof gLeadExp);
  std::memset(gUnitExp, 0, sizeof gUnitExp);
  std::memset(&gExtraBlock, 0, sizeof gExtraBlock);
  ResetAllOpFireFilters();
  std::memset(gSideBroken, 0, sizeof gSideBroken);
  std::memset(gPlayerComputer, 0, sizeof gPlayerComputer);
  std::memset(gFormCon, 0, sizeof gFormCon);
  std::memset(gNameUsed, 0, sizeof gNameUsed);
  std::memset(gWay, -1, sizeof gWay);
  gTakeOverRequest = 0;

  // View, cursor and what the map shows.
  gViewLeft = 0;
  gViewTop = 0;
  gCursorX = 0;
  gCursorY = 0;
  gCursorHidden = 0;
  gSelectedUnit = -1;
  gOrderUnit = -1;
  gHoverInfoOn = 0;
  gTargetingCursor = 0;
  gHexRangeCheck = 0;
  gEnemyTargeting = 0;
  gHexAttackMode = 0;
  gSmokeDisplay = 0;
  gShowBlastCircles = 0;
  gAirRunActive = 0;
  gImpactSound = 0;
  gRangeCode = 0;

  // Movement.
  std::memset(gReachPoints, 0, sizeof gReachPoints);
  gMoveSteps = 0;
  gMoveUndo = MoveUndoRecord{};
  std::fill(gUndoRecord, gUndoRecord + 8, int16_t{0});
  gUndoRecord[0] = -1;

  // The orders screen's flags.
  gOrdersDone = 0;
  gHqMenuUnit = -1;
  gUnitCanFire = 0;
  gFormationMode = 0;
  gBogDivisor = 60;

  // Fire, impacts and spotting.
  gThreatUnit = -1;
  gTargetGone = 0;
  gChosenWeapon = 0;
  gStandoffAttack = 0;
  gNoAtgmReaction = 0;
  gFiredThisAction = 0;
  gFireBookkept = 0;
  gCombatOccurred = 0;
  gLastAmmoKind = AMMO_HE;
  gHitEstimate = 0;
  gShotRange = 0;
  gBlastNearMiss = 0;
  gBlastCircleOn = 0;
  gEvasiveMove = 0;
  gClusterVolley = 0;
  gDirectHexAttack = 0;
  gBombardActive = 0;
  gExplosionQueue = ExplosionQueue{};
  gLastImpactHex = {-1, -1};
  gSmokeAimHex = {-1, -1};  // no smoke aimed yet
  gSpottingSuspended = 0;
  gSpottingBusy = 0;
  gThermalSight = 0;
  gRoutPassActive = 0;
  gSmoothMove = 0;
  gKeyPressed = 0;

  // Air planning.
  std::memset(gCanBombard, 0, sizeof gCanBombard);
  std::memset(gCanSmoke, 0, sizeof gCanSmoke);
  std::memset(gCanCluster, 0, sizeof gCanCluster);
  gAirEntryZone = 2;
  gAirExitZone = 6;

  // Hooks the rules call, as start-up installs them.
  gReactionFire = DecideOpFire;
  gRetreatUnitTo = RetreatUnitTo;
  gUnitStatusText = UnitStatusText;
  gComputerBombardHex = ComputerBombardHex;
  gUnitFaceFirer = UnitFaceFirer;
  gVehicleFaceFirer = VehicleFaceFirer;
  gTargetSmoked = 0;
  gAwardFireExperience = AwardFireExperience;
  gAwardHitExperience = AwardHitExperience;
  gAwardKillExperience = AwardKillExperience;
  gDrawBlastCircle = nullptr;
  gSetAirEntryExit = nullptr;
  gShowObjectiveFlags = ToggleObjectiveFlags;
  gPreferencesScreen = BattlePreferencesScreen;
  gRebuildBattleScreen = nullptr;
  gDrawMissionPanel = nullptr;
}

// A quiet, empty battle of the given size, as the benchmarks start theirs:
// no display and quiet effects, every map layer and force table cleared,
// the battle globals and preferences as at start-up, and a cleared scenario
// without objectives.
inline void QuietEmptyBattle(int width, int height) {
  gLiveDisplay = 0;
  gQuietEffects = 1;
  gMaxX = width;
  gMaxY = height;
  std::memset(gBlock, 0, sizeof gBlock);
  std::memset(gMine, 0, sizeof gMine);
  std::memset(gMineDetect, 0, sizeof gMineDetect);
  std::memset(gWire, 0, sizeof gWire);
  std::memset(gDragon, 0, sizeof gDragon);
  std::memset(gTerId, 0, sizeof gTerId);
  ClearForceTables();
  ResetBattleGlobals();
  QuietDefaultPreferences();
  std::memset(&gScenario, 0, sizeof gScenario);
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveOwner[i] = 2;
  }
}

}  // namespace battletest
