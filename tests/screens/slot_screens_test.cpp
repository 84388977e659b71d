#include "screens/slot_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formats/known_files.h"
#include "formats/oob_texts.h"
#include "platform/vfx.h"
#include "save/pbem_verify.h"
#include "save/security_store.h"
#include "screens/save_failure.h"
#include "tests/save/screens_fixture.h"
#include "tests/support/outside_save.h"
#include "tests/support/test_env.h"
#include "ui/panes.h"

using namespace savetest;

namespace {

class SlotScreenTest : public ScreenFolderTest {
 protected:
  void SetUp() override {
    ScreenFolderTest::SetUp();
    FillTables(21);
    gIniNationNames[5] = "Germany";
    gIniNationNames[7] = "Russia";
    gScenario.nation[0] = 5;
    gScenario.nation[1] = 7;
    gScenario.turn = 3;
    gScenario.month = 6;
    gScenario.year = 44;
    gSpecialBattle = 0;
  }
  void WriteTitle(const std::string& path, const std::string& title) const {
    std::string bytes = title;
    bytes.resize(kSlotTitleSize, '\0');
    WriteText(path, bytes);
  }
  std::string TitleIn(const std::string& path) const { return ReadText(path).c_str(); }
  bool PrintedExactly(const std::string& text) const {
    for (const auto& p : harness.Printed())
      if (p.text == text) return true;
    return false;
  }
};

TEST_F(SlotScreenTest, SavingAGameWritesTheDataAndTitleFiles) {
  harness.ThenClickButton(2 + 4).ThenKey(13);
  SaveGameScreen(0);
  EXPECT_TRUE(harness.Errors().empty());
  EXPECT_FALSE(harness.GaveUp());
  EXPECT_TRUE(harness.PrintedContains("SAVE GAME LIST"));
  EXPECT_TRUE(harness.PrintedContains("INPUT A NAME FOR YOUR SAVE FILE"));
  EXPECT_TRUE(std::filesystem::exists(Path(SAVE_GAME, 4)));
  EXPECT_EQ(std::filesystem::file_size(folder_.path() / "saved games/TqSv004.cmt"), 200u);
  EXPECT_EQ(TitleIn("saved games/TqSv004.cmt"), "T3, Ger vs Rus, 6/1944\x01");
  EXPECT_EQ(gCurrentSaveSlot, 4);
  EXPECT_EQ(gActiveMenus, nullptr);
  EXPECT_FALSE(harness.SaveFrame("save_game_screen.png").empty());

  // The saved game loads back.
  FillTables(22);
  const std::vector<uint8_t> before = BlockBytes(1);
  EXPECT_TRUE(LoadSavedGame(4, 0));
  EXPECT_NE(BlockBytes(1), before);
}

TEST_F(SlotScreenTest, AGameMadeTitleIsRenewedAndATypedOneOfferedUnchanged) {
  WriteTitle("saved games/TqSv001.cmt", "Before the river");
  WriteTitle("saved games/TqSv002.cmt", "T1, Fra vs Ita, 1/1940\x01");
  harness.ThenClickButton(2 + 1).ThenType("!").ThenKey(13);
  SaveGameScreen(0);
  harness.ThenClickButton(2 + 2).ThenKey(13);
  SaveGameScreen(0);
  EXPECT_EQ(TitleIn("saved games/TqSv001.cmt"), "Before the river!");
  EXPECT_EQ(TitleIn("saved games/TqSv002.cmt"), "T3, Ger vs Rus, 6/1944\x01");
  gSpecialBattle = 1;
  char title[kSlotTitleSize];
  DefaultSaveTitle(title, sizeof title);
  EXPECT_STREQ(title, "T3(S), Ger vs Rus, 6/1944\x01");
}

// The name the game offers for a saved game (for an empty slot, or one the
// game titled) goes as soon as the player types his own; Backspace edits
// it instead.
TEST_F(SlotScreenTest, TheFirstKeyTypedReplacesTheNameTheGameOffers) {
  struct Case {
    const char* what;
    const char* before;  // the slot's title, none when empty
    const char* typed;
    const char* after;
  } const cases[] = {
      {"an empty slot", nullptr, "Deploy A", "Deploy A"},
      {"a slot the game titled", "T1, Fra vs Ita, 1/1940\x01", "Deploy B", "Deploy B"},
      {"Backspace first", nullptr, "\b\b5", "T3, Ger vs Rus, 6/1945"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is a fresh start of the game, which knows nothing of the
    // title the last one wrote.
    std::filesystem::remove(folder_.path() / "saved games/TqSv005.cmt");
    ForgetFileNote((folder_.path() / "saved games/TqSv005.cmt").string());
    if (c.before) WriteTitle("saved games/TqSv005.cmt", c.before);
    harness.ThenClickButton(2 + 5).ThenType(c.typed).ThenKey(13);
    SaveGameScreen(0);
    EXPECT_TRUE(harness.ScriptDone());
    EXPECT_EQ(TitleIn("saved games/TqSv005.cmt"), c.after);
  }
}

// A tournament slot offers its "empty" text the way a saved game offers the
// name the game makes: the first key typed replaces it, Backspace edits it.
// A name the author gave the slot is his to edit.
TEST_F(SlotScreenTest, TheFirstKeyTypedReplacesATournamentSlotsEmptyText) {
  struct Case {
    const char* what;
    const char* before;  // the slot's title, none when it has none
    const char* typed;
    const char* after;
  } const cases[] = {
      {"a slot without a title", nullptr, "Cup", "Cup"},
      {"Backspace first", nullptr, "\b\b\b\b\b\b\b\bA", "Tournament-4A"},
      {"a slot the author named", "Spring Cup", " II", "Spring Cup II"},
  };
  gSetP2PasswordHook = [] { return true; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder_.path() / "Tournaments/TqTScn004.cmt");
    ForgetFileNote((folder_.path() / "Tournaments/TqTScn004.cmt").string());
    if (c.before) WriteTitle("Tournaments/TqTScn004.cmt", c.before);
    harness.ThenClickButton(2 + 4).ThenType(c.typed).ThenKey(13);
    TournamentSaveScreen();
    EXPECT_TRUE(harness.ScriptDone());
    EXPECT_EQ(TitleIn("Tournaments/TqTScn004.cmt"), c.after);
  }
  gSetP2PasswordHook = nullptr;
}

TEST_F(SlotScreenTest, AnEmptyNameSavesNothing) {
  harness.ThenClickButton(2 + 7).ThenKey(27).ThenClickButton(kEscapeId);
  SaveGameScreen(0);
  EXPECT_TRUE(harness.Errors().empty());
  EXPECT_FALSE(std::filesystem::exists(Path(SAVE_GAME, 7)));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "saved games/TqSv007.cmt"));
}

// The counters reach the block and the store before the turn file is
// written, so the file and the store agree when the opponent opens it.
TEST_F(SlotScreenTest, SavingATurnFileWritesTheCountersFirst) {
  CreateSecurityFile();
  std::strcpy(gEmail.password[0], "alpha");
  gScenario.phase = PHASE_TURN_SIDE0;
  gPbemWork = PbemWork{};
  gPbemWork.loads[0] = 4;
  gPbemWork.quits[1] = 3;
  harness.ThenClickButton(2 + 6).ThenKey(13);
  SaveGameScreen(1);
  ASSERT_TRUE(std::filesystem::exists(Path(SAVE_TURN_FILE, 6)));
  ASSERT_TRUE(ReadSecurityRecord(6));
  EXPECT_EQ(gSecurityRecord.word[SEC_P1_LOADS], 4);
  EXPECT_EQ(gSecurityRecord.word[SEC_P2_QUITS], 3);
  gPbemBlock = PbemBlock{};
  ASSERT_TRUE(LoadSavedGame(6, 1));
  EXPECT_EQ(int32_t{gPbemBlock.loads[0]}, 4);
  EXPECT_EQ(int32_t{gPbemBlock.player2Quits}, 3);
}

TEST_F(SlotScreenTest, TheTurnFileListEndsAtSlot249) {
  for (int page = 0; page < 9; ++page) harness.ThenClickButton(101);
  harness.ThenClickButton(101).ThenClickButton(kEscapeId);
  SaveGameScreen(1);
  ASSERT_EQ(harness.Errors().size(), 1u);
  EXPECT_EQ(harness.Errors()[0], "no button 101 to click");
  EXPECT_TRUE(harness.PrintedContains("PBEM GAME LIST"));
  EXPECT_TRUE(PrintedExactly("249"));
  EXPECT_TRUE(PrintedExactly("225"));
  EXPECT_FALSE(PrintedExactly("250"));
}

TEST_F(SlotScreenTest, MapsStartAsMapNAndTournamentsNeedTheSecondPassword) {
  harness.ThenClickButton(2 + 3).ThenKey(13);
  SaveMapScreen();
  EXPECT_EQ(TitleIn("maps/tqmap03.cmt"), "Map 3");
  EXPECT_TRUE(std::filesystem::exists(Path(SAVE_MAP, 3)));

  gSetP2PasswordHook = nullptr;
  harness.ThenClickButton(2 + 1).ThenType("Cup").ThenKey(13).ThenClickButton(kEscapeId);
  TournamentSaveScreen();
  EXPECT_FALSE(std::filesystem::exists(Path(SAVE_TOURNAMENT, 1)));
  gSetP2PasswordHook = [] { return true; };
  harness.ThenClickButton(2 + 1).ThenType("Cup").ThenKey(13);
  TournamentSaveScreen();
  gSetP2PasswordHook = nullptr;
  EXPECT_TRUE(harness.PrintedContains("Tourney Saved OK!"));
  // A tournament slot without a title offers its "empty" text as the title,
  // which the name typed replaces.
  EXPECT_EQ(TitleIn("Tournaments/TqTScn001.cmt"), "Cup");
  EXPECT_TRUE(ContainerHeaderInvalid("Tournaments/TqTScn001.dat"));  // kept scrambled
  EXPECT_TRUE(LoadTournamentScenario(1));
}

// Another program (another copy of the map editor) saves a map slot this
// program wrote: the map list asks, saying so, before it writes over it.
TEST_F(SlotScreenTest, TheMapListAsksBeforeWritingOverAMapAnotherProgramSavedSince) {
  static std::vector<std::string> asked;
  static bool answer = false;
  asked.clear();
  const auto ask = [](const char* question) {
    asked.emplace_back(question);
    return answer;
  };
  const std::string file = Path(SAVE_MAP, 3);
  harness.ThenClickButton(2 + 3).ThenKey(13);
  ASSERT_EQ(SaveMapScreen(ask), 3);
  EXPECT_TRUE(asked.empty());
  // Same size, same time: only the bytes tell.
  const std::string theirs =
      testenv::ChangeOneByteAsAnotherProgram(file, testenv::FileContents(file).size() - 1);

  // No keeps that program's map; the list stays until it is left.
  answer = false;
  harness.ThenClickButton(2 + 3).ThenKey(13).ThenClickButton(kEscapeId);
  EXPECT_EQ(SaveMapScreen(ask), -1);
  EXPECT_EQ(asked, std::vector<std::string>{"Map slot 3 (\"Map 3\") was changed by another program since it was "
                                            "loaded or saved here - write over it? Y/N"});
  EXPECT_EQ(testenv::FileContents(file), theirs);

  answer = true;
  harness.ThenClickButton(2 + 3).ThenKey(13);
  EXPECT_EQ(SaveMapScreen(ask), 3);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_NE(testenv::FileContents(file), theirs);
  // Its own map there now: saved again without a question.
  harness.ThenClickButton(2 + 3).ThenKey(13);
  EXPECT_EQ(SaveMapScreen(ask), 3);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(harness.Errors().empty());
}

// Two game windows on one folder. This one's SAVE GAME list shows slot 5
// empty; the other window then saves by hand into 5. A click on 5 asks,
// naming what stands there now; no keeps the other save; a yes given while
// the other window saves there again is refused and told, that save kept;
// a yes to what stands writes. Never a save of the other window replaced
// unseen.
TEST_F(SlotScreenTest, ASaveListAsksBeforeWritingOverASaveAnotherWindowMadeSinceItWasDrawn) {
  const auto otherWindowSaves = [this](const char* title, const char* battle) {
    WriteText("saved games/TqSv005.dat", battle);
    WriteTitle("saved games/TqSv005.cmt", title);
  };
  // Once the question is up: `meanwhile` runs, `key` answers it, and the
  // steps of `then` follow. It must be the script's last step.
  int frames = 0;
  std::function<void()> meanwhile, then;
  int key = 0;
  std::function<void()> whenAsked = [&] {
    if (!harness.PrintedContains("SAVED BY ANOTHER PROGRAM") && ++frames < 500) {
      harness.ThenCall(whenAsked);
      return;
    }
    if (meanwhile) meanwhile();
    harness.Key(key);
    if (then) then();
  };
  ASSERT_FALSE(std::filesystem::exists(Path(SAVE_GAME, 5)));

  // No: the other window's save stays, and the list for another try.
  key = 'n';
  then = [&] { harness.ThenClickButton(kEscapeId); };
  harness.ThenCall([&] { otherWindowSaves("Ridge", "the other window's battle"); })
      .ThenClickButton(2 + 5)
      .ThenKey(13)
      .ThenCall(whenAsked);
  EXPECT_EQ(SaveGameScreen(0), -1);
  EXPECT_TRUE(harness.PrintedContains("Game slot 5 (\"Ridge\") was saved by another program"));
  EXPECT_TRUE(ReadText("saved games/TqSv005.dat") == "the other window's battle");
  EXPECT_EQ(TitleIn("saved games/TqSv005.cmt"), "Ridge");

  // Drawn again the list shows Ridge; the other window saves once more
  // while the question is open: the yes was not to that save.
  harness.ClearPrinted();
  key = 'y';
  meanwhile = [&] { otherWindowSaves("Ridge II", "the other window's last battle"); };
  then = [&] { harness.ThenKey(' ').ThenClickButton(kEscapeId); };
  harness.ThenCall([&] { otherWindowSaves("Ridge", "the other window's next battle"); })
      .ThenClickButton(2 + 5)
      .ThenKey(13)
      .ThenCall(whenAsked);
  EXPECT_EQ(SaveGameScreen(0), -1);
  EXPECT_TRUE(harness.PrintedContains("Game slot 5 (\"Ridge\") was saved by another program"));
  EXPECT_TRUE(harness.PrintedContains("Game NOT saved"));
  EXPECT_TRUE(ReadText("saved games/TqSv005.dat") == "the other window's last battle");
  EXPECT_EQ(TitleIn("saved games/TqSv005.cmt"), "Ridge II");

  // Asked about what stands and answered yes, it is written.
  harness.ClearPrinted();
  meanwhile = nullptr;
  then = nullptr;
  harness.ThenCall([&] { otherWindowSaves("Ridge III", "the other window's battle again"); })
      .ThenClickButton(2 + 5)
      .ThenType("\b\b\b\b\b\b\b\b\bMine")
      .ThenKey(13)
      .ThenCall(whenAsked);
  EXPECT_EQ(SaveGameScreen(0), 5);
  EXPECT_TRUE(harness.PrintedContains("Game slot 5 (\"Ridge III\") was saved by another"));
  EXPECT_EQ(TitleIn("saved games/TqSv005.cmt"), "Mine");
  FillTables(22);
  EXPECT_TRUE(LoadSavedGame(5, 0));

  // Its own save there now: saved again without a question.
  harness.ClearPrinted();
  harness.ThenClickButton(2 + 5).ThenKey(13);
  EXPECT_EQ(SaveGameScreen(0), 5);
  EXPECT_FALSE(harness.PrintedContains("SAVED BY ANOTHER PROGRAM"));
  EXPECT_TRUE(harness.Errors().empty());
  EXPECT_FALSE(harness.GaveUp());
  EXPECT_TRUE(harness.ScriptDone());
}

// A save that fails says so and why, and the list stays for another slot;
// a title that fails after a good save is reported too, the file kept.
TEST_F(SlotScreenTest, AFailedSaveOrTitleWriteIsShownWithItsReason) {
  namespace fs = std::filesystem;
  const auto readOnly = [](const fs::path& p) {
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
  struct Case {
    const char* what;
    void (*screen)();
    const char* dataFile;   // made read-only when set
    const char* titleFile;  // made read-only when set
    const char* removedFolder;
    const char* headline;
    const char* reason;
    bool saved;
  } const cases[] = {
      {"read-only saved game", [] { SaveGameScreen(0); }, "saved games/TqSv004.dat", nullptr,
       nullptr, "Game NOT saved", "cannot write saved games/TqSv004.dat", false},
      {"no maps folder", [] { SaveMapScreen(); }, nullptr, nullptr, "maps", "Map NOT saved",
       "cannot write maps/tqmap04.dat", false},
      {"read-only scenario", [] { SaveScenarioScreen(); }, "scenarios/tqscn004.dat", nullptr,
       nullptr, "Scenario NOT saved", "cannot write scenarios/tqscn004.dat", false},
      {"read-only map title", [] { SaveMapScreen(); }, nullptr, "maps/tqmap04.cmt", nullptr,
       "Map saved, but its title was NOT written", "cannot write maps/tqmap04.cmt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* d : {"saved games", "maps", "scenarios"}) {
      fs::remove_all(folder_.path() / d);
      fs::create_directories(folder_.path() / d);
    }
    for (const char* f : {c.dataFile, c.titleFile}) {
      if (!f) continue;
      WriteText(f, "kept");
      readOnly(folder_.path() / f);
    }
    if (c.removedFolder) fs::remove_all(folder_.path() / c.removedFolder);
    harness.ClearPrinted();
    // Slot 4, named "Ford" (a map offers its own name); once the box is up
    // a key dismisses it; then the list is still there to leave with EXIT
    // (or the save ended it).
    int frames = 0;
    std::function<void()> dismiss = [&] {
      if (!harness.PrintedContains("Press a key to continue") && ++frames < 500) {
        harness.ThenCall(dismiss);
        return;
      }
      if (!c.saved && c.dataFile) {
        EXPECT_FALSE(harness.SaveFrame("save_failure_box.png").empty());
      }
      harness.Key(' ');
      if (!c.saved) harness.ThenClickButton(kEscapeId);
    };
    harness.ThenClickButton(2 + 4).ThenType("Ford").ThenKey(13).ThenCall(dismiss);
    c.screen();
    EXPECT_TRUE(harness.Errors().empty());
    EXPECT_FALSE(harness.GaveUp());
    EXPECT_TRUE(harness.PrintedContains(c.headline));
    EXPECT_TRUE(harness.PrintedContains(c.reason));
    EXPECT_TRUE(harness.PrintedContains("Press a key to continue"));
    if (c.dataFile) {
      EXPECT_EQ(ReadText(c.dataFile), "kept");
    }
    if (c.titleFile) {
      EXPECT_EQ(ReadText(c.titleFile), "kept");
      EXPECT_TRUE(fs::exists(Path(SAVE_MAP, 4)));
    }
    for (const char* f : {c.dataFile, c.titleFile})
      if (f) fs::permissions(folder_.path() / f, fs::perms::owner_all);
  }
}

// The map editor's automatic save owns the last map slot: the save list
// ends before it.
TEST_F(SlotScreenTest, TheMapSaveListDoesNotOfferTheAutomaticSlot) {
  for (int page = 0; page < 39; ++page) harness.ThenClickButton(101);
  harness.ThenClickButton(kEscapeId);
  SaveMapScreen();
  EXPECT_TRUE(harness.Errors().empty());
  EXPECT_TRUE(PrintedExactly("998"));
  EXPECT_FALSE(PrintedExactly("999"));
  // The other lists still reach it.
  harness.ClearPrinted();
  for (int page = 0; page < 39; ++page) harness.ThenClickButton(101);
  harness.ThenClickButton(kEscapeId);
  SaveScenarioScreen();
  EXPECT_TRUE(PrintedExactly("999"));
}

TEST_F(SlotScreenTest, TheLoadListsShowTheTitles) {
  WriteTitle("saved games/TqSv003.cmt", "Crossing at dawn");
  LoadListScreen(LIST_SAVED_GAMES, 0);
  EXPECT_TRUE(harness.PrintedContains("LOAD GAME LIST"));
  EXPECT_STREQ(FindButton(&gLoadListMenu, 503)->caption, "Crossing at dawn");
  EXPECT_STREQ(FindButton(&gLoadListMenu, 504)->caption, "-- Empty Save Game --");
  EXPECT_EQ(FindButton(&gLoadListMenu, 600), nullptr);
  EXPECT_NE(FindButton(&gLoadListMenu, 601), nullptr);

  LoadListScreen(LIST_TOURNAMENTS, 975);
  EXPECT_STREQ(FindButton(&gLoadListMenu, 502)->caption, "Tournament-977 (empty)");
  EXPECT_NE(FindButton(&gLoadListMenu, 600), nullptr);
  EXPECT_EQ(FindButton(&gLoadListMenu, 601), nullptr);

  LoadListScreen(LIST_TURN_FILES, 225);
  EXPECT_STREQ(FindButton(&gLoadListMenu, 524)->caption, "-- Empty PBEM Game --");
  EXPECT_EQ(FindButton(&gLoadListMenu, 601), nullptr);

  std::string campaign(40, '\0');
  campaign.replace(1, 12, "Desert Storm");
  WriteText("campaigns/ucamp002.dat", campaign);
  LoadListScreen(LIST_CAMPAIGNS, 0);
  EXPECT_STREQ(FindButton(&gLoadListMenu, 502)->caption, "Desert Storm");
  EXPECT_STREQ(FindButton(&gLoadListMenu, 501)->caption, " ---- Empty campaign ----");
  CloseMenu(&gLoadListMenu);
}

TEST_F(SlotScreenTest, AFailedLoadShowsTheFailureBox) {
  EXPECT_FALSE(LoadSavedGame(31, 0));
  EXPECT_TRUE(harness.PrintedContains("Save game failed to load !!!"));
  WriteText("scenarios/tqscn009.dat", "TQVTS_SAVE_V100");
  harness.ClearPrinted();
  EXPECT_FALSE(LoadScenario(9));
  EXPECT_TRUE(harness.PrintedContains("Save game failed to load !!!"));
  // A damaged turn file says why it was refused.
  std::filesystem::create_directories("PBEM Games");
  WriteText("PBEM Games/TqEml005.dat", "this is no game file at all");
  harness.ClearPrinted();
  EXPECT_FALSE(LoadSavedGame(5, 1));
  EXPECT_TRUE(harness.PrintedContains("Save game failed to load !!!"));
  EXPECT_TRUE(harness.PrintedContains("TqEml005.dat is not a game file")) << gContainerError;
}

// The failure box goes as it came: once its key closes it, the screen it
// covered is as it was, whoever called it and whether or not he draws
// his screen again.
TEST_F(SlotScreenTest, AClosedFailureBoxLeavesTheScreenItCoveredAsItWas) {
  int width = 0, height = 0;
  uint8_t* pixels = VfxWindowPixels(gDrawWindow, &width, &height);
  ASSERT_NE(pixels, nullptr);
  for (int i = 0; i < width * height; ++i)
    pixels[i] = static_cast<uint8_t>((i % width) * 7 + (i / width) * 3);
  const std::vector<uint8_t> before(pixels, pixels + static_cast<size_t>(width) * height);
  std::vector<uint8_t> boxed;
  harness.ThenCall([&] { boxed.assign(pixels, pixels + before.size()); }).ThenKey(13);
  ShowFailureBox("Nothing was saved", "the reason it was not");
  EXPECT_TRUE(harness.ScriptDone());
  EXPECT_TRUE(harness.PrintedContains("Nothing was saved"));
  EXPECT_NE(boxed, before) << "the box was drawn";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pixels)) << "the screen under it as it was";
}

// A map that will not load is named with the reason, whether the reason
// itself names the file or not; a map that loads shows no box. The list is
// left either way.
TEST_F(SlotScreenTest, AMapThatFailsToLoadIsNamedWithTheReason) {
  gMaxX = 30;
  gMaxY = 26;
  ASSERT_TRUE(SaveContainer(SAVE_MAP, 5, 0, kMapChunks));
  const std::string good = ReadText("maps/tqmap05.dat");
  WriteText("maps/tqmap06.dat", "this is no game file at all");
  WriteText("maps/tqmap07.dat", good.substr(0, good.size() / 2));
  struct Case {
    int slot;
    const char* reason;
  };
  const Case cases[] = {{4, "cannot read"}, {6, "is not a game file"}, {7, "cut short"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    harness.ClearPrinted();
    harness.ThenClickButton(static_cast<int16_t>(2 + c.slot));
    int slot = -1;
    EXPECT_FALSE(LoadMapScreen(&slot));
    EXPECT_EQ(slot, -1);
    EXPECT_TRUE(harness.PrintedContains("Map NOT loaded"));
    EXPECT_TRUE(harness.PrintedContains("tqmap0" + std::to_string(c.slot) + ".dat"));
    EXPECT_TRUE(harness.PrintedContains(c.reason)) << gContainerError;
  }
  harness.ClearPrinted();
  harness.ThenClickButton(2 + 5);
  int slot = -1;
  EXPECT_TRUE(LoadMapScreen(&slot));
  EXPECT_EQ(slot, 5);
  EXPECT_FALSE(harness.PrintedContains("NOT loaded"));
  EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(SlotScreenTest, TheScenarioPickerShowsTheBriefingAndLoadsTheChosenSlot) {
  ASSERT_TRUE(SaveContainer(SAVE_SCENARIO, 2, 0, nullptr));
  WriteTitle("scenarios/tqscn002.cmt", "Hill 112");
  std::string briefing;
  for (int i = 0; i < 150; ++i) briefing += "Word" + std::to_string(i) + " ";
  WriteText("scenarios/tqscn002.txt", briefing);
  const std::vector<uint8_t> units = BlockBytes(1);
  FillTables(23);
  int slot = -1;
  harness.ThenClickButton(502).ThenClickButton(701).ThenClickButton(700).ThenClickButton(800);
  EXPECT_TRUE(ScenarioListScreen(&slot));
  EXPECT_TRUE(harness.Errors().empty());
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(BlockBytes(1), units);
  EXPECT_TRUE(harness.PrintedContains("Word0"));
  EXPECT_TRUE(harness.PrintedContains("Word149"));  // MORE went on to the end

  harness.ThenClickButton(kEscapeId);
  EXPECT_FALSE(ScenarioListScreen(&slot));
}

}  // namespace
