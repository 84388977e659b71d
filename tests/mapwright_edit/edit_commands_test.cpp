// The MAP EDIT screen's commands and keys: which of them push an undo slot,
// the selection column, the map location prompt, fills, the height and
// fill-range prompts, the palm-tree switch and the quick save to slot 999.
#include "mapwright/edit_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/known_files.h"
#include "formats/winpath.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "mapwright/edit_screen.h"
#include "runtime/memory_pool.h"
#include "save/save_container.h"
#include "screens/slot_screens.h"
#include "tests/mapwright_edit/edit_fixture.h"
#include "tests/support/outside_save.h"
#include "tests/support/test_env.h"
#include "ui/map_draw.h"
#include "ui/panes.h"
#include "world/scenario.h"

namespace mwedittest {
namespace {

class CommandTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    keptEditorMode_ = gEditorMode;
    keptRiverWidth_ = gPresetRiverWidth;
    gEditorMode = 1;
    gPresetRiverWidth = 5;  // the generator asks for no width
    state_ = EditScreenState{};
    state_.groundTypeAtEntry = gScenario.groundType;
  }
  void TearDown() override {
    gEditorMode = keptEditorMode_;
    gPresetRiverWidth = keptRiverWidth_;
    EditTest::TearDown();
  }
  // Pushes made while the call ran.
  static int Pushes(const std::function<void()>& run) {
    const int before = UndoRing.write;
    run();
    return (UndoRing.write - before + kUndoSlots) % kUndoSlots;
  }
  static int Count(uint32_t flag) { return CountFlag(flag); }
  // Each key once its question is on screen and a frame later, when the
  // screen waits for it: a key fed earlier would be dropped by the wait.
  void Answer(std::vector<std::pair<std::string, int>> answers) {
    if (answers.empty()) return;
    harness.ThenCall([this, answers]() mutable {
      if (!harness.PrintedContains(answers.front().first)) {
        Answer(answers);
        return;
      }
      harness.ThenCall([] {}).ThenKey(answers.front().second);
      answers.erase(answers.begin());
      Answer(answers);
    });
  }

  EditScreenState state_;

 private:
  uint8_t keptEditorMode_ = 0;
  int16_t keptRiverWidth_ = 0;
};

TEST_F(CommandTest, CommandsThatChangeTheMapPushAnUndoSlotFirst) {
  struct Case {
    const char* what;
    int id;   // a button, or 0 for the key
    int key;  // the key when id is 0
    const char* typed;  // typed at a prompt, or the answers to the questions
    int pushes;
    std::function<void()> before;
    std::vector<std::string> questions = {};
  };
  const auto select = [] { Select(3, 3, 6, 6); };
  const auto copied = [] {
    Select(3, 3, 6, 6);
    CopySelection(false);
    ResetSelection();
  };
  const auto trees = [this] { state_.tool = 13; };
  const auto stream = [this] { state_.tool = 16; };
  const Case cases[] = {
      {"cut", 343, 0, "", 0, select},
      {"copy", 342, 0, "", 0, select},
      {"paste", 349, 0, "y", 1, copied, {"Paste here?"}},
      {"paste refused", 349, 0, "n", 0, copied, {"Paste here?"}},
      {"clear the selection", 352, 0, "y", 1, select, {"CLEAR All terrain"}},
      {"clear the selection refused", 352, 0, "n", 0, select, {"CLEAR All terrain"}},
      {"selection damage", 353, 0, "y", 1, select, {"from the Selection"}},
      {"map damage", 351, 0, "y", 1, {}, {"from the Map"}},
      {"map damage refused", 351, 0, "n", 0, {}, {"from the Map"}},
      {"erase", 27, 0, "y", 1, {}, {"Erase the Map"}},
      {"erase refused", 27, 0, "n", 0, {}, {"Erase the Map"}},
      {"streams to rivers", 20, 0, "y3", 1, {}, {"convert all streams", "NOTE: Rivers"}},
      {"streams to rivers refused", 20, 0, "n", 0, {}, {"convert all streams"}},
      {"beach", 21, 0, "l", 1, {}, {"Make a beach"}},
      {"beach, another key", 21, 0, "x", 0, {}, {"Make a beach"}},
      {"city grid", 23, 0, "2\r", 1, {}},
      {"fill with trees", 111, 0, "", 1, trees},
      {"fill with the stream tool", 111, 0, "", 0, stream},
      {"fill range", 112, 0, "7\r", 0, {}},
      {"map location, Escape", 347, 0, "\x1b", 1, {}},
      {"random map", 348, 0, "", 1, {}},
      {"snapshot", 334, 0, "", 0, {}},
      {"undo", 335, 0, "", 0, {}},
      {"redo", 336, 0, "", 0, {}},
      {"select", 345, 0, "", 0, {}},
      {"mark", 339, 0, "", 0, {}},
      {"set", 340, 0, "", 0, {}},
      {"stop", 341, 0, "", 0, {}},
      {"all", 344, 0, "", 0, {}},
      {"clear cursor", 350, 0, "", 0, {}},
      {"zoom in", 2, 0, "", 0, {}},
      {"next page", 300, 0, "", 0, {}},
      {"palm trees", 121, 0, "", 0, {}},
      {"clear map text", 0, '#', "y", 1, {}, {"Clear all map text"}},
      {"clear map text refused", 0, '#', "n", 0, {}, {"Clear all map text"}},
      {"hex height", 0, '*', "\x1b", 1, {}},
      {"hex sides", 0, '.', "", 0, {}},
      {"victory hexes", 0, '/', "", 0, {}},
      {"house lock", 0, ';', "", 0, {}},
      {"map text", 0, 'm', "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewMap(kWidth, kHeight, 1);
    ResetSelection();
    Cursor(10, 10);
    state_ = EditScreenState{};
    harness.Reset();
    if (c.before) c.before();
    if (c.questions.empty()) {
      harness.ThenType(c.typed);
    } else {
      std::vector<std::pair<std::string, int>> answers;
      for (size_t i = 0; i < c.questions.size(); ++i) answers.emplace_back(c.questions[i], c.typed[i]);
      Answer(answers);
    }
    bool known = false;
    const int pushes = Pushes([&] { known = c.id ? RunEditCommand(state_, c.id) : RunEditKey(state_, c.key); });
    EXPECT_TRUE(known);
    EXPECT_EQ(pushes, c.pushes);
    EXPECT_TRUE(harness.ScriptDone());
    EXPECT_FALSE(harness.GaveUp());
  }
  // Tools and Enter are the screen's.
  EXPECT_FALSE(RunEditCommand(state_, 13));
  EXPECT_FALSE(RunEditCommand(state_, 38));
  EXPECT_FALSE(RunEditKey(state_, 13));
  EXPECT_FALSE(RunEditKey(state_, 'q'));
}

TEST_F(CommandTest, UndoRightAfterACutGoesBackBeforeThePreviousChange) {
  Furnish(4, 4, 11);
  PushUndoSlot();  // entering the screen
  PushUndoSlot();  // a tool click, before it changes the map
  Furnish(12, 12, 22);
  Select(3, 3, 5, 5);
  ASSERT_TRUE(RunEditCommand(state_, 343));
  EXPECT_TRUE(LevelGround(4, 4));
  ASSERT_TRUE(RunEditCommand(state_, 335));
  EXPECT_TRUE(Furnished(4, 4, 11));
  EXPECT_FALSE(Furnished(12, 12, 22));
  EXPECT_TRUE(state_.rebuild);
}

TEST_F(CommandTest, TheSelectionColumnCopiesAndPastesARectangle) {
  ASSERT_TRUE(RunEditCommand(state_, 345));
  EXPECT_TRUE(gSelection.marking);
  EXPECT_TRUE(state_.wipePanel);
  for (int x = 3; x <= 6; ++x)
    for (int y = 3; y <= 5; ++y) Furnish(x, y, x * 10 + y);
  Cursor(3, 3);
  RunEditCommand(state_, 339);
  Cursor(6, 5);
  RunEditCommand(state_, 340);
  EXPECT_TRUE(gSelection.complete);
  state_ = EditScreenState{};
  RunEditCommand(state_, 342);
  EXPECT_TRUE(gPasteAvailable);
  EXPECT_FALSE(gSelection.marking);
  EXPECT_EQ(MarkedHexes(), 0);
  EXPECT_TRUE(state_.wipePanel);
  EXPECT_EQ(state_.tool, 6);
  // The top row was odd: pasted at the even row 12 it lands there, and the
  // middle row (now odd) goes half a hex west to keep the shape.
  Cursor(14, 12);
  Answer({{"Paste here? [Y/N]", 'y'}});
  RunEditCommand(state_, 349);
  EXPECT_TRUE(harness.PrintedContains("Paste here? [Y/N]"));
  EXPECT_TRUE(Furnished(14, 12, 33));
  EXPECT_TRUE(Furnished(13, 13, 34));
  EXPECT_TRUE(Furnished(17, 14, 65));
  EXPECT_EQ(MarkedHexes(), 0);
}

TEST_F(CommandTest, MapLocationIsCutTo250AndEscapeOnlyRedraws) {
  gScenario.locationId = 12;
  harness.ThenType("\x1b");
  RunEditCommand(state_, 347);
  EXPECT_EQ(gScenario.locationId, 12);
  EXPECT_TRUE(state_.rebuild);
  EXPECT_TRUE(harness.PrintedContains("Enter map region (0..250) or 500 for the Map Generator: "));

  harness.ThenType("300\r");
  RunEditCommand(state_, 347);
  EXPECT_EQ(gScenario.locationId, kLastLocationWithData);
  EXPECT_EQ(gMaxX, kWidth);
  const char* name = LocationName(kLastLocationWithData);
  EXPECT_TRUE(harness.PrintedContains("using TQ Vosk map location ID #250 -> " + std::string(name ? name : "") +
                                      " \n"));
  EXPECT_EQ(gShowMapLabels, 1);

  // A random map takes every objective off.
  gScenario.objectiveX[4] = 7;
  gScenario.objectiveOwner[4] = 0;
  RunEditCommand(state_, 348);
  for (int i = 0; i < kObjectiveCount; ++i) {
    EXPECT_EQ(gScenario.objectiveX[i], kObjectiveUnset);
    EXPECT_EQ(gScenario.objectiveY[i], kObjectiveUnset);
    EXPECT_EQ(gScenario.objectiveValue[i], 50);
    EXPECT_EQ(gScenario.objectiveOwner[i], 2);
    EXPECT_EQ(Val(gLoc[LOC_OBJECTIVES + i].x), 0);
  }
}

TEST_F(CommandTest, FillSkipsTheLineToolsAndCoversTheRangeWithOthers) {
  for (int16_t tool : {int16_t{14}, int16_t{15}, int16_t{16}}) {
    state_.tool = tool;
    RunEditCommand(state_, 111);
    EXPECT_EQ(Count(HEX_STREAM) + Count(HEX_ROAD) + Count(HEX_PAVED_ROAD), 0);
    EXPECT_EQ(UndoRing.write, 0);
  }
  state_.tool = 13;
  state_.fillRange = 3;
  RunEditCommand(state_, 111);
  EXPECT_EQ(Count(HEX_TREES), 19);
}

TEST_F(CommandTest, HeightAndFillRangeKeepTheirValuesOnEscapeAndOutOfRange) {
  struct Case {
    const char* typed;
    int16_t height;  // after "*"
    int range;       // after Fill Range
  };
  const Case cases[] = {
      {"35\r", 35, 35},  {"\x1b", 35, 35},     {"500\r", 35, 500}, {"1000\r", 35, 500},
      {"-1\r", -1, 500}, {"-9999\r", -1, 500}, {"0\r", 0, 0},
  };
  Cursor(8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    harness.ThenType(c.typed);
    RunEditKey(state_, '*');
    EXPECT_EQ(Val(gBlock[8][8].height), c.height);
    harness.ThenType(c.typed);
    RunEditCommand(state_, 112);
    EXPECT_EQ(state_.fillRange, c.range);
  }
}

TEST_F(CommandTest, PalmTreesSwitchTheGroundTypeAndBack) {
  gScenario.groundType = 2;
  state_.groundTypeAtEntry = 2;
  RunEditCommand(state_, 121);
  EXPECT_TRUE(gPalmTrees);
  EXPECT_EQ(gJungle, 1);
  EXPECT_EQ(gScenario.groundType, 3);
  EXPECT_EQ(gGroundSet, 1);
  RunEditCommand(state_, 121);
  EXPECT_FALSE(gPalmTrees);
  EXPECT_EQ(gJungle, 0);
  EXPECT_EQ(gScenario.groundType, 2);
}

class QuickSaveTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    std::filesystem::create_directory_symlink(testenv::SampleDataDir() / "game data", "game data");
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
  }
  void TearDown() override {
    ForgetFileNote(AutoSaveSlotFile());
    std::filesystem::current_path(kept_);
    CommandTest::TearDown();
  }
  // A map saved in slot 999 before this run (by hand, or by the run that
  // crashed), told apart by its title.
  void EarlierMapInSlot999() {
    std::filesystem::create_directories("maps");
    folder_.Write("maps/tqmap999.dat", "an earlier map");
    std::string title = "Saved by hand";
    title.resize(kSlotTitleSize, '\0');
    folder_.Write("maps/tqmap999.cmt", title);
  }
  static std::string Slot999() { return testenv::FileContents("maps/tqmap999.dat"); }
  static constexpr char kChangedQuestion[] =
      "Map slot 999 was changed by another program since it was loaded or saved here - write over it? Y/N";
  // A map this run saved in slot 999, then saved over by another program
  // in place: same size, same time, only the bytes tell. What it saved.
  std::string SavedHereThenByAnotherProgram() {
    std::filesystem::create_directories("maps");
    Furnish(7, 8, 44);
    EXPECT_TRUE(QuickSaveMap(state_));
    return testenv::ChangeOneByteAsAnotherProgram("maps/tqmap999.dat", Slot999().size() - 1);
  }
  testenv::TempDir folder_;
  std::filesystem::path kept_;
};

TEST_F(QuickSaveTest, QuickSaveWritesSlot999AndTheMapLoaderReadsItBack) {
  // No maps folder: the save fails and says so.
  EXPECT_FALSE(QuickSaveMap(state_));
  EXPECT_TRUE(harness.PrintedContains(" *** AUTO Save to map save slot 999 - FAILED !! *** "));
  EXPECT_TRUE(harness.PrintedContains("cannot write maps/tqmap999.dat"));
  EXPECT_FALSE(std::filesystem::exists("maps/tqmap999.cmt"));

  // A slot that cannot be replaced keeps its map and so its title.
  std::filesystem::create_directories("maps/tqmap999.dat");
  std::string title = "Hill country";
  title.resize(kSlotTitleSize, '\0');
  folder_.Write("maps/tqmap999.cmt", title);
  harness.ClearPrinted();
  EXPECT_FALSE(QuickSaveMap(state_));
  EXPECT_TRUE(harness.PrintedContains(" *** AUTO Save to map save slot 999 - FAILED !! *** "));
  EXPECT_EQ(std::string(testenv::FileContents("maps/tqmap999.cmt").c_str()), "Hill country");
  std::filesystem::remove("maps/tqmap999.dat");

  Furnish(7, 8, 44);
  gRiver[9][9] = 17 * 250 + 3;
  harness.ClearPrinted();
  state_.rebuild = false;
  EXPECT_TRUE(RunEditCommand(state_, 346));
  EXPECT_TRUE(state_.rebuild);
  EXPECT_EQ(UndoRing.write, 0);
  EXPECT_TRUE(harness.PrintedContains("AUTO Saved Map to save slot 999..."));
  EXPECT_TRUE(harness.PrintedContains("Slot 999 is the autosave slot: each autosave overwrites it."));
  EXPECT_FALSE(harness.PrintedContains("FAILED"));
  EXPECT_TRUE(std::filesystem::exists("maps/tqmap999.dat"));
  EXPECT_EQ(std::string(testenv::FileContents("maps/tqmap999.cmt").c_str()), "AUTO-SAVE MAP 999");

  // Another map in hand, then slot 999 chosen on the last page of the
  // game's map list.
  NewMap(30, 26, 1);
  for (int page = 0; page < 39; ++page) harness.ThenClickButton(101);
  harness.ThenClickButton(2 + 24);
  EXPECT_TRUE(LoadMapScreen());
  EXPECT_TRUE(harness.Errors().empty());
  EXPECT_EQ(gMaxX, kWidth);
  EXPECT_EQ(gMaxY, kHeight);
  EXPECT_TRUE(Furnished(7, 8, 44));
  EXPECT_EQ(gRiver[9][9], 17 * 250 + 3);
}

// A failed quick save leaves no word of a save on the message bar beneath
// its box: the bar is wiped to colour 15 and says that the save FAILED.
// "AUTO Saved Map to save slot 999..." and its second line used to stay
// there, under the box that said the save had failed.
TEST_F(QuickSaveTest, AFailedQuickSaveLeavesNoWordOfASaveBeneathItsBox) {
  // No maps folder: the save fails.
  std::set<int> secondLine;
  bool boxUp = false, failedOnBar = false;
  std::function<void()> look = [&] {
    if (!harness.PrintedContains("Press a key to continue")) {
      harness.ThenCall(look);
      return;
    }
    boxUp = true;
    for (const auto& p : harness.Printed())
      failedOnBar = failedOnBar || (p.pane == 3 && p.text.find("FAILED") != std::string::npos);
    // The bar's second line, where the save's note stood.
    const VfxPane* bar = gPane[3];
    ASSERT_NE(bar, nullptr);
    for (int y = bar->y0 + 12; y <= std::min(bar->y0 + 21, bar->y1); ++y)
      for (int x = bar->x0; x <= bar->x1; ++x) secondLine.insert(harness.PixelAt(x, y));
    harness.ThenKey(' ');
  };
  harness.ThenCall(look);
  EXPECT_FALSE(QuickSaveMap(state_));
  EXPECT_TRUE(boxUp);
  EXPECT_FALSE(harness.GaveUp());
  EXPECT_TRUE(failedOnBar);
  EXPECT_EQ(secondLine, std::set<int>{15}) << "the bar is wiped";
}

// A map in slot 999 that this run did not write is the user's (or the only
// copy of work lost in a crash): the automatic save keeps it and says so,
// the quick save replaces it only on "y"; once this run has written the
// slot its own saves replace each other.
TEST_F(QuickSaveTest, AMapThisRunDidNotWriteIsKeptFromTheAutomaticSave) {
  EXPECT_EQ(gEditorAutoSave, &AutoSaveMap);
  struct Case {
    const char* what;
    bool earlierMap, writtenThisRun, automatic;
    int answer;  // to the overwrite question, 0 when none is asked
    bool replaced;
    const char* told;
  } const cases[] = {
      {"automatic save, earlier map", true, false, true, 0, false, "Automatic save skipped"},
      {"quick save answered no", true, false, false, 'n', false, "did not save - overwrite it? Y/N"},
      {"quick save answered yes", true, false, false, 'y', true, "AUTO Saved Map to save slot 999..."},
      {"automatic save, slot written this run", true, true, true, 0, true, "AUTO Saved Map to save slot 999..."},
      {"automatic save, empty slot", false, false, true, 0, true, "AUTO Saved Map to save slot 999..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("maps");
    std::filesystem::create_directories("maps");
    if (c.earlierMap) EarlierMapInSlot999();
    if (!c.writtenThisRun) ForgetFileNote(AutoSaveSlotFile());
    // What this run wrote is known from the file: the map there is its own.
    if (c.writtenThisRun) NoteFileAsItStands(ResolvePath("maps/tqmap999.dat"));
    harness.ClearPrinted();
    if (c.answer) Answer({{"overwrite it? Y/N", c.answer}});
    const bool saved = c.automatic ? gEditorAutoSave(state_) : QuickSaveMap(state_);
    EXPECT_EQ(saved, c.replaced);
    EXPECT_FALSE(harness.GaveUp());
    EXPECT_TRUE(harness.PrintedContains(c.told));
    EXPECT_EQ(c.automatic && c.earlierMap && !c.writtenThisRun, harness.PrintedContains("Automatic save skipped"));
    if (c.earlierMap) {
      EXPECT_EQ(Slot999() == "an earlier map", !c.replaced);
    }
    EXPECT_EQ(std::string(testenv::FileContents("maps/tqmap999.cmt").c_str()),
              c.replaced ? "AUTO-SAVE MAP 999" : "Saved by hand");
    EXPECT_EQ(AutoSaveSlotOurs(), c.replaced || c.writtenThisRun);
  }
}

// The automatic save writes slot 999 of its own accord: a link under the
// map's or the title's name, to a file of the user's or to a name where
// none is yet, is left as it is and named, and nothing outside the folder
// is written. The quick save, which the user asks for, still writes a link
// to a plain file through.
TEST_F(QuickSaveTest, TheAutomaticSaveWritesNothingThroughALink) {
  testenv::TempDir outside;
  struct Case {
    const char* what;
    const char* linked;  // the name in maps/ that is a link
    bool toAFile;        // else the link points where nothing is
    bool automatic;
    bool writtenThrough;
  } const cases[] = {
      {"automatic save, map a link to nothing", "tqmap999.dat", false, true, false},
      {"automatic save, title a link to a file", "tqmap999.cmt", true, true, false},
      {"automatic save, title a link to nothing", "tqmap999.cmt", false, true, false},
      {"quick save, title a link to a file", "tqmap999.cmt", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("maps");
    std::filesystem::create_directories("maps");
    const std::filesystem::path target = outside.path() / "notes.txt";
    std::filesystem::remove(target);
    if (c.toAFile) outside.Write("notes.txt", "the user's notes");
    std::filesystem::create_symlink(target, std::filesystem::path("maps") / c.linked);
    ForgetFileNote(AutoSaveSlotFile());
    harness.ClearPrinted();
    // A refused write shows its box, which waits for a key.
    if (!c.writtenThrough) Answer({{"Press a key to continue", ' '}});
    const bool saved = c.automatic ? gEditorAutoSave(state_) : QuickSaveMap(state_);
    EXPECT_FALSE(harness.GaveUp());
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(std::filesystem::path("maps") / c.linked)));
    if (c.writtenThrough) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(std::string(testenv::FileContents(target).c_str()), "AUTO-SAVE MAP 999");
      continue;
    }
    EXPECT_EQ(std::filesystem::exists(target), c.toAFile);
    if (c.toAFile) {
      EXPECT_EQ(testenv::FileContents(target), "the user's notes");
    }
    EXPECT_TRUE(harness.PrintedContains(std::string("maps/") + c.linked)) << "the link is named";
  }
}

// Another program (another copy of the editor) saves slot 999 after this
// run wrote it there: neither save writes over it without a question that
// says so; the automatic one keeps it and tells why.
TEST_F(QuickSaveTest, AMapAnotherProgramSavedInSlot999SinceIsNotWrittenOverUnasked) {
  const std::string changed = kChangedQuestion;
  const std::string theirs = SavedHereThenByAnotherProgram();

  harness.ClearPrinted();
  EXPECT_FALSE(gEditorAutoSave(state_));
  EXPECT_TRUE(harness.PrintedContains("Automatic save skipped: map slot 999 was changed by another program."));
  EXPECT_EQ(Slot999(), theirs);

  for (const int answer : {'n', 'y'}) {
    harness.ClearPrinted();
    Answer({{changed, answer}});
    EXPECT_EQ(QuickSaveMap(state_), answer == 'y');
    EXPECT_FALSE(harness.GaveUp());
    EXPECT_TRUE(harness.PrintedContains(changed));
    EXPECT_EQ(Slot999() == theirs, answer == 'n');
  }
  // Its own saves since replace each other without a question.
  harness.ClearPrinted();
  EXPECT_TRUE(gEditorAutoSave(state_));
  EXPECT_TRUE(QuickSaveMap(state_));
  EXPECT_FALSE(harness.PrintedContains("changed by another program"));
}

// This run's map in slot 999, saved over since by another program, is not
// "from an earlier run": the question on coming back to the edit screen
// says what happened, and no keeps that program's map.
TEST_F(QuickSaveTest, TheQuestionAboutSlot999SaysAnotherProgramSavedItSinceThisRun) {
  const std::string changed = kChangedQuestion;
  const std::string theirs = SavedHereThenByAnotherProgram();
  gAutoSaveSlotAsked = false;
  harness.ClearPrinted();
  Answer({{"Map slot 999", 'n'}});
  AskAboutAutoSaveSlot();
  gAutoSaveSlotAsked = false;
  EXPECT_TRUE(harness.PrintedContains(changed));
  EXPECT_FALSE(harness.PrintedContains("from an earlier run"));
  EXPECT_FALSE(gEditorAutoSave(state_));
  EXPECT_EQ(Slot999(), theirs);
}

// Another program saves slot 999 again while the question about its first
// change is open: the yes was given to the map the question named, so the
// quick save writes nothing and says why.
TEST_F(QuickSaveTest, AMapSavedInSlot999WhileTheQuestionWasOpenIsNotWrittenOver) {
  SavedHereThenByAnotherProgram();
  std::string theirs;
  std::function<void()> whenAsked = [&] {
    if (!harness.PrintedContains(kChangedQuestion)) {
      harness.ThenCall(whenAsked);
      return;
    }
    theirs = testenv::ChangeOneByteAsAnotherProgram("maps/tqmap999.dat", Slot999().size() - 2);
    harness.ThenCall([] {}).ThenKey('y');
  };
  harness.ThenCall(whenAsked);
  EXPECT_FALSE(QuickSaveMap(state_));
  EXPECT_FALSE(theirs.empty()) << "asked";
  EXPECT_EQ(Slot999(), theirs);
  EXPECT_TRUE(harness.PrintedContains("another program changed it"));
}

// A map written whose title could not be: the slot holds the new map under
// its old title, and the user is told why.
TEST_F(QuickSaveTest, ATitleThatCannotBeWrittenAfterTheSaveIsShown) {
  EarlierMapInSlot999();
  std::filesystem::permissions("maps/tqmap999.cmt", std::filesystem::perms::owner_read);
  NoteFileAsItStands(AutoSaveSlotFile());
  EXPECT_TRUE(QuickSaveMap(state_));
  std::filesystem::permissions("maps/tqmap999.cmt", std::filesystem::perms::owner_all);
  EXPECT_NE(Slot999(), "an earlier map");
  EXPECT_TRUE(harness.PrintedContains("Map saved in slot 999, but its title was NOT written"));
  EXPECT_TRUE(harness.PrintedContains("cannot write maps/tqmap999.cmt"));
}

}  // namespace
}  // namespace mwedittest
