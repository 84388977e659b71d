// The scenario editor from the title menu: a map made and edited, both
// sides bought and deployed, the scenario saved and played again from the
// title's scenario list; its limits, and EXIT's auto-save to slot 999.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "flow/game_flow.h"
#include "flow/scenario_editor.h"
#include "formats/ini_profile.h"
#include "formats/winpath.h"
#include "runtime/preferences_file.h"
#include "screens/slot_screens.h"
#include "tests/scenario_editor/editor_fixture.h"
#include "tests/support/outside_save.h"
#include "tests/support/test_env.h"
#include "world/map_objects.h"

namespace editortest {
namespace {

struct Seen {
  bool started = false;
  int phase = -1, turn = -1;
  int units[2] = {0, 0};
  int visibility = 0;
  uint32_t roadFlags = 0, trenchFlags = 0;
  int16_t height = 0;
};

TEST_F(EditorTest, AScenarioBuiltInTheEditorIsSavedAndPlayedFromTheScenarioList) {
  Seen saved, played;
  Click(kTitleEditor);
  Wait(kRandomMap);
  Click(kRandomMap);
  BuyAndLineUp(0);
  BuyAndLineUp(1);
  // Side 0 placed by the computer, then looked over on the deployment
  // screen; side 1 the same.
  Click(kAuto0);
  Until([] { return gDeployScreenOpen == 1; });
  Click(21);  // Quit
  Until([] { return gDeployScreenOpen == 0; });
  Wait(kAuto1);
  Click(kAuto1);
  Until([] { return gDeployScreenOpen == 1; });
  Click(21);  // Quit
  Until([] { return gDeployScreenOpen == 0; });
  // The map: a paved road, a trench piece and a hex raised by hand.
  Wait(kEditMap);
  Click(kEditMap);
  Wait(kNextPage);
  Picture("map_edit_screen_640x480.png");
  Click(kPavedRoad);
  EnterAt(4, 12);
  EnterAt(10, 12);
  Click(kNextPage);
  Click(kTrench);
  EnterAt(15, 6);
  EnterAt(15, 6);
  EnterAt(16, 16);
  Press('*');
  Type("70");
  Click(kQuitEdit);
  Answer("Really exit", 'y');
  Wait(kSaveScenario);
  Click(kVisibilityUp);
  Wait(kSaveScenario);
  Picture("scenario_editor_640x480.png");
  Click(kSaveScenario);
  WaitForCaption("-- Empty --");
  Do([&] {
    saved.units[0] = RecountUnits(0);
    saved.units[1] = RecountUnits(1);
    saved.visibility = gScenario.visibility;
    saved.roadFlags = gBlock[7][12].flags;
    saved.trenchFlags = gBlock[15][6].flags;
    saved.height = gBlock[16][16].height;
  });
  Click(kFirstSaveSlot);
  Type("Editor test");
  Wait(kEditorExit);
  Click(kEditorExit);
  // Slot 999 is empty: the auto-save asks nothing. Played from the title menu's scenario list.
  Wait(kTitleScenarios);
  Click(kTitleScenarios);
  Click(kTitleFirstSlot);
  Click(kTitleStart);
  WaitForCaption("Continue");
  Click(199);
  WaitForCaption("START TURN");
  Do([&] {
    played.started = true;
    played.phase = gScenario.phase;
    played.turn = gScenario.turn;
    played.units[0] = RecountUnits(0);
    played.units[1] = RecountUnits(1);
    played.visibility = gScenario.visibility;
    played.roadFlags = gBlock[7][12].flags;
    played.trenchFlags = gBlock[15][6].flags;
  });
  WaitForCaption("EXIT GAME");
  Click(5);
  Press('y');
  Click(kTitleExit);
  RunPlan();
  MainMenu();

  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_FALSE(gaveUp_);
  ASSERT_GT(saved.units[0], 2) << "side 0 bought a force";
  ASSERT_GT(saved.units[1], 2) << "side 1 bought a force";
  EXPECT_NE(saved.roadFlags & HEX_PAVED_ROAD, 0u) << "the road runs through the middle hex";
  EXPECT_NE(saved.trenchFlags & HEX_TRENCH, 0u) << "a one-hex trench piece";
  EXPECT_EQ(saved.height, 70);
  EXPECT_EQ(saved.visibility, 51);
  ASSERT_TRUE(played.started) << "the stored scenario reached side 0's orders";
  EXPECT_EQ(played.phase, PHASE_TURN_SIDE0);
  EXPECT_GE(played.turn, 1);
  EXPECT_EQ(played.units[0], saved.units[0]);
  EXPECT_EQ(played.units[1], saved.units[1]);
  EXPECT_EQ(played.visibility, saved.visibility);
  EXPECT_EQ(played.roadFlags & HEX_PAVED_ROAD, saved.roadFlags & HEX_PAVED_ROAD);
  EXPECT_EQ(played.trenchFlags & HEX_TRENCH, saved.trenchFlags & HEX_TRENCH);
  char path[kSavePathSize];
  EXPECT_TRUE(ResolvedFileExists(SavePath(path, SAVE_SCENARIO, 999, 0))) << "EXIT auto-saved the scenario";
}

TEST_F(EditorTest, TheSetUpKeepsItsLimitsAndRefusesToDeployNothing) {
  int visibility = 0, year = 0, yearAfterDown = 0;
  uint8_t locked = 9, lockedAfterSwap = 9, edges[2] = {9, 9};
  Click(kTitleEditor);
  Wait(kDeploy0);
  Click(kDeploy0);
  Do([&] { gScenario.visibility = 89; });
  Click(kVisibilityUp);
  Wait(kVisibilityUp);
  Click(kVisibilityUp);
  Wait(kVisibilityUp);
  Do([&] {
    visibility = gScenario.visibility;
    gScenario.nation[0] = 13;  // nations in service over the whole calendar
    gScenario.nation[1] = 14;
    gScenario.year = 120;
  });
  Click(240);
  Wait(239);
  Do([&] { year = gScenario.year; });
  Click(239);
  Wait(239);
  Do([&] {
    yearAfterDown = gScenario.year;
    locked = gMapSidesLocked;
    edges[0] = gScenario.homeEdge[0];
    edges[1] = gScenario.homeEdge[1];
  });
  Click(kSwapSides);
  Wait(kSidesLock);
  Do([&] { lockedAfterSwap = gMapSidesLocked; });
  Click(kEditorExit);
  Click(kTitleExit);
  RunPlan();
  MainMenu();

  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_TRUE(Screen().PrintedContains("You cannot deploy this player until you buy him some troops!"));
  EXPECT_EQ(visibility, 90) << "the editor's visibility stops at 90";
  EXPECT_EQ(year, 46) << "a year past 2020 wraps to 1946";
  EXPECT_EQ(yearAfterDown, 120) << "and one before 1946 to 2020";
  EXPECT_EQ(locked, 0);
  EXPECT_EQ(lockedAfterSwap, 1) << "swapping the sides locks them";
  EXPECT_EQ(gMapSidesLocked, 0) << "free again once the editor closes";
}

// Slot 999 already holds a scenario: EXIT asks before replacing it; n
// keeps the author in the editor with the scenario in hand, y replaces it.
TEST_F(EditorTest, ExitAsksBeforeReplacingTheAutoSavedScenario) {
  char path[kSavePathSize];
  int visibilityKept = 0, visibilityInHand = 0, visibilityReplaced = 0;
  bool stillEditing = false;
  // The first run leaves visibility 51 in slot 999.
  Click(kTitleEditor);
  Wait(kVisibilityUp);
  Click(kVisibilityUp);
  Wait(kEditorExit);
  Click(kEditorExit);
  Wait(kTitleEditor);
  Click(kTitleEditor);
  Wait(kVisibilityUp);
  Click(kVisibilityUp);
  Wait(kVisibilityUp);
  Click(kVisibilityUp);
  Wait(kEditorExit);
  Click(kEditorExit);
  Answer("Scenario slot 999 is in use - overwrite it? Y/N", 'n');
  Wait(kEditorExit).Do([&] {
    stillEditing = ButtonShown(kEditMap) && !ButtonShown(kTitleExit);
    visibilityInHand = gScenario.visibility;
    // Slot 999 as it stands while the author goes on editing, kept aside.
    char kept[kSavePathSize];
    std::filesystem::copy_file(SavePath(path, SAVE_SCENARIO, 999, 0), SavePath(kept, SAVE_SCENARIO, 998, 0));
  });
  Click(kEditorExit);
  Answer("Scenario slot 999 is in use - overwrite it? Y/N", 'y');
  Wait(kTitleExit).Do([&] {
    ASSERT_TRUE(LoadScenario(999));
    visibilityReplaced = gScenario.visibility;
    EXPECT_EQ(gScenario.phase, PHASE_TURN_SIDE0);
    EXPECT_EQ(gScenario.turn, 0);
    ReadScenarioComment(999);
    EXPECT_STREQ(gScenarioTitle, "AUTOSAVED SCENARIO");
    if (LoadScenario(998)) visibilityKept = gScenario.visibility;
  });
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_FALSE(gaveUp_);
  EXPECT_TRUE(stillEditing) << "n goes back to the editor";
  EXPECT_EQ(visibilityInHand, 52) << "with the scenario in hand";
  EXPECT_EQ(visibilityKept, 51) << "and slot 999 as it was";
  EXPECT_EQ(visibilityReplaced, 52) << "y replaces it";
}

// Load replaces the scenario in hand without a question only when it is
// unchanged since it was opened, loaded or saved, as a close decides; a
// changed one is replaced only when the author says so, and "no" keeps
// him in the editor with his work.
TEST_F(EditorTest, LoadAsksBeforeReplacingChangedWork) {
  constexpr char kQuestion[] = "Load another scenario without saving this one? Y/N";
  constexpr int16_t kLoad = 1500;
  struct Row {
    const char* what;
    bool changed;
    int answer;  // 0: no question
    bool listShown;
  } const kRows[] = {
      {"unchanged", false, 0, true},
      {"changed, kept", true, 'n', false},
      {"changed, let go", true, 'y', true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    char path[kSavePathSize];
    std::filesystem::remove(SavePath(path, SAVE_SCENARIO, 999, 0));
    bool asked = false, listShown = false;
    int visibility = 0;
    Click(kTitleEditor);
    Wait(kVisibilityUp).Do([&] { visibility = gScenario.visibility; });
    if (row.changed) Click(kVisibilityUp);
    Do([this] { Screen().ClearPrinted(); });
    Click(kLoad);
    if (row.answer) {
      Until([this, kQuestion] { return Screen().PrintedContains(kQuestion); });
      Do([&] { asked = true; });
      Press(row.answer);
    }
    if (row.listShown)
      Until([this] { return Screen().PrintedContains("SCENARIO LIST"); }).Do([&] { listShown = true; }).Click(kEscapeId);
    Wait(kEditorExit).Do([&] {
      if (!row.answer) asked = Screen().PrintedContains(kQuestion);
      listShown = listShown || Screen().PrintedContains("SCENARIO LIST");
      visibility = gScenario.visibility - visibility;
    });
    Click(kEditorExit);
    Wait(kTitleExit);
    Click(kTitleExit);
    RunPlan();
    MainMenu();
    EXPECT_FALSE(gaveUp_);
    EXPECT_TRUE(plan_.empty());
    EXPECT_EQ(asked, row.answer != 0);
    EXPECT_EQ(listShown, row.listShown);
    EXPECT_EQ(visibility, row.changed ? 1 : 0) << "the scenario in hand as it stood";
    plan_.clear();
  }
}

// Another program (Scenwright, another copy of the game) saves a scenario
// the editor saved or loaded: the editor's save into that slot asks,
// naming it, and no keeps that program's file; the editor no longer counts
// its work as saved, so Load asks before dropping it. A save over its own
// file asks nothing new.
TEST_F(EditorTest, ASaveOverAScenarioAnotherProgramSavedSinceAsksFirst) {
  constexpr int16_t kLoad = 1500, kListLoad = 800;
  constexpr char kChanged[] = "SAVED BY ANOTHER PROGRAM";
  constexpr char kDrop[] = "Load another scenario without saving this one? Y/N";
  char path[kSavePathSize];
  const std::string file = SavePath(path, SAVE_SCENARIO, 2, 0);
  std::string theirs, afterNo, afterYes, afterLoadAndNo;
  bool named = false, askedOverOwnSave = true;
  // The name typed follows the slot's title the list offers.
  const auto saveInto2 = [this](const char* typed = "") {
    Click(kSaveScenario);
    Until([this] { return Screen().PrintedContains("SCENARIO SAVE LIST"); });
    Do([this] { Screen().ClearPrinted(); });
    Click(kFirstSaveSlot + 2);
    Type(typed);
  };
  Click(kTitleEditor);
  Wait(kVisibilityUp);
  Click(kVisibilityUp);
  saveInto2("Ford");
  Wait(kEditorExit).Do([&] { theirs = testenv::ChangeOneByteAsAnotherProgram(file, 100); });
  // Its save replaced, the work in hand is in no file.
  Click(kLoad);
  Answer(kDrop, 'n');
  // No keeps the other program's scenario.
  saveInto2();
  Until([&] { return Screen().PrintedContains(kChanged); }).Do([&] {
    named = Screen().PrintedContains("Scenario slot 2 (\"Ford\")");
  });
  Press('n');
  Click(kEscapeId);
  Wait(kEditorExit).Do([&] { afterNo = testenv::FileContents(file); });
  // Yes writes the scenario in hand; saved again, nothing is asked.
  saveInto2();
  Answer(kChanged, 'y');
  Wait(kEditorExit).Do([&] { afterYes = testenv::FileContents(file); });
  saveInto2();
  Wait(kEditorExit).Do([&] { askedOverOwnSave = Screen().PrintedContains(kChanged); });
  // Loaded, then saved by another program: the save asks again.
  Click(kLoad);
  Until([this] { return Screen().PrintedContains("SCENARIO LIST"); });
  Click(kTitleFirstSlot + 2);
  Click(kListLoad);
  Wait(kEditorExit).Do([&] { theirs = testenv::ChangeOneByteAsAnotherProgram(file, 100); });
  saveInto2();
  Answer(kChanged, 'n');
  Click(kEscapeId);
  Wait(kEditorExit).Do([&] { afterLoadAndNo = testenv::FileContents(file); });
  Click(kEditorExit);
  Wait(kTitleExit);
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_FALSE(gaveUp_);
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(named) << "the question names the slot and the title there now";
  EXPECT_TRUE(afterNo == theirs) << "no keeps the other program's scenario";
  EXPECT_FALSE(afterYes == afterNo) << "yes writes the one in hand";
  EXPECT_FALSE(askedOverOwnSave) << "its own save is replaced without a question";
  EXPECT_TRUE(afterLoadAndNo == theirs) << "asked after a load too";
}

// A click while EXIT asks about slot 999 answers nothing: the question
// waits for its key, and y then closes the editor with the scenario saved.
TEST_F(EditorTest, AClickDoesNotAnswerTheSlot999QuestionOnExit) {
  char path[kSavePathSize];
  bool askingAfterClick = false;
  int visibility = 0;
  Click(kTitleEditor);
  Wait(kEditorExit);
  Click(kEditorExit);  // slot 999 free: saved without a question
  Wait(kTitleEditor);
  Click(kTitleEditor);
  Wait(kVisibilityUp);
  Click(kVisibilityUp);
  Wait(kEditorExit);
  Click(kEditorExit);
  Until([this] { return Screen().PrintedContains("Scenario slot 999 is in use - overwrite it? Y/N"); });
  Do([this] { Screen().Click(320, 240); });
  Do([this] { Screen().Click(40, 400); });
  Do([&] { askingAfterClick = !ButtonShown(kTitleExit) && gClickPending == 0; });
  Press('y');
  Wait(kTitleExit).Do([&] {
    if (LoadScenario(999)) visibility = gScenario.visibility;
  });
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_FALSE(gaveUp_);
  EXPECT_TRUE(askingAfterClick) << "the clicks did not end the question";
  EXPECT_EQ(visibility, 51) << "y saved the scenario in hand";
  EXPECT_TRUE(ResolvedFileExists(SavePath(path, SAVE_SCENARIO, 999, 0)));
}

// The auto-save cannot be written: the author is told and stays in the
// editor unless he chooses to leave without it.
TEST_F(EditorTest, AFailedAutoSaveIsShownAndKeepsTheEditorOpen) {
  char path[kSavePathSize];
  SavePath(path, SAVE_SCENARIO, 999, 0);
  const std::string blocker = std::string(path) + ".tmp";
  std::filesystem::create_directories(blocker);
  bool stillEditing = false;
  Click(kTitleEditor);
  Wait(kEditorExit);
  Click(kEditorExit);
  Until([this] { return Screen().PrintedContains("Scenario NOT saved:"); });
  bool why = false;
  Do([&] { why = Screen().PrintedContains("cannot write scenarios/tqscn999.dat:") &&
                     Screen().PrintedContains("scenarios/tqscn999.dat.tmp:"); });
  Press(13);
  Answer("Leave the editor without saving? Y/N", 'n');
  Wait(kEditorExit).Do([&] {
    stillEditing = ButtonShown(kVisibilityUp);
    std::filesystem::remove(blocker);
  });
  Click(kEditorExit);
  Wait(kTitleEditor);
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  EXPECT_FALSE(gaveUp_);
  EXPECT_TRUE(why) << "the whole reason is shown";
  EXPECT_TRUE(stillEditing);
  EXPECT_TRUE(ResolvedFileExists(path)) << "saved once the slot could be written";
}

// The scenario is saved but its title cannot be written: the author is
// told why, and the editor closes with the scenario kept.
TEST_F(EditorTest, ATitleThatCannotBeWrittenOnExitIsShown) {
  char path[kSavePathSize];
  std::string title = "Kept title";
  title.resize(kSlotTitleSize, '\0');
  { std::ofstream("scenarios/tqscn999.cmt", std::ios::binary) << title; }
  std::filesystem::permissions("scenarios/tqscn999.cmt", std::filesystem::perms::owner_read);
  bool told = false, why = false;
  Click(kTitleEditor);
  Wait(kEditorExit);
  Click(kEditorExit);
  Until([&] { return told = Screen().PrintedContains("Scenario saved in slot 999, but its title was NOT written"); });
  Do([&] { why = Screen().PrintedContains("cannot write scenarios/tqscn999.cmt"); });
  Press(' ');
  Wait(kTitleExit);
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  std::filesystem::permissions("scenarios/tqscn999.cmt", std::filesystem::perms::owner_all);
  EXPECT_FALSE(gaveUp_);
  EXPECT_TRUE(told);
  EXPECT_TRUE(why);
  EXPECT_TRUE(ResolvedFileExists(SavePath(path, SAVE_SCENARIO, 999, 0)));
}

// A loaded file brings its own preferences to the editor, and the player's
// preferences file its own to a new battle: a map size beyond the tables is
// held to them on the editor's and the battle set-up's screens (the file's
// read rules hold a size too small to their least).
TEST_F(EditorTest, AMapSizeFromTheFilesPreferencesIsHeldToTheTables) {
  struct Case {
    int16_t width, height;
    int expectedX, expectedY;
    int setupX, setupY;
  };
  static constexpr Case kCases[] = {{500, 300, kMapColumns, kMapRows, kMapColumns, kMapRows},
                                    {10, 5, kMapColumns, kMapRows, 20, 20},
                                    {40, 60, 40, 60, 40, 60}};
  constexpr int kCount = sizeof kCases / sizeof kCases[0];
  int editor[kCount][2] = {}, setup[kCount][2] = {};
  for (int i = 0; i < kCount; ++i) {
    Do([i] {
      gPref[PREF_MAP_WIDTH] = kCases[i].width;
      gPref[PREF_MAP_HEIGHT] = kCases[i].height;
      IniWriteString("PREFERENCES", "PREF_MAP_WIDTH", std::to_string(kCases[i].width).c_str(),
                     PreferencesPath());
      IniWriteString("PREFERENCES", "PREF_MAP_HEIGHT", std::to_string(kCases[i].height).c_str(),
                     PreferencesPath());
    });
    Click(kTitleEditor);
    Wait(kEditorExit).Do([&, i] {
      editor[i][0] = gMaxX;
      editor[i][1] = gMaxY;
    });
    Click(kEditorExit);
    Until([this] {
      if (ButtonShown(kTitleExit)) return true;
      if (Screen().PrintedContains("overwrite it? Y/N") && gPendingKey == 0) Screen().Key('y');
      return false;
    });
    Click(4);  // BATTLE: its set-up screen
    Wait(199).Do([&, i] {
      setup[i][0] = gMaxX;
      setup[i][1] = gMaxY;
    });
    Click(kEditorExit);  // the set-up's EXIT has the same id
    Wait(kTitleExit);
  }
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  EXPECT_FALSE(gaveUp_);
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(kCases[i].width);
    EXPECT_EQ(editor[i][0], kCases[i].expectedX);
    EXPECT_EQ(editor[i][1], kCases[i].expectedY);
    EXPECT_EQ(setup[i][0], kCases[i].setupX);
    EXPECT_EQ(setup[i][1], kCases[i].setupY);
  }
}

// The scenario editor shows both sides' objects while it runs; both set-up
// screens start with fire spending its rounds.
TEST_F(EditorTest, TheEditorRevealsEveryObjectAndTheSetUpsSpendRounds) {
  int revealedInEditor = -1, keepInEditor = -1, keepInSetUp = -1;
  Do([] { gKeepRounds = 1; });
  Click(kTitleEditor);
  Wait(kEditorExit).Do([&] {
    revealedInEditor = gRevealAll;
    keepInEditor = gKeepRounds;
    gKeepRounds = 1;
  });
  Click(kEditorExit);
  Wait(kTitleExit);
  Click(4);
  Wait(199).Do([&] { keepInSetUp = gKeepRounds; });
  Click(kEditorExit);
  Wait(kTitleExit);
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  EXPECT_EQ(revealedInEditor, 1);
  EXPECT_EQ(gRevealAll, 0) << "and no longer once it closed";
  EXPECT_EQ(keepInEditor, 0);
  EXPECT_EQ(keepInSetUp, 0);
}

// The editor's purchase has no EXIT: leaving it so would take the bought
// units off the map and hide them.
TEST_F(EditorTest, TheEditorsPurchaseOffersNoExit) {
  bool exitOffered = true, doneOffered = false;
  Click(kTitleEditor);
  Wait(kBuy0);
  Click(kBuy0);
  WaitForCaption("ARMOUR").Do([&] {
    exitOffered = CaptionShown("EXIT");
    doneOffered = CaptionShown("DONE");
  });
  Click(999);
  Wait(kEditorExit);
  Click(kEditorExit);
  Wait(kTitleExit);
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  EXPECT_FALSE(exitOffered);
  EXPECT_TRUE(doneOffered);
}

}  // namespace
}  // namespace editortest
