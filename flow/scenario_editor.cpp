#include "flow/scenario_editor.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ai/computer_deploy.h"
#include "ai/computer_purchase.h"
#include "battle/destruction.h"
#include "battle/suppression.h"
#include "flow/battle_flow.h"
#include "flow/battle_setup.h"
#include "flow/nation_check.h"
#include "flow/game_flow.h"
#include "flow/kept_on_close.h"
#include "flow/purchase_screen.h"
#include "formats/known_files.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "platform/vfx.h"
#include "runtime/settings.h"
#include "save/save_container.h"
#include "screens/deploy_screen.h"
#include "screens/editor_prompts.h"
#include "screens/line_up.h"
#include "screens/map_edit_screen.h"
#include "screens/preferences_screen.h"
#include "screens/save_failure.h"
#include "screens/slot_screens.h"
#include "ui/help_text.h"
#include "ui/map_resources.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/opfire_table.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kAutoSaveSlot = 999;
constexpr int kControlToMode[4] = {2, 0, 1, 3};

// Every unit's map object and dug-in mark hidden from the side that does
// not own it (1), or shown to both sides (0).
void SetMarksHidden(uint8_t hidden) {
  for (int i = 0; i < kMaxUnits; ++i) {
    gLoc[LOC_UNITS + i].hidden = hidden;
    gLoc[LOC_DUG_IN + i].hidden = hidden;
  }
}

// The header as a stored scenario holds it: ready to play at side 0's turn.
void PrepareForSaving() {
  SetMarksHidden(1);
  gScenario.turn = 0;
  gScenario.deployMark = 0;
  gScenario.phase = PHASE_TURN_SIDE0;
  gScenario.scenarioBattle = 1;
}

// Opens a box in the middle of the screen with the text centred in it and
// shows it; its popup pane, -1 when none could be opened.
int OpenTextBox(const char* text) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  const int popup = OpenPopupPane(120 + dx, 220 + dy, 520 + dx, 240 + dy);
  if (popup < 0) return popup;
  VfxWipePane(gPane[popup], 15);
  const int kept = gCurrentPane;
  gCurrentPane = popup;
  gTextBackground = -1;
  PrintCentred(1, 1, 398, 18, "%s", text);
  gCurrentPane = kept;
  PresentScreen();
  return popup;
}

// A box in the middle of the screen, shown for a message pause; with `ask`
// it waits for a key instead and returns it.
int ShowBox(const char* text, bool ask) {
  const int popup = OpenTextBox(text);
  int key = 0;
  if (ask) {
    key = WaitForKeyLowered();
  } else {
    MessagePause();
  }
  if (popup >= 0) ClosePopupPane(popup);
  return key;
}

class ScenarioEditor {
 public:
  void Run() {
    Start();
    sKept = {};
    sKeptFile.clear();
    keptPending_ = true;
    while (!finished_) {
      Draw();
      // Taken once the screen stands, so that what the screen itself sets
      // counts as nothing made.
      if (keptPending_) {
        CopyContainerBlocks(SAVE_SCENARIO, gDefaultChunks, &sKept);
        keptPending_ = false;
      }
      const int16_t id = WaitForSetupButton();
      ResetMouseButtons();
      Act(id);
    }
    CloseMenu(&menu_);
    ClearActiveMenus();
    gEmail.gameMode = gGameMode;
    gEmail.playerComputer[0] = gPlayerComputer[0];
    gEmail.playerComputer[1] = gPlayerComputer[1];
    gEmail.controlValid = 1;
    gMapSidesLocked = 0;
    gScenario.scenarioBattle = 0;
    TileBackground(0);
    gMaxY = 200;
  }

 private:
  void Start() {
    LayoutScreenPanes(1);
    // The preferences may come from a loaded file: held to the map tables.
    gMaxX = MapSizeFromPreference(gPref[PREF_MAP_WIDTH], kMapColumns);
    gMaxY = MapSizeFromPreference(gPref[PREF_MAP_HEIGHT], kMapRows);
    ClearActiveMenus();
    gMapSidesLocked = 0;
    ReadIniGameSection();
    gKeepRounds = 0;

    gScenario.wind = static_cast<uint8_t>(RandomBelow(6));
    mission_ = 2;
    SetSetupMissions(mission_);
    gScenario.visibility = 50;
    gStoredMap = 0;
    gGameMode = 3;
    gPlayerComputer[0] = 0;
    gPlayerComputer[1] = 1;
    gCompBuy[0] = gCompDeploy[0] = 0;
    gCompBuy[1] = gCompDeploy[1] = 1;
    gPurchaseMode = 1;
    gRandomRiver = 0;
    gWaterChoice = 0;
    gVisibilityChoice = 5;

    for (int16_t side = 0; side < 2; ++side) {
      ResetSideFormations(side);
      ResetSideUnits(side);
    }
    gMineBuy2[0] = gMineBuy2[1] = 0;
    gScenario.scenarioBattle = 1;
    for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveX[i] = gScenario.objectiveY[i] = 0;

    gGroundSet = 1;
    gScenario.season = 1;
    gScenario.gameLength = 27;
    gPresetUrban = 0;
    gArid = gSavannah = gLastSavannah = 0;
    gRiverFrozen = 0;
    ChooseBattleLocation();
    AssignHomeEdges();
    season_ = gScenario.season;
    std::memset(gScenario.locationName, 0, 30);

    ClearMapTerrain();
    MarkMiniMapDirty();
    gHomeNation[0] = gScenario.nation[0];
    gHomeNation[1] = gScenario.nation[1];
    gCapturedMode = 0;
    ClampYearToService(false);
    ResetAllOpFireFilters();
  }

  void Button(const char* caption, int16_t id, int x, int y, const char* help = nullptr) {
    AddTextButtonAt(id, x, y, &menu_, "%s", caption);
    if (help) SetHelpText(id, "%s", help);
  }

  void Draw() {
    gGameMode = static_cast<uint16_t>(kControlToMode[control_]);
    if (rechoose_) {
      rechoose_ = false;
      gPresetUrban = -1;
      gArid = gSavannah = gLastSavannah = 0;
      ChooseBattleLocation();
      AssignHomeEdges();
    }
    DrawSetupBackground(&dx_, &dy_);
    ClearActiveMenus();
    ClearHelpTexts();
    gCurrentPane = 5;
    OpenMenu(&menu_, 0, 0, -1, "");
    ActivateMenu(&menu_);
    AddSetupFlagGrid(&menu_);
    AddSetupPlayerFlags(&menu_, player_);
    const bool leftFirst = gScenario.homeEdge[0] == 0;
    PrintAt(8, 208, "%s", leftFirst ? "PLAYER 1 (LEFT)" : "PLAYER 1 (RIGHT)");
    PrintAt(330, 208, "%s", leftFirst ? "PLAYER 2 (RIGHT)" : "PLAYER 2 (LEFT)");
    for (int side = 0; side < 2; ++side) {
      const int x = side == 0 ? 8 : 330;
      char help[64];
      std::snprintf(help, sizeof help, "Buy Units for Player %d", side + 1);
      Button("BUY", static_cast<int16_t>(1200 + side), x, 222, help);
      std::snprintf(help, sizeof help, "Deploy Units for Player %d", side + 1);
      Button("DEPLOY", static_cast<int16_t>(1302 + side), x + 50, 222, help);
      std::snprintf(help, sizeof help, "Auto-Deploy Units for Player %d", side + 1);
      Button("AUTO", static_cast<int16_t>(1300 + side), x + 120, 222, help);
    }

    PrintAt(8, 248, "TERRAIN TYPE");
    if (season_ == 0)
      Button("Desert", 1600, 110, 244,
             "Use Desert Terrain for map Builds-- Press once for Winter, Press twice for Summert");
    else if (season_ == 2)
      Button("Winter", 1602, 110, 244,
             "Use Winter Terrain for map Builds- Press once for Summer, Press twice for Desert");
    else
      Button("Summer", 1601, 110, 244,
             "Use Summer Terrain for map Builds-- Press once for Desert, Press twice for Winter");
    PrintAt(330, 248, "MAP");
    Button("CUSTOM", 1401, 370, 244, "Load a saved Map");
    Button("RANDOM", 1400, 440, 244, "Let the Computer Generate a Random Map");
    Button("EDIT", 1402, 520, 244, "Go to the Map Editor and Build a Map");

    PrintAt(8, 270, "MAP SIZE");
    char size[24];
    std::snprintf(size, sizeof size, "%dx%d", gPref[PREF_MAP_HEIGHT], gPref[PREF_MAP_WIDTH]);
    Button(size, 209, 110, 266);
    SetHelpText(209, "MAP SIZE = %d High by %d Wide.  Press to change these numbers in Preferences.",
                gPref[PREF_MAP_HEIGHT], gPref[PREF_MAP_WIDTH]);
    PrintAt(330, 270, "SCENARIO");
    Button("Load", 1500, 410, 266, "Load a Scenario File");
    Button("Save", 1501, 460, 266, "Save a Scenario File");
    if (loadedSlot_ >= 0) {
      PrintAt(8, 400, "Scenario Loaded: %3.3d", loadedSlot_);
      PrintAt(200, 400, "%.30s", gScenarioTitle);
    }

    PrintAt(8, 292, "MAP SIDES");
    if (gMapSidesLocked) {
      Button("Locked", 1902, 110, 288, "Scenario Map Sides are LOCKED - press to allow exchange");
      Button("Tourney", 1906, 180, 288, "Save this scenario as a Tournament Game Scenario");
    } else {
      Button("Free", 1902, 110, 288, "Scenario Map Sides are UNLOCKED - press to LOCK map sides");
      Button("Swap", 1903, 180, 288, "Exchange player map sides for the scenario");
    }
    PrintAt(330, 292, "VISIBILITY %d", gScenario.visibility);
    Button("+", 1900, 450, 288);
    Button("-", 1901, 470, 288);
    SetHelpText(1900, "visibility is %d, press to increase", gScenario.visibility);
    SetHelpText(1901, "visibility is %d, press to decrease", gScenario.visibility);

    AddSetupDateButtons(&menu_);
    AddSetupMissionButtons(&menu_, mission_);

    char name[64];
    std::snprintf(name, sizeof name, "Name battle location (= %.30s)\n", gScenario.locationName);
    Button("NAME", 199, 8, 420, name);
    Button("PREFERENCES", 197, 200, 420, "Go to the Preference Menu");
    Button("EXIT", 198, 500, 420, "Cancel this battle");
    PresentScreen();
  }

  static void StepYear(int by) {
    int year = gScenario.year + by;
    if (year < 46) year = 120;
    if (year > 120) year = 46;
    gScenario.year = static_cast<uint8_t>(year);
  }

  void Act(int16_t id) {
    const int nation = SetupFlagNation(id);
    if (nation >= 0) {
      gScenario.nation[player_] = static_cast<uint8_t>(nation);
      // Israel and France keep the battle location.
      if (id != 6 && id != 8) rechoose_ = true;
      return;
    }
    switch (id) {
      case 1000: case 1001: player_ = id - 1000; break;
      case 170: case 171: case 172: case 173: case 174:
        mission_ = id - 170;
        SetSetupMissions(mission_);
        break;
      case 201:
        gScenario.month = static_cast<uint8_t>(gScenario.month <= 1 ? 12 : gScenario.month - 1);
        ClampMonthToService(false);
        rechoose_ = true;
        break;
      case 202:
        gScenario.month = static_cast<uint8_t>(gScenario.month >= 12 ? 1 : gScenario.month + 1);
        ClampMonthToService(true);
        rechoose_ = true;
        break;
      case 237: StepYear(-10); ClampYearToService(false); rechoose_ = true; break;
      case 238: StepYear(10); ClampYearToService(true); rechoose_ = true; break;
      case 239: StepYear(-1); ClampYearToService(false); rechoose_ = true; break;
      case 240: StepYear(1); ClampYearToService(true); rechoose_ = true; break;
      case 197:
      case 209:
        PreferencesScreen(1, 1);
        TileBackground(0);
        break;
      case 1900: if (gScenario.visibility <= 89) ++gScenario.visibility; break;
      case 1901: if (gScenario.visibility != 1) --gScenario.visibility; break;
      case 1600: SetSeason(2); break;
      case 1601: SetSeason(0); break;
      case 1602: SetSeason(1); break;
      case 1200: case 1201: Buy(id - 1200); break;
      case 1300: case 1301: Deploy(id - 1300, true); break;
      case 1302: case 1303: Deploy(id - 1302, false); break;
      case 1400: RandomMap(); break;
      case 1401:
        gPresetUrban = 0;
        LoadMapScreen();
        MarkMiniMapDirty();
        break;
      case 1402:
        if (season_ == 2) gArid = gSavannah = gLastSavannah = 0;
        MapEditScreen();
        break;
      case 1500: Load(); break;
      case 1501:
        PrepareForSaving();
        if (int slot = -1; SaveScenarioScreen(&slot)) {
          keptPending_ = true;
          sKeptFile = ScenarioFile(slot);
        }
        break;
      case 1902: gMapSidesLocked = gMapSidesLocked ? 0 : 1; break;
      case 1903: {
        const uint8_t edge = gScenario.homeEdge[0];
        gScenario.homeEdge[0] = gScenario.homeEdge[1];
        gScenario.homeEdge[1] = edge;
        gMapSidesLocked = 1;
        break;
      }
      case 1906:
        PrepareForSaving();
        TournamentSaveScreen();
        SetMarksHidden(0);
        break;
      case 199:
        AskEditorText("Location Name >", 3, gScenario.locationName, 31);
        break;
      case 198: Exit(); break;
      default: break;
    }
  }

  void SetSeason(int season) {
    season_ = season;
    gScenario.season = static_cast<uint8_t>(season);
    AssignFigureSets();
  }

  void Buy(int side) {
    const std::string nothing = NothingToBuy(gScenario.nation[side]);
    if (!nothing.empty()) {
      ShowSetupNotice(nothing);
      return;
    }
    gSpent = 0;
    gMineBuy = 0;
    gAllowed = 65000;
    if (RecountUnits(side) == 0) BuyCommandFormation(side);
    gHomeNation[side] = gScenario.nation[side];
    gCapturedMode = 0;
    // EXIT would leave the bought units off the map and hidden: only DONE
    // ends this purchase.
    gHidePurchaseExit = 1;
    const bool bought = PurchaseScreen(static_cast<int16_t>(side));
    gHidePurchaseExit = 0;
    if (bought) {
      LineUpSides(static_cast<int16_t>(side));
      SetMarksHidden(0);
      gMoney = 100;
    }
    gMineBuy2[side] = static_cast<int16_t>(gMineBuy2[side] + gMineBuy);
  }

  void Deploy(int side, bool computer) {
    if (RecountUnits(side) == 0) {
      ShowPlainMessage("You cannot deploy this player until you buy him some troops!");
      return;
    }
    AssignFigureSets();
    for (int u = 0; u < kMaxUnits; ++u) {
      if (!gUnit[u].inUse) continue;
      AssignUnitIcon(gUnit[u].side, u);
      SetFootUnitIcon(static_cast<int16_t>(u));
    }
    if (computer) DeployComputerSide(side);
    DeployScreen(static_cast<int16_t>(side));
  }

  static void ShowPlainMessage(const char* text) {
    const int popup = OpenTextBox(text);
    if (popup < 0) return;
    Delay(1000);
    ClosePopupPane(popup);
  }

  void RandomMap() {
    gPresetUrban = 0;
    gArid = gSavannah = gLastSavannah = 0;
    ChooseBattleLocation();
    AssignHomeEdges();
    gWideRiver = gBeach = 0;
    if (season_ == 2) gArid = gSavannah = gLastSavannah = 0;
    gLastArid = gArid;
    gLastSavannah = gSavannah;
    RegenerateLocationMap(0);
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = kObjectiveUnset;
      gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveValue[i] = 0;
      gScenario.objectiveOwner[i] = 2;
      PlaceObject(static_cast<int16_t>(LOC_OBJECTIVES + i), 0, 0);
    }
  }

  // Another scenario takes the place of the one in hand only when that one
  // is unchanged since it was opened, loaded or saved, as a close decides,
  // or when the author says so.
  void Load() {
    if (!Unchanged() && !Yes(ShowBox("Load another scenario without saving this one? Y/N", true))) return;
    int slot = -1;
    if (!ScenarioListScreen(&slot)) return;
    loadedSlot_ = slot;
    sKeptFile = ScenarioFile(slot);
    RefreshLoadedBattle();
    MarkMiniMapDirty();
    SetMarksHidden(0);
    gMapSidesLocked = 1;
    ResetMapBorder();
    gScenario.scenarioBattle = 1;
    keptPending_ = true;  // what the slot holds is nothing new
  }

  static bool Yes(int key) { return key == 'y' || key == 'Y'; }

  // The scenario in hand is still the one the editor opened with, last
  // loaded or last saved, and the slot it came from or went to still holds
  // it: a close has nothing to keep, and must not take another slot for it.
  // A slot another program saved over (or emptied) since holds the work no
  // longer.
  static bool Unchanged() {
    if (sKept.kind == 0) return false;
    if (!sKeptFile.empty() && !FileStillAsNoted(sKeptFile)) return false;
    ContainerCopy now;
    CopyContainerBlocks(SAVE_SCENARIO, gDefaultChunks, &now);
    return now.blocks == sKept.blocks;
  }

  static std::string ScenarioFile(int slot) {
    char path[kSavePathSize];
    return ResolvePath(SavePath(path, SAVE_SCENARIO, slot, 0));
  }

  static bool SlotInUse(int slot) {
    char path[kSavePathSize];
    return ResolvedFileExists(SavePath(path, SAVE_SCENARIO, slot, 0));
  }

  // The scenario in hand, ready to play, as the auto-saved scenario of the
  // slot; false with the reason in gContainerError. Without its title the
  // scenario still loads: that failure is only told, to the caller through
  // *titled (the reason again in gContainerError) or else on stderr.
  static bool BackUpTo(int slot, bool* titled = nullptr) {
    PrepareForSaving();
    std::snprintf(gScenarioTitle, sizeof gScenarioTitle, "%s", "AUTOSAVED SCENARIO");
    if (!SaveContainer(SAVE_SCENARIO, slot, 0, gDefaultChunks)) return false;
    const bool titleWritten = WriteScenarioComment(slot);
    if (titled)
      *titled = titleWritten;
    else if (!titleWritten)
      std::fprintf(stderr, "Scenario title NOT written: %s\n", gContainerError);
    return true;
  }

 public:
  // The window is closing and nobody is asked: a scenario changed since the
  // editor opened, loaded or saved it goes to the auto-save slot, or, when
  // that holds an earlier one, to the nearest free slot below it, so that
  // neither is lost; an unchanged one takes no slot. The program ends next:
  // where it went, or why it could not, goes to stderr.
  static void KeepOnClose() {
    if (Unchanged()) {
      std::fprintf(
          stderr,
          "Scenario unchanged since it was last saved or opened: nothing saved on closing\n");
      return;
    }
    int slot = kAutoSaveSlot;
    while (slot >= 0 && SlotInUse(slot)) --slot;
    if (slot < 0) {
      std::fprintf(stderr, "Scenario NOT saved on closing: every scenario slot is in use\n");
      return;
    }
    if (BackUpTo(slot))
      std::fprintf(stderr, "Scenario saved on closing in scenario slot %d\n", slot);
    else
      std::fprintf(stderr, "Scenario NOT saved on closing: %s\n", gContainerError);
  }

 private:
  // The scenario goes to the auto-save slot before the editor closes; a
  // scenario already there is replaced only when the author says so, and
  // "no" keeps him in the editor with the scenario in hand. A save that
  // fails says why; he stays unless he chooses to leave without it.
  void Exit() {
    // The yes is to the scenario that stood in the slot when asked: one
    // saved there while the question was open is not written over.
    const FileAsSeen asked = LookAtFile(ScenarioFile(kAutoSaveSlot));
    if (SlotInUse(kAutoSaveSlot)) {
      if (!Yes(ShowBox("Scenario slot 999 is in use - overwrite it? Y/N", true))) return;
      NoteFileAsSeen(ScenarioFile(kAutoSaveSlot), asked);
    }
    ShowBox("Backing up Scenario to Auto-Save Slot no. 999", false);
    bool titled = true;
    if (BackUpTo(kAutoSaveSlot, &titled)) {
      if (!titled) ShowSaveFailure("Scenario saved in slot 999, but its title was NOT written");
      finished_ = true;
      return;
    }
    // Back in the editor the marks are shown to both sides again.
    SetMarksHidden(0);
    ShowSaveFailure("Scenario NOT saved:");
    if (Yes(ShowBox("Leave the editor without saving? Y/N", true))) finished_ = true;
  }

  Menu menu_{};
  int dx_ = 0, dy_ = 0;
  int player_ = 0;
  int mission_ = 2;
  int control_ = 2;  // player 1 human, player 2 computer
  int season_ = 1;
  int loadedSlot_ = -1;
  bool rechoose_ = false;
  bool finished_ = false;
  bool keptPending_ = false;
  // The scenario as it stood when last opened, loaded or saved, and the
  // slot's file it was loaded from or saved to (none when opened new).
  static inline ContainerCopy sKept;
  static inline std::string sKeptFile;
};

}  // namespace

void ScenarioEditorSetup() {
  const KeptOnClose keeper(ScenarioEditor::KeepOnClose);
  ScenarioEditor editor;
  editor.Run();
}
