// A battle saved from the orders menu and resumed from the title menu's
// saved-games list comes back in the same phase and turn with the same
// forces where they stood.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "flow/kept_on_close.h"
#include "platform/display.h"
#include "platform/sal.h"
#include "save/recorder.h"
#include "save/save_container.h"
#include "screens/auto_save.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/test_env.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

enum : int16_t {
  kBattle = 4,
  kSavedGames = 200,
  kFirstListSlot = 500,
  kStart = 101,
  kExit = 999,
  kStartTurn = 2,
  kSaveGame = 3,
  kExitGame = 5,
  kFirstSaveSlot = 2,
  kControlContinue = 199,
};

struct UnitState {
  uint8_t inUse, side, status;
  int16_t x, y;
  bool operator==(const UnitState&) const = default;
};

struct BattleState {
  uint8_t phase = 0, turn = 0, gameLength = 0;
  uint8_t nation[2] = {0, 0}, mission[2] = {0, 0};
  uint8_t objectiveX[kObjectiveCount] = {}, objectiveOwner[kObjectiveCount] = {};
  std::vector<UnitState> units;
};

BattleState Capture() {
  BattleState s;
  s.phase = gScenario.phase;
  s.turn = gScenario.turn;
  s.gameLength = gScenario.gameLength;
  for (int i = 0; i < 2; ++i) {
    s.nation[i] = gScenario.nation[i];
    s.mission[i] = gScenario.mission[i];
  }
  std::memcpy(s.objectiveX, gScenario.objectiveX, sizeof s.objectiveX);
  std::memcpy(s.objectiveOwner, gScenario.objectiveOwner, sizeof s.objectiveOwner);
  for (int u = 0; u < UnitLoopBound(); ++u)
    s.units.push_back({gUnit[u].inUse, gUnit[u].side, gUnit[u].status, gLoc[u].x, gLoc[u].y});
  return s;
}

TEST_F(FlowTest, ABattleSavedAtTheOrdersMenuResumesFromTheTitleInTheSamePhase) {
  BattleState saved, resumed;
  bool resumedSeen = false;
  // Player 1 gives orders; the computer buys and deploys both sides.
  StartBattleAgainstTheComputer();
  WaitForCaption("SAVE GAME").Click(kSaveGame).Click(kFirstSaveSlot).Do([&] { saved = Capture(); }).Press(13);
  WaitForCaption("EXIT GAME").Click(kExitGame).Press('y');
  Click(kSavedGames).Click(kFirstListSlot).Click(kStart).Click(kControlContinue);
  WaitForCaption("START TURN").Do([&] {
    resumed = Capture();
    resumedSeen = true;
  });
  WaitForCaption("EXIT GAME").Click(kExitGame).Press('y').Click(kExit);
  RunPlan();
  MainMenu();

  EXPECT_TRUE(Screen().Errors().empty());
  ASSERT_TRUE(resumedSeen) << "the saved battle came back to the orders menu";
  EXPECT_EQ(saved.phase, PHASE_TURN_SIDE0);
  EXPECT_EQ(saved.turn, 1);
  EXPECT_EQ(resumed.phase, saved.phase);
  EXPECT_EQ(resumed.turn, saved.turn);
  EXPECT_EQ(resumed.gameLength, saved.gameLength);
  EXPECT_EQ(std::memcmp(resumed.nation, saved.nation, 2), 0);
  EXPECT_EQ(std::memcmp(resumed.mission, saved.mission, 2), 0);
  EXPECT_EQ(std::memcmp(resumed.objectiveX, saved.objectiveX, sizeof saved.objectiveX), 0);
  EXPECT_EQ(std::memcmp(resumed.objectiveOwner, saved.objectiveOwner, sizeof saved.objectiveOwner), 0);
  ASSERT_GT(saved.units.size(), 4u);
  EXPECT_TRUE(resumed.units == saved.units) << "every unit where and as it stood";
}

// The events recorded on player 1's channel, counted by their type; under
// kRecordedTwice, the unit, map object and leader records that come again
// for a record the channel holds already.
constexpr int kRecordedTwice = 100;
std::map<int, int> RecordedEventCounts() {
  std::map<int, int> counts;
  std::set<std::pair<int, int>> records;
  if (!gRecChannel[0].allocated || !gRecBuffer[0]) return counts;
  const uint8_t* at = gRecBuffer[0];
  const uint8_t* end = at + gRecChannel[0].writePos;
  auto i16 = [](const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return int(v);
  };
  while (end - at >= 4) {
    int32_t type;
    std::memcpy(&type, at, sizeof type);
    at += 4;
    size_t size = 0;
    switch (type) {
      case REC_TEXT: size = end - at >= 10 ? 10 + i16(at + 8) : 10; break;
      case REC_SHOT: size = 15; break;
      case REC_UNIT: size = 2 + 261; break;
      case REC_OBJECT: size = 2 + 19; break;
      case REC_LEADER: size = 2 + 40; break;
      case REC_PRESENT: case REC_CENTRE: case REC_SOUND: size = 2; break;
      case REC_VIEW: case REC_WIPE: case REC_WAIT: size = 4; break;
      default: ++counts[-1]; return counts;
    }
    if ((type == REC_UNIT || type == REC_OBJECT || type == REC_LEADER) && end - at >= 2 &&
        !records.insert({type, i16(at)}).second)
      ++counts[kRecordedTwice];
    at += size;
    ++counts[type];
  }
  return counts;
}

class OrdersMapSaveTest : public FlowTest {
 protected:
  // The orders map's end of the game, answered yes once its question shows.
  FlowTest& EndTheGameOnTheOrdersMap() {
    constexpr int16_t kEndGame = 21;
    Until([this] {
      if (gPendingKey != 0 || gClickPending || !HotkeyShown('q')) return false;
      Screen().ClearPrinted();
      Screen().ClickButton(kEndGame);
      return true;
    });
    // Answered until taken: a key that comes before the question waits is
    // dropped with the ones before it.
    return Until([this] {
      if (ButtonShown(kExit)) return true;
      if (gPendingKey == 0 && Screen().PrintedContains("end the game")) Screen().Key('y');
      return false;
    });
  }
  // The orders map waiting for a command. After a load from another slot
  // the battle slot 000 held is kept aside as the map opens, with a box.
  FlowTest& UntilTheOrdersMapWaits() {
    return Until([this] {
      if (gPendingKey != 0 || gClickPending) return false;
      if (Screen().PrintedContains("kept in saved game")) {
        Screen().ClearPrinted();
        Screen().Key(27);
        return false;
      }
      return HotkeyShown('q');
    });
  }
};

// A hand save on the orders map, resumed in the same sitting: the turn's
// recording starts afresh as the map opens again, so its replay holds the
// map's opening once, as on a first opening; the save itself leaves the
// recording of the turn in hand as it was.
TEST_F(OrdersMapSaveTest, AHandSaveOnTheOrdersMapResumesWithTheMapsOpeningRecordedOnce) {
  constexpr int16_t kOrdersSave = 22;
  int32_t opened = -1, atSave = -1;
  std::map<int, int> openedCounts, resumedCounts;
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Click(kStartTurn);
  UntilTheOrdersMapWaits().Do([&] {
    opened = gRecChannel[0].writePos;
    openedCounts = RecordedEventCounts();
  });
  Click(kOrdersSave).WaitForCaption("-- Empty --").Click(kFirstSaveSlot + 1).Press(13);
  UntilTheOrdersMapWaits().Do([&] {
    atSave = gRecChannel[0].writePos;
  });
  EndTheGameOnTheOrdersMap();
  Click(kSavedGames).Click(kFirstListSlot + 1).Click(kStart).Click(kControlContinue);
  WaitForCaption("START TURN").Click(kStartTurn);
  UntilTheOrdersMapWaits().Do([&] {
    resumedCounts = RecordedEventCounts();
  });
  EndTheGameOnTheOrdersMap().Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_GT(openedCounts[REC_UNIT], 0) << "the orders map records";
  EXPECT_EQ(atSave, opened) << "the hand save leaves the turn's recording as it was";
  EXPECT_EQ(resumedCounts[-1], 0) << "the resumed recording reads whole";
  EXPECT_EQ(resumedCounts[REC_UNIT], openedCounts[REC_UNIT]) << "one snapshot of the units";
  EXPECT_EQ(resumedCounts[REC_LEADER], openedCounts[REC_LEADER]);
  EXPECT_LE(resumedCounts[kRecordedTwice], openedCounts[kRecordedTwice])
      << "the resumed map's opening, recorded once";
}

// The battle saved by what the close runs comes back from the saved-games
// list at the orders menu, as the menu found it: a change the player did not
// make there (the marked length) is not written. Outside a battle nothing is
// saved.
TEST_F(FlowTest, ABattleSavedForTheWindowsCloseResumesFromTheSavedGamesList) {
  constexpr uint8_t kMarkedLength = 23;  // a game length no set-up gives
  bool savedOutside = true, savedInside = false, resumed = false;
  uint8_t phase = 0, turn = 0, length = 0, atMenu = 0;
  Do([&] { savedOutside = SaveRunningBattle(); });
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Do([&] {
    atMenu = gScenario.gameLength;
    gScenario.gameLength = kMarkedLength;
    savedInside = SaveRunningBattle();
    gScenario.gameLength = atMenu;
  });
  WaitForCaption("EXIT GAME").Click(kExitGame).Press('y');
  Click(kSavedGames).Click(kFirstListSlot).Click(kStart).Click(kControlContinue);
  WaitForCaption("START TURN").Do([&] {
    phase = gScenario.phase;
    turn = gScenario.turn;
    length = gScenario.gameLength;
    resumed = true;
  });
  WaitForCaption("EXIT GAME").Click(kExitGame).Press('y').Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_FALSE(savedOutside);
  EXPECT_TRUE(savedInside);
  ASSERT_TRUE(resumed) << "the battle came back to the orders menu";
  EXPECT_EQ(phase, PHASE_TURN_SIDE0);
  EXPECT_EQ(turn, 1);
  EXPECT_EQ(length, atMenu) << "the battle as the menu found it";
}

// What the auto-save slot holds as the program ends (the test's folders go
// with it).
void ReportAutoSaveSlot() {
  char path[kSavePathSize];
  SavePath(path, SAVE_GAME, 0, 0);
  std::fprintf(stderr, "title [%.18s] container %s\n", testenv::FileContents("saved games/TqSv000.cmt").c_str(),
               std::filesystem::exists(path) ? "written" : "missing");
}

class FlowDeathTest : public FlowTest {
 protected:
  // Plays into a battle's orders menu and ends the game there through
  // `end`; the child's exit takes the test's folders with it, so each case
  // is a test of its own.
  void EndInABattle(void (*end)()) {
    EXPECT_EXIT(
        {
          SalStartup(nullptr, "test", 0, SystemExitCallback);
          SetDisplayBackend(&Screen());
          SalSetWindowProc(GameWindowProc);
          std::atexit(ReportAutoSaveSlot);
          StartBattleAgainstTheComputer();
          WaitForCaption("START TURN").Do([end] {
            // What the orders menu saved on opening goes: only the end of
            // the game can write the slot again.
            char path[kSavePathSize];
            std::filesystem::remove(SavePath(path, SAVE_GAME, 0, 0));
            std::filesystem::remove("saved games/TqSv000.cmt");
            end();
          });
          RunPlan();
          MainMenu();
          std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "title \\[>> Auto-Saved Game\\] container written");
  }
};

// Closing the window in the middle of a battle saves it to the auto-save
// slot before the game ends; so does SIGTERM.
TEST_F(FlowDeathTest, ClosingTheWindowInABattleSavesItToTheAutoSaveSlot) {
  EndInABattle([] { SalPostMessage(WM_CLOSE, 0, 0); });
}

TEST_F(FlowDeathTest, TerminatingTheGameInABattleSavesItToTheAutoSaveSlot) {
  EndInABattle([] { std::raise(SIGTERM); });
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

TEST_F(FlowTest, TwoPlayersHandOverThroughASavedGameAndResumeWithoutBeingAsked) {
  uint8_t phaseSaved = 0;
  uint16_t modeResumed = 9;
  bool askedForControl = false;
  observer_ = [&] {
    if (CaptionShown("SET PLAYER CONTROL")) askedForControl = true;
  };
  // Both sides human and deployed by hand; the computer buys side 0.
  StartTwoPlayerBattle();
  // Player 1's security screen (no password), then the hand-over save.
  Click(2);
  WaitForCaption("-- Empty --").Do([&] { phaseSaved = gScenario.phase; }).Click(kFirstSaveSlot).Press(13);
  Click(kSavedGames).Click(kFirstListSlot).Click(kStart);
  // Player 2 picks up at his purchase and deployment.
  BuyNothingMore();
  WaitForCaption("QUIT DEPLOY").Do([&] {
    modeResumed = gGameMode;
  });
  Click(7).Press('y').Click(kExit);
  RunPlan();
  MainMenu();

  EXPECT_EQ(phaseSaved, PHASE_PURCHASE_SIDE1) << "handed over after player 1's purchase";
  EXPECT_EQ(modeResumed, 2) << "two human players";
  EXPECT_FALSE(askedForControl) << "without the player control screen";
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// A close at the hand-over after player 1's purchase (his security screen
// or the save list) keeps what the hand-over stores.
TEST_F(FlowTest, AHandOverClosedKeepsWhatItHandsOver) {
  ScenarioHeader atSecurity{}, atList{};
  bool keptAtSecurity = false, keptAtList = false;
  const auto closeAndPeek = [](ScenarioHeader* header, bool* kept) {
    KeepWorkOnClose();
    *kept = PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, header, sizeof *header);
  };
  StartTwoPlayerBattle().Do([&] { closeAndPeek(&atSecurity, &keptAtSecurity); }).Click(2);
  WaitForCaption("-- Empty --").Do([&] { closeAndPeek(&atList, &keptAtList); });
  Click(kFirstSaveSlot).Press(13).Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_TRUE(keptAtSecurity) << "a close at the security screen";
  ASSERT_TRUE(keptAtList) << "a close at the hand-over save list";
  EXPECT_EQ(int(atSecurity.phase), PHASE_PURCHASE_SIDE1);
  EXPECT_EQ(int(atList.phase), PHASE_PURCHASE_SIDE1);
}

// The save list after player 1's purchase says what it is for, and its EXIT
// asks before the battle is dropped: "no" keeps the list (the battle can
// still be handed over), "yes" leaves it unsaved.
TEST_F(FlowTest, TheHandOverListSaysWhatItIsForAndAsksBeforeDropping) {
  constexpr char kQuestion[] = "DROP THIS BATTLE WITHOUT SAVING? Y/N";
  struct Row {
    const char* what;
    int answer;
    bool saved;
  } const kRows[] = {{"kept, then handed over", 'n', true}, {"dropped", 'y', false}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    char path[kSavePathSize];
    std::filesystem::remove(SavePath(path, SAVE_GAME, 0, 0));
    bool told = false;
    StartTwoPlayerBattle().Click(2);
    WaitForCaption("-- Empty --").Do([&] {
      told = Screen().PrintedContains("SAVE THE BATTLE FOR PLAYER 2 TO LOAD");
      Screen().ClearPrinted();
    });
    Click(kEscapeId);
    Until([this, kQuestion] { return Screen().PrintedContains(kQuestion); });
    Press(row.answer);
    if (row.saved) WaitForCaption("-- Empty --").Click(kFirstSaveSlot).Press(13);
    Click(kExit);
    RunPlan();
    MainMenu();
    EXPECT_TRUE(plan_.empty());
    EXPECT_TRUE(told) << "the list says whom it saves for";
    ScenarioHeader header{};
    EXPECT_EQ(PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, &header, sizeof header), row.saved);
    if (row.saved) {
      EXPECT_EQ(int(header.phase), PHASE_PURCHASE_SIDE1);
    }
    plan_.clear();
  }
}

// After player 2's purchase and deployment the list hands the battle back
// to player 1, and says so.
TEST_F(FlowTest, TheHandOverListAfterPlayerTwoSaysItIsForPlayerOne) {
  bool told = false;
  StartTwoPlayerBattle().Click(2);
  WaitForCaption("-- Empty --").Click(kFirstSaveSlot).Press(13);
  Click(kSavedGames).Click(kFirstListSlot).Click(kStart);
  BuyNothingMore();
  WaitForCaption("QUIT DEPLOY").Click(6);
  Until([] { return !gClickPending && !CaptionShown("QUIT DEPLOY"); }).Press('q');
  Until([this] { return Screen().PrintedContains("SAVE THE BATTLE FOR PLAYER"); }).Do([&] {
    told = Screen().PrintedContains("SAVE THE BATTLE FOR PLAYER 1 TO LOAD");
  });
  Click(kEscapeId);
  Until([this] { return Screen().PrintedContains("DROP THIS BATTLE WITHOUT SAVING? Y/N"); });
  Press('y').Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(told) << "the list says whom it saves for";
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- Who plays each side after a resume from the title ---

struct ControlCase {
  const char* what;
  bool userCampaign;       // a user campaign's battle (the sample campaign)
  uint8_t compDeploy[2];   // how the forces were placed
  bool recorded;           // the file records who plays each side
  uint16_t recordedMode;
  bool asked;              // the player control screen shows
  uint16_t mode;           // who plays each side at the first orders
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.what; }

const ControlCase kControlCases[] = {
    // A scenario's forces come placed, whoever plays them.
    {"a scenario against the computer", false, {0, 0}, true, 1, true, 1},
    {"a random battle against the computer", false, {0, 1}, true, 1, true, 1},
    {"two players at one machine", false, {0, 0}, true, 2, false, 2},
    {"two players at one machine, side 1 placed by the computer", false, {0, 1}, true, 2, false, 2},
    // Nothing recorded: the player is asked, and the screen offers the
    // usual split.
    {"a file that does not say who plays", false, {0, 0}, false, 0, true, 1},
    // A campaign's enemy is the computer's, whatever the record of a
    // battle file (two players, from its author) says.
    {"a campaign battle recorded for two players", true, {0, 0}, true, 2, true, 1},
    {"a campaign battle against the computer", true, {0, 1}, true, 1, true, 1},
    // Nor is the player's own side the computer's because a battle file's
    // record, kept in the saved game, gave it to the computer.
    {"a campaign battle recorded for the computer on both sides", true, {0, 0}, true, 3, true, 1},
    {"a campaign battle recorded for the computer as player 1", true, {0, 0}, true, 0, true, 1},
};

class ResumingFromTheTitle : public FlowTest, public ::testing::WithParamInterface<ControlCase> {};

// The battle stands at turn 1's orders in the automatic slot; the title's
// saved-games list resumes it, the player takes what the control screen
// offers if it shows, and the first orders tell who plays each side.
TEST_P(ResumingFromTheTitle, EachSideComesBackUnderTheControlItHad) {
  const ControlCase& c = GetParam();
  if (c.userCampaign) {
    for (const char* folder : {"scenarios", "campaigns"})
      for (const auto& entry : std::filesystem::directory_iterator(testenv::SampleDataDir() / folder))
        std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
  }
  AddThreeRiflesASide();
  gScenario.gameLength = 5;
  gScenario.turn = 1;
  gScenario.phase = PHASE_TURN_SIDE0;
  gScenario.scenarioBattle = c.compDeploy[1] ? 0 : 1;
  gCompDeploy[0] = c.compDeploy[0];
  gCompDeploy[1] = c.compDeploy[1];
  std::memset(&gEmail, 0, sizeof gEmail);
  if (c.recorded) {
    gEmail.controlValid = 1;
    gEmail.gameMode = c.recordedMode;
    gEmail.playerComputer[0] = c.recordedMode == 0 || c.recordedMode == 3;
    gEmail.playerComputer[1] = c.recordedMode == 1 || c.recordedMode == 3;
  }
  if (c.userCampaign) {
    gCamp = 1;
    gCampNum = 3;
    gUsrCampNum = 1;
    gScenario.campaignStarted = 1;
    gScenario.userCampaignNumber = 1;
    gScenario.campaignNode = 0;
  }
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 0, 0, list)) << gContainerError;
  std::memset(&gEmail, 0, sizeof gEmail);
  gGameMode = 9;
  // What a battle the computer played both sides of left in memory.
  gPlayerComputer[0] = gPlayerComputer[1] = 1;

  bool asked = false;
  uint16_t mode = 9;
  int computer[2] = {-1, -1};
  Click(kSavedGames).Click(kFirstListSlot).Click(kStart);
  Until([&] {
    if (gPendingKey != 0 || gClickPending) return false;
    if (CaptionShown("SET PLAYER CONTROL") && ButtonShown(kControlContinue)) {
      asked = true;
      Screen().ClickButton(kControlContinue);
      return false;
    }
    if (!CaptionShown("START TURN")) return false;
    mode = gGameMode;
    computer[0] = gPlayerComputer[0];
    computer[1] = gPlayerComputer[1];
    return true;
  });
  WaitForCaption("EXIT GAME").Click(kExitGame).Press('y').Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_EQ(asked, c.asked) << "whether the player control screen showed";
  EXPECT_EQ(mode, c.mode) << "0 the computer plays side 0, 1 side 1, 2 neither";
  // Which sides the computer plays, as the rules that ask it side by side
  // (an air strike's approach) read it.
  EXPECT_EQ(computer[0], c.mode == 0 || c.mode == 3 ? 1 : 0);
  EXPECT_EQ(computer[1], c.mode == 1 || c.mode == 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResumingFromTheTitle, ::testing::ValuesIn(kControlCases));

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- Facings through the hand-overs and a resume of player 1's deployment ---

// Every unit of the side faced to the direction, as a player turning each
// on the deployment map leaves it.
void FaceSide(int side, int16_t direction) {
  for (int u = 0; u < UnitLoopBound(); ++u)
    if (gUnit[u].inUse && gUnit[u].side == side) gLoc[u].facing = gLoc[u].turretFacing = direction;
}

// How many units of the side face the direction, and how many it has.
std::pair<int, int> FacingCount(int side, int16_t direction) {
  int facing = 0, units = 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (!gUnit[u].inUse || gUnit[u].side != side || gUnit[u].offMap) continue;
    ++units;
    if (gLoc[u].facing == direction) ++facing;
  }
  return {facing, units};
}

// Player 2 faces his units and hands the battle back; player 1 loads it,
// faces his own and the window closes at his deployment menu. Each load
// finds every unit as it was faced: player 2's after the hand-over, both
// sides' after the resume of the close. (No side's default faces 2 or 5.)
TEST_F(FlowTest, TwoPlayersAtOneMachineFindTheirUnitsFacedAsTheyLeftThem) {
  constexpr int16_t kSide0Facing = 5, kSide1Facing = 2, kSecondSlot = kFirstSaveSlot + 1;
  std::pair<int, int> handedOver{-1, -1}, resumed0{-1, -1}, resumed1{-1, -1};
  StartTwoPlayerBattle().Click(2);
  WaitForCaption("-- Empty --").Click(kSecondSlot).Press(13);
  ShowTitleList(kSavedGames).Click(kFirstListSlot + 1).Click(kStart);
  BuyNothingMore();
  WaitForCaption("QUIT DEPLOY").Do([] { FaceSide(1, kSide1Facing); }).Click(6);
  Until([this] { return Screen().PrintedContains("SAVE THE BATTLE FOR PLAYER 1 TO LOAD"); });
  Click(kSecondSlot).Press(13);
  ShowTitleList(kSavedGames).Click(kFirstListSlot + 1).Click(kStart);
  WaitForCaption("QUIT DEPLOY").Do([&] {
    handedOver = FacingCount(1, kSide1Facing);
    FaceSide(0, kSide0Facing);
    RefreshResumePoint();  // as after a command on the deployment map
    KeepWorkOnClose();
  });
  Click(7).Press('y');
  ShowTitleList(kSavedGames).Click(kFirstListSlot).Click(kStart);
  WaitForCaption("QUIT DEPLOY").Do([&] {
    resumed0 = FacingCount(0, kSide0Facing);
    resumed1 = FacingCount(1, kSide1Facing);
  });
  Click(7).Press('y').Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_GT(handedOver.second, 0);
  EXPECT_EQ(handedOver.first, handedOver.second) << "player 2's units after the hand-over";
  ASSERT_GT(resumed0.second, 0);
  EXPECT_EQ(resumed0.first, resumed0.second) << "player 1's units after the resume";
  EXPECT_EQ(resumed1.first, resumed1.second) << "player 2's units after the resume";
}

// A game saved at the deployment menu, before the recorder ran, loads
// after the orders screen has recorded and saved the automatic slot and
// the title has closed the recorder, in the same sitting: what a file must
// hold is read from the file, not from what the running game last saved.
TEST_F(FlowTest, AGameSavedBeforeTheRecorderRanLoadsAfterItRan) {
  constexpr int16_t kDeploySave = 5, kPurchase0 = 380, kSetupContinue = 199, kQuitDeploy = 6;
  bool recorded = false;
  // The player deploys side 0; his deployment menu's SAVE GAME keeps the
  // battle in slot 1.
  Click(kBattle).Click(kPurchase0).Click(kSetupContinue).WaitForCaption("QUIT DEPLOY");
  Click(kDeploySave).WaitForCaption("-- Empty --").Click(kFirstSaveSlot + 1).Press(13);
  WaitForCaption("QUIT DEPLOY").Click(kQuitDeploy);
  // The orders screen records, and saves the automatic slot as it opens;
  // the battle's last turn is this one.
  WaitForCaption("START TURN").Do([] {
    gScenario.scenarioBattle = 1;
    gScenario.gameLength = 1;
  });
  Click(kStartTurn);
  EndTheTurnAtOnce([&] { recorded = gRecChannel[0].allocated && gRecChannel[0].writePos > 0; });
  Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(recorded) << "the recorder ran";
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  EXPECT_TRUE(LoadContainer(SAVE_GAME, 1, 0, list)) << gContainerError;
  EXPECT_EQ(int(gScenario.phase), PHASE_DEPLOY_SIDE0);
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- Resumes at the steps of a battle's start ---

// A player at one machine who meets each screen of a battle's start as it
// comes and notes it as a step named by what it asks of whom: "buy 0",
// "to player 2" (a hand-over list), "deploy 1", "orders 0". Each side faces
// its own way at its deployment; every hand-over is saved in slot 1 and
// loaded from there. At the step `leaveAt`, the first time it comes, the
// window closes (or, with `closes` false, the player only leaves by EXIT
// GAME) and the battle is resumed from the automatic slot, with player 2 a
// person when `twoHumans` and the control screen asks. The player's own
// battle ends at his first orders that are not the ones he left.
class StartPlayer {
 public:
  StartPlayer(screentest::ScreenHarness& screen, std::string leaveAt, bool closes, bool twoHumans)
      : screen_(screen), leaveAt_(std::move(leaveAt)), closes_(closes), twoHumans_(twoHumans) {}

  static constexpr int16_t kFacing[2] = {5, 2};  // no side's default

  std::vector<std::string> steps;
  // What went wrong on the way, besides the steps.
  std::vector<std::string> notes;
  bool left = false, done = false;
  int askedWhoPlays = 0;  // the control screens met
  // Side 1's units where the player left, and at the end; who played each
  // side then.
  int side1Units = -1, side1UnitsAtEnd = -1;
  uint16_t modeAtEnd = 9;

  // The player starts at the title by loading the saved game of the slot.
  void LoadFirst(int slot) { load_ = slot; }

  // The steps, one text: "buy 0, deploy 0".
  std::string StepsMet() const {
    std::string met;
    for (const std::string& step : steps) met += (met.empty() ? "" : ", ") + step;
    return met;
  }

  // One frame: true once the player is back at the title for good.
  bool Frame() {
    if (gPendingKey != 0 || gClickPending) return false;
    if (!actions_.empty()) {
      actions_.front()();
      actions_.pop_front();
      return false;
    }
    if (screen_.PrintedContains("Press a key to continue")) {
      // A box over the screen (the battle the automatic slot held was kept
      // aside): read, and closed.
      screen_.ClearPrinted();
      screen_.Key(13);
    } else if (FlowTest::CaptionShown("ARMOUR") && FlowTest::ButtonShown(kExit)) {
      const int side = gScenario.phase == PHASE_NEW ? 0 : 1;
      // Both sides defend: each digs in, once both have deployed.
      gScenario.mission[0] = gScenario.mission[1] = 3;
      Met("buy " + std::to_string(side));
      screen_.ClickButton(kExit);
    } else if (FlowTest::CaptionShown("SECURITY MENU") ||
               (FlowTest::CaptionShown("Password") && FlowTest::ButtonShown(2))) {
      screen_.ClickButton(2);
    } else if (FlowTest::CaptionShown("SET PLAYER CONTROL")) {
      if (twoHumans_ && !Player2Human()) {
        screen_.ClickButton(kPlayer2);
      } else {
        ++askedWhoPlays;
        screen_.ClickButton(kControlContinue);
      }
    } else if (FlowTest::ButtonShown(kHandOverRow) &&
               screen_.PrintedContains("SAVE THE BATTLE FOR PLAYER ")) {
      const std::string to =
          screen_.PrintedContains("FOR PLAYER 1") ? "to player 1" : "to player 2";
      if (to == "to player 1" && Side0DugIn()) notes.push_back("dug in before player 1 deployed");
      if (Met(to)) {
        screen_.ClickButton(kEscapeId);
        actions_.push_back([this] { screen_.Key('y'); });
      } else {
        load_ = 1;
        screen_.ClickButton(kHandOverRow);
        actions_.push_back([this] { screen_.Key(13); });
      }
    } else if (FlowTest::CaptionShown("QUIT DEPLOY")) {
      // The deploy menu saves the battle as it opens: a box may come over it
      // once it is drawn, as over the first START TURN menu.
      if (++menuFrames_ < 2) return false;
      menuFrames_ = 0;
      const int side = gViewSide;
      const std::string step = "deploy " + std::to_string(side);
      // A side faced before the close comes back faced.
      if (left && step == leaveAt_ && FacingCount(side, kFacing[side]).first == 0)
        notes.push_back(step + " came back not faced");
      if (side == 0 && Side0DugIn()) notes.push_back("dug in before player 1 deployed");
      FaceSide(side, kFacing[side]);
      faced_[side] = true;
      if (Met(step)) {
        screen_.ClickButton(kDeployExit);
        actions_.push_back([this] { screen_.Key('y'); });
      } else {
        screen_.ClickButton(kQuitDeploy);
      }
    } else if (FlowTest::CaptionShown("START TURN")) {
      // A box may come over the first menu once it is drawn.
      if (++menuFrames_ < 2) return false;
      menuFrames_ = 0;
      const int side = gViewSide;
      if (!Met("orders " + std::to_string(side))) {
        load_ = -1;
        for (int s = 0; s < 2; ++s) {
          if (!faced_[s]) continue;
          const auto [faced, units] = FacingCount(s, kFacing[s]);
          if (units == 0 || faced != units)
            notes.push_back("side " + std::to_string(s) + " not as faced");
        }
        side1UnitsAtEnd = UnitsOf(1);
        modeAtEnd = gGameMode;
      }
      screen_.ClickButton(kExitGame);
      actions_.push_back([this] { screen_.Key('y'); });
    } else if (FlowTest::CaptionShown("BATTLE") && FlowTest::CaptionShown("ENCYCLOPAEDIA") &&
               FlowTest::ButtonShown(kExit)) {
      if (load_ < 0) {
        done = true;
        return true;
      }
      // The list button cycles: pressed until it offers the saved games.
      for (const int16_t list : kLists) {
        if (!FlowTest::ButtonShown(list)) continue;
        screen_.ClickButton(list);
        if (list != kSavedGames) return false;
        break;
      }
      const int16_t row = static_cast<int16_t>(kFirstListSlot + load_);
      actions_.push_back([this, row] { screen_.ClickButton(row); });
      actions_.push_back([this] { screen_.ClickButton(kStart); });
    }
    return false;
  }

 private:
  static constexpr int16_t kPlayer2 = 182, kHandOverRow = kFirstSaveSlot + 1, kQuitDeploy = 6,
                           kDeployExit = 7;
  static constexpr int16_t kLists[3] = {kSavedGames, 8, 9};  // the title's list button's turns

  // Notes the step; true when the player leaves there.
  bool Met(const std::string& step) {
    steps.push_back(step);
    screen_.ClearPrinted();
    if (left || step != leaveAt_) return false;
    left = true;
    side1Units = UnitsOf(1);
    load_ = 0;
    if (!closes_) return true;
    if (step.rfind("deploy", 0) == 0) RefreshResumePoint();  // as after a command on the map
    KeepWorkOnClose();
    return true;
  }
  static bool Player2Human() {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id == kPlayer2) return std::strncmp(b->caption, "Human", 5) == 0;
    return false;
  }
  // The marks the start of the battle digs side 0's defenders in with, on
  // the map (the computer's deployment digs its own side in as it goes).
  static bool Side0DugIn() {
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gLoc[LOC_DUG_IN + u].x > 0 && gLoc[LOC_DUG_IN + u].side == 0) return true;
    return false;
  }
  static int UnitsOf(int side) {
    int n = 0;
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].side == side) ++n;
    return n;
  }

  screentest::ScreenHarness& screen_;
  const std::string leaveAt_;
  const bool closes_, twoHumans_;
  std::deque<std::function<void()>> actions_;
  int load_ = -1;  // the slot the title loads next
  int menuFrames_ = 0;
  bool faced_[2] = {false, false};  // the sides the player deployed
};

// Plays the plan begun so far on with the player until he is back at the
// title for good, and leaves it.
void PlayOn(FlowTest& t, StartPlayer& player) {
  t.Until([&player] { return player.Frame(); });
  t.Click(kExit);
  t.RunPlan();
  MainMenu();
  EXPECT_TRUE(t.plan_.empty());
  EXPECT_TRUE(player.done);
  EXPECT_EQ(player.notes, std::vector<std::string>{});
}

// --- Two players at one machine: a resume at each of their steps ---

struct HotSeatCase {
  const char* closeAt;
  const char* steps;  // the steps met, in order
};

void PrintTo(const HotSeatCase& c, std::ostream* os) { *os << "a close at " << c.closeAt; }

// The first play, step by step: player 1 buys and hands over, player 2
// buys, deploys and hands back, player 1 deploys and gives his first
// orders. A close comes back to the step it closed, or (at a hand-over)
// to what the hand-over stores; from there on the first play's steps follow.
const HotSeatCase kHotSeatCases[] = {
    {"to player 2", "buy 0, to player 2, buy 1, deploy 1, to player 1, deploy 0, orders 0"},
    {"deploy 1", "buy 0, to player 2, buy 1, deploy 1, deploy 1, to player 1, deploy 0, orders 0"},
    {"to player 1", "buy 0, to player 2, buy 1, deploy 1, to player 1, deploy 0, orders 0"},
    {"deploy 0", "buy 0, to player 2, buy 1, deploy 1, to player 1, deploy 0, deploy 0, orders 0"},
    {"orders 0", "buy 0, to player 2, buy 1, deploy 1, to player 1, deploy 0, orders 0, orders 0"},
};

class ResumingATwoPlayerBattle : public FlowTest,
                                 public ::testing::WithParamInterface<HotSeatCase> {};

// BATTLE with player 2 a person and the set-up's other toggles as they
// come (side 1 deployed by the "Computer"): every unit stays as its player
// faced it, and no defender digs in before both sides deployed.
TEST_P(ResumingATwoPlayerBattle, RunsTheFirstPlaysOwnStepsFromWhereItStood) {
  const HotSeatCase& c = GetParam();
  StartPlayer player(Screen(), c.closeAt, true, true);
  Click(kBattle).Click(182).Click(kControlContinue);
  PlayOn(*this, player);
  EXPECT_TRUE(player.left) << "the window closed at " << c.closeAt;
  EXPECT_EQ(player.StepsMet(), c.steps);
  EXPECT_EQ(player.askedWhoPlays, 0) << "two players go on without the question";
}

INSTANTIATE_TEST_SUITE_P(Steps, ResumingATwoPlayerBattle, ::testing::ValuesIn(kHotSeatCases));

class ResumingATwoPlayerBattleOverAnother : public FlowTest,
                                            public ::testing::WithParamInterface<HotSeatCase> {};

// The automatic slot held another unfinished battle when the two players
// began: it is kept aside once, and the player told once. A hand-over
// loaded after a resume goes on with the battle the automatic slot holds,
// which is no other battle to keep aside and tell of: each such hand-over
// used to keep the slot's earlier point of the same battle aside in a slot
// of its own, with a box that sent the player to "the other one".
TEST_P(ResumingATwoPlayerBattleOverAnother, KeepsTheOtherAsideOnceAndNothingElse) {
  const HotSeatCase& c = GetParam();
  std::string earlier;
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Click(kExitGame).Press('y');
  // Slot 1 is where the hand-overs go: taken, the other battle goes to 2.
  Do([&] {
    earlier = SavedGameBytes(0);
    char title[kSavePathSize];
    std::FILE* f = std::fopen(SaveCommentPath(title, 1, 0), "wb");
    ASSERT_TRUE(f);
    std::fputs("Taken", f);
    std::fclose(f);
  });
  StartPlayer player(Screen(), c.closeAt, true, true);
  Click(kBattle).Click(182).Click(kControlContinue);
  std::vector<std::string> told;
  bool boxUp = false;  // a box counts once however many frames it stays
  Until([&] {
    const bool up = Screen().PrintedContains("Press a key to continue");
    if (up && !boxUp)
      for (const auto& p : Screen().Printed())
        if (p.text.find("kept in saved game") != std::string::npos) told.push_back(p.text);
    boxUp = up;
    return player.Frame();
  });
  Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(player.left);
  EXPECT_EQ(player.StepsMet(), c.steps);
  EXPECT_EQ(player.notes, std::vector<std::string>{});
  ASSERT_FALSE(earlier.empty()) << "the other battle was in the automatic slot";
  std::string aside = earlier;
  const size_t lead = std::strlen(kAutoSaveTitle);
  ASSERT_EQ(aside.compare(0, lead, kAutoSaveTitle), 0);
  aside.replace(0, lead, kKeptAsideTitle);
  EXPECT_TRUE(SavedGameBytes(2) == aside) << "the other battle kept in saved game 2";
  EXPECT_EQ(told, std::vector<std::string>{"The automatic slot's battle was kept in saved game 2"});
  for (int slot = 3; slot <= 9; ++slot)
    EXPECT_TRUE(SavedGameBytes(slot).empty()) << "saved game " << slot;
}

INSTANTIATE_TEST_SUITE_P(Steps, ResumingATwoPlayerBattleOverAnother,
                         ::testing::ValuesIn(kHotSeatCases));

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- Who plays from a resume on: a change on the control screen ---

struct ControlChangeCase {
  const char* what;
  bool side1DeployedByHand;  // the set-up's DEPLOY toggle of side 1 turned to "Human"
  const char* leaveAt;
  bool closes;        // the window closes there; else EXIT GAME leaves
  bool twoHumans;     // PLAYER 2 turned to "Human" on the resume's control screen
  const char* steps;  // the steps met, in order
  uint16_t mode;      // who plays each side at the end: 1 the computer side 1, 2 neither
};

void PrintTo(const ControlChangeCase& c, std::ostream* os) { *os << c.what; }

const ControlChangeCase kControlChangeCases[] = {
    {"closed on the deploy map, against the computer still", false, "deploy 0", true, false,
     "buy 0, deploy 0, deploy 0, orders 0", 1},
    {"closed on the deploy map, two players on", false, "deploy 0", true, true,
     "buy 0, deploy 0, deploy 0, orders 0", 2},
    {"left at the first orders menu, against the computer still", false, "orders 0", false, false,
     "buy 0, deploy 0, orders 0, orders 0", 1},
    {"left at the first orders menu, two players on", false, "orders 0", false, true,
     "buy 0, deploy 0, orders 0, orders 0", 2},
    // Side 1's deployment under way goes on as player 2's, who hands the
    // battle to player 1, as two players at one machine play it.
    {"closed on side 1's deploy map, against the computer still", true, "deploy 1", true, false,
     "buy 0, deploy 1, deploy 1, deploy 0, orders 0", 1},
    {"closed on side 1's deploy map, two players on", true, "deploy 1", true, true,
     "buy 0, deploy 1, deploy 1, to player 1, deploy 0, orders 0", 2},
};

class ChangingControlOnResume : public FlowTest,
                                public ::testing::WithParamInterface<ControlChangeCase> {};

// A battle against the computer, its side 1 bought by the computer, is
// left before turn 1 and resumed from the saved-games list: what the
// control screen then chooses decides who plays from there on. Neither side
// buys again and no side is lined up again: each keeps its units, faced as
// its player faced them.
TEST_P(ChangingControlOnResume, ChangesWhoPlaysFromThereOnAndNothingBefore) {
  const ControlChangeCase& c = GetParam();
  StartPlayer player(Screen(), c.leaveAt, c.closes, c.twoHumans);
  Click(kBattle);
  if (c.side1DeployedByHand) Click(482);
  Click(kControlContinue);
  PlayOn(*this, player);
  EXPECT_TRUE(player.left) << "left at " << c.leaveAt;
  EXPECT_EQ(player.StepsMet(), c.steps);
  EXPECT_EQ(player.askedWhoPlays, 1);
  EXPECT_GT(player.side1Units, 0);
  EXPECT_EQ(player.side1UnitsAtEnd, player.side1Units) << "side 1's force as it was bought";
  EXPECT_EQ(player.modeAtEnd, c.mode);
}

INSTANTIATE_TEST_SUITE_P(Resumes, ChangingControlOnResume,
                         ::testing::ValuesIn(kControlChangeCases));

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- A saved game at player 2's deployment that does not say who plays ---

struct UnrecordedCase {
  const char* what;
  uint8_t side1DeployedByComputer;  // the set-up's DEPLOY toggle of side 1
  const char* steps;
};

void PrintTo(const UnrecordedCase& c, std::ostream* os) { *os << c.what; }

const UnrecordedCase kUnrecordedCases[] = {
    {"side 1 deployed by the computer", 1, "deploy 0, orders 0"},
    {"side 1 deployed by hand", 0, "deploy 1, deploy 0, orders 0"},
};

class ResumingAnUnrecordedDeployment : public FlowTest,
                                       public ::testing::WithParamInterface<UnrecordedCase> {};

// Such a file (from elsewhere: the game records two players where they are
// chosen) is resumed under the control screen's choice, the computer's
// side 1 here: side 1 deploys once, at its own step, then side 0, and the
// defenders dig in once both have.
TEST_P(ResumingAnUnrecordedDeployment, DeploysEachSideOnceAndDigsInOnce) {
  const UnrecordedCase& c = GetParam();
  AddThreeRiflesASide();
  gScenario.gameLength = 5;
  gScenario.turn = 0;
  gScenario.phase = PHASE_SIDE1_DEPLOYS;
  gScenario.mission[0] = gScenario.mission[1] = 3;
  gCompDeploy[0] = 0;
  gCompDeploy[1] = c.side1DeployedByComputer;
  std::memset(&gEmail, 0, sizeof gEmail);
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 0, 0, list)) << gContainerError;

  StartPlayer player(Screen(), "", false, false);
  player.LoadFirst(0);
  PlayOn(*this, player);
  EXPECT_EQ(player.StepsMet(), c.steps);
  EXPECT_EQ(player.askedWhoPlays, 1);
  EXPECT_EQ(player.modeAtEnd, 1);
}

INSTANTIATE_TEST_SUITE_P(Toggles, ResumingAnUnrecordedDeployment,
                         ::testing::ValuesIn(kUnrecordedCases));

}  // namespace
}  // namespace flowtest
