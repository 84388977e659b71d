#include "app/hooks.h"

#include "ai/air_approach.h"
#include "ai/computer_artillery.h"
#include "ai/objectives.h"
#include "battle/air_support.h"
#include "battle/computer_side.h"
#include "battle/destruction.h"
#include "battle/direct_fire.h"
#include "battle/experience_awards.h"
#include "battle/facing_reactions.h"
#include "battle/fire.h"
#include "battle/morale.h"
#include "battle/transport.h"
#include "flow/battle_flow.h"
#include "flow/change_unit_screen.h"
#include "flow/nation_picker.h"
#include "flow/player_control.h"
#include "mapgen/generator.h"
#include "screens/deploy_screen.h"
#include "screens/encyclopaedia.h"
#include "screens/leader_change.h"
#include "screens/map_generator_screen.h"
#include "screens/orders_phase.h"
#include "screens/slot_screens.h"
#include "world/scenario.h"
#include "screens/hover_help.h"
#include "screens/mission_panel.h"
#include "screens/unit_moves.h"
#include "screens/unit_status.h"
#include "screens/unit_stepping.h"
#include "screens/preferences_screen.h"
#include "world/map_objects.h"
#include "world/units.h"

namespace {

// The deployment screen's Save in a turn-file game writes the turn file
// whether or not player 2 has a password yet.
bool DeploySavePbemGame(int16_t side, int16_t) { return SavePbemGame(side, true); }

// The tournament save asks its author for player 2's initial password.
bool SetTournamentPassword() { return SetP2PasswordScreen(0); }

}  // namespace

void InstallGameHooks() {
  // world → battle: placing a helicopter refreshes its altitude.
  gHelicopterAltitude = SetHelicopterAltitude;
  // world → screens: a formation's new commander is announced.
  gLeaderChangeShown = ShowLeaderChange;
  // battle → ai: the computer's artillery answers noise on the map.
  gComputerBombardHex = ComputerBombardHex;
  // battle → ai: the computer chooses its aircraft's entry and exit.
  gSetAirEntryExit = ChooseAirEntryExit;
  // battle → ai: the loss rules' blast circles on the map.
  gDrawBlastCircle = DrawBlastCircle;
  // mapgen → ai: a generated map gets its victory objectives.
  gPlaceVictoryObjectives = PlaceVictoryObjectives;
  // battle → screens: the computer's turn shows the side's mission panel.
  gDrawMissionPanel = DrawMissionPanel;
  // battle → screens: the battle keys open the preferences, which in a
  // two-player battle keep the rules of play and the map size fixed.
  gPreferencesScreen = BattlePreferencesScreen;
  // battle: a unit fired at may turn to face the firer.
  gUnitFaceFirer = UnitFaceFirer;
  gVehicleFaceFirer = VehicleFaceFirer;
  // battle: firing, hitting and destroying earn experience points.
  gAwardFireExperience = AwardFireExperience;
  gAwardHitExperience = AwardHitExperience;
  gAwardKillExperience = AwardKillExperience;
  // battle → screens: broken units walk off along a path.
  gRetreatUnitTo = RetreatUnitTo;
  // screens: the hover line shows the unit's status text.
  gUnitStatusText = UnitStatusText;
  // battle → screens: the keys served during the computer's turn.
  gShowObjectiveFlags = ToggleObjectiveFlags;
  gRebuildBattleScreen = RedrawBattleScreen;
  // screens → flow: the deployment screen's player control, turn-file save
  // and new battle location.
  gSetPlayerControlScreen = SetPlayerControlScreen;
  gSavePbemGame = DeploySavePbemGame;
  gChooseBattleLocation = ChooseBattleLocation;
  gChangeUnitScreen = ChangeUnitScreen;
  // screens → flow: the encyclopaedia's nation flag.
  gPickNationScreen = PickNationScreen;
  // screens: the deployment screen's map view opens the map generator.
  gMapGeneratorScreen = MapGeneratorScreen;
  gAssignFigureSetsHook = AssignFigureSets;
  // screens → flow: the tournament save's password of player 2.
  gSetP2PasswordHook = SetTournamentPassword;
}
