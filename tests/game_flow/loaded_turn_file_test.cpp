// A stored scenario or a tournament scenario made into a turn-file game
// from the title: player 1 sets his password and picks a turn-file slot;
// the turn file is written there and nowhere else, the screen names the file
// to send, and player 2 opens it from that slot without a security refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <string>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "flow/player_control.h"
#include "formats/known_files.h"
#include "formats/winpath.h"
#include "save/save_container.h"
#include "save/security_store.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

enum : int16_t {
  kScenarios = 201,
  kPbemGames = 8,
  kTournaments = 9,
  kFirstListSlot = 500,
  kStart = 101,
  kExit = 999,
  kPlayer2Control = 182,
  kControlContinue = 199,
  kSecurityContinue = 2,
  kSecurityPassword = 4,
  kFirstSaveSlot = 2,  // the save list's button of its first slot
};

class LoadedTurnFileTest : public FlowTest {
 protected:
  // A battle with both forces placed, stored as a scenario or a tournament
  // scenario in the slot; the computer buys and deploys nothing more.
  void StoreBattle(int kind, int slot) {
    AddThreeRiflesASide();
    gScenario.gameLength = 5;
    gScenario.turn = 0;
    gScenario.phase = PHASE_TURN_SIDE0;
    gScenario.scenarioBattle = 1;
    gCompBuy[1] = 1;
    gCompDeploy[1] = 1;
    std::memset(&gEmail, 0, sizeof gEmail);
    if (kind == SAVE_TOURNAMENT) StorePasswordHash(gEmail.password[1], "India");
    int32_t list[kChunkListLength];
    ChunkListForKind(kind, list);
    ASSERT_TRUE(SaveContainer(kind, slot, 0, list)) << gContainerError;
    std::memset(&gEmail, 0, sizeof gEmail);
    ResetSideUnits(0);
    ResetSideUnits(1);
  }
  // Player 2 opens the turn file of the slot and hands it back: whatever
  // he is asked, he answers (the tournament's initial password first).
  void Player2Plays(int turnSlot) {
    ShowTitleList(kPbemGames);
    Click(static_cast<int16_t>(kFirstListSlot + turnSlot)).Click(kStart);
    Until([this] {
      if (Screen().PrintedContains("Security -")) refused_ = true;
      if (Screen().PrintedContains("player enter your password")) {
        Screen().ClearPrinted();
        Screen().ThenType("india").ThenKey(13);
        return false;
      }
      if (CaptionShown("Password") && CaptionShown("Continue")) {
        player2Phase_ = gScenario.phase;
        return true;
      }
      return ButtonShown(kExit);
    });
    Click(kSecurityPassword).Type("Quebec").Click(kSecurityContinue);
    WaitFor(kExit);
  }
  std::filesystem::path TurnFile(int slot) {
    char path[kSavePathSize];
    SavePath(path, SAVE_TURN_FILE, slot, 0);
    return path;
  }
  bool refused_ = false;
  int player2Phase_ = -1;
};

TEST_F(LoadedTurnFileTest, AScenarioForTwoPlayersGoesToTheTurnFileSlotPlayerOnePicks) {
  CreateSecurityFile();
  StoreBattle(SAVE_SCENARIO, 0);
  bool named = false;
  // Player 1: the scenario for two people, a password, turn-file slot 1.
  Click(kScenarios).Click(kFirstListSlot).Click(kStart);
  Click(kPlayer2Control).Click(kControlContinue);
  WaitForCaption("Password").Click(kSecurityPassword).Type("Papa").Click(kSecurityContinue);
  WaitForCaption("-- Empty --").Click(kFirstSaveSlot + 1).Press(13);
  Until([&] {
    char title[kSavePathSize];
    named = Screen().PrintedContains("Send this file to player 2") &&
            Screen().PrintedContains(TurnFile(1).string()) &&
            Screen().PrintedContains(SaveCommentPath(title, 1, 1));
    return named || ButtonShown(kExit);
  });
  Player2Plays(1);
  Click(kExit);
  RunPlan();
  MainMenu();

  EXPECT_TRUE(named) << "the screen names the turn file and its title file to send";
  EXPECT_TRUE(std::filesystem::exists(TurnFile(1)));
  EXPECT_FALSE(std::filesystem::exists(TurnFile(0))) << "no turn file in a slot nobody chose";
  EXPECT_FALSE(refused_) << "player 2's turn file passes the security check";
  EXPECT_EQ(player2Phase_, PHASE_LINE_UP) << "player 2 bought his side and sets his password";
}

TEST_F(LoadedTurnFileTest, ATournamentGoesToTheTurnFileSlotPlayerOnePicksNotItsOwnNumber) {
  CreateSecurityFile();
  StoreBattle(SAVE_TOURNAMENT, 3);
  ShowTitleList(kTournaments);
  Click(kFirstListSlot + 3).Click(kStart);
  WaitForCaption("Password").Click(kSecurityPassword).Type("Papa").Click(kSecurityContinue);
  WaitForCaption("-- Empty --").Click(kFirstSaveSlot + 2).Press(13);
  WaitFor(kExit);
  Player2Plays(2);
  Click(kExit);
  RunPlan();
  MainMenu();

  EXPECT_TRUE(std::filesystem::exists(TurnFile(2)));
  EXPECT_FALSE(std::filesystem::exists(TurnFile(3))) << "not in the slot of the tournament's number";
  EXPECT_FALSE(refused_) << "player 2's turn file passes the security check";
  EXPECT_EQ(player2Phase_, PHASE_LINE_UP);
}

// EXIT on the turn-file list that hands a stored scenario or a tournament
// to player 2 asks before the battle is dropped: "no" keeps the list (the
// turn file can still be written), "yes" leaves it with nothing written.
TEST_F(LoadedTurnFileTest, ExitOnTheHandOverListAsksBeforeDroppingTheBattle) {
  constexpr char kQuestion[] = "DROP THIS BATTLE WITHOUT SAVING? Y/N";
  struct Row {
    const char* what;
    int kind;
    int answer;
    bool written;
  } const kRows[] = {{"scenario, kept", SAVE_SCENARIO, 'n', true},
                     {"scenario, dropped", SAVE_SCENARIO, 'y', false},
                     {"tournament, kept", SAVE_TOURNAMENT, 'n', true},
                     {"tournament, dropped", SAVE_TOURNAMENT, 'y', false}};
  CreateSecurityFile();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(TurnFile(1));
    StoreBattle(row.kind, 0);
    if (row.kind == SAVE_SCENARIO) {
      Click(kScenarios).Click(kFirstListSlot).Click(kStart);
      Click(kPlayer2Control).Click(kControlContinue);
    } else {
      ShowTitleList(kTournaments);
      Click(kFirstListSlot).Click(kStart);
    }
    WaitForCaption("Password").Click(kSecurityPassword).Type("Papa").Click(kSecurityContinue);
    WaitForCaption("-- Empty --").Click(kEscapeId);
    Until([this, kQuestion] { return Screen().PrintedContains(kQuestion) || ButtonShown(kExit); });
    Press(row.answer);
    if (row.written) WaitForCaption("-- Empty --").Click(kFirstSaveSlot + 1).Press(13);
    WaitFor(kExit).Click(kExit);
    RunPlan();
    MainMenu();
    EXPECT_TRUE(Screen().PrintedContains(kQuestion)) << "EXIT asked";
    EXPECT_TRUE(plan_.empty());
    EXPECT_EQ(std::filesystem::exists(TurnFile(1)), row.written);
    plan_.clear();
    Screen().ClearPrinted();
  }
}

// A turn file that cannot be written is not handed over as if it were: the
// player is told why and may try again; giving up sends nothing.
TEST_F(LoadedTurnFileTest, ATurnFileThatCannotBeWrittenIsShownAndMayBeTriedAgain) {
  CreateSecurityFile();
  const std::filesystem::path file = TurnFile(4);
  const std::filesystem::path blocker = file.string() + ".tmp";
  bool running = false, told = false, tryAgain = false, notSaved = false;
  // One person for both rounds, quiet between them. A click first: the
  // question is answered by its keys only.
  int clicks = 0;
  std::function<void()> person = [&] {
    if (!running) return;
    if (!told && Screen().PrintedContains("The turn file was NOT saved")) {
      if (clicks++ < 3) {
        Screen().Click(320, 240);
      } else {
        told = true;
        std::filesystem::remove(blocker);
        Screen().Key(tryAgain ? 'y' : 'n');
      }
    } else if (!notSaved && Screen().PrintedContains("This turn was NOT saved")) {
      notSaved = true;
      Screen().Key(' ');
    }
    Screen().ThenCall(person);
  };
  for (bool again : {false, true}) {
    SCOPED_TRACE(again);
    tryAgain = again;
    told = notSaved = false;
    clicks = 0;
    std::filesystem::remove(file);
    std::filesystem::create_directories(blocker);
    StorePasswordHash(gEmail.password[0], "Papa");
    gPbemSlot = 4;
    gGameMode = 2;
    gScenario.turn = 0;
    gScenario.phase = PHASE_LOADED_START;
    Screen().ClearPrinted();
    running = true;
    Screen().ThenCall(person);
    RunBattle();
    running = false;
    const bool sendNamed = Screen().PrintedContains("Send this file");
    std::filesystem::remove(blocker);
    EXPECT_TRUE(told) << "the failed write is shown with its reason";
    EXPECT_EQ(clicks, 4) << "clicks did not answer the question";
    EXPECT_EQ(notSaved, !again) << "giving up says the turn was not saved";
    EXPECT_EQ(std::filesystem::exists(file), again);
    EXPECT_EQ(sendNamed, again) << "only a written file is to be sent";
  }
}

// The turn file's slot was saved by another program (another window, the
// opponent's file copied in) since this one read it: the end of the turn
// asks, naming the title that stands there now, instead of a refusal tried
// again for ever. No keeps that file and offers the question again; a yes
// writes the turn; giving up says the turn was not saved, the other file
// kept.
TEST_F(LoadedTurnFileTest, ATurnFileAnotherProgramSavedSinceIsAskedAboutNotRefusedForEver) {
  CreateSecurityFile();
  const std::filesystem::path file = TurnFile(4);
  const std::string resolved = ResolvePath(file.string());
  char titlePath[kSavePathSize];
  SaveCommentPath(titlePath, 4, 1);
  const struct {
    const char* what;
    std::vector<int> keys;  // the answers, to the question and the retry box in turn
    bool written;
  } cases[] = {
      {"no, then yes when asked again", {'n', 'y', 'y'}, true},
      {"no, then given up", {'n', 'n'}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "the turn as read here";
    NoteFileBytes(resolved, "the turn as read here", 21);
    std::ofstream(file, std::ios::binary) << "the turn another program saved";
    std::string title(kSlotTitleSize, '\0');
    title.replace(0, 11, "Their turn!");
    std::ofstream(titlePath, std::ios::binary) << title;
    size_t answered = 0;
    int retries = 0, questions = 0;
    bool notSaved = false, running = true;
    std::function<void()> person = [&] {
      if (!running) return;
      if (Screen().PrintedContains("SAVED BY ANOTHER PROGRAM")) {
        ++questions;
        EXPECT_TRUE(Screen().PrintedContains("Turn file slot 4 (\"Their turn!\")"));
        Screen().ClearPrinted();
        Screen().Key(answered < c.keys.size() ? c.keys[answered++] : 'n');
      } else if (Screen().PrintedContains("The turn file was NOT saved")) {
        Screen().ClearPrinted();
        // A refusal tried again for ever is given up after a few tries.
        Screen().Key(++retries > 4 ? 'n' : answered < c.keys.size() ? c.keys[answered++] : 'n');
      } else if (Screen().PrintedContains("This turn was NOT saved")) {
        notSaved = true;
        Screen().ClearPrinted();
        Screen().Key(' ');
      }
      Screen().ThenCall(person);
    };
    StorePasswordHash(gEmail.password[0], "Papa");
    gPbemSlot = 4;
    gGameMode = 2;
    gScenario.turn = 0;
    gScenario.phase = PHASE_LOADED_START;
    Screen().ClearPrinted();
    Screen().ThenCall(person);
    RunBattle();
    running = false;
    EXPECT_EQ(answered, c.keys.size());
    EXPECT_EQ(questions, c.written ? 2 : 1);
    EXPECT_EQ(notSaved, !c.written);
    const std::string now = testenv::FileContents(file);
    if (c.written)
      EXPECT_NE(now, "the turn another program saved");
    else
      EXPECT_EQ(now, "the turn another program saved");
    ForgetFileNote(resolved);
    ForgetFileNote(ResolvePath(titlePath));
  }
}

}  // namespace
}  // namespace flowtest
