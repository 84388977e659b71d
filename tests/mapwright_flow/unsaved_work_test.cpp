// Work in hand is not dropped without a question: the automatic save and an
// earlier map in its slot, Load Map, Map Gen and the main menu's EXIT and
// Load map while the map holds changes no file keeps, the word a
// successful save gives, what a close of the window keeps and where the
// next start says it went, and what the menu says of the start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/known_files.h"
#include "app/shell.h"
#include "flow/kept_on_close.h"
#include "formats/winpath.h"
#include "mapwright/kept_map.h"
#include "mapwright/main_menu.h"
#include "mapwright/shell.h"
#include "platform/sal.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "save/save_container.h"
#include "screens/map_generator_screen.h"
#include "screens/slot_screens.h"
#include "tests/mapwright_flow/flow_fixture.h"
#include "tests/support/ink_boxes.h"
#include "tests/support/stopped_change.h"
#include "tests/support/test_env.h"

namespace mwflowtest {
namespace {

constexpr int16_t kFirstMapSlot = 2;
constexpr int16_t kTrees = 13;
constexpr int16_t kQuickSave = 346;
constexpr int16_t kSlotRowsPerPage = 25;
constexpr int16_t kNextSlotPage = 101;
constexpr int16_t kMenuLoadMap = 22;

const char kSlotQuestion[] = "may the automatic save replace it? Y/N";
const char kAutoSaveOn[] = "Map slot 999 is the auto-save slot (every 5 minutes)";
const char kAutoSaveOff[] = "Automatic save is OFF";
// The end of the question before a save writes over a map that is not
// what this window last read or wrote there.
const char kWriteOverAsked[] = "write over it? Y/N";

class UnsavedWorkTest : public MapwrightFlowTest {
 protected:
  void SetUp() override {
    MapwrightFlowTest::SetUp();
    ForgetFileNote(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    NoteMapKept();
  }
  void TearDown() override {
    ForgetFileNote(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    MapwrightFlowTest::TearDown();
  }
  // A map stored in a slot with its title; the map in hand is cleared
  // again afterwards and counts as kept.
  static void StoreMap(int slot, int x, int y, const char* title) {
    ClearMapTerrain();
    gBlock[x][y].flags = HEX_TREES;
    gBlock[x][y].height = 21;
    std::snprintf(gMapTitle, sizeof gMapTitle, "%s", title);
    ASSERT_TRUE(SaveContainer(SAVE_MAP, slot, 0, kMapChunks));
    ASSERT_TRUE(WriteMapComment(slot));
    // Saved by an earlier run: this run has read or written nothing of it.
    char path[kSavePathSize];
    ForgetFileNote(ResolvePath(SavePath(path, SAVE_MAP, slot, 0)));
    ClearMapTerrain();
    NoteMapKept();
  }
  static bool TreesIn(int x, int y) { return (gBlock[x][y].flags & HEX_TREES) != 0; }
  // Whether a slot's map has trees at hex (x, y), read from the file with
  // no table touched.
  static bool SlotHasTreesAt(int slot, int x, int y) {
    std::vector<HexRecord> hexes(static_cast<size_t>(kMapColumns) * kMapRows);
    const int32_t size = static_cast<int32_t>(hexes.size() * sizeof(HexRecord));
    if (!PeekContainerBlock(SAVE_MAP, slot, 8, hexes.data(), size)) return false;
    return (hexes[static_cast<size_t>(x) * kMapRows + y].flags & HEX_TREES) != 0;
  }
  static bool Slot999HasTreesAt(int x, int y) { return SlotHasTreesAt(kMapAutoSaveSlot, x, y); }
  static std::string SlotTitle(int slot) {
    const MapTitleKept kept;
    ReadMapComment(slot);
    return gMapTitle;
  }
  static bool KeptOnClosingIn(int slot) {
    return SlotTitle(slot).rfind(kKeptOnClosingTitle, 0) == 0;
  }
  // The map file and the title file of each slot from `first` to 999 gone.
  static void EmptySlotsFrom(int first) {
    for (int slot = first; slot <= kMapAutoSaveSlot; ++slot) {
      char path[kSavePathSize];
      std::string map = ResolvePath(SavePath(path, SAVE_MAP, slot, 0)), title = map;
      title.replace(title.size() - 3, 3, "cmt");  // the title beside the map
      for (const std::string& file : {map, title}) std::filesystem::remove_all(file);
    }
  }
  // Two windows on one folder. The map another window saved, its two
  // files as they stand, kept out of the folder until `SaveAsAnotherWindow`
  // puts them in a slot: trees at (9, 9), titled "Their map".
  struct AnotherWindowsMap {
    std::string map, title;
  };
  static std::string MapFile(int slot) {
    char path[kSavePathSize];
    return ResolvePath(SavePath(path, SAVE_MAP, slot, 0));
  }
  static std::string TitleFile(int slot) {
    std::string title = MapFile(slot);
    title.replace(title.size() - 3, 3, "cmt");  // the title beside the map
    return title;
  }
  static AnotherWindowsMap MadeByAnotherWindow() {
    constexpr int kScratch = 500;
    StoreMap(kScratch, 9, 9, "Their map");
    AnotherWindowsMap theirs{testenv::FileContents(MapFile(kScratch)),
                             testenv::FileContents(TitleFile(kScratch))};
    std::filesystem::remove(MapFile(kScratch));
    std::filesystem::remove(TitleFile(kScratch));
    return theirs;
  }
  static void SaveAsAnotherWindow(int slot, const AnotherWindowsMap& theirs) {
    for (const auto& [file, bytes] : {std::pair{MapFile(slot), &theirs.map}, {TitleFile(slot), &theirs.title}}) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    }
  }
  // The standing line of the rebuilt message bar.
  bool StandingLineSays(const char* text) {
    for (const auto& p : Screen().Printed())
      if (p.pane == 3 && p.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Five idle minutes, then the pass that acts on them.
  void IdleFiveMinutes() {
    WaitFor(kNextPage);
    Do([] { SalAdvanceVirtualClock(kAutoSaveInterval); });
    WaitFor(kNextPage);
    WaitFor(kNextPage);
  }
  // The trees painted on the hexes, and the pass that painted the last one
  // gone by: a button clicked next is not taken in the same pass.
  void PaintTrees(std::initializer_list<std::pair<int, int>> hexes) {
    Paint(kTrees, hexes);
    const auto last = *(hexes.end() - 1);
    Until([last] { return TreesIn(last.first, last.second); });
  }
  // Slot 999 on the last page of the map list.
  void PickSlot999() {
    WaitForCaption("-- Empty --");
    for (int page = 0; page < 39; ++page) Click(kNextSlotPage);
    Click(static_cast<int16_t>(kFirstMapSlot + kSlotRowsPerPage - 1));
  }
};

// The earlier run's automatic save in slot 999 is asked about once on
// entry: yes lets this run's automatic save replace it, and the standing
// line says that it runs. It used to be kept for the whole run in silence
// while the line said the automatic save ran.
TEST_F(UnsavedWorkTest, AnEarlierMapInSlot999IsAskedAboutAndYesTurnsTheAutomaticSaveOn) {
  StoreMap(kMapAutoSaveSlot, 3, 3, "AUTO-SAVE MAP 999");
  bool on = false;
  Answer(kSlotQuestion, 'y');
  PaintTrees({{6, 7}});
  Do([&] { on = StandingLineSays(kAutoSaveOn); });
  IdleFiveMinutes();
  RunScreen();
  EXPECT_TRUE(on);
  EXPECT_TRUE(Slot999HasTreesAt(6, 7)) << "the hour's work is in slot 999";
  EXPECT_FALSE(Slot999HasTreesAt(3, 3));
}

// No keeps the earlier map; the standing line then says truthfully that
// nothing is saved by itself, and the question is not asked again on the
// next visit.
TEST_F(UnsavedWorkTest, AnsweredNoTheEarlierMapStaysAndTheLineSaysTheAutomaticSaveIsOff) {
  StoreMap(kMapAutoSaveSlot, 3, 3, "Kept work");
  bool off = false, claimedOn = true;
  Answer(kSlotQuestion, 'n');
  PaintTrees({{6, 7}});
  Do([&] {
    off = StandingLineSays(kAutoSaveOff);
    claimedOn = StandingLineSays(kAutoSaveOn);
  });
  IdleFiveMinutes();
  RunScreen();
  EXPECT_TRUE(off);
  EXPECT_FALSE(claimedOn);
  EXPECT_TRUE(Slot999HasTreesAt(3, 3));
  EXPECT_FALSE(Slot999HasTreesAt(6, 7));
  // Asked once a run.
  Screen().ClearPrinted();
  plan_.clear();
  RunScreen();
  EXPECT_FALSE(Screen().PrintedContains(kSlotQuestion));
}

// Loading slot 999, as the skipped save's notice advises, makes its map
// this run's: the automatic save writes it back.
TEST_F(UnsavedWorkTest, LoadingSlot999TurnsTheAutomaticSaveOn) {
  StoreMap(kMapAutoSaveSlot, 3, 3, "AUTO-SAVE MAP 999");
  bool onAfterLoad = false;
  Answer(kSlotQuestion, 'n');
  WaitFor(kNextPage);
  Click(kLoadMap);
  PickSlot999();
  PaintTrees({{6, 7}});
  Do([&] { onAfterLoad = StandingLineSays(kAutoSaveOn); });
  IdleFiveMinutes();
  RunScreen();
  EXPECT_TRUE(onAfterLoad);
  EXPECT_TRUE(TreesIn(3, 3)) << "slot 999's map was loaded";
  EXPECT_TRUE(Slot999HasTreesAt(6, 7));
}

// With no map in slot 999 nothing is asked and the automatic save runs.
TEST_F(UnsavedWorkTest, AnEmptySlot999AsksNothing) {
  bool on = false;
  PaintTrees({{6, 7}});
  Do([&] { on = StandingLineSays(kAutoSaveOn); });
  RunScreen();
  EXPECT_TRUE(on);
  EXPECT_FALSE(Screen().PrintedContains(kSlotQuestion));
}

// Load Map and Map Gen ask before they replace a map with changes no file
// keeps; no keeps the trees and opens nothing, yes goes on.
TEST_F(UnsavedWorkTest, LoadMapAndMapGenAskBeforeDroppingUnsavedChanges) {
  StoreMap(0, 3, 3, "Wooded rise");
  struct Case {
    const char* what;
    int16_t button;
    const char* typed;  // after the button, before the question
    const char* question;
  } const cases[] = {
      {"Load Map", kLoadMap, nullptr, "load another map and lose them? Y/N"},
      {"Map Gen", kMapGen, nullptr, "open the Map Generator and lose them? Y/N"},
      // Map Loc's answer 500 opens the same generator.
      {"Map Loc 500", kMapLocation, "500\r", "open the Map Generator and lose them? Y/N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plan_.clear();
    ClearMapTerrain();
    NoteMapKept();
    bool opened = true;
    PaintTrees({{6, 7}, {7, 7}, {8, 7}});
    Click(c.button);
    if (c.typed) Type(c.typed);
    Answer(c.question, 'n');
    WaitFor(kNextPage);
    Do([&] { opened = CaptionShown("-- Empty --") || ButtonShown(kGenQuit); });
    RunScreen();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(TreesIn(6, 7) && TreesIn(7, 7) && TreesIn(8, 7)) << "the three trees stay";
  }
  // Yes: the chosen map replaces the trees.
  plan_.clear();
  Click(kLoadMap);
  Answer("load another map and lose them? Y/N", 'y');
  WaitForCaption("Wooded rise");
  Click(kFirstMapSlot);
  RunScreen();
  EXPECT_TRUE(TreesIn(3, 3));
  EXPECT_FALSE(TreesIn(6, 7));
}

// A map as it was loaded, saved, or edited and undone back asks nothing:
// there is nothing to lose.
TEST_F(UnsavedWorkTest, AMapWithNothingUnsavedIsReplacedWithoutAQuestion) {
  StoreMap(0, 3, 3, "Wooded rise");
  PaintTrees({{6, 7}});
  Click(kUndo);
  WaitFor(kNextPage);
  Click(kLoadMap);
  WaitForCaption("Wooded rise");
  Click(kFirstMapSlot);
  RunScreen();
  EXPECT_TRUE(TreesIn(3, 3));
  EXPECT_FALSE(Screen().PrintedContains("lose them? Y/N"));
}

// Save Map gives word of the slot the map went to, and the map then counts
// as kept.
TEST_F(UnsavedWorkTest, ASaveGivesWordAndLeavesNothingUnsaved) {
  bool told = false, unsaved = true;
  PaintTrees({{6, 7}});
  Click(kSaveMap);
  WaitForCaption("-- Empty --");
  Click(kFirstMapSlot);
  Type("Copse\r");
  Until([&] { return told = Screen().PrintedContains("Map saved in slot 0: Copse"); });
  Do([&] { unsaved = MapChangedSinceKept(); });
  RunScreen();
  EXPECT_TRUE(told);
  EXPECT_FALSE(unsaved);
}

// Two windows on one folder: this test's window is one of them.
class TwoWindowsTest : public UnsavedWorkTest {
 protected:
  // Slot 0 empty, or holding "Wooded rise" loaded into this window when
  // `loadedFirst`; trees painted, then Save Map, its list drawn.
  void EditAndOpenTheSaveList(bool loadedFirst) {
    EmptySlotsFrom(0);
    if (loadedFirst) StoreMap(0, 3, 3, "Wooded rise");
    plan_.clear();
    Screen().ClearPrinted();
    if (loadedFirst) {
      WaitFor(kNextPage);
      Click(kLoadMap);
      WaitForCaption("Wooded rise");
      Click(kFirstMapSlot);
    }
    PaintTrees({{6, 7}});
    Click(kSaveMap);
    WaitForCaption(loadedFirst ? "Wooded rise" : "-- Empty --");
  }
};

// Window A's save list shows slot 0 empty (or holding the map A loaded
// from it); window B saves its own map there before A picks the row. B's
// map is not written over unseen: A's save asks, naming the map that
// stands there now, and no leaves it, A's map still unsaved; yes writes
// A's. A row shown empty used to be written over with no word.
TEST_F(TwoWindowsTest, ASaveIntoARowAnotherWindowFilledSinceTheListWasDrawnAsksNamingIt) {
  const AnotherWindowsMap theirs = MadeByAnotherWindow();
  for (const bool loadedFirst : {false, true}) {
    for (const int answer : {'n', 'y'}) {
      SCOPED_TRACE(std::string(loadedFirst ? "a row A loaded" : "a row shown empty") +
                   (answer == 'y' ? ", yes" : ", no"));
      bool named = false, unsaved = false;
      EditAndOpenTheSaveList(loadedFirst);
      Do([&] { SaveAsAnotherWindow(0, theirs); });
      Click(kFirstMapSlot);
      // The name's line offers the slot's title as it stands: the question
      // must name it of itself.
      Do([&] { Screen().ClearPrinted(); });
      Type("Mine\r");
      Until([&] { return Screen().PrintedContains(kWriteOverAsked); });
      Do([&] { named = Screen().PrintedContains("Their map"); });
      Answer(kWriteOverAsked, answer);
      if (answer == 'n') {
        WaitFor(kEscapeId);
        Click(kEscapeId);
      }
      WaitFor(kNextPage);
      Do([&] { unsaved = MapChangedSinceKept(); });
      RunScreen();
      EXPECT_TRUE(named) << "the question names the map there now";
      if (answer == 'n') {
        EXPECT_TRUE(testenv::FileContents(MapFile(0)) == theirs.map) << "B's map stays, byte for byte";
        EXPECT_EQ(SlotTitle(0), "Their map");
        EXPECT_TRUE(unsaved) << "A's map is in no file";
      } else {
        EXPECT_TRUE(SlotHasTreesAt(0, 6, 7));
        EXPECT_EQ(SlotTitle(0), "Mine");
        EXPECT_FALSE(unsaved);
      }
      if (HasFailure()) return;
    }
  }
}

// What worked stays: a row the list showed empty and still empty, or
// holding the map this window loaded and nobody saved since, is saved
// into with no question.
TEST_F(TwoWindowsTest, ASaveIntoARowAsTheListShowedItAsksNothing) {
  for (const bool loadedFirst : {false, true}) {
    SCOPED_TRACE(loadedFirst ? "a row A loaded" : "a row shown empty");
    EditAndOpenTheSaveList(loadedFirst);
    Click(kFirstMapSlot);
    Type("Mine\r");
    Until([&] { return Screen().PrintedContains("Map saved in slot 0: Mine"); });
    RunScreen();
    EXPECT_FALSE(Screen().PrintedContains(kWriteOverAsked));
    EXPECT_TRUE(SlotHasTreesAt(0, 6, 7));
    EXPECT_EQ(SlotTitle(0), "Mine");
  }
}

// A slot 999 that cannot be written (here a folder stands in its map's
// place) fails every automatic save: the standing line says so, and no
// longer that the slot is saved to every five minutes.
TEST_F(UnsavedWorkTest, TheStandingLineSaysTheAutomaticSaveIsFailing) {
  char path[kSavePathSize];
  SavePath(path, SAVE_MAP, kMapAutoSaveSlot, 0);
  std::filesystem::create_directories(ResolvePath(path));
  bool onBefore = false, failing = false, claimedOn = true;
  PaintTrees({{6, 7}});
  Do([&] { onBefore = StandingLineSays(kAutoSaveOn); });
  IdleFiveMinutes();
  Do([&] {
    Screen().ClearPrinted();
    gPendingKey = 0;
  });
  WaitFor(kNextPage);
  Click(kZoomIn);  // a rebuild of the message bar
  WaitFor(kNextPage);
  Do([&] {
    failing = StandingLineSays("Automatic save is FAILING");
    claimedOn = StandingLineSays(kAutoSaveOn);
  });
  RunScreen();
  std::filesystem::remove(ResolvePath(path));
  EXPECT_TRUE(onBefore) << "before a save has failed";
  EXPECT_TRUE(failing);
  EXPECT_FALSE(claimedOn);
}

class MainMenuUnsavedTest : public UnsavedWorkTest {
 protected:
  void RunMenu() {
    RunPlan();
    EditorMainMenu();
    EXPECT_TRUE(Screen().Errors().empty());
    EXPECT_FALSE(gaveUp_);
  }
  // A start of the menu, left at once by EXIT: its line on the slot a close
  // kept its map in, empty when it says none.
  std::string NextStartSays() {
    plan_.clear();
    Screen().ClearPrinted();
    WaitForCaption("Edit map");
    Click(kMenuExit);
    RunMenu();
    for (const auto& p : Screen().Printed())
      if (p.text.find("kept in map slot") != std::string::npos) return p.text;
    return "";
  }
  // From the menu: the edit screen, slot 999's earlier map kept when
  // `keep999` (its question answered no), trees painted when `edit`, then
  // `close` (the window's button or a signal) while the screen runs. Back
  // in the menu the map counts as kept: the program would have ended.
  void EditThenClose(bool keep999, bool edit, std::function<void()> close) {
    Click(kMenuEditMap);
    if (keep999) Answer(kSlotQuestion, 'n');
    WaitFor(kNextPage);
    if (edit) PaintTrees({{6, 7}});
    Do(std::move(close));
    WaitFor(kNextPage);
    Click(kQuit);
    WaitForCaption("Edit map");
    Do([] { NoteMapKept(); });
  }
};

// EXIT after an edit asks, as the game's own map edit screen does; no stays
// in the menu, yes leaves. With nothing changed EXIT leaves at once.
TEST_F(MainMenuUnsavedTest, ExitAsksWhileTheMapHasUnsavedChanges) {
  int questions = 0;
  WaitForCaption("Edit map");
  Click(kMenuExit);  // nothing changed yet: no question
  RunMenu();
  EXPECT_FALSE(Screen().PrintedContains("exit and lose the changes? Y/N"));

  plan_.clear();
  WaitForCaption("Edit map");
  Click(kMenuEditMap);
  PaintTrees({{6, 7}});
  Click(kQuit);
  WaitForCaption("Edit map");
  Click(kMenuExit);
  Answer("exit and lose the changes? Y/N", 'n');
  WaitForCaption("Edit map");
  Do([&] { ++questions; });
  Click(kMenuExit);
  Answer("exit and lose the changes? Y/N", 'y');
  RunMenu();
  EXPECT_EQ(questions, 1) << "no kept the menu";
}

// A map the quick save kept in slot 999 is kept: EXIT leaves without a
// question, until the next edit. It used to ask whatever slot 999 held.
TEST_F(MainMenuUnsavedTest, AMapTheQuickSaveKeptLeavesWithoutAQuestionUntilTheNextEdit) {
  WaitForCaption("Edit map");
  Click(kMenuEditMap);
  PaintTrees({{6, 7}});
  Click(kQuickSave);
  WaitFor(kNextPage);
  PaintTrees({{8, 7}});
  Click(kQuit);
  WaitForCaption("Edit map");
  Click(kMenuExit);
  Answer("exit and lose the changes? Y/N", 'n');
  WaitForCaption("Edit map");
  Click(kMenuEditMap);
  WaitFor(kNextPage);
  Click(kQuickSave);
  WaitFor(kNextPage);
  Click(kQuit);
  WaitForCaption("Edit map");
  Do([&] { Screen().ClearPrinted(); });
  Click(kMenuExit);
  RunMenu();
  EXPECT_FALSE(Screen().PrintedContains("exit and lose the changes? Y/N")) << "slot 999 holds the map";
  EXPECT_TRUE(Slot999HasTreesAt(8, 7));
}

// A close of the window (or SIGTERM) keeps a map with changes not saved:
// in slot 999 where the automatic save may write it, else in the nearest
// free slot below it, so the earlier map the user kept there stays; a map
// with nothing unsaved is not written. The next start says where it went.
// The close used to end the program with nothing written.
TEST_F(MainMenuUnsavedTest, AClosingKeepsTheMapAndTheNextStartSaysWhere) {
  const struct {
    const char* what;
    bool earlierIn999;
    bool edited;
    int keptIn;  // -1: nothing written
  } cases[] = {
      {"slot 999 free", false, true, 999},
      {"an earlier map kept in slot 999", true, true, 998},
      {"nothing changed", false, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int slot : {999, 998}) {
      char path[kSavePathSize];
      std::string map = SavePath(path, SAVE_MAP, slot, 0), title = map;
      title.replace(title.size() - 3, 3, "cmt");  // the title beside the map
      for (const std::string& file : {map, title}) std::filesystem::remove(ResolvePath(file));
    }
    if (c.earlierIn999) StoreMap(kMapAutoSaveSlot, 3, 3, "Kept work");
    ForgetFileNote(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    plan_.clear();
    Screen().ClearPrinted();
    WaitForCaption("Edit map");
    EditThenClose(c.earlierIn999, c.edited, [] { KeepWorkOnClose(); });
    Click(kMenuExit);
    RunMenu();
    if (c.earlierIn999) {
      EXPECT_TRUE(Slot999HasTreesAt(3, 3)) << "the earlier map stays";
    }
    for (int slot : {999, 998})
      EXPECT_EQ(KeptOnClosingIn(slot), slot == c.keptIn) << "slot " << slot;
    if (c.keptIn < 0) continue;
    ASSERT_TRUE(LoadContainer(SAVE_MAP, c.keptIn, 0, kMapChunks));
    EXPECT_TRUE(TreesIn(6, 7)) << "the map as it stood";

    ClearMapTerrain();
    EXPECT_NE(NextStartSays().find("kept in map slot " + std::to_string(c.keptIn)),
              std::string::npos);
  }
}

// Window B saved its map in slot 0; then window A saved its own there (or
// the slot's map was removed). B's map is in no file: B's close keeps it,
// as it keeps any map with changes no file holds. It used to say "Map
// unchanged ... nothing kept on closing", and B's map was lost. A slot as
// B saved it leaves nothing to keep, as before.
TEST_F(MainMenuUnsavedTest, AWindowWhoseSavedMapWasReplacedKeepsItOnClosing) {
  const AnotherWindowsMap theirs = MadeByAnotherWindow();
  const struct {
    const char* what;
    std::function<void()> since;
    bool kept;
  } cases[] = {
      {"another window saved over it", [&] { SaveAsAnotherWindow(0, theirs); }, true},
      {"its map was removed", [&] { std::filesystem::remove(MapFile(0)); }, true},
      {"the slot as B saved it", [] {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlotsFrom(0);
    ForgetFileNote(AutoSaveSlotFile());
    plan_.clear();
    Screen().ClearPrinted();
    WaitForCaption("Edit map");
    Click(kMenuEditMap);
    PaintTrees({{6, 7}});
    Click(kSaveMap);
    WaitForCaption("-- Empty --");
    Click(kFirstMapSlot);
    Type("Copse\r");
    Until([&] { return Screen().PrintedContains("Map saved in slot 0: Copse"); });
    Do(c.since);
    Do([] { KeepWorkOnClose(); });
    WaitFor(kNextPage);
    Click(kQuit);
    WaitForCaption("Edit map");
    Do([] { NoteMapKept(); });
    Click(kMenuExit);
    RunMenu();
    EXPECT_EQ(KeptOnClosingIn(kMapAutoSaveSlot), c.kept);
    if (c.kept) {
      EXPECT_TRUE(Slot999HasTreesAt(6, 7)) << "B's map as it stood";
    }
  }
}

// A change another program left stopped in the game folder is put right as
// the editor starts, and its menu says which.
TEST_F(MainMenuUnsavedTest, TheMenuSaysWhatTheStartPutRight) {
  const std::filesystem::path scenarios = std::filesystem::current_path() / "scenarios";
  stopped::LaySlots(scenarios);
  stopped::PrepareChange(scenarios);
  const auto before = stopped::Snapshot(scenarios);
  stopped::StopAt(3, [&] { stopped::RunChange(scenarios); });
  // The start takes this test's folder as the game folder, and what it
  // found stands for the menus after: both are given back.
  char keptFolder[sizeof gGameFolder];
  std::memcpy(keptFolder, gGameFolder, sizeof keptFolder);
  StartShell();
  std::memcpy(gGameFolder, keptFolder, sizeof keptFolder);
  EXPECT_EQ(stopped::Snapshot(scenarios), before);
  WaitForCaption("Edit map");
  Click(kMenuExit);
  RunMenu();
  SetStoppedChangesFound("");
  EXPECT_TRUE(Screen().PrintedContains(stopped::kUndone));
}

// A line of what the start put right that is wider than the menu's panel
// is broken at spaces within it, every word of it shown. Such a line used
// to run past the panel, and off the screen.
TEST_F(MainMenuUnsavedTest, TheLinesOfWhatTheStartPutRightStayWithinThePanel) {
  const std::string text =
      "These files could not be put right; it is tried again at the next start:\n"
      "  scenarios/a folder with a rather long name/and another below it/and a third "
      "one/tqscn012.dat: "
      "Permission denied";
  SetStoppedChangesFound(text);
  // Fonts that measure their text: the menu's own are not loaded here.
  const void* keptFonts[] = {gTqFont1, gTqFont4, gFont1};
  gTqFont1 = gTqFont4 = gFont1 = Screen().font();
  screentest::TextRecorder recorder;
  WaitForCaption("Edit map");
  Click(kMenuExit);
  RunMenu();
  SetStoppedChangesFound("");
  gTqFont1 = keptFonts[0];
  gTqFont4 = keptFonts[1];
  gFont1 = keptFonts[2];
  // The menu's panel, within its frame, in the pixels of the menu's pane.
  constexpr int kPanelRight = 630, kPanelBottom = 470;
  std::string shown;
  std::set<std::pair<int, int>> lines;
  for (const auto& d : recorder.Texts()) {
    if (d.pane != 5 || d.inPane.y0 < 390) continue;                  // below the menu's buttons
    if (!lines.insert({d.inPane.x0, d.inPane.y0}).second) continue;  // drawn again
    EXPECT_LE(d.inPane.x1, kPanelRight) << d.inPane.Describe();
    EXPECT_LE(d.inPane.y1, kPanelBottom) << d.inPane.Describe();
    shown += (shown.empty() ? "" : " ") + d.inPane.what;
  }
  std::string words;
  for (std::istringstream in(text); in;) {
    std::string word;
    if (in >> word) words += (words.empty() ? "" : " ") + word;
  }
  EXPECT_EQ(shown, words) << "every word is shown";
}

// Whatever a stranger wrote in the damaged records of every folder, and
// whatever else the start has to tell, the few lines below the menu's
// buttons name each folder's state, within the panel and no word cut
// short, at each screen size. Only the first showed, with "and 2 more".
TEST_F(MainMenuUnsavedTest, TheMenuNamesEachDamagedFolderWhateverItsRecordSays) {
  const void* keptFonts[] = {gTqFont1, gTqFont4, gFont1};
  gTqFont1 = gTqFont4 = gFont1 = Screen().font();
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    ScreenSize(width, height);
    SetStoppedChangesFound(stopped::ThreeStrangeDamagedFolders(gGameFolder));
    screentest::TextRecorder recorder;
    plan_.clear();
    WaitForCaption("Edit map");
    Click(kMenuExit);
    RunMenu();
    SetStoppedChangesFound("");
    constexpr int kPanelRight = 630, kPanelBottom = 470;
    std::vector<std::string> lines;
    std::set<std::pair<int, int>> at;
    std::string all;
    for (const auto& d : recorder.Texts()) {
      if (d.pane != 5 || d.inPane.y0 < 390) continue;
      if (!at.insert({d.inPane.x0, d.inPane.y0}).second) continue;
      EXPECT_LE(d.inPane.x1, kPanelRight) << d.inPane.Describe();
      EXPECT_LE(d.inPane.y1, kPanelBottom) << d.inPane.Describe();
      lines.push_back(d.inPane.what);
      all += d.inPane.what + "\n";
    }
    for (const char* folder : stopped::kDamagedFolderNames)
      EXPECT_NE(all.find(folder), std::string::npos) << folder << " in\n" << all;
    EXPECT_EQ(stopped::CutMidWord(lines), std::vector<std::string>{}) << all;
  }
  gTqFont1 = keptFonts[0];
  gTqFont4 = keptFonts[1];
  gFont1 = keptFonts[2];
}

// A close by the window's button, where slot 999 keeps an earlier map the
// user chose to keep, asks as EXIT does: no keeps the editor running, yes
// lets the changes go and nothing is written. A signal cannot be answered:
// it asks nothing and the map is kept beside slot 999.
// A close meets the editor in its screen's message pump, not within a step
// of the plan: the probe message stands in for WM_CLOSE there. With wParam 0
// it goes through the window procedure (whose default handling, after a
// yes, would end the program); with 1 it runs the question and the keeper.
constexpr uint32_t kCloseProbe = 0x8001;
bool gCloseGoesOn = false;

intptr_t CloseProbeProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message != kCloseProbe) return SalDefaultWindowProc(window, message, wParam, lParam);
  if (wParam == 0) {
    gCloseGoesOn = EditorWindowProc(window, WM_CLOSE, 0, 0) == 0;
  } else {
    gCloseGoesOn = !EditorMayClose(true);
    KeepWorkOnClose();
  }
  return 0;
}

TEST_F(MainMenuUnsavedTest, AWindowCloseAsksAsExitDoesWhereSlot999KeepsAnEarlierMap) {
  SalSetWindowProc(CloseProbeProc);
  for (const int answer : {'n', 'y'}) {
    SCOPED_TRACE(answer == 'y' ? "yes" : "no");
    StoreMap(kMapAutoSaveSlot, 3, 3, "Kept work");
    ForgetFileNote(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    gCloseGoesOn = answer == 'y';
    plan_.clear();
    bool signalEnds = false;
    WaitForCaption("Edit map");
    Click(kMenuEditMap);
    Answer(kSlotQuestion, 'n');
    PaintTrees({{6, 7}});
    Do([&] {
      signalEnds = EditorMayClose(false);
      SalPostMessage(kCloseProbe, answer == 'y' ? 1 : 0, 0);
    });
    Answer("exit and lose the changes? Y/N", answer);
    WaitFor(kNextPage);
    Click(kQuit);
    WaitForCaption("Edit map");
    Click(kMenuExit);
    Answer("exit and lose the changes? Y/N", 'y');
    RunMenu();
    EXPECT_TRUE(signalEnds) << "a signal asks nothing";
    EXPECT_EQ(gCloseGoesOn, answer == 'n');
    for (int slot : {999, 998}) EXPECT_FALSE(KeptOnClosingIn(slot)) << "slot " << slot;
    EXPECT_TRUE(Slot999HasTreesAt(3, 3));
  }
  SalSetWindowProc(nullptr);
}

// With the automatic save on and slot 999 unwritable (its map made
// read-only, or a folder at its name), a close keeps the map in the nearest
// free slot below, passing over a slot that holds a map of the user's; the
// window's button asks nothing then, and the next start names that slot.
// Both used to lose the map: SIGTERM kept nothing, the button could only
// offer to exit and lose the changes.
TEST_F(MainMenuUnsavedTest, ACloseKeepsTheMapBelowASlot999ThatCannotBeWritten) {
  SalSetWindowProc(CloseProbeProc);
  char path[kSavePathSize];
  const std::string map999 = SavePath(path, SAVE_MAP, kMapAutoSaveSlot, 0);
  const std::string blocked997 = ResolvePath(SavePath(path, SAVE_MAP, 997, 0)) + ".tmp";
  // A link at slot 999's map to where nothing is: the close keeps the map
  // of its own accord, and writes nothing through it.
  testenv::TempDir outside;
  const std::filesystem::path linkTarget = outside.path() / "not yet";
  const struct {
    const char* what;
    bool readOnly;  // else a folder (or the link) stands at the map's name
    bool byButton;  // else a signal
    bool blocked;   // slot 997 cannot be written: a folder stands where its file is written first
    int keptIn;
    bool link = false;
  } cases[] = {
      {"a read-only map in slot 999, a signal", true, false, false, 997},
      {"a read-only map in slot 999, the window's button", true, true, false, 997},
      {"a folder at slot 999's map, a signal", false, false, false, 997},
      {"a folder at slot 999's map, the window's button", false, true, false, 997},
      {"a folder at slot 999's map, slot 997 blocked, a signal", false, false, true, 996},
      {"a link to nothing at slot 999's map, a signal", false, false, false, 997, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlotsFrom(995);
    std::filesystem::remove_all(blocked997);
    if (c.blocked) std::filesystem::create_directories(blocked997 + "/blocked");
    StoreMap(998, 3, 3, "Kept work");
    if (c.readOnly) {
      StoreMap(kMapAutoSaveSlot, 4, 4, "AUTO-SAVE MAP 999");
      std::filesystem::permissions(ResolvePath(map999), std::filesystem::perms::owner_read);
    } else if (c.link) {
      std::filesystem::create_symlink(linkTarget, ResolvePath(map999));
    } else {
      std::filesystem::create_directories(ResolvePath(map999));
    }
    // This run's own automatic save wrote the read-only map.
    if (c.readOnly)
      NoteFileAsItStands(AutoSaveSlotFile());
    else
      ForgetFileNote(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    gCloseGoesOn = true;
    plan_.clear();
    Screen().ClearPrinted();
    WaitForCaption("Edit map");
    if (c.byButton)
      EditThenClose(false, true, [] { SalPostMessage(kCloseProbe, 1, 0); });
    else
      EditThenClose(false, true, [] { KeepWorkOnClose(); });
    Click(kMenuExit);
    RunMenu();
    if (c.byButton) {
      EXPECT_FALSE(gCloseGoesOn) << "the window closes";
    }
    EXPECT_FALSE(Screen().PrintedContains("lose the changes? Y/N")) << "nothing is asked";
    EXPECT_TRUE(SlotHasTreesAt(c.keptIn, 6, 7)) << "the map as it stood";
    EXPECT_TRUE(KeptOnClosingIn(c.keptIn));
    EXPECT_TRUE(SlotHasTreesAt(998, 3, 3)) << "the user's map stays";
    EXPECT_EQ(SlotTitle(998), "Kept work");
    if (c.readOnly) {
      EXPECT_TRUE(Slot999HasTreesAt(4, 4)) << "the read-only map stays";
      std::filesystem::permissions(ResolvePath(map999), std::filesystem::perms::owner_all);
    } else if (c.link) {
      EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(ResolvePath(map999))));
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(linkTarget))) << "nothing written through";
      std::filesystem::remove(ResolvePath(map999));
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(ResolvePath(map999)));
    }

    EXPECT_NE(NextStartSays().find("kept in map slot " + std::to_string(c.keptIn)),
              std::string::npos);
  }
  EmptySlotsFrom(995);
  std::filesystem::remove_all(blocked997);
  SalSetWindowProc(nullptr);
}

// The next start names the slot the last close kept its map in, once: not
// again at the start after, nor after a run that ended by EXIT. The kept
// maps' titles tell them apart. The start used to name the first slot down
// from 999 titled as kept, the older map, and at every start; both maps
// read "MAP KEPT ON CLOSING".
TEST_F(MainMenuUnsavedTest, TheNextStartNamesTheSlotTheLastCloseKeptInOnce) {
  EmptySlotsFrom(995);
  static std::time_t now = 1000000000;
  const auto keptClock = gKeptOnClosingClock;
  gKeptOnClosingClock = [] { return now; };
  const struct {
    const char* what;
    bool closes;        // else EXIT ends the run
    const char* named;  // by the start of this run; null for nothing
  } runs[] = {
      {"the first run, closed", true, nullptr},
      {"the second run, closed", true, "kept in map slot 999"},
      {"the third run, ended by EXIT", false, "kept in map slot 998"},
      {"the fourth run", false, nullptr},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    // What a new run starts from.
    ForgetFileNote(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    ClearMapTerrain();
    NoteMapKept();
    now += 3600;
    std::vector<std::string> named;
    plan_.clear();
    Screen().ClearPrinted();
    WaitForCaption("Edit map");
    Do([&] {
      for (const auto& p : Screen().Printed())
        if (p.text.find("kept in map slot") != std::string::npos) named.push_back(p.text);
    });
    // Slot 999 holds the first run's map: the second run keeps it.
    if (run.closes)
      EditThenClose(KeptOnClosingIn(kMapAutoSaveSlot), true, [] { KeepWorkOnClose(); });
    Click(kMenuExit);
    RunMenu();
    if (run.named) {
      ASSERT_FALSE(named.empty());
      for (const std::string& line : named)
        EXPECT_NE(line.find(run.named), std::string::npos) << line;
    } else {
      EXPECT_TRUE(named.empty()) << named.front();
    }
  }
  EXPECT_TRUE(KeptOnClosingIn(999));
  EXPECT_TRUE(KeptOnClosingIn(998));
  EXPECT_NE(SlotTitle(999), SlotTitle(998)) << "the titles tell the kept maps apart";
  gKeptOnClosingClock = keptClock;
  EmptySlotsFrom(995);
}

// The record of the slot a close kept its map in is read as a stranger's
// file: anything but a short plain file naming a map slot whose title says
// a close kept its map there names nothing, and a record that is no plain
// file (a fifo here, which would hold a plain open for good) is left as it
// is. A plain record goes once read.
TEST_F(MainMenuUnsavedTest, AStrangersRecordOfTheSlotKeptOnClosingNamesNothing) {
  const std::string record = ResolvePath("maps") + "/.mapwright-kept-on-closing";
  const struct {
    const char* what;
    const char* text;  // null: a fifo
    int named;         // -1: nothing
  } cases[] = {
      {"slot 997, kept on closing", "997\n", 997},
      {"slot 996, a map of the user's", "996\n", -1},
      {"no number", "997abc\n", -1},
      {"no map slot", "99999\n", -1},
      {"a fifo", nullptr, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlotsFrom(995);
    StoreMap(997, 3, 3, (std::string(kKeptOnClosingTitle) + " 2001-09-09 03:46:40").c_str());
    StoreMap(996, 3, 3, "Hill country");
    std::filesystem::remove(record);
    if (c.text)
      std::ofstream(record) << c.text;
    else
      ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
    const std::string said = NextStartSays();
    EXPECT_EQ(said.empty(), c.named < 0) << said;
    if (c.named >= 0) {
      EXPECT_NE(said.find("kept in map slot " + std::to_string(c.named)), std::string::npos)
          << said;
    }
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(record)), !c.text)
        << "the fifo stays";
    std::filesystem::remove(record);
  }
  EmptySlotsFrom(995);
}

// The close writes its record only where nothing or a plain file stands at
// the record's name: a stranger's link there is not written through (it
// used to replace the file it points to, outside the maps folder, with the
// slot's number), and a fifo or a folder stays as it is. The map is kept
// all the same, and the next start names nothing.
TEST_F(MainMenuUnsavedTest, ACloseWritesItsRecordOnlyOverNothingOrAPlainFile) {
  namespace fs = std::filesystem;
  const std::string record = ResolvePath("maps") + "/.mapwright-kept-on-closing";
  const fs::path outside = fs::absolute("elsewhere.txt");
  enum Kind { kLink, kFifo, kFolder };
  const struct {
    const char* what;
    Kind kind;
  } cases[] = {{"a link to a file outside", kLink}, {"a fifo", kFifo}, {"a folder", kFolder}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlotsFrom(995);
    fs::remove_all(record);
    std::ofstream(outside) << "the user's own";
    switch (c.kind) {
      case kLink:
        fs::create_symlink(outside, record);
        break;
      case kFifo:
        ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
        break;
      case kFolder:
        fs::create_directories(fs::path(record) / "inside");
        break;
    }
    ForgetFileNote(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    plan_.clear();
    Screen().ClearPrinted();
    WaitForCaption("Edit map");
    EditThenClose(false, true, [] { KeepWorkOnClose(); });
    Click(kMenuExit);
    RunMenu();
    EXPECT_TRUE(SlotHasTreesAt(kMapAutoSaveSlot, 6, 7)) << "the map is kept";
    EXPECT_TRUE(KeptOnClosingIn(kMapAutoSaveSlot));
    EXPECT_EQ(testenv::FileContents(outside), "the user's own");
    const fs::file_status status = fs::symlink_status(record);
    EXPECT_EQ(fs::is_symlink(status), c.kind == kLink);
    EXPECT_EQ(fs::is_fifo(status), c.kind == kFifo);
    EXPECT_EQ(fs::is_directory(status), c.kind == kFolder);
    if (c.kind == kFolder) {
      EXPECT_TRUE(fs::is_directory(fs::path(record) / "inside"));
    }
    EXPECT_EQ(NextStartSays(), "");
  }
  fs::remove_all(record);
  fs::remove(outside);
  EmptySlotsFrom(995);
}

// However many free slots below 999 cannot be written for something of the
// user's at the names their files are first written under, the close keeps
// the map in the first slot below them. Folders at the slots' own names in
// another case of their letters take the slots, as a map there would. Eight
// such slots in a row used to make the close keep nothing.
TEST_F(MainMenuUnsavedTest, SlotsBlockedBelow999DoNotStopTheKeep) {
  namespace fs = std::filesystem;
  char path[kSavePathSize];
  const std::string map999 = ResolvePath(SavePath(path, SAVE_MAP, kMapAutoSaveSlot, 0));
  const struct {
    const char* what;
    bool upperCase;  // else a folder at the name the map is first written under
  } cases[] = {{"folders at the temporary names", false},
               {"folders at the names in capitals", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySlotsFrom(985);
    std::vector<std::string> blocked;
    for (int slot = 988; slot <= 998; ++slot) {
      std::string name = ResolvePath(SavePath(path, SAVE_MAP, slot, 0));
      if (c.upperCase) {
        for (size_t i = name.rfind('/') + 1; i < name.size(); ++i)
          name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
      } else {
        name += ".tmp";
      }
      fs::create_directories(name + "/inside");
      blocked.push_back(name);
    }
    fs::create_directories(map999);
    NoteFileAsItStands(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    plan_.clear();
    Screen().ClearPrinted();
    WaitForCaption("Edit map");
    EditThenClose(false, true, [] { KeepWorkOnClose(); });
    Click(kMenuExit);
    RunMenu();
    EXPECT_TRUE(SlotHasTreesAt(987, 6, 7)) << "the map as it stood, in slot 987";
    EXPECT_TRUE(KeptOnClosingIn(987));
    for (const std::string& name : blocked) EXPECT_TRUE(fs::is_directory(name + "/inside")) << name;
    EXPECT_NE(NextStartSays().find("kept in map slot 987"), std::string::npos);
    for (const std::string& name : blocked) fs::remove_all(name);
    fs::remove_all(map999);
  }
  EmptySlotsFrom(985);
}

// A close by the window's button where no slot can keep the map (the maps
// folder is a file here) asks as EXIT does: no keeps the editor running
// with its title.
TEST_F(MainMenuUnsavedTest, AWindowCloseAsksWhereNoSlotCanKeepTheMap) {
  SalSetWindowProc(CloseProbeProc);
  std::filesystem::rename("maps", "maps kept");
  std::ofstream("maps") << "not a folder";
  NoteFileAsItStands(AutoSaveSlotFile());
  gCloseGoesOn = false;
  std::string title;
  WaitForCaption("Edit map");
  Click(kMenuEditMap);
  WaitFor(kNextPage);
  PaintTrees({{6, 7}});
  Do([&] {
    std::snprintf(gMapTitle, sizeof gMapTitle, "%s", "Wooded rise");
    SalPostMessage(kCloseProbe, 1, 0);
  });
  Answer("Map could NOT be kept in slot 999 or below - exit and lose the changes? Y/N", 'n');
  WaitFor(kNextPage);
  Do([&] { title = gMapTitle; });
  Click(kQuit);
  WaitForCaption("Edit map");
  Click(kMenuExit);
  Answer("exit and lose the changes? Y/N", 'y');
  RunMenu();
  std::filesystem::remove("maps");
  std::filesystem::rename("maps kept", "maps");
  SalSetWindowProc(nullptr);
  EXPECT_TRUE(gCloseGoesOn) << "no keeps the editor running";
  EXPECT_EQ(title, "Wooded rise");
}

// A close while the editor still makes its first map (the location's box
// waits a moment on the way) finds no map of the user's: a signal keeps
// nothing, the window's button asks nothing, and slot 999 stays free. Such
// a close used to keep the half-made map as the user's work.
TEST_F(MainMenuUnsavedTest, ACloseBeforeTheFirstMapIsMadeKeepsNothing) {
  const struct {
    const char* what;
    bool byButton;
  } cases[] = {{"a signal", false}, {"the window's button", true}};
  char path[kSavePathSize];
  SavePath(path, SAVE_MAP, kMapAutoSaveSlot, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(ResolvePath(path));
    ForgetFileNote(AutoSaveSlotFile());
    gAutoSaveSlotAsked = false;
    bool menuShown = true, mayEnd = false;
    plan_.clear();
    Screen().ClearPrinted();
    Do([&] {
      menuShown = ButtonShown(kMenuExit);
      if (c.byButton)
        mayEnd = EditorMayClose(true);
      else
        KeepWorkOnClose();
    });
    WaitForCaption("Edit map");
    Click(kMenuExit);
    RunMenu();
    EXPECT_FALSE(menuShown) << "the close came before the menu";
    if (c.byButton) {
      EXPECT_TRUE(mayEnd);
    }
    EXPECT_FALSE(Screen().PrintedContains("exit and lose the changes? Y/N"));
    EXPECT_FALSE(std::filesystem::exists(ResolvePath(path))) << "slot 999 written";
  }
}

// The main menu's Load map asks too, and no keeps the edited map.
TEST_F(MainMenuUnsavedTest, LoadMapAsksWhileTheMapHasUnsavedChanges) {
  StoreMap(0, 3, 3, "Wooded rise");
  bool trees = false;
  WaitForCaption("Edit map");
  Click(kMenuEditMap);
  PaintTrees({{6, 7}});
  Click(kQuit);
  WaitForCaption("Edit map");
  Click(kMenuLoadMap);
  Answer("load another and lose the changes? Y/N", 'n');
  WaitForCaption("Edit map");
  Do([&] { trees = TreesIn(6, 7); });
  Click(kMenuExit);
  Answer("exit and lose the changes? Y/N", 'y');
  RunMenu();
  EXPECT_TRUE(trees);
}

}  // namespace
}  // namespace mwflowtest
