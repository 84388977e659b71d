// A turn file opened from the title: only the player whose turn it holds
// gets past his password, and nothing is checked or written before; a turn
// saved to be finished later is not offered for sending, a finished one is,
// and the list's label follows the turn either way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "flow/player_control.h"
#include "save/pbem_verify.h"
#include "save/save_container.h"
#include "save/security_store.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/outside_save.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

enum : int16_t {
  kPbemGames = 8,
  kFirstListSlot = 500,
  kStart = 101,
  kExit = 999,
  kStartTurn = 2,
};

class TurnFileOpeningTest : public FlowTest {
 protected:
  // Player 1's turn 2 of a game both players set up in this folder, in
  // turn-file slot 0, with a title the game made at turn 0.
  void StoreTurn() {
    AddThreeRiflesASide();
    CreateSecurityFile();
    std::memset(&gEmail, 0, sizeof gEmail);
    StorePasswordHash(gEmail.password[0], "Alpha");
    StorePasswordHash(gEmail.password[1], "Bravo");
    gEmail.gameMode = 2;
    gEmail.controlValid = 1;
    gGameMode = 2;
    gPbemSlot = 0;
    gPbemWork = PbemWork{};
    gScenario.gameLength = 9;
    gScenario.turn = 0;
    for (const uint8_t phase : {PHASE_PURCHASE_SIDE1, PHASE_DEPLOY_SIDE1}) {
      gScenario.phase = phase;  // the set-up takes the sums and both folders
      ASSERT_TRUE(UpdatePbemCounters(0, 0, 0, 0));
    }
    gScenario.phase = PHASE_TURN_SIDE0;
    gScenario.turn = 2;
    ASSERT_TRUE(UpdatePbemCounters(0, 0, 0, 0));
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_TURN_FILE, list);
    ASSERT_TRUE(SaveContainer(SAVE_TURN_FILE, 0, 0, list)) << gContainerError;
    gScenario.turn = 0;
    DefaultSaveTitle(gSaveTitle, kSlotTitleSize);
    ASSERT_TRUE(WriteSaveComment(0, 1));
    ASSERT_EQ(std::string(gSaveTitle).substr(0, 3), "T0,");
    std::memset(&gEmail, 0, sizeof gEmail);
    ResetSideUnits(0);
    ResetSideUnits(1);
  }
  std::vector<uint8_t> Bytes(const char* path) { return testenv::FileBytes(path); }
  static int Count(const screentest::ScreenHarness& screen, const std::string& text) {
    int n = 0;
    for (const auto& p : screen.Printed()) n += p.text.find(text) != std::string::npos;
    return n;
  }
  static constexpr const char* kFile = "PBEM Games/TqEml000.dat";
};

// Player 2 opens player 1's turn, sent before it was finished: he cannot
// answer the password, gives up with Escape, and is told whose turn it is.
// Before the password the file was checked against his store, which took
// the file's counters for a replay and wrote both again.
TEST_F(TurnFileOpeningTest, TheOpponentIsToldWhoseTurnItIsAndNothingIsWritten) {
  StoreTurn();
  // Player 2's store has not seen player 1's last start of a turn.
  ASSERT_TRUE(ReadSecurityRecord(0));
  gSecurityRecord.word[SEC_P1_LOADS] -= 1;
  ASSERT_TRUE(WriteSecurityRecord(0));
  const std::vector<uint8_t> file = Bytes(kFile), store = Bytes(kSecurityFileName);
  bool told = false;
  ShowTitleList(kPbemGames).Click(kFirstListSlot).Click(kStart);
  Until([&] { return Screen().PrintedContains("player enter your password"); }).Press(27);
  Until([&] {
    told = Screen().PrintedContains("This turn file is for player 1");
    return told;
  }).Press(' ');
  WaitFor(kExit).Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(told);
  EXPECT_EQ(Count(Screen(), "player enter your password"), 1) << "Escape gives up at once";
  EXPECT_FALSE(Screen().PrintedContains("START TURN"));
  EXPECT_TRUE(Bytes(kFile) == file) << "the received file is as it came";
  EXPECT_TRUE(Bytes(kSecurityFileName) == store) << "and the store as it was";
}

// Player 1 opens his turn, which his store takes for a replay; while he
// types his password another program saves the turn file. The check does
// not write over it, and says why, not that the game is corrupt.
TEST_F(TurnFileOpeningTest, ATurnFileSavedByAnotherProgramWhileOpeningIsKeptAndTheReasonTold) {
  StoreTurn();
  ASSERT_TRUE(ReadSecurityRecord(0));
  gSecurityRecord.word[SEC_P1_LOADS] -= 1;
  ASSERT_TRUE(WriteSecurityRecord(0));
  std::vector<uint8_t> theirs;
  bool told = false;
  ShowTitleList(kPbemGames).Click(kFirstListSlot).Click(kStart);
  Until([&] { return Screen().PrintedContains("player enter your password"); }).Do([&] {
    testenv::ChangeOneByteAsAnotherProgram(kFile, 40);
    theirs = Bytes(kFile);
  });
  Type("alpha");
  Until([&] {
    told = Screen().PrintedContains("Security - Turn file could not be saved again") &&
           Screen().PrintedContains("another program changed it");
    return told || ButtonShown(kExit);
  }).Press(' ');
  WaitFor(kExit).Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(told);
  EXPECT_FALSE(Screen().PrintedContains("Executable corrupt"));
  EXPECT_FALSE(Screen().PrintedContains("START TURN"));
  EXPECT_TRUE(Bytes(kFile) == theirs) << "the other program's save is kept";
}

// Player 1 proves his password once, as he opens the file; the orders menu
// does not ask again. A turn kept to be finished later is saved but not
// offered for sending; an ended one is. The list's label names the turn.
TEST_F(TurnFileOpeningTest, ThePlayerProvesHimselfOnceAndOnlyAFinishedTurnIsToBeSent) {
  // The orders screen's buttons that end the game (to finish the turn
  // later) and the turn.
  constexpr int16_t kEndGame = 21, kEndTurn = 23;
  const struct {
    int16_t button;
    bool sent;
  } cases[] = {{kEndGame, false}, {kEndTurn, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    StoreTurn();
    Screen().ClearPrinted();
    int promptsBeforeMenu = -1;
    ShowTitleList(kPbemGames).Click(kFirstListSlot).Click(kStart);
    Until([&] { return Screen().PrintedContains("player enter your password"); });
    Type("alpha");
    WaitForCaption("START TURN").Do([&] {
      promptsBeforeMenu = Count(Screen(), "player enter your password");
    });
    Click(kStartTurn);
    // The orders screen: its button, then Y to its question and any key to
    // the reminder of an unfinished turn.
    Click(c.button);
    Until([&] {
      if (ButtonShown(kExit)) return true;
      const auto& printed = Screen().Printed();
      const std::string last = printed.empty() ? "" : printed.back().text;
      if (gPendingKey == 0 && (last.find("Y/N") != std::string::npos ||
                               last.find("press any key") != std::string::npos))
        Screen().Key(last.find("Y/N") != std::string::npos ? 'y' : ' ');
      return false;
    });
    WaitFor(kExit).Click(kExit);
    RunPlan();
    MainMenu();
    EXPECT_EQ(promptsBeforeMenu, 1) << "the password is asked once";
    EXPECT_EQ(Screen().PrintedContains("Send this file to player 2"), c.sent);
    ReadSaveComment(0, 1);
    EXPECT_EQ(std::string(gSaveTitle).substr(0, 3), "T2,") << gSaveTitle;
  }
}

}  // namespace
}  // namespace flowtest
