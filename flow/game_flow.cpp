#include "flow/game_flow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/destruction.h"
#include "battle/opfire_filters.h"
#include "battle/reinforcements.h"
#include "flow/battle_flow.h"
#include "flow/game_resources.h"
#include "flow/campaign_loop.h"
#include "flow/long_campaign.h"
#include "flow/pbem_campaigns.h"
#include "flow/user_campaign_editor.h"
#include "flow/user_campaign_player.h"
#include "flow/scenario_editor.h"
#include "flow/title_menu.h"
#include "flow/phase_menus.h"
#include "flow/player_control.h"
#include "formats/oob_texts.h"
#include "mapgen/building_sites.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "mapgen/shore_heights.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/preferences_file.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "save/pbem_verify.h"
#include "save/recorder.h"
#include "save/security_store.h"
#include "save/user_campaign.h"
#include "screens/auto_save.h"
#include "screens/encyclopaedia.h"
#include "screens/help_screen.h"
#include "screens/hover_help.h"
#include "screens/pbem_banner.h"
#include "screens/preferences_screen.h"
#include "screens/save_failure.h"
#include "screens/slot_screens.h"
#include "screens/standard_buttons.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/map_resources.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "ui/text_file.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/battle_state.h"
#include "world/edge_overlays.h"
#include "world/engagement_ranges.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/map_state.h"
#include "world/opfire_table.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

enum TitleId : int16_t {
  kBattle = 4,
  kEditor = 6,
  kPbemGames = 8,
  kTournaments = 9,
  kPreferences = 100,
  kStart = 101,
  kSavedGames = 200,
  kScenarios = 201,
  kCampaigns = 202,
  kEditCampaign = 203,
  kEncyclopaedia = 204,
  kCancel = 205,
  kFirstSlot = 500,
  kLastSlotButton = 549,
  kPrevious = 600,
  kNext = 601,
  kBeginning = 700,
  kMore = 701,
  kGenerate = 801,
  kPbemCampaigns = 802,
  kHelp = 998,
  kExit = 999,
};

constexpr int kButtonFrame = 8;

bool IsAircraftToClear(uint8_t unitClass) {
  return unitClass == 44 || unitClass == 62 || unitClass == 214 || unitClass == 215 || unitClass == 223 ||
         unitClass == 253;
}

void ResetTurnFileCounters() {
  // The six counters live in the PBEM block; a new start begins at zero.
  for (int p = 0; p < 2; ++p) gPbemWork.loads[p] = gPbemWork.quits[p] = gPbemWork.fails[p] = 0;
}

void ClearPasswords() {
  std::memset(gEmail.password, 0, sizeof gEmail.password);
}

// Everything of the battle in memory goes: each start from the title begins
// clean, only files carry a game from one start to the next.
void ResetFlowState() {
  ResetEngagementRanges();
  gQuitToMenu = 0;
  gBattleAbandoned = 0;
  ResetTurnFileCounters();
  gMapSidesLocked = 0;
  gScenario.scenarioBattle = 0;
  gScenario.deployMark = 0;
  gScenario.landingBattle = 0;
  gCampNum = 0;
  gCamp = 0;
  gScenario.deployLine[0] = gScenario.deployLine[1] = 0;
  ClearPasswords();
  gLoadedForces = 0;
  ClearMapTerrain();
  ResetSideUnits(0);
  ResetSideUnits(1);
  std::memset(gUserCampaign, 0, sizeof gUserCampaign);
  gUsrCampNum = 0;
  CloseRecChannel(0);
  CloseRecChannel(1);
  DisableColourCycling();
  ClearHelpTexts();
  std::memset(&gEmail, 0, sizeof gEmail);
  // The game played before (a turn-file, hot-seat, loaded or campaign one)
  // left its own rules in memory: whatever starts from here next plays by
  // the player's.
  ReadPreferences();
  gScenario.turn = 0;
  ClearNamesUsed();
}

struct TitleState {
  int kind = 1;
  int page = 0;
  int selected = kFirstSlot;  // the first slot of the page
  int32_t textOffset = 0;
  int32_t continuation = 0;
  bool campaignMode = false;
  int cycle = 0;
  bool redraw = true;
  bool showMore = false;
  bool showBeginning = false;
  // What the start put right of changes stopped in the game folder stands
  // in the text box until the player turns to something.
  bool tellStopped = !StoppedChangesFound().empty();
};

Menu gTitleMenu;

// Positions are of the centred 640 x 480 screen, which pane 5 already is.
void AddTitleButton(int16_t id, int x, int y, const char* caption, const char* help) {
  AddShapeButtonText(&gTitleMenu, id, x, y, gMenuButtonShapes[0], kButtonFrame, "%s", caption);
  SetHelpText(id, "%s", help);
}

void DrawTitle(TitleState& s) {
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  TileBackground(0);
  gCurrentPane = 5;
  if (void* frame = LoadGraphicsFile("BIGLCD2.SHP")) {
    DrawShapeFrame(gPane[5], frame, 0, 0, 0);
    PoolFree(frame);
  }
  if (void* picture = LoadGraphicsFile("hexmarchopen.shp")) {
    DrawShapeFrame(gPane[5], picture, 0, 0, 0);
    PoolFree(picture);
  }
  LoadListScreen(s.kind, s.page);
  gCurrentPane = 5;
  OpenMenu(&gTitleMenu, 0, 0, -1, "");
  LinkMenu(&gTitleMenu);
  const ButtonStyle keptStyle = gButtonStyle;
  gButtonStyle = ButtonStyle{1, 0, 1, 1, 0, 0, StandardButtonColours};
  if (!s.campaignMode) {
    // Each turn of the list button names, on its face and on the hover
    // line alike, the list a click opens.
    if (s.cycle == 0) AddTitleButton(kSavedGames, 58, 348, "SAVED GAMES", "Switch to saved games");
    if (s.cycle == 1) AddTitleButton(kPbemGames, 58, 348, "PBEM GAMES", "Switch to PBEM games");
    if (s.cycle == 2) AddTitleButton(kTournaments, 58, 348, "TOURNAMENTS", "Switch to Tournament Scenarios");
    AddTitleButton(kScenarios, 190, 348, "SCENARIOS", "Switch to scenarios");
    AddTitleButton(kCampaigns, 322, 348, "CAMPAIGNS", "Switch to campaigns");
    AddTitleButton(kBattle, 58, 381, "BATTLE", "Build and play a battle");
    AddTitleButton(kEditor, 454, 381, "EDITOR", "Build, Edit and Save Custom Scenarios");
    AddTitleButton(kExit, 454, 413, "EXIT", "Exit the Game and Return to your Desktop");
  } else {
    AddTitleButton(kGenerate, 322, 348, "GENERATE", "Generate a campaign");
    AddTitleButton(kEditCampaign, 58, 348, "EDIT CAMPAIGN", "Edit the selected User campaign");
    // The campaigns played by exchanging turn files have no other way in.
    AddTitleButton(kPbemCampaigns, 190, 348, "PBEM CAMPAIGNS", "Campaigns played by exchanging turn files");
    AddTitleButton(kCancel, 454, 413, "CANCEL", "Cancel Campaign mode and return to main screen");
  }
  AddTitleButton(kHelp, 454, 348, "HELP", "Go to the help screen");
  AddTitleButton(kPreferences, 190, 381, "PREFERENCES", "Set game preferences");
  AddTitleButton(kEncyclopaedia, 322, 381, "ENCYCLOPAEDIA", "Go to the Encyclopaedia");
  AddTitleButton(kStart, 58, 413, "START",
                 s.campaignMode ? "Start the selected User Campaign" : "Start selection");
  gButtonStyle = keptStyle;

  s.showMore = s.showBeginning = false;
  if (s.tellStopped) {
    // Inside the title picture's black text box, as the slot texts are.
    gCurrentPane = 5;
    const int lineStep = std::max(FontHeight(gFont), 10) + 1;
    PrintStoppedChanges(340, 158, 594 - 340, lineStep, (312 - 158) / lineStep);
  } else if (s.selected >= kFirstSlot && (s.kind == 1 || s.campaignMode)) {
    const int slot = s.selected - kFirstSlot + s.page;
    char path[64];
    if (s.campaignMode)
      std::snprintf(path, sizeof path, "campaigns/Ucamp%.3d.txt", slot);
    else
      std::snprintf(path, sizeof path, "scenarios\\tqscn%3.3d.txt", slot);
    // Inside the title picture's black text box, below the logo.
    const int32_t next = ShowTextFile(path, 338 + dx, 156 + dy, 594 + dx, 312 + dy, 0, s.textOffset);
    if (next >= 0 && next != kTextFileEnd) {
      s.continuation = next;
      s.showMore = true;
    } else if (s.textOffset > 0) {
      s.showBeginning = true;
    }
    if (s.showBeginning) {
      AddTextButtonAt(kBeginning, 338, 315, &gTitleMenu, "BEGINNING");
      SetHelpText(kBeginning, "Show text from the start");
    }
    if (s.showMore) {
      AddTextButtonAt(kMore, 540, 315, &gTitleMenu, "MORE");
      SetHelpText(kMore, "Show more text");
    }
  } else if (s.selected >= kFirstSlot && s.kind == 0) {
    // What the picked save holds, before the player loads it.
    std::string text;
    for (std::string line : SavedGameSummary(s.selected - kFirstSlot + s.page)) {
      for (char& c : line)
        if (c == '*') c = ' ';  // the box's own line end
      text += line + "*";
    }
    ShowText(text.c_str(), 338 + dx, 156 + dy, 594 + dx, 312 + dy, 0);
  }
  gCurrentPane = 5;
  PrintAt(250, 442, "Hexmarch ");
  if (s.selected >= kFirstSlot) SetButtonState(&gLoadListMenu, s.selected, 2);
  PresentScreen();
}

void SwitchList(TitleState& s, int kind) {
  s.kind = kind;
  s.page = 0;
  s.textOffset = 0;
  s.campaignMode = kind == 2;
  s.cycle = (s.cycle + 1) % 3;
}

// A popup with the turn-file check's message, until a key.
void ShowCheckMessage(int result) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  const int slot = OpenPopupPane(120 + dx, 220 + dy, 520 + dx, 240 + dy);
  if (slot < 0) return;
  VfxWipePane(gPane[slot], 15);
  const int kept = gCurrentPane;
  gCurrentPane = slot;
  PrintCentred(1, 1, 398, 18, "%s", TurnFileCheckMessage(result));
  gCurrentPane = kept;
  PresentScreen();
  WaitForInput();
  ClosePopupPane(slot);
}

// The side whose player acts on a turn file of this phase; -1 where it is
// no one player's yet (the set-up) or any more (the report).
int TurnFileSideToPlay() {
  switch (gScenario.phase) {
    case PHASE_TURN_SIDE0:
    case PHASE_DEPLOY_SIDE0:
      return 0;
    case PHASE_TURN_SIDE1:
    case PHASE_DEPLOY_SIDE1:
      return 1;
    default:
      return -1;
  }
}

// Told to a player who could not prove the password of the side to play:
// most often the opponent's unfinished turn sent too early.
void ShowNotYourTurn(int side) {
  char headline[80];
  std::snprintf(headline, sizeof headline, "This turn file is for player %d (%.20s) to play.", side + 1,
                NationName(gScenario.nation[side]).c_str());
  ShowFailureBox(headline,
                 "If he sent it to you, his turn is not finished yet: it is yours once he ends it "
                 "with the end turn button. The file is as it was.");
}

// The player of the side to play proves his password before the file is
// checked against the store, since the check may write the file and the
// store again; anyone else is told whose turn it is and nothing changes.
bool TurnFilePlayerProved() {
  const int side = TurnFileSideToPlay();
  if (side < 0 || gEmail.password[side][0] == '\0') return true;
  if (ProvePassword(side)) {
    gPasswordProvedSide = side;
    return true;
  }
  ShowNotYourTurn(side);
  return false;
}

// The fix-up of a loaded battle with the recorder quiet: what it builds
// again is the map's and the pictures' own, no event of the turn under way,
// and a replay of that turn shows nothing of it.
void RefreshLoadedBattleUnrecorded() {
  uint8_t active[kRecChannelCount];
  for (int c = 0; c < kRecChannelCount; ++c) {
    active[c] = gRecChannel[c].active;
    gRecChannel[c].active = 0;
  }
  RefreshLoadedBattle();
  for (int c = 0; c < kRecChannelCount; ++c) gRecChannel[c].active = active[c];
}

// A saved game's or turn file's battle, its players settled, made ready to
// play on, a single battle as a campaign's: the fix-up every load runs, its
// infantry figures chosen first so the pictures it sets are the sides' own.
// No step the battle took is taken again (the line-up, the reinforcement
// schedule, the digging in): only what the fix-up builds from the file and
// the order-of-battle files may differ from the file.
void ReadySavedBattle() {
  AssignFigureSets();
  RebuildLoadedBattle(RefreshLoadedBattleUnrecorded);
}

void ResumeLoadedGame(int slot) {
  // A turn file from before passwords were kept hashed still loads; from
  // here on only the hash is in memory, so the next save carries no text.
  HashClearTextPasswords();
  if (gScenario.campaignStarted == 0) {
    gPbemSlot = static_cast<int16_t>(slot);
    // Who plays each side is recorded where it is decided (the set-up, the
    // control screen) and comes back with the file: two people, at one
    // machine or by turn files, play on as they were without the question.
    // How a side's forces were placed says nothing of who plays it: a
    // scenario's come placed whoever plays them.
    const bool twoHumans = IsEmailGame() || (gEmail.controlValid && gEmail.gameMode == 2);
    if (twoHumans) {
      gGameMode = 2;
      // Neither side is the computer's, whatever the battle before left.
      gPlayerComputer[0] = gPlayerComputer[1] = 0;
    } else {
      SetPlayerControlScreen(-1);
    }
    ReadySavedBattle();
    RunBattle();
    return;
  }
  gGameMode = 1;
  SetPlayerControlScreen(-1);
  ReadySavedBattle();
  switch (gCampNum) {
    case 1: CampaignLoop(); break;
    case 4: LongCampaignLoop(); break;
    case 3:
      gUsrCampNum = gScenario.userCampaignNumber;
      UserCampaignLoop(gUsrCampNum);
      break;
    default: break;
  }
}

void OpenTurnFile(int slot) {
  if (!LoadSavedGame(slot, 1)) return;
  gPbemSlot = static_cast<int16_t>(slot);
  gPasswordProvedSide = -1;
  if (!TurnFilePlayerProved()) return;
  if (gEmail.password[0][0] != '\0' && gPBEMMode != 333) {
    const int r = VerifyPbemTurn(slot);
    if (r == PBEM_TURN_FILE_NOT_SAVED) {
      // The line alone would not say why: the box gives the write's reason.
      std::string headline = TurnFileCheckMessage(r);
      while (!headline.empty() && headline.back() == '\n') headline.pop_back();
      ShowSaveFailure(headline.c_str());
      return;
    }
    if (r > 1) {
      ShowCheckMessage(r);
      if (r != 10) return;
    }
  }
  ResumeLoadedGame(slot);
}

void StartSelection(const TitleState& s) {
  const int slot = s.selected - kFirstSlot + s.page;
  gGameRunning = 1;
  switch (s.kind) {
    case 0:
      if (LoadSavedGame(slot, 0)) ResumeLoadedGame(slot);
      break;
    case 1:
      if (LoadScenario(slot)) {
        SetPlayerControlScreen(-11);
        gScenario.scenarioBattle = 1;
        RefreshLoadedBattle();
        ApplyReinforcementSchedule();
        if (gScenario.phase == PHASE_LOADED_START)
          HandLoadedBattleToPlayer2();
        else
          RunBattle();
        gScenario.scenarioBattle = 0;
      }
      break;
    case 2:
      gScenario.campaignStarted = 0;
      gScenario.phase = PHASE_NEW;
      UserCampaignLoop(slot);
      gCamp = 0;
      break;
    case 3:
      OpenTurnFile(slot);
      // A proof no menu took counts for nothing later.
      gPasswordProvedSide = -1;
      break;
    case 4:
      if (LoadTournamentScenario(slot)) {
        gScenario.scenarioBattle = 1;
        gPlayerComputer[0] = gPlayerComputer[1] = 0;
        gLoadedForces = 1;
        gScenario.phase = PHASE_LOADED_START;
        gEmail.gameMode = 2;
        gEmail.playerComputer[0] = gEmail.playerComputer[1] = 0;
        gEmail.controlValid = 1;
        gGameMode = 2;
        gScenario.player2MarkerA = kPlayer2MarkerUnset;
        gScenario.player2MarkerB = kPlayer2MarkerUnset;
        RecountUnits(-1);
        RefreshLoadedBattle();
        ApplyReinforcementSchedule();
        do {
          PbemSecurityScreen(0);
        } while (gEmail.password[0][0] == '\0');
        // The turn file goes to the turn-file slot player 1 picks, once:
        // the tournament's own slot number is no turn-file slot of his.
        HandLoadedBattleToPlayer2();
        gScenario.scenarioBattle = 0;
      }
      break;
    default:
      break;
  }
  gGameRunning = 0;
}

}  // namespace

const char* TurnFileCheckMessage(int result) {
  const char* text = PbemCheckMessage(result);
  return text && text[0] ? text : "Security - Cause unknown\n";
}

void ClearNamesUsed() { std::memset(gNameUsed, 0, 18 * 100); }

void ResetGeneratorPresets() {
  gLastPlainGrass = gLastArid = gLastRiverFrozen = gLastUniformGrass = gLastSavannah = 0;
  gArid = gSavannah = gRiverFrozen = gPlainGrass = gUniformGrass = 0;
  gPresetClimate = gLastPresetClimate = 0;
  gPresetUrban = gLastPresetUrban = 0;
  gLastRoadsideMode = gRoadsideMode = -1;
  std::memset(gLocationNameOverride, 0, sizeof gLocationNameOverride);
  gPresetBeach = 0;
}

void ResetStartupTables() {
  InitGameResources();
  StartPaletteTimer();
  ApplySystemOptions();
  gMaxX = MapSizeFromPreference(gPref[PREF_MAP_WIDTH], kMapColumns);
  gMaxY = MapSizeFromPreference(gPref[PREF_MAP_HEIGHT], kMapRows);
  ResetMapState();
  // Start-up goes on without it; the reason is shown as for the other
  // start-up files.
  if (!LoadOobFile(12)) std::fprintf(stderr, "Order of battle: %s\n", gOobLoadError);
  gWideRiver = 0;
  gBeach = 0;
  gRoadCode = 0;
  gTerrainMod = 0;
  gEditorMode = 0;
  gMiniMapDisabled = 0;
  gRevealAll = 0;
  gInEncyclopaedia = 0;
  gHoverPictures = 0;
  gHoverUnitPage = 0;
  gHoverInkFlag = 0;
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 44;
  gGroundSet = 1;
  gScenario.season = 1;
  ResetTurnFileCounters();
  ClearPasswords();
  gLastHouseType = -1;
  gLockedHouseType = -1;
  gLoadedForces = 0;
  std::memset(gScenario.locationName, 0, 30);
  std::memset(gUserCampaign, 0, sizeof gUserCampaign);
  gUsrCampNum = 0;
  ClearMapTerrain();
}

void InitGameData() {
  std::memset(&gExtraBlock, 0, sizeof gExtraBlock);
  gPBEMMode = 0;
  ResetGeneratorPresets();
  if (gDebugFileOn) TruncateFile("debug.txt");
  TruncateFile("PBEMPaths.txt");
  gScenario.scenarioBattle = 0;
  gScenario.deployMark = 0;
  gScenario.landingBattle = 0;
  ResetStartupTables();
  ResetSideUnits(0);
  ResetSideUnits(1);
  ResetAllOpFireFilters();
  gRandomRiver = 0;
  gWaterChoice = 0;
  gVisibilityChoice = 5;
  gPresetUrban = 0;
  CreateSecurityFile();
  StampSecurityFileTime();
  gMaxX = MapSizeFromPreference(gPref[PREF_MAP_WIDTH], kMapColumns);
  ReadIniGameSection();
  LoadColourCycles();
}

void RefreshLoadedBattle() {
  ResetMapBorder();
  RecomputeHexHeights();
  BuildEdgeOverlays();
  LevelLargeBuildingSites();
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse) continue;
    if (IsAircraftToClear(r.unitClass)) RemoveObject(static_cast<int16_t>(u));
    const int16_t slot = r.typeSlot;
    const bool typed = slot >= 0 && slot < kTypeSlotCount;
    if (gScenario.turn == 0 && typed) {
      const UnitTypeSlot& type = gTypeSlots[slot];
      if (!r.edited) {
        SetUnitArmour(static_cast<int16_t>(u));
        r.icon = type.icon;
        r.winterIcon = type.winterIcon;
        r.desertIcon = type.desertIcon;
      } else {
        if (r.icon == 0) r.icon = type.icon;
        if (r.winterIcon == 0) r.winterIcon = type.winterIcon;
        if (r.desertIcon == 0) r.desertIcon = type.desertIcon;
        if (r.winterIcon == 0) r.winterIcon = r.icon;
        if (r.desertIcon == 0) r.desertIcon = r.icon;
      }
    }
    AssignUnitIcon(r.side, u);
    SetFootUnitIcon(static_cast<int16_t>(u));
  }
  for (int i = 0; i < 1000; ++i) {
    MapObject& flag = gLoc[LOC_UNIT_FLAGS + i];
    flag.icon = -1;
    flag.turretIcon = -1;
    RemoveObject(static_cast<int16_t>(LOC_UNIT_FLAGS + i));
  }
  for (int i = 0; i < 1000; ++i) {
    MapObject& mark = gLoc[LOC_MINE_MARKS + i];
    const int strength = mark.strength;
    if (strength >= 1001) {
      mark.icon = 1491;
      mark.hidden = 0;
    } else {
      int step = strength / 10 - 1;
      step = step < 0 ? 0 : (step > 3 ? 3 : step);
      mark.icon = static_cast<int16_t>(1426 + step);
    }
  }
  UpdateUnitFlagMarkers();
  // A dug-in flag with no mark beside it would show a position nobody dug.
  ClearOrphanDugInFlags();
}

// From the system layer's clock: on a real one the draws differ from run to
// run; on the virtual clock of tests and scripted runs a run plays the same
// every time, whatever the hour.
void SeedRandomFromTime() { RandomSeed(SalTickCount()); }

void ShowEndQuote(int quote, int dots) {
  // On the centred 640 x 480 box like the title it follows: the quote's box
  // is placed in screen coordinates, the line under it in pane 5.
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  TileBackground(0);
  char path[64];
  std::snprintf(path, sizeof path, "game data/text/endquote%d.txt", quote);
  ShowTextFile(path, 20 + dx, 20 + dy, 420 + dx, 360 + dy, 0, 0);
  gCurrentPane = 5;
  char line[24] = "Closing Down ";
  for (int i = 0; i < dots && i < 8; ++i) std::strcat(line, ".");
  PrintAt(20, 380, "%s", line);
  PresentScreen();
  Delay(500);
}

void ClosingDownScreen() {
  SeedRandomFromTime();
  const int quote = RollDie(100);
  for (int d = 0; d < 5; ++d) ShowEndQuote(quote, d);
  Delay(2000);
}

void PrintBattleResultLine() {
  static const char* const kLevels[5] = {"decisive defeat", "marginal defeat", "draw", "marginal victory",
                                         "decisive victory"};
  const int level = gScenario.result[0];
  const char* text = level >= -2 && level <= 2 ? kLevels[level + 2] : "no result";
  std::printf("Battle over after %d turns (game length %d).\n", gLastBattleTurns, gScenario.gameLength);
  std::printf("Score: %s %u, %s %u: %s for %s.\n", NationName(gScenario.nation[0]).c_str(),
              static_cast<unsigned>(gScenario.score[0]), NationName(gScenario.nation[1]).c_str(),
              static_cast<unsigned>(gScenario.score[1]), text, NationName(gScenario.nation[0]).c_str());
  std::fflush(stdout);
}

void MainMenu() {
  ApplyPalette();
  StampSecurityFileTime();
  TileBackground(0);
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  TitleState s;
  for (;;) {
    if (s.redraw) {
      s.redraw = false;
      ResetFlowState();
      ClearActiveMenus();
      DrawTitle(s);
    }
    const int16_t id = PollButtons(1);
    if (id == -1) {
      // Between choices the top line tells what the button under the mouse does.
      ShowHoverInfo(0, 0);
      SalServeMessages();
      PresentScreen();
      SalSleep(5);
      continue;
    }
    ResetMouseButtons();
    if (id == kExit) break;
    s.tellStopped = false;
    bool keepSelection = false;
    switch (id) {
      case kSavedGames: SwitchList(s, 0); break;
      case kPbemGames: SwitchList(s, 3); break;
      case kTournaments: SwitchList(s, 4); break;
      case kScenarios: SwitchList(s, 1); break;
      case kCampaigns: SwitchList(s, 2); break;
      case kBattle:
        ResetTurnFileCounters();
        gScenario.phase = PHASE_NEW;
        gGameRunning = 1;
        RunBattle();
        if (SalIsHeadless() && gScenario.phase == PHASE_ENDED) PrintBattleResultLine();
        TileBackground(0);
        gGameRunning = 0;
        break;
      case kEditor:
        // The author sees both sides' objects on the map.
        gEditorMode = 1;
        gRevealAll = 1;
        ScenarioEditorSetup();
        gRevealAll = 0;
        gEditorMode = 0;
        break;
      case kEncyclopaedia:
        EncyclopaediaScreen();
        LoadOobFile(gScenario.nation[0]);
        break;
      case kPreferences:
        PreferencesScreen(1, 1);
        TileBackground(0);
        break;
      case kGenerate:
        gGameRunning = 1;
        gCamp = 1;
        gCampNum = 1;
        gScenario.phase = PHASE_NEW;
        gScenario.campaignStarted = 0;
        ReadPreferences();
        CampaignLoop();
        StopMusic();
        gGameRunning = 0;
        break;
      case kEditCampaign:
        if (s.selected >= kFirstSlot) UserCampaignEditor(s.selected - kFirstSlot + s.page);
        break;
      case kCancel:
        s.kind = 0;
        s.page = 0;
        s.textOffset = 0;
        s.campaignMode = false;
        break;
      case kHelp: HelpScreen(0); break;
      case kPbemCampaigns: PbemCampaignsMenu(); break;
      case kStart:
        if (s.selected >= kFirstSlot) StartSelection(s);
        break;
      case kPrevious:
        if (s.page > 0) s.page -= 25;
        break;
      case kNext:
        if (s.page <= (s.kind == 3 ? 224 : 974)) s.page += 25;
        break;
      case kBeginning: s.textOffset = 0; keepSelection = true; break;
      case kMore: s.textOffset = s.continuation; keepSelection = true; break;
      default:
        break;
    }
    if (id >= kFirstSlot && id <= kLastSlotButton) {
      s.selected = id;
      s.textOffset = 0;
    } else if (id < 700 && !keepSelection) {
      s.selected = -1;
    }
    s.redraw = true;
  }
  ClosingDownScreen();
  ReleaseSoundChannels();
}
