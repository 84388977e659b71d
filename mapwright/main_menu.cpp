#include "mapwright/main_menu.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/shell.h"
#include "flow/battle_flow.h"
#include "flow/kept_on_close.h"
#include "flow/nation_picker.h"
#include "flow/phase_menus.h"
#include "flow/title_menu.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "mapgen/building_sites.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "mapgen/shore_heights.h"
#include "mapwright/edit_commands.h"
#include "mapwright/edit_screen.h"
#include "mapwright/edit_state.h"
#include "mapwright/kept_map.h"
#include "mapwright/selection.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "save/save_container.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/preferences_screen.h"
#include "screens/slot_screens.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/edge_overlays.h"
#include "world/map_data.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace {

enum : int16_t {
  kEditMap = 1,
  kExit = 2,
  kPreferences = 3,
  kDesert = 10,
  kSummer = 11,
  kWinter = 12,
  kNation0 = 20,
  kNation1 = 21,
  kLoadMap = 22,
  kPreviousMonth = 201,
  kNextMonth = 202,
  kPreviousDecade = 237,
  kNextDecade = 238,
  kPreviousYear = 239,
  kNextYear = 240,
};

constexpr int kColumnX = 270;
constexpr int kMenuButtonFrame = 5;
constexpr int kFirstYear = 46, kLastYear = 120;

const char kMonthNames[12][20] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// The first three sets are the vehicle pictures the game's other screens
// open with; the rest walk the run of pictures up to the last, 11485.
constexpr std::array<std::array<uint16_t, 3>, kEditorPictureSets> MakePictureSets() {
  std::array<std::array<uint16_t, 3>, kEditorPictureSets> sets{};
  sets[0] = {1, 11286, 11361};
  sets[1] = {11362, 11211, 11287};
  sets[2] = {11288, 11363, 11212};
  for (int s = 3; s < kEditorPictureSets; ++s)
    for (int k = 0; k < 3; ++k) sets[s][k] = static_cast<uint16_t>(11207 + 3 * s + k);
  return sets;
}
constexpr auto kPictureSets = MakePictureSets();
static_assert(kPictureSets[kEditorPictureSets - 1][2] == 11485);

int gShownSets[2] = {-1, -1};

// The user answered yes to losing the changes as the window closed.
bool gChangesLetGo = false;
// The slot the last close kept the map in.
int gSlotKeptOnClosing = -1;
// The menu has made its first map: until then a close finds no work of the
// user's (making it shows the location's box, which waits on the way).
bool gMapInHand = false;

// Where a close of the window records the slot it kept the map in, for
// the next start to name once; the start takes the record away.
constexpr char kKeptOnClosingRecord[] = "maps/.mapwright-kept-on-closing";

// Whether the slot's title says a close kept its map there. A title file
// that is not a plain file is no title of the editor's (a fifo would hold
// the start up for good) and is not read.
bool KeptOnClosingIn(int slot) {
  char path[kSavePathSize];
  std::string title = SavePath(path, SAVE_MAP, slot, 0);
  if (title.size() < 3) return false;
  title.replace(title.size() - 3, 3, "cmt");  // the title beside the map
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(ResolvePath(title), ec)))
    return false;
  const MapTitleKept kept;
  ReadMapComment(slot);
  return std::strncmp(gMapTitle, kKeptOnClosingTitle, std::strlen(kKeptOnClosingTitle)) == 0;
}

// The slot the last close recorded, once: the record goes as it is read.
// -1 when there is none, when it is anything but a short plain file naming
// a map slot, or when that slot no longer holds a map kept on closing (the
// user saved over it). A record that is no plain file is left as it is.
int TakeSlotKeptOnClosing() {
  const std::string path = ResolvePath(kKeptOnClosingRecord);
  const int fd = OpenFdNoWait(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return -1;
  constexpr ssize_t kLongest = 15;
  char text[kLongest + 2] = {};
  const ssize_t got = ::read(fd, text, kLongest + 1);
  ::close(fd);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  int slot = -1, end = 0;
  if (got <= 0 || got > kLongest || std::sscanf(text, "%d %n", &slot, &end) != 1 || end != got)
    return -1;
  return slot >= 0 && slot <= kMapAutoSaveSlot && KeptOnClosingIn(slot) ? slot : -1;
}

// The close's record of the slot it kept the map in, written of the
// program's own accord: where anything but nothing or a plain file stands
// at its name (a link, which would be written through into the file it
// points to, wherever that is), it is a stranger's and stays as it is.
// False, with the reason, when not written.
bool RecordSlotKeptOnClosing(int slot, std::string* why) {
  const std::string record = std::to_string(slot) + "\n";
  return ReplaceFileContents(ResolvePath(kKeptOnClosingRecord), record.data(), record.size(), why, AtALink::kRefuse);
}

// The title of a map kept on closing: the editor's lead, then when it was
// kept, which tells the kept maps apart.
void KeptOnClosingTitle(char* title, size_t size) {
  const std::time_t now = gKeptOnClosingClock();
  std::tm local{};
  char when[32] = "";
  if (localtime_r(&now, &local)) std::strftime(when, sizeof when, " %Y-%m-%d %H:%M:%S", &local);
  std::snprintf(title, size, "%s%s", kKeptOnClosingTitle, when);
}

// The season button's six text colour sets.
void SeasonButtonColours(Button*) {
  static constexpr uint8_t kInks[6] = {11, 10, 14, 15, 13, 118};
  for (int t = 0; t < 6; ++t) gTextColours[t][kMessageInkGlyph] = kInks[t];
}

class MainMenu {
 public:
  void Run() {
    Enter();
    while (!done_) Pass();
    CloseMenu(&menu_);
    TileBackground(0);
    PresentScreen();
  }

 private:
  void Enter() {
    DisableColourCycling();
    // The system layer's clock, which tests and scripted runs keep virtual:
    // the editor's random picks then come out the same on every run.
    RandomSeed(SalTickCount());
    gScenario.season = 1;
    gGroundSet = 1;
    gArid = 0;
    gSavannah = 0;
    gRiverFrozen = 0;
    gPlainGrass = 0;
    std::memset(gScenario.locationName, 0, 30);
    ClearMapTerrain();
    MarkMiniMapDirty();
    gPresetUrban = 0;
    ChooseBattleLocation();
    ClearPasteBuffer();
    // A fresh map holds nothing to lose.
    NoteMapKept();
    gMapInHand = true;
    keptOnClosing_ = TakeSlotKeptOnClosing();
    // What the start put right of a change stopped in the game folder.
    tellStopped_ = !StoppedChangesFound().empty();
  }

  // True when nothing unsaved would go, or the user says it may.
  static bool MayDropEdits(const char* question) { return !MapChangedSinceKept() || AskYes(question); }

  void Pass() {
    SalServeMessages();
    if (rebuild_) Build();
    const int16_t id = PollButtons(1, "EditorMainMenu");
    ShowHoverInfo(0, 0);
    if (id > 0 && id != kEscapeId) {
      ResetMouseButtons();
      Act(id);
    }
    PresentScreen();
    // Idle passes give the machine (and a scripted run's clock) a moment.
    if (id <= 0) SalSleep(5);
  }

  void MenuButton(int16_t id, int y, const char* caption, const char* help) {
    AddShapeButtonText(&menu_, id, kColumnX, y, gMenuButtonShapes[0], kMenuButtonFrame, "%s", caption);
    SetHelpText(id, "%s", help);
  }

  void ShapeButton(int16_t id, int x, int y, int frame, const char* help) {
    if (gScreenShape && frame >= 0) AddShapeButton(&menu_, id, x, y, gScreenShape, frame, 0);
    SetHelpText(id, "%s", help);
  }

  void Build() {
    TileBackground(0);
    SetStandardPanes(&ox_, &oy_);
    CloseMenu(&menu_);
    LoadScreenShape("battle.shp");
    gCurrentPane = 5;
    ReopenMenu(&menu_, 0, 0, -1, "");
    ActivateMenu(&menu_);
    if (gScreenShape) DrawShapeFrame(gPane[5], gScreenShape, 0, 0, 0);
    SetMessageInk(13);
    ClearHelpTexts();
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);

    SetMessageInk(14);
    SetFont(gTqFont1);
    PrintAt(220, 50, "%s", "HEXMARCH VOSK MAP EDITOR V 1.11");
    SetFont(gTqFont4);
    SetMessageInk(11);

    MenuButton(kPreferences, 120, "Preferences", "Enter Game Preferences Screen");
    const ButtonStyle keptStyle = gButtonStyle;
    gButtonStyle = ButtonStyle{1, 0, 1, 0, 0, 0, SeasonButtonColours};
    switch (gScenario.season) {
      case 0:
        MenuButton(kDesert, 160, "Desert",
                   "Use Desert Terrain for map Builds-- Press once for Winter, Press twice for Summert");
        break;
      case 2:
        MenuButton(kWinter, 160, "Winter",
                   "Use Winter Terrain for map Builds- Press once for Summer, Press twice for Desert");
        break;
      default:
        MenuButton(kSummer, 160, "Summer",
                   "Use Summer Terrain for map Builds-- Press once for Desert, Press twice for Winter");
        break;
    }
    gButtonStyle = keptStyle;
    MenuButton(kLoadMap, 250, "Load map", "Load an existing map for editing");
    MenuButton(kEditMap, 290, "Edit map", "Enter Map Edit Screen");

    SetMessageInk(13);
    SetFont(gFont1);
    if (gScreenShape) DrawShapeFrame(gPane[5], gScreenShape, 292, 263, 200);
    const int month = gScenario.month >= 1 && gScenario.month <= 12 ? gScenario.month : 1;
    if (gScenario.year < 100)
      PrintCentred(263, 205, 365, 223, "%s 19%d", kMonthNames[month - 1], gScenario.year);
    else
      PrintCentred(263, 205, 368, 223, "%s 20%.2d", kMonthNames[month - 1], gScenario.year - 100);
    SetFont(gTqFont4);

    ShapeButton(kNextMonth, 252, 202, 275, "Next Month");
    ShapeButton(kPreviousMonth, 252, 214, 280, "Previous Month");
    ShapeButton(kNextDecade, 371, 202, 275, "Next Decade");
    ShapeButton(kPreviousDecade, 371, 214, 280, "Previous Decade");
    ShapeButton(kNextYear, 383, 202, 275, "Next Year");
    ShapeButton(kPreviousYear, 383, 214, 280, "Previous Year");
    ShapeButton(kNation0, 270, 80, NationPicture(gScenario.nation[0], 1),
                "Click here to select a different nation for Player 1");
    ShapeButton(kNation1, 324, 80, NationPicture(gScenario.nation[1], 1),
                "Click here to select a different nation for Player 2");

    if (newPictures_) {
      const int a = RandomBelow(kEditorPictureSets);
      int b = RandomBelow(kEditorPictureSets);
      while (b == a) b = RandomBelow(kEditorPictureSets);
      gShownSets[0] = a;
      gShownSets[1] = b;
      newPictures_ = false;
    }
    for (int column = 0; column < 2; ++column) {
      const int set = gShownSets[column];
      if (set < 0) continue;
      for (int k = 0; k < 3; ++k)
        ShowPortraitAt(kPictureSets[set][k], ox_ + (column ? 430 : 50), oy_ + 95 + 100 * k);
    }

    MenuButton(kExit, 330, "EXIT", "Quit the Map Editor");
    // Below the buttons, within the panel: where a close kept its map, then
    // what the start put right, in as many lines as there is room for.
    constexpr int kLinesX = 60, kLinesWidth = 520, kLinesTop = 400, kLineStep = 15, kLines = 5;
    int line = 0;
    SetMessageInk(14);
    if (keptOnClosing_ >= 0) {
      char kept[128];
      std::snprintf(
          kept, sizeof kept,
          "The map being edited when Mapwright was closed is kept in map slot %d (Load map).",
          keptOnClosing_);
      for (const std::string& text : WrapToWidth(kept, kLinesWidth, kLines))
        PrintAt(kLinesX, kLinesTop + kLineStep * line++, "%s", text.c_str());
    }
    if (tellStopped_)
      PrintStoppedChanges(kLinesX, kLinesTop + kLineStep * line, kLinesWidth, kLineStep,
                          kLines - line);
    SetMessageInk(10);
    rebuild_ = false;
  }

  static void StepYear(int by) {
    int year = gScenario.year;
    if (by == -1) {
      // Before the first year (a loaded map may carry any byte) comes the last.
      year = year <= kFirstYear ? kLastYear : year - 1;
    } else {
      year += by;
      if (year > kLastYear) year = kFirstYear;
      if (year < kFirstYear) year = kLastYear;
    }
    gScenario.year = static_cast<uint8_t>(year);
  }

  void Act(int16_t id) {
    // Said until the user turns to a map.
    if (id == kEditMap || id == kLoadMap) {
      keptOnClosing_ = -1;
      tellStopped_ = false;
    }
    switch (id) {
      case kEditMap:
        EditorMapEditScreen();
        DisableColourCycling();
        rebuild_ = newPictures_ = true;
        return;
      case kExit:
        if (MayDropEdits("Map not saved - exit and lose the changes? Y/N")) done_ = true;
        rebuild_ = true;
        return;
      case kPreferences:
        PreferencesScreen(1, 1);
        rebuild_ = true;
        RecomputeHexHeights();
        BuildEdgeOverlays();
        ResetMapBorder();
        LevelLargeBuildingSites();
        newPictures_ = true;
        return;
      case kSummer:
      case kDesert:
      case kWinter:
        // Summer, desert, winter and round again.
        gScenario.season = static_cast<uint8_t>(id == kSummer ? 0 : id == kDesert ? 2 : 1);
        rebuild_ = newPictures_ = true;
        return;
      case kNation0:
      case kNation1: {
        // The picker's hover previews as the game's set-up leaves them.
        gHoverPictures = 0;
        gHoverUnitPage = 0;
        gHoverPageX = 250;
        gHoverPageY = 180;
        gPortraitBoxX = 240;
        gPortraitBoxY = 40;
        const int side = id - kNation0;
        gScenario.nation[side] = static_cast<uint8_t>(PickNationScreen(static_cast<int16_t>(side)));
        ChooseBattleLocation();
        rebuild_ = newPictures_ = true;
        return;
      }
      case kLoadMap: {
        rebuild_ = true;
        if (!MayDropEdits("Map not saved - load another and lose the changes? Y/N")) return;
        gShowMapLabels = 1;
        gPresetUrban = 0;
        int slot = -1;
        if (LoadMapScreen(&slot)) {
          NoteMapKeptIn(slot);
          MarkMiniMapDirty();
          EditorMapEditScreen();
          DisableColourCycling();
          newPictures_ = true;
        }
        return;
      }
      case kNextMonth:
        gScenario.month = static_cast<uint8_t>(gScenario.month >= 12 ? 1 : gScenario.month + 1);
        rebuild_ = true;
        return;
      case kPreviousMonth:
        gScenario.month = static_cast<uint8_t>(gScenario.month <= 1 ? 12 : gScenario.month - 1);
        rebuild_ = true;
        return;
      case kNextDecade: StepYear(10); rebuild_ = true; return;
      case kPreviousDecade: StepYear(-10); rebuild_ = true; return;
      case kNextYear: StepYear(1); rebuild_ = true; return;
      case kPreviousYear: StepYear(-1); rebuild_ = true; return;
      default:
        return;
    }
  }

  Menu menu_{};
  int ox_ = 0, oy_ = 0;
  bool rebuild_ = true;
  bool newPictures_ = true;
  bool done_ = false;
  int keptOnClosing_ = -1;
  bool tellStopped_ = false;
};

}  // namespace

std::time_t (*gKeptOnClosingClock)() = [] { return std::time(nullptr); };

int EditorMenuPicture(int set, int index) {
  if (set < 0 || set >= kEditorPictureSets || index < 0 || index > 2) return 0;
  return kPictureSets[set][index];
}

int EditorMenuPictureSet(int column) { return column == 0 || column == 1 ? gShownSets[column] : -1; }

void EditorMainMenu() {
  gShownSets[0] = gShownSets[1] = -1;
  gChangesLetGo = false;
  gMapInHand = false;
  const KeptOnClose keeper(KeepMapOnClose);
  MainMenu menu;
  menu.Run();
  gMapInHand = false;
}

bool EditorMayClose(bool canAsk) {
  // A close while the question is open waits for its answer; a signal then
  // ends the program, and the map is kept beside slot 999.
  static bool asking = false;
  if (asking) return !canAsk;
  if (!canAsk || !gMapInHand || !MapChangedSinceKept()) return true;
  // Kept now (in slot 999, or below it where 999 cannot be written), the
  // map is lost to no failure after the question could still be asked.
  if (AutoSaveOn() && KeepMapOnClose()) {
    NoteMapKeptIn(gSlotKeptOnClosing);
    return true;
  }
  asking = true;
  const bool yes = AskYes(
      AutoSaveOn() ? "Map could NOT be kept in slot 999 or below - exit and lose the changes? Y/N"
                   : "Map not saved - exit and lose the changes? Y/N");
  asking = false;
  gChangesLetGo = yes;
  return yes;
}

bool KeepMapOnClose() {
  if (gChangesLetGo) {
    std::fprintf(stderr, "Map changes let go on closing, as answered\n");
    return false;
  }
  if (!gMapInHand) {
    std::fprintf(stderr, "No map made yet: nothing kept on closing\n");
    return true;
  }
  if (!MapChangedSinceKept()) {
    std::fprintf(stderr, "Map unchanged since it was last loaded or saved: nothing kept on closing\n");
    return true;
  }
  // The map in hand keeps its own title; the slot's says how it came there.
  const MapTitleKept title;
  KeptOnClosingTitle(gMapTitle, sizeof gMapTitle);
  // Slot 999 only where the automatic save may write it: an earlier map
  // the user chose to keep there stays. Else, or where 999 cannot be
  // written, the nearest free slot below it, as the game keeps a battle
  // aside: a slot that cannot be written is passed over for the next.
  std::string failed;
  auto keptIn = [&failed](int slot) {
    if (SaveContainer(SAVE_MAP, slot, 0, kMapChunks, AtALink::kRefuse)) return true;
    if (failed.empty()) failed = gContainerError;
    return false;
  };
  int slot = AutoSaveOn() && keptIn(kMapAutoSaveSlot) ? kMapAutoSaveSlot : -1;
  if (slot < 0)
    slot = WriteToFreeSlot(SAVE_MAP, kMapAutoSaveSlot - 1, -1,
                           [&keptIn](int free, const FolderLock&) { return keptIn(free); }, &failed);
  if (slot < 0) {
    std::fprintf(stderr, "Map NOT kept on closing: %s\n",
                 failed.empty() ? "every map slot is in use" : failed.c_str());
    return false;
  }
  gSlotKeptOnClosing = slot;
  if (!failed.empty())
    std::fprintf(stderr, "Map not kept on closing where first tried: %s\n", failed.c_str());
  if (WriteMapComment(slot, AtALink::kRefuse))
    std::fprintf(stderr, "Map kept on closing in map slot %d\n", slot);
  else
    std::fprintf(stderr, "Map kept on closing in map slot %d, but its title was NOT written\n",
                 slot);
  // For the next start to name.
  std::string why;
  if (!RecordSlotKeptOnClosing(slot, &why))
    std::fprintf(stderr, "The next start will not name map slot %d: %s: %s\n", slot,
                 kKeptOnClosingRecord, why.c_str());
  return true;
}
