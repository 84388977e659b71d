#include "mapwright/edit_commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "flow/phase_menus.h"
#include "formats/known_files.h"
#include "formats/winpath.h"
#include "mapgen/editor_tools.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/hills_rivers.h"
#include "mapgen/locations.h"
#include "mapgen/shore_heights.h"
#include "mapgen/urbanisation.h"
#include "mapwright/kept_map.h"
#include "mapwright/selection.h"
#include "mapwright/undo_ring.h"
#include "runtime/resources.h"
#include "save/save_container.h"
#include "screens/help_screen.h"
#include "screens/map_edit_shared.h"
#include "screens/save_failure.h"
#include "screens/slot_screens.h"
#include "ui/colour_cycle.h"
#include "ui/map_draw.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/waits.h"
#include "world/edge_overlays.h"
#include "world/map_data.h"
#include "world/scenario.h"

// A map file in the automatic save's slot (a folder of that name holds no
// map and is left for the save to fail on).
std::string AutoSaveSlotFile() {
  char path[kSavePathSize];
  return ResolvePath(SavePath(path, SAVE_MAP, kMapAutoSaveSlot, 0));
}

bool AutoSaveSlotOurs() { return FileNoted(AutoSaveSlotFile()); }

namespace {

constexpr int kMessageBar = 3;
constexpr int kMessageColour = 12;
constexpr int kFailedColour = 15;
constexpr char kQuickSaveFailed[] = " *** AUTO Save to map save slot 999 - FAILED !! *** ";
constexpr int kNoTool = 6;
constexpr int kGeneratorAnswer = 500;

// The map editor's own help page: the game's help topics describe the
// scenario editor, whose commands these are not. "*" ends a line.
constexpr char kHelpTitle[] = "MAPWRIGHT HELP";
constexpr char kHelpText[] =
    "Mapwright makes and edits the maps that scenarios are fought on.*"
    "Pick a tool from the palette on the right and click hexes (or press Enter on the cursor hex) "
    "to lay it. Hover over any button for what it does; the message bar shows the current tool.*"
    "*"
    "Help [?] this page. Snapshot [:] keeps the map; Restore [@] brings the snapshot back.*"
    "Undo [{] and Redo [}] step through the undo buffer.*"
    "Load Map [L] loads a saved map; the save button writes one to a slot of your choosing.*"
    "Select [Z] marks an area: Mark [A], Set [S], Stop [Q], ALL selects the map; then COPY [C], "
    "CUT [V], ZAP [Z] or -DAMAGE [P]. Paste [~] puts the copy at the cursor hex. "
    "Clr Cursor [SPACE].*"
    "-DAMAGE [!] removes all damage from the map.*"
    "Map Gen [\\] opens the map generator, Rnd Map [=] makes a random map of the current "
    "location, Map Loc [,] sets the location (500 opens the generator).*"
    "QuickSave [\"] saves to slot 999, which the automatic save also uses after five idle minutes.*"
    "*"
    "Keys: # clears all map text, Asterisk sets the cursor hex's height, . switches hex sides, "
    "/ switches the victory hex display, ; locks or unlocks the house type, M switches map text.*"
    "Quit [Q] goes back to the main menu, whose EXIT leaves Mapwright. EXIT, Load Map and "
    "Map Gen ask first when the map has changes not saved.*"
    "*"
    "Press EXIT or Escape to close this page.";

// True when nothing unsaved would go, or the user says it may.
bool MayDropEdits(const char* question) {
  if (!MapChangedSinceKept()) return true;
  const bool yes = MapEditAsk(2, 2, question, 'y', kMessageColour);
  MapEditWipeMessageBar();
  return yes;
}

// The screens these commands open cover the whole screen: the right panel
// is wiped before the palette comes back, or their background stays below
// it.
void MapGenerator(EditScreenState& s) {
  GeneratorScreenWithPresets(&s.presets);
  s.wipePanel = true;
  s.rebuild = true;
}

// The generator's screen makes a new map in place of this one, and no undo
// step is kept before it.
void MapGeneratorAsked(EditScreenState& s) {
  if (MayDropEdits("The map has changes not saved - open the Map Generator and lose them? Y/N"))
    MapGenerator(s);
  s.rebuild = true;
}

void Zoom(int step) {
  const int level = gZoom + step;
  if (level >= 0 && level <= 5) SetZoomLevel(level);
  CentreViewOn(gCursorX, gCursorY, 1, 2);
}

void StreamsToRivers(EditScreenState& s) {
  int16_t width = 2;
  if (AskStreamWidth(&width)) {
    PushUndoSlot();
    WidenRiver(width);
    BuildEdgeOverlays();
    s.rebuild = true;
    KeepCursorInViewMargin();
    MarkMiniMapDirty();
  }
  MapEditWipeMessageBar();
}

void BeachStrip(EditScreenState& s) {
  const int side = AskBeachSide();
  if (side >= 0) {
    PushUndoSlot();
    MakeBeachStrip(static_cast<int16_t>(side));
    KeepCursorInViewMargin();
    MarkMiniMapDirty();
    s.rebuild = true;
  }
  MapEditWipeMessageBar();
}

void CityGrid(EditScreenState& s) {
  const int keptBrush = gBrushMode;
  const int16_t keptPlacement = gHousePlacementMode;
  gBrushMode = 0;
  gHousePlacementMode = 0;
  const int16_t size = AskCityGridSize();
  s.cityGridSize = size;
  PushUndoSlot();
  BuildCityGrid(gCursorX, gCursorY, size);
  gBrushMode = keptBrush;
  gHousePlacementMode = keptPlacement;
  RecomputeHexHeights();
  BuildEdgeOverlays();
  KeepCursorInViewMargin();
  MarkMiniMapDirty();
  s.tool = 0;
  s.rebuild = true;
}

void EraseMap(EditScreenState& s) {
  if (MapEditAsk(2, 2, "Erase the Map  Y/N ")) {
    PushUndoSlot();
    EraseMapTerrain();
    KeepCursorInViewMargin();
  }
  MapEditWipeMessageBar();
  s.rebuild = true;
}

void Fill(EditScreenState& s) {
  if (!FillsWithTool(s.tool)) return;
  PushUndoSlot();
  FillAroundCursor(s.tool, static_cast<int16_t>(s.fillRange));
  s.rebuild = true;
}

// Escape, or a range past the limits, keeps the range as it was.
void FillRange(EditScreenState& s) {
  int16_t range = static_cast<int16_t>(s.fillRange);
  if (AskFillRange(&range)) s.fillRange = range;
  s.rebuild = true;
}

void PalmTrees(EditScreenState& s) {
  gPalmTrees = !gPalmTrees;
  gJungle = gPalmTrees ? 1 : 0;
  gScenario.groundType = gPalmTrees ? 3 : s.groundTypeAtEntry;
  ChooseGroundSetForSeason();
  s.rebuild = true;
}

// The question on the message bar wiped to colour 12, as the damage and
// clearing commands ask it.
bool AskOnRed(const char* question) { return MapEditAsk(3, 3, question, 'y', kMessageColour); }

void MapLocation(EditScreenState& s) {
  gPendingKey = 0;
  PushUndoSlot();
  char prompt[96];
  std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) or 500 for the Map Generator: ",
                kLastLocationWithData);
  const int n = InputNumber(kMessageBar, prompt);
  if (n == kGeneratorAnswer) {
    MapGeneratorAsked(s);
    return;
  }
  if (n < 0) {
    s.rebuild = true;
    MapEditWipeMessageBar();
    return;
  }
  gScenario.locationId = static_cast<int16_t>(n > kLastLocationWithData ? kLastLocationWithData : n);
  gPresetUrban = 0;
  ShowMapLocationLine(kMessageColour);
  RegenerateLocationMap(1);
  gShowMapLabels = 1;
  s.rebuild = true;
  Delay(2000);
  MapEditWipeMessageBar();
}

void RandomMap(EditScreenState& s) {
  PushUndoSlot();
  ShowMapLocationLine(kMessageColour);
  gPresetUrban = 0;
  RandomMapWithPresets(&s.presets);
  gShowMapLabels = 1;
  s.rebuild = true;
  Delay(1000);
  MapEditWipeMessageBar();
}

void Paste(EditScreenState& s) {
  s.tool = kNoTool;
  ClearHexMarks();
  if (InMapStorage(gCursorX, gCursorY)) gBlock[gCursorX][gCursorY].mark = 1;
  CentreViewOn(gCursorX, gCursorY, 1, 2);
  if (MapEditAsk(2, 2, "Paste here? [Y/N]")) {
    PushUndoSlot();
    PasteSelection(gCursorX, gCursorY);
    KeepCursorInViewMargin();
    MarkMiniMapDirty();
  }
  MapEditWipeMessageBar();
  ClearHexMarks();
  s.rebuild = true;
}

void CopyOrCut(EditScreenState& s, bool cut) {
  s.tool = kNoTool;
  if (CopySelection(cut)) gPasteAvailable = true;
  ResetSelection();
  s.wipePanel = true;
  s.rebuild = true;
}

// The undo ring's message, kept for the rebuilt message bar.
void KeepNote(EditScreenState& s) {
  std::snprintf(s.note, sizeof s.note, "%s", LastUndoRingMessage());
  // Its line end is the message bar's own business.
  for (char* c = s.note; *c; ++c)
    if (*c == '\n') *c = 0;
  s.rebuild = true;
}

bool AutoSaveSlotHoldsAMap() {
  std::error_code ec;
  return std::filesystem::is_regular_file(AutoSaveSlotFile(), ec);
}

// The map this run loaded from slot 999 or saved there was replaced since
// by another program (another copy of the editor, a copy of the folder).
bool AutoSaveSlotChangedElsewhere() { return ChangedSinceNoted(AutoSaveSlotFile()); }

// The one question before a save over a map another program saved there.
std::string AutoSaveSlotChangedQuestion() {
  char name[32];
  std::snprintf(name, sizeof name, "Map slot %d", kMapAutoSaveSlot);
  return ChangedElsewhereQuestion(name) + " Y/N";
}

void LoadMap(EditScreenState& s) {
  s.rebuild = true;
  if (!MayDropEdits("The map has changes not saved - load another map and lose them? Y/N")) return;
  DisableColourCycling();
  int slot = -1;
  if (LoadMapScreen(&slot)) {
    MarkMiniMapDirty();
    gShowMapLabels = 1;
    gPresetUrban = 0;
    // The map kept on disk; a map of slot 999, its file noted by the load,
    // the automatic save may write back.
    NoteMapKept();
  }
  s.wipePanel = true;
}

// The list's word that the map is saved, kept on the rebuilt message bar.
void SaveMap(EditScreenState& s) {
  const int slot = SaveMapScreen(AskYes);
  // The Enter that ended the name is the list's: it puts no tool on the map.
  gPendingKey = 0;
  if (slot >= 0) {
    NoteMapKept();
    std::snprintf(s.note, sizeof s.note, "Map saved in slot %d: %.28s", slot, gMapTitle);
  }
  KeepCursorInViewMargin();
  s.wipePanel = true;
  s.rebuild = true;
}

}  // namespace

bool AutoSaveOn() {
  return (AutoSaveSlotOurs() && !AutoSaveSlotChangedElsewhere()) || !AutoSaveSlotHoldsAMap();
}

void AskAboutAutoSaveSlot() {
  if (gAutoSaveSlotAsked || AutoSaveOn()) return;
  gAutoSaveSlotAsked = true;
  // The slot's title names what would go; the map in hand keeps its own.
  // A map this run wrote there and another program saved over since is
  // not from an earlier run: the question says what happened.
  char question[200];
  if (AutoSaveSlotOurs()) {
    std::snprintf(question, sizeof question, "%s", AutoSaveSlotChangedQuestion().c_str());
  } else {
    const MapTitleKept title;
    ReadMapComment(kMapAutoSaveSlot);
    std::snprintf(question, sizeof question,
                  "Map slot 999 holds \"%.40s\" from an earlier run - may the automatic save replace it? Y/N",
                  gMapTitle[0] ? gMapTitle : "a map");
  }
  // The map agreed to is the one there now: a later save by another
  // program is asked about again.
  if (MapEditAsk(2, 2, question, 'y', kMessageColour)) NoteFileAsItStands(AutoSaveSlotFile());
  MapEditWipeMessageBar();
}

namespace {

// The save to slot 999, which the user asks for (the quick save) or the
// program makes of its own accord (the automatic save): only the latter
// refuses a link under the slot's names, which might lead to any file of
// the user's.
bool SaveToSlot999(EditScreenState& s, AtALink links) {
  // A map in the slot that this run did not write may be the only copy of
  // earlier work (a map saved there by hand, or the last automatic save
  // before a crash): it is replaced only when the user says so.
  if (!AutoSaveOn()) {
    // The yes is to the map there as the question was put: one saved there
    // while it was open is not written over.
    const FileAsSeen asked = LookAtFile(AutoSaveSlotFile());
    if (!MapEditAsk(2, 2,
                    AutoSaveSlotOurs() ? AutoSaveSlotChangedQuestion().c_str()
                                      : "Map slot 999 holds a map this session did not save - overwrite it? Y/N",
                    'y', kMessageColour)) {
      MapEditWipeMessageBar();
      s.rebuild = true;
      return false;
    }
    NoteFileAsSeen(AutoSaveSlotFile(), asked);
  }
  SetMouseCursor(2);
  MapEditWipeMessageBar(kMessageColour);
  PrintAt(2, 2, "%s", "AUTO Saved Map to save slot 999...");
  // Every quick and automatic save replaces what the slot held.
  PrintAt(2, 12, "%s", "Slot 999 is the autosave slot: each autosave overwrites it.");
  PumpAndPresent();
  Delay(1000);
  std::snprintf(gMapTitle, sizeof gMapTitle, "AUTO-SAVE MAP %d", kMapAutoSaveSlot);
  const bool saved = SaveContainer(SAVE_MAP, kMapAutoSaveSlot, 0, kMapChunks, links);
  SetMouseCursor(0);
  // The title goes with the map: a failed save keeps the slot's old map and
  // so its old title.
  gAutoSaveFailed = !saved;
  if (saved) {
    // Slot 999 now holds the map as it stands, its file noted by the save.
    NoteMapKept();
    // The title goes with the map, whatever title stood there.
    const std::string title = SlotFiles(SAVE_MAP, kMapAutoSaveSlot)[1];
    NoteFileAsSeen(title, LookAtFile(title));
    if (!WriteMapComment(kMapAutoSaveSlot, links))
      ShowSaveFailure("Map saved in slot 999, but its title was NOT written");
  } else {
    // The bar's word of a save goes before the box says it failed.
    MapEditWipeMessageBar(kFailedColour);
    PrintAt(2, 2, "%s", kQuickSaveFailed);
    PumpAndPresent();
    ShowSaveFailure(kQuickSaveFailed);
  }
  s.rebuild = true;
  return saved;
}

}  // namespace

bool QuickSaveMap(EditScreenState& s) { return SaveToSlot999(s, AtALink::kWriteItsFile); }

bool AutoSaveMap(EditScreenState& s) {
  if (AutoSaveOn()) return SaveToSlot999(s, AtALink::kRefuse);
  // Nobody may be there to answer; the slot's map stays and the user is
  // told why his work was not saved by itself.
  MapEditWipeMessageBar(kMessageColour);
  PrintAt(2, 2, "%s",
          AutoSaveSlotOurs() ? "Automatic save skipped: map slot 999 was changed by another program."
                            : "Automatic save skipped: map slot 999 holds a map this session did not save.");
  PrintAt(2, 12, "%s",
          "Load it, or QuickSave to replace it; until then nothing is saved by itself.");
  PumpAndPresent();
  Delay(2000);
  s.rebuild = true;
  return false;
}

bool RunEditCommand(EditScreenState& s, int id) {
  switch (id) {
    // Zoom: the panel stays as it is.
    case 2: Zoom(1); return true;
    case 3: Zoom(-1); return true;
    // The palette's commands.
    case 20: StreamsToRivers(s); return true;
    case 21: BeachStrip(s); return true;
    case 23: CityGrid(s); return true;
    case 26: s.leave = true; return true;
    case 27: EraseMap(s); return true;
    case 33: SaveMap(s); return true;
    case 111: Fill(s); return true;
    case 112: FillRange(s); return true;
    case 121: PalmTrees(s); return true;
    case 300:
      s.page = s.page == 0 ? 1 : 0;
      s.rebuild = true;
      return true;
    // The command column.
    case 333:
      DisableColourCycling();
      TextHelpScreen(kHelpTitle, kHelpText);
      WipeScreen(0);
      EnableColourCycling();
      s.rebuild = true;
      return true;
    case 334:
      SaveUserSnapshot();
      KeepNote(s);
      return true;
    case 335:
      UndoStep();
      KeepNote(s);
      return true;
    case 336:
      RedoStep();
      KeepNote(s);
      return true;
    case 337:
      RestoreUserSnapshot();
      KeepNote(s);
      return true;
    case 338: LoadMap(s); return true;
    case 345:
      s.tool = kNoTool;
      ResetSelection();
      gSelection.marking = 1;
      gSelection.complete = 0;
      s.wipePanel = true;
      s.rebuild = true;
      return true;
    case 346: QuickSaveMap(s); return true;
    case 347: MapLocation(s); return true;
    case 348: RandomMap(s); return true;
    case 349: Paste(s); return true;
    case 350:
      s.tool = kNoTool;
      MapEditWipeMessageBar(kMessageColour);
      MapEditMessage(3, 3, "%s", "Cleared Mouse Terrain Placement");
      Delay(333);
      s.rebuild = true;
      return true;
    case 351:
      if (AskOnRed("Remove ALL damage from the Map [Y/N]?\n")) {
        PushUndoSlot();
        ClearMapDamage();
        ClearHexMarks();
        ResetSelection();
        s.wipePanel = true;
        s.rebuild = true;
      }
      return true;
    case 354: MapGeneratorAsked(s); return true;
    // The selection column.
    case 339:
      s.tool = kNoTool;
      ResetSelection();
      SetSelectionAnchor();
      s.rebuild = true;
      return true;
    case 340:
      s.tool = kNoTool;
      SetSelectionCorner();
      s.rebuild = true;
      return true;
    case 341:
      s.tool = kNoTool;
      ResetSelection();
      s.wipePanel = true;
      s.rebuild = true;
      return true;
    // A cut pushes no undo slot: undo after it goes back past the change
    // before it.
    case 342: CopyOrCut(s, false); return true;
    case 343: CopyOrCut(s, true); return true;
    case 344:
      s.tool = kNoTool;
      SelectWholeMap();
      s.rebuild = true;
      return true;
    case 352:
      if (AskOnRed("CLEAR All terrain from the selection [Y/N]?\n")) {
        PushUndoSlot();
        ClearSelectionTerrain();
        ClearHexMarks();
        ResetSelection();
        s.wipePanel = true;
        s.rebuild = true;
      }
      return true;
    case 353:
      if (AskOnRed("Remove ALL damage from the Selection [Y/N]?\n")) {
        PushUndoSlot();
        ClearSelectionDamage();
        ClearHexMarks();
        ResetSelection();
        // The panel goes back to the palette.
        s.wipePanel = true;
        s.rebuild = true;
      }
      return true;
    default:
      return false;
  }
}

bool RunEditKey(EditScreenState& s, int key) {
  switch (key) {
    case '#':
      if (MapEditAsk(2, 2, "Clear all map text strings? Y/N")) {
        PushUndoSlot();
        ClearMapTextStrings();
      }
      gShowMapLabels = 1;
      s.rebuild = true;
      return true;
    case '*':
      // The slot holds the map before the new height either way. Escape, or
      // a height no hex can have, keeps the height.
      PushUndoSlot();
      AskHexHeight(gCursorX, gCursorY);
      MapEditWipeMessageBar();
      s.rebuild = true;
      return true;
    case '.':
      ToggleHexSides();
      s.rebuild = true;
      return true;
    case '/':
      ToggleVictoryHexDisplay();
      s.rebuild = true;
      return true;
    case ';':
      ToggleHouseLock();
      s.rebuild = true;
      return true;
    case 'm':
      ToggleMapTextDisplay();
      s.rebuild = true;
      return true;
    default:
      return false;
  }
}
