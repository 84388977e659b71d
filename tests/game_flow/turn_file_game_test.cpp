// A turn-file game from the title menu: player 1 sets a password and saves
// the turn file; player 2 loads it, buys, sets his own and hands it back;
// player 1 loads it again, is refused three times with a wrong password
// (nothing is saved), then proves it in other letter case and deploys. The
// turn file never holds a password as typed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "flow/game_flow.h"
#include "flow/player_control.h"
#include "save/save_container.h"
#include "save/security_store.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/test_env.h"
#include "world/scenario.h"

namespace flowtest {
namespace {

enum : int16_t {
  kBattle = 4,
  kPbemGames = 8,
  kFirstListSlot = 500,
  kStart = 101,
  kExit = 999,
  kPlayer2Control = 182,
  kPurchase0 = 380,
  kContinue = 199,
  kSecurityContinue = 2,
  kSecurityPassword = 4,
  kFirstSaveSlot = 2,
  kQuitDeploy = 6,
};

class TurnFileGameTest : public FlowTest {
 protected:
  // Opens the turn-file list and starts its first slot.
  void LoadTurnFile(int16_t listSlot = kFirstListSlot) {
    ShowTitleList(kPbemGames).Click(listSlot).Click(kStart);
  }
};

TEST_F(TurnFileGameTest, PasswordsGuardEachSideAndTravelOnlyAsHashes) {
  CreateSecurityFile();
  char path[kSavePathSize];
  SavePath(path, SAVE_TURN_FILE, 0, 0);
  uint8_t phaseAfter[3] = {0, 0, 0};
  int phaseInFileAfterRefusal = -1;
  int phaseAtEnd = -1;
  bool refusedCopy = false;
  int phaseAfterCopy = -1;
  bool askedAgain = true;

  // Player 1: both sides human, the computer buys side 0; a password, and
  // the turn file into the first slot.
  Click(kBattle).Click(kPlayer2Control).Click(kPurchase0).Click(kContinue);
  WaitForCaption("Password").Click(kSecurityPassword).Type("Papa").Click(kSecurityContinue);
  WaitForCaption("-- Empty --").Click(kFirstSaveSlot).Press(13);
  // Player 2 loads it: his purchase (by the computer), his password.
  LoadTurnFile();
  WaitForCaption("Password").Do([&] { phaseAfter[0] = gScenario.phase; });
  Click(kSecurityPassword).Type("Quebec").Click(kSecurityContinue);
  // Player 1 again: three wrong passwords as he opens it, before his
  // deployment; he is told whose turn the file holds.
  WaitFor(kExit).Do([&] { phaseAfter[1] = gScenario.phase; });
  LoadTurnFile();
  Type("pap").Type("quebec").Type("");
  Until([&] { return Screen().PrintedContains("This turn file is for player 1"); }).Press(' ');
  // (Nothing was checked or written for the refused player.)
  WaitFor(kExit).Do([&] {
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_TURN_FILE, list);
    if (LoadContainer(SAVE_TURN_FILE, 0, 0, list)) phaseInFileAfterRefusal = gScenario.phase;
  });
  // And the right one, in capitals: the deployment menu opens.
  LoadTurnFile();
  Type("PAPA");
  WaitForCaption("QUIT DEPLOY").Do([&] {
    phaseAfter[2] = gScenario.phase;
    Screen().ClearPrinted();
  });
  Click(kQuitDeploy);
  // The orders menu follows in the same sitting and does not ask again;
  // START TURN writes the turn file, the orders screen ends the turn, and
  // the file goes to player 2.
  WaitForCaption("START TURN").Do([&] {
    askedAgain = Screen().PrintedContains("enter your password");
  });
  Click(2);
  Until([this] {
    if (gPendingKey != 0 || !HotkeyShown('q')) return false;
    Screen().ClearPrinted();
    Screen().Key('q');
    return true;
  });
  // The answer counts only once the question waits for it: given on every
  // frame the question stands, until the title is back.
  Until([this] {
    if (ButtonShown(kExit)) return true;
    const auto& printed = Screen().Printed();
    if (!printed.empty() && printed.back().text.find("end your turn") != std::string::npos && gPendingKey == 0)
      Screen().Key('y');
    return false;
  });
  WaitFor(kExit).Do([&] { phaseAtEnd = gScenario.phase; });
  // The same turn file copied into another slot does not load (a file
  // belongs to its slot), and the title stays.
  Do([&] {
    char other[kSavePathSize];
    SavePath(other, SAVE_TURN_FILE, 1, 0);
    std::filesystem::copy_file(path, other, std::filesystem::copy_options::overwrite_existing);
  });
  LoadTurnFile(kFirstListSlot + 1);
  Until([&] {
    if (!Screen().PrintedContains("Save game failed to load !!!")) return false;
    refusedCopy = Screen().PrintedContains("Security - Wrong Savegame Slot!");
    return true;
  }).Press(' ');
  WaitFor(kExit).Do([&] { phaseAfterCopy = gScenario.phase; }).Click(kExit);
  RunPlan();
  MainMenu();

  EXPECT_EQ(phaseAfter[0], PHASE_LINE_UP) << "player 2 set his password after his purchase";
  EXPECT_EQ(phaseAfter[1], PHASE_DEPLOY_SIDE0) << "player 2 handed the game back at player 1's deployment";
  EXPECT_EQ(phaseAfter[2], PHASE_DEPLOY_SIDE0) << "player 1 resumed at his deployment";
  EXPECT_EQ(phaseInFileAfterRefusal, PHASE_DEPLOY_SIDE0) << "a refused player saves nothing";
  EXPECT_FALSE(askedAgain) << "proved at the deployment, not asked again at the orders menu";
  EXPECT_EQ(phaseAtEnd, PHASE_TURN_SIDE1) << "player 1's turn ended and went to player 2";
  EXPECT_TRUE(refusedCopy) << "a turn file moved to another slot is refused";
  EXPECT_EQ(phaseAfterCopy, PHASE_TURN_SIDE1) << "and not played";
  const std::string bytes = testenv::FileContents(path);
  for (const char* typed : {"Papa", "papa", "PAPA", "Quebec", "quebec"})
    EXPECT_EQ(bytes.find(typed), std::string::npos) << typed;
  // Loaded raw, the file's passwords are hashes that accept the typed text.
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_TURN_FILE, list);
  ASSERT_TRUE(LoadContainer(SAVE_TURN_FILE, 0, 0, list)) << gContainerError;
  EXPECT_TRUE(IsPasswordHashed(gEmail.password[0]));
  EXPECT_TRUE(IsPasswordHashed(gEmail.password[1]));
  EXPECT_TRUE(PasswordMatches(gEmail.password[0], "papa"));
  EXPECT_TRUE(PasswordMatches(gEmail.password[1], "QUEBEC"));
}

// Player 2 sets his password on the security screen as he opens his first
// turn file, and his deployment menu follows in the same sitting: it does
// not ask him for the password he has just typed. When he opens the game
// again later, his menu asks as before.
TEST_F(TurnFileGameTest, APasswordJustSetIsNotAskedForByTheMenuThatFollows) {
  CreateSecurityFile();
  bool askedAtOnce = false, askedLater = false;
  int frames = 0;
  bool reached = false;
  // Counts the prompts while the deployment menu settles, answering any.
  const auto watch = [&](bool& asked) {
    return [&, this] {
      if (!asked && Screen().PrintedContains("enter your password")) {
        asked = true;
        Screen().ThenType("Quebec").ThenKey(13);
      }
      if (CaptionShown("QUIT DEPLOY")) reached = true;
      return reached && ++frames > 60;
    };
  };
  // Player 1: side 1 human and deployed by hand; his password, the file.
  StartTwoPlayerBattle().Click(kSecurityPassword).Type("Papa").Click(kSecurityContinue);
  WaitForCaption("-- Empty --").Click(kFirstSaveSlot).Press(13);
  // Player 2 opens it: his purchase (by the computer), his password, and
  // his deployment menu; he leaves the game there.
  LoadTurnFile();
  WaitForCaption("Password").Click(kSecurityPassword).Type("Quebec").Do([this] {
    Screen().ClearPrinted();
  });
  Click(kSecurityContinue);
  Until(watch(askedAtOnce));
  WaitForCaption("EXIT GAME").Do([&] {
    reached = false;
    frames = 0;
  });
  Click(7).Press('y');
  // Another day: he opens it again and proves himself as it opens.
  LoadTurnFile();
  Until(watch(askedLater));
  Click(7).Press('y').Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_FALSE(askedAtOnce) << "the password just set is not asked for again";
  EXPECT_TRUE(askedLater) << "a later sitting proves it";
}

// EXIT on the turn-file list after player 1's purchase asks before the
// battle is dropped, as the hand-over list does: "no" keeps the list (the
// turn file can still be written), "yes" leaves it with nothing written.
TEST_F(TurnFileGameTest, ExitOnTheListAfterPlayerOnesPurchaseAsksBeforeDropping) {
  constexpr char kQuestion[] = "DROP THIS BATTLE WITHOUT SAVING? Y/N";
  struct Row {
    const char* what;
    int answer;
    bool written;
  } const kRows[] = {{"kept, then written", 'n', true}, {"dropped", 'y', false}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    CreateSecurityFile();
    char path[kSavePathSize];
    std::filesystem::remove(SavePath(path, SAVE_TURN_FILE, 0, 0));
    StartTwoPlayerBattle().Click(kSecurityPassword).Type("Papa").Click(kSecurityContinue);
    WaitForCaption("-- Empty --").Click(kEscapeId);
    Until([this, kQuestion] { return Screen().PrintedContains(kQuestion); });
    Press(row.answer);
    if (row.written) WaitForCaption("-- Empty --").Click(kFirstSaveSlot).Press(13);
    Click(kExit);
    RunPlan();
    MainMenu();
    EXPECT_TRUE(plan_.empty());
    EXPECT_EQ(std::filesystem::exists(path), row.written);
    plan_.clear();
    Screen().ClearPrinted();
  }
}

}  // namespace
}  // namespace flowtest
