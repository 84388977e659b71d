// What a close of the window keeps of a battle. The close runs
// KeepWorkOnClose from inside a message pump, wherever the game stands;
// these tests call it there (the shell's exit follows it, which the death
// tests beside them cover) and look at what the auto-save slot holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/opfire_filters.h"
#include "flow/game_flow.h"
#include "flow/kept_on_close.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "save/save_container.h"
#include "screens/auto_save.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "world/battle_state.h"
#include "world/map_objects.h"
#include "world/opfire_table.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

enum : int16_t {
  kBattle = 4,
  kExit = 999,
  kSetupExit = 198,
  kSetupContinue = 199,
  kPurchaseDone = 999,
  kPurchaseExit = 9999,
  kStartTurn = 2,
  kExitGame = 5,
  kQuitDeploy = 6,
  kEndGame = 21,  // on the orders screen
};

constexpr char kTitleFile[] = "saved games/TqSv000.cmt";

constexpr char kEarlierTitle[] = "An earlier battle.";
constexpr char kEarlierContainer[] = "the container of a battle the player can resume";

std::string ContainerPath() {
  char path[kSavePathSize];
  return SavePath(path, SAVE_GAME, 0, 0);
}

// The auto-save slot's title and container, empty when neither is there.
std::string SlotBytes() { return AutomaticSlotBytes(); }

// A battle the player was told he could resume, in the auto-save slot.
std::string WriteEarlierBattle(testenv::TempDir& folder) {
  folder.Write(kTitleFile, kEarlierTitle);
  folder.Write(ContainerPath(), kEarlierContainer);
  return SlotBytes();
}

// --- A battle that has not begun ---

struct NotBegunCase {
  const char* where;
  void (*reach)(FlowTest&);  // from the title to the screen
  void (*leave)(FlowTest&);  // from there back to the title
};

const NotBegunCase kNotBegun[] = {
    {"the set-up screen", [](FlowTest& t) { t.Click(kBattle).WaitFor(kSetupContinue); },
     [](FlowTest& t) { t.Click(kSetupExit); }},
    {"side 0's purchase",
     [](FlowTest& t) { t.Click(kBattle).Click(kSetupContinue).WaitForCaption("ARMOUR"); },
     [](FlowTest& t) { t.Click(kPurchaseExit); }},
};

void PrintTo(const NotBegunCase& c, std::ostream* os) { *os << c.where; }

class ClosingBeforeTheBattleBegins : public FlowTest, public ::testing::WithParamInterface<NotBegunCase> {};

TEST_P(ClosingBeforeTheBattleBegins, KeepsTheBattleTheSlotHolds) {
  const NotBegunCase& c = GetParam();
  const std::string earlier = WriteEarlierBattle(folder_);
  std::string atClose;
  c.reach(*this);
  Do([&] {
    KeepWorkOnClose();
    atClose = SlotBytes();
  });
  c.leave(*this);
  Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty()) << c.where;
  EXPECT_EQ(atClose, earlier) << "a close at " << c.where << " keeps the earlier battle";
}

INSTANTIATE_TEST_SUITE_P(Screens, ClosingBeforeTheBattleBegins, ::testing::ValuesIn(kNotBegun));

// --- A close during the end-of-phase pass ---

// A message that rides from pump to pump until the pass that moves a side's
// retreating units runs (its units' loop serves the messages on every
// unit), then closes there, as a close that arrives in that pump would.
constexpr uint32_t kProbe = 0x8001;
constexpr int kAsideSlot = 5;

// A copy of the slot as the close left it, in kAsideSlot, title and all
// (the saved-games list shows a slot by its title).
void KeepSlotAside() {
  char aside[kSavePathSize];
  std::error_code ec;
  std::filesystem::copy_file(ContainerPath(), SavePath(aside, SAVE_GAME, kAsideSlot, 0),
                             std::filesystem::copy_options::overwrite_existing, ec);
  std::filesystem::copy_file(kTitleFile, SaveCommentPath(aside, kAsideSlot, 0),
                             std::filesystem::copy_options::overwrite_existing, ec);
}

// The close a probe makes once it is where it closes: the slot before and
// after it, and the slot then kept aside (the battle goes on after this
// close, and its next phase writes the slot again).
struct ProbeClose {
  bool closed = false;
  std::string before, after;
  void Close() {
    before = SlotBytes();
    KeepWorkOnClose();
    after = SlotBytes();
    closed = true;
    KeepSlotAside();
  }
};

struct PassClose : ProbeClose {
  int turn = -1;            // the turn whose pass is closed in; -1 until armed
  bool atNextPump = false;  // closes in the first pump it reaches instead
  int computersSide = -1;   // closes in that side's phase (the computer's) instead
};
PassClose* gPassClose = nullptr;

intptr_t ProbeWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message != kProbe) return SalDefaultWindowProc(window, message, wParam, lParam);
  PassClose& p = *gPassClose;
  if (p.closed) return 0;
  const int phase = p.computersSide == 0 ? PHASE_TURN_SIDE0 : PHASE_TURN_SIDE1;
  const bool there = p.computersSide >= 0 ? gScenario.phase == phase && gScenario.turn == p.turn
                                          : gRoutPassActive && gScenario.turn == p.turn;
  if (p.atNextPump || there) {
    p.Close();
  } else {
    SalPostMessage(kProbe, 0, 0);
  }
  return 0;
}

struct PassCase {
  const char* pass;
  int turn;              // 0: the opening passes, as the deployed battle starts
  bool atDeploy;         // armed as the deployment ends, else as the turn's orders end
  int computersSide;     // closed in that side's phase, the computer's; -1 in a pass
  bool playsSideOne;     // the player gives side 1's orders, the computer side 0's
  uint8_t resumedPhase;  // where the slot the close wrote resumes
  int ordersTurn;        // of the player's first orders after the close
};

const PassCase kPasses[] = {
    {"the opening passes", 0, true, -1, false, PHASE_TURN_SIDE0, 1},
    {"turn 1's pass after the orders", 1, false, -1, false, PHASE_TURN_SIDE0, 2},
    {"turn 1's phase of the computer", 1, false, 1, false, PHASE_TURN_SIDE1, 2},
    {"turn 1's phase of the computer on side 0", 1, true, 0, true, PHASE_TURN_SIDE0, 1},
};

// The battle as the player finds it when his orders next open: what the
// rules made of it, and where the generator stands for what follows.
struct BattleAsFound {
  int turn = -1;
  uint64_t units = 0, places = 0, header = 0;
  uint32_t random[2] = {0, 0};
};

uint64_t Fnv(const void* data, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

BattleAsFound FindBattle() {
  BattleAsFound b;
  b.turn = gScenario.turn;
  b.units = Fnv(&gUnit, sizeof gUnit);
  // Where everything stands, who sees it and what it is worth; not the
  // pictures, which a load draws afresh.
  for (int n = 0; n < kMapObjectCount; ++n) {
    const MapObject& o = gLoc[n];
    const int16_t fields[] = {o.x, o.y, o.altitude, o.facing, int16_t(n < LOC_WRECKS ? 0 : o.strength),
                              int16_t{o.hidden}, o.side, int16_t{o.stackPosition}, int16_t{o.stackCount}};
    b.places = b.places * 31 + Fnv(fields, sizeof fields);
  }
  b.header = Fnv(&gScenario, sizeof gScenario);
  b.random[0] = gRandomState;
  b.random[1] = gRandomHighWord;
  return b;
}

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.pass; }

class ClosingDuringThePass : public FlowTest, public ::testing::WithParamInterface<PassCase> {
 protected:
  void TearDown() override {
    SalSetWindowProc(nullptr);
    gPassClose = nullptr;
    FlowTest::TearDown();
  }
};

// A player at the screen (player 1, or player 2 against the computer): buys
// nothing more, deploys as lined up, ends turn 1; once the close has come,
// leaves the battle at his next orders.
// Then he resumes the battle the close kept from the saved-games list and
// leaves it again at the first orders it gives him.
TEST_P(ClosingDuringThePass, KeepsTheBattleAsThePassBeganAndTheResumeRunsItAsItRan) {
  enum : int16_t {
    kSavedGames = 200,
    kFirstListSlot = 500,
    kListStart = 101,
    kPlayer1Control = 180,
    kPlayer2Control = 182,
  };
  const PassCase& c = GetParam();
  const std::string earlier = WriteEarlierBattle(folder_);
  PassClose probe;
  probe.computersSide = c.computersSide;
  gPassClose = &probe;
  SalSetWindowProc(ProbeWindowProc);
  const auto arm = [&] {
    probe.turn = c.turn;
    SalPostMessage(kProbe, 0, 0);
  };
  // 0: the battle that is closed and plays on; 1: the battle resumed.
  int run = 0;
  BattleAsFound found[2];
  bool started = false, listed = false, picked = false, exited = false, sidesSwapped = false;
  int frames = 0;
  const auto leave = [&] {
    if (found[run].turn < 0) found[run] = FindBattle();
  };
  std::function<void()> person = [&] {
    if (++frames > 400000 || exited) return;
    auto& screen = Screen();
    const auto& printed = screen.Printed();
    const std::string last = printed.empty() ? std::string() : printed.back().text;
    const bool asked = last.find("end your turn") != std::string::npos || last.find("end the game") != std::string::npos;
    // A box (the battle the automatic slot held kept aside as the resumed
    // one is left) waits for its key over the menu it was left from.
    if (last == "Press a key to continue" && gPendingKey == 0) {
      screen.Key(27);
      screen.ClearPrinted();
    } else if (asked && gPendingKey == 0) {
      // A question waits for its key, whatever became of the click that asked it.
      if (last.find("end your turn") != std::string::npos && !c.atDeploy && probe.turn < 0) arm();
      screen.Key('y');
      screen.ClearPrinted();
    } else if (gPendingKey == 0 && !gClickPending) {
      if (CaptionShown("ARMOUR") && ButtonShown(kPurchaseDone)) {
        screen.ClickButton(kPurchaseDone);
      } else if (CaptionShown("CONTINUE") && CaptionShown("EXIT") && ButtonShown(kSetupContinue)) {
        if (c.playsSideOne && !sidesSwapped) {
          // The computer takes player 1's side, the player player 2's.
          screen.ClickButton(kPlayer1Control);
          screen.ThenClickButton(kPlayer2Control);
          sidesSwapped = true;
        } else {
          screen.ClickButton(kSetupContinue);
        }
      } else if (run == 1 && ButtonShown(kPlayer1Control) && ButtonShown(kSetupContinue)) {
        screen.ClickButton(kSetupContinue);  // the resumed battle's players, as they were
      } else if (CaptionShown("QUIT DEPLOY")) {
        if (c.atDeploy && probe.turn < 0) arm();
        screen.ClickButton(kQuitDeploy);
      } else if (CaptionShown("QUIT ORDERS")) {
        if (probe.closed) {
          leave();
          screen.ClickButton(kExitGame);
          screen.ThenKey('y');
        } else {
          screen.ClickButton(kStartTurn);
        }
      } else if (ButtonShown(kExit) && ButtonShown(kBattle)) {
        if (!started) {
          started = true;
          screen.ClickButton(kBattle);
        } else if (run == 0 && probe.closed) {
          // The saved-games list, the kept battle's row, then START.
          if (!listed) {
            screen.ClickButton(kSavedGames);
            listed = true;
          } else if (!picked) {
            screen.ClickButton(kFirstListSlot + kAsideSlot);
            picked = true;
          } else {
            screen.ClickButton(kListStart);
            run = 1;
          }
        } else {
          screen.ClickButton(kExit);
          exited = true;
        }
      } else if (HotkeyShown('q')) {
        // The orders screen: end the game once closed, else the turn.
        if (probe.closed) {
          leave();
          screen.ClickButton(kEndGame);
        } else {
          screen.Key('q');
        }
      } else {
        screen.Key(27);  // notices, the report and its closing text
      }
    }
    screen.ThenCall(person);
  };
  Screen().ThenCall(person);
  MainMenu();

  ASSERT_TRUE(exited) << "back at the title and out";
  ASSERT_TRUE(probe.closed) << "closed during " << c.pass;
  EXPECT_NE(probe.before, earlier) << "the battle was saved before " << c.pass;
  EXPECT_FALSE(probe.before.empty());
  // The opening passes begin where the deployed battle was saved; any later
  // pass begins after a save the close then brings up to its start.
  if (c.turn == 0) {
    EXPECT_EQ(probe.after, probe.before) << "a close during " << c.pass << " leaves the slot as it was";
  }

  // Resumed where the pass began: the orders before it spent, and the pass
  // run once more as it ran the first time.
  ASSERT_EQ(run, 1) << "the battle the close kept was resumed";
  EXPECT_EQ(found[0].turn, c.ordersTurn) << "the battle played on after the close";
  EXPECT_EQ(found[1].turn, found[0].turn) << "no orders given back after " << c.pass;
  EXPECT_EQ(found[1].units, found[0].units) << "every unit as the uninterrupted battle left it";
  EXPECT_EQ(found[1].places, found[0].places);
  EXPECT_EQ(found[1].header, found[0].header);
  EXPECT_EQ(found[1].random[0], found[0].random[0]) << "nothing rolled afresh";
  EXPECT_EQ(found[1].random[1], found[0].random[1]);

  ASSERT_TRUE(LoadSavedGame(kAsideSlot, 0));
  EXPECT_EQ(int(gScenario.phase), c.resumedPhase);
  EXPECT_EQ(int(gScenario.turn), c.turn) << "resumed before " << c.pass << ", which then runs once";
}

INSTANTIATE_TEST_SUITE_P(Passes, ClosingDuringThePass, ::testing::ValuesIn(kPasses));

// A player 1 on the way to turn 1's orders map, and out of the game once
// back at the title: buys nothing more, deploys as lined up, starts the
// turn. True when the frame was his.
bool WalkToTheOrdersMap(screentest::ScreenHarness& screen, bool* started, bool* exited) {
  if (FlowTest::CaptionShown("ARMOUR") && FlowTest::ButtonShown(kPurchaseDone)) {
    screen.ClickButton(kPurchaseDone);
  } else if (FlowTest::CaptionShown("CONTINUE") && FlowTest::CaptionShown("EXIT") &&
             FlowTest::ButtonShown(kSetupContinue)) {
    screen.ClickButton(kSetupContinue);
  } else if (FlowTest::CaptionShown("QUIT DEPLOY")) {
    screen.ClickButton(kQuitDeploy);
  } else if (FlowTest::CaptionShown("QUIT ORDERS")) {
    screen.ClickButton(kStartTurn);
  } else if (FlowTest::ButtonShown(kExit) && FlowTest::ButtonShown(kBattle)) {
    if (*started) {
      screen.ClickButton(kExit);
      *exited = true;
    } else {
      screen.ClickButton(kBattle);
      *started = true;
    }
  } else {
    return false;
  }
  return true;
}

// On the orders map, between two of the player's commands, the battle
// stands as SAVE GAME would store it: a close there saves it as it stands,
// the orders given so far with it.
TEST_F(ClosingDuringThePass, OnTheOrdersMapBetweenCommandsItSavesTheBattleAsItStands) {
  constexpr uint8_t kMarkedLength = 23;  // a game length no set-up gives
  PassClose probe;
  gPassClose = &probe;
  SalSetWindowProc(ProbeWindowProc);
  bool started = false, exited = false;
  int frames = 0, idleFrames = 0;
  std::function<void()> person = [&] {
    if (++frames > 200000 || exited) return;
    auto& screen = Screen();
    const auto& printed = screen.Printed();
    const std::string last = printed.empty() ? std::string() : printed.back().text;
    if (last.find("end the game") != std::string::npos && gPendingKey == 0) {
      screen.Key('y');
      screen.ClearPrinted();
    } else if (gPendingKey == 0 && !gClickPending) {
      if (WalkToTheOrdersMap(screen, &started, &exited)) {
        // on the way to the map, or out of the game
      } else if (HotkeyShown('q')) {
        // The orders map, waiting: a command given (the marked length
        // stands in for what it changed), then the close in a later pump.
        if (probe.closed) {
          screen.ClickButton(kEndGame);
        } else if (++idleFrames == 3) {
          gScenario.gameLength = kMarkedLength;
          screen.Key('n');
        } else if (idleFrames == 6) {
          probe.atNextPump = true;
          SalPostMessage(kProbe, 0, 0);
        }
      } else {
        screen.Key(27);
      }
    }
    screen.ThenCall(person);
  };
  Screen().ThenCall(person);
  MainMenu();

  ASSERT_TRUE(exited);
  ASSERT_TRUE(probe.closed);
  EXPECT_NE(probe.after, probe.before) << "written afresh";
  ASSERT_TRUE(LoadSavedGame(kAsideSlot, 0));
  EXPECT_EQ(int(gScenario.phase), PHASE_TURN_SIDE0);
  EXPECT_EQ(int(gScenario.turn), 1);
  EXPECT_EQ(int(gScenario.gameLength), kMarkedLength) << "the battle as it stood at the close";
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- A close with anything open over the orders map ---

// A message that rides a given number of pumps and then closes, as a close
// that arrives while the screen opened over the map waits would.
struct CountedClose : ProbeClose {
  int pumps = -1;  // -1 until armed
};
CountedClose* gCounted = nullptr;

intptr_t CountedWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message != kProbe) return SalDefaultWindowProc(window, message, wParam, lParam);
  CountedClose& p = *gCounted;
  if (p.closed || p.pumps < 0) return 0;
  if (p.pumps-- > 0) {
    SalPostMessage(kProbe, 0, 0);
    return 0;
  }
  p.Close();
  return 0;
}

// The id of a button captioned EXIT, 0 when none is shown.
int16_t ExitButton() {
  for (Menu* m = gActiveMenus; m; m = m->next)
    for (Button* b = m->first; b; b = b->next)
      if (std::string(b->caption) == "EXIT") return b->id;
  return 0;
}

struct OverMapCase {
  const char* where;
  void (*open)(screentest::ScreenHarness&);
};

const OverMapCase kOverMap[] = {
    {"the help screen", [](screentest::ScreenHarness& s) { s.Key('?'); }},
    {"the unit roster", [](screentest::ScreenHarness& s) { s.Key('j'); }},
    {"the HQ menu", [](screentest::ScreenHarness& s) { s.Key('h'); }},
    {"the encyclopaedia", [](screentest::ScreenHarness& s) { s.Key('e'); }},
    {"the end-turn question", [](screentest::ScreenHarness& s) { s.Key('q'); }},
    {"the end-game question", [](screentest::ScreenHarness& s) { s.ClickButton(kEndGame); }},
    // Where the pointer rests after leaving across the top edge for the
    // title bar's close button; the scroll's wait runs as on a screen (a
    // headless one waits nothing), so the close comes during it.
    {"the pointer in the scroll band",
     [](screentest::ScreenHarness& s) {
       gLiveDisplay = 1;
       s.MoveMouse(320, 1);
     }},
};

void PrintTo(const OverMapCase& c, std::ostream* os) { *os << c.where; }

class ClosingOverTheOrdersMap : public FlowTest, public ::testing::WithParamInterface<OverMapCase> {
 protected:
  void TearDown() override {
    SalSetWindowProc(nullptr);
    gCounted = nullptr;
    FlowTest::TearDown();
  }
};

// A command is given on turn 1's orders map (the marked length stands in
// for what it changed), then a screen or question opens over the map and
// the close comes while it waits: the slot holds the battle with the
// command, and it resumes at turn 1's orders.
TEST_P(ClosingOverTheOrdersMap, KeepsEveryCommandGivenBeforeIt) {
  const OverMapCase& c = GetParam();
  constexpr uint8_t kMarkedLength = 23;  // a game length no set-up gives
  CountedClose probe;
  gCounted = &probe;
  SalSetWindowProc(CountedWindowProc);
  const uint8_t keptLive = gLiveDisplay;
  bool started = false, exited = false;
  int frames = 0, idleFrames = 0;
  std::function<void()> person = [&] {
    if (++frames > 200000 || exited) return;
    if (probe.closed) gLiveDisplay = keptLive;
    auto& screen = Screen();
    const auto& printed = screen.Printed();
    const std::string last = printed.empty() ? std::string() : printed.back().text;
    if (probe.closed && last.find("end your turn") != std::string::npos && gPendingKey == 0) {
      screen.Key('n');
      screen.ClearPrinted();
    } else if (probe.closed && last.find("end the game") != std::string::npos && gPendingKey == 0) {
      screen.Key('y');
      screen.ClearPrinted();
    } else if (gPendingKey == 0 && !gClickPending) {
      if (WalkToTheOrdersMap(screen, &started, &exited)) {
        // on the way to the map, or out of the game
      } else if (HotkeyShown('q')) {
        ++idleFrames;
        if (probe.closed) {
          screen.ClickButton(kEndGame);
        } else if (idleFrames == 3) {
          gScenario.gameLength = kMarkedLength;
          screen.Key('n');  // a command: the next unit
        } else if (idleFrames == 8) {
          probe.pumps = 4;
          SalPostMessage(kProbe, 0, 0);
          c.open(screen);
        }
      } else if (!probe.closed && probe.pumps >= 0) {
        // the screen opened over the map waits until the close has come
      } else if (ExitButton() != 0) {
        screen.ClickButton(ExitButton());  // the help screen's and the encyclopaedia's way out
      } else {
        screen.Key(27);
      }
    }
    screen.ThenCall(person);
  };
  Screen().ThenCall(person);
  MainMenu();
  gLiveDisplay = keptLive;

  ASSERT_TRUE(exited) << c.where;
  ASSERT_TRUE(probe.closed) << c.where;
  EXPECT_TRUE(probe.after != probe.before) << "a close at " << c.where << " writes the battle afresh";
  ASSERT_TRUE(LoadSavedGame(kAsideSlot, 0));
  EXPECT_EQ(int(gScenario.phase), PHASE_TURN_SIDE0) << c.where;
  EXPECT_EQ(int(gScenario.turn), 1) << c.where;
  EXPECT_EQ(int(gScenario.gameLength), kMarkedLength) << "the command given before " << c.where << " is kept";
}

INSTANTIATE_TEST_SUITE_P(Screens, ClosingOverTheOrdersMap, ::testing::ValuesIn(kOverMap));

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

enum : int16_t { kPurchase0 = 380, kContinue = 199 };


// The automatic slot's bytes (SlotBytes) as the battle there is kept aside
// in another slot: its title says so.
std::string KeptAside(std::string slot) {
  const size_t lead = std::strlen(kAutoSaveTitle);
  if (slot.compare(0, lead, kAutoSaveTitle) == 0) slot.replace(0, lead, kKeptAsideTitle);
  return slot;
}

// One frame's step of a plan that waits for a box that says `words` over
// the menu whose button is captioned `menu`, and answers it; `seen` is
// told whether the box came and whether the menu was under it. A box that
// has not come by the time the menu has waited some frames never will.
std::function<bool()> BoxOver(screentest::ScreenHarness& screen, std::string menu,
                              std::string words, std::function<void(bool, bool)> seen) {
  return [&screen, menu, words, seen, waited = 0]() mutable {
    if (screen.PrintedContains(words)) {
      seen(true, FlowTest::CaptionShown(menu));
      screen.Key(27);
      return true;
    }
    if (FlowTest::CaptionShown(menu) && ++waited > 300) {
      seen(false, false);
      return true;
    }
    return false;
  };
}

// A battle begun and left at its first orders menu: the automatic slot
// holds it, unfinished.
void PlayToTheFirstOrdersMenuAndLeave(FlowTest& t) {
  t.StartBattleAgainstTheComputer();
  t.WaitForCaption("START TURN").Click(kExitGame).Press('y');
}

// A new battle never silently takes the place of the one the player was
// told he could resume: as the new battle's deployment menu opens (the
// deployment is written there) the unfinished one goes to the first free
// slot, title and all, and a box over the menu says where; a close on the
// deployment then writes the new battle.
TEST_F(FlowTest, ANewBattleKeepsTheUnfinishedOneOfTheAutomaticSlotAside) {
  std::string earlier, atClose, aside;
  bool told = false, overTheMenu = false;
  PlayToTheFirstOrdersMenuAndLeave(*this);
  Do([&] { earlier = SlotBytes(); });
  // The player deploys side 0 this time.
  Click(kBattle).Click(kPurchase0).Click(kContinue);
  Until(BoxOver(Screen(), "QUIT DEPLOY", "kept in saved game 1", [&](bool shown, bool over) {
    told = shown;
    overTheMenu = over;
    aside = SavedGameBytes(1);
  }));
  WaitForCaption("QUIT DEPLOY").Do([&] {
    KeepWorkOnClose();
    atClose = SlotBytes();
  });
  Click(kQuitDeploy).WaitForCaption("START TURN").Click(kExitGame).Press('y').Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_FALSE(earlier.empty()) << "the first battle was in the slot";
  EXPECT_TRUE(aside == KeptAside(earlier)) << "the unfinished battle is kept in saved game 1, titled so";
  EXPECT_TRUE(told);
  EXPECT_TRUE(overTheMenu) << "the box comes over the deployment menu";
  EXPECT_TRUE(atClose != earlier) << "the slot holds the new battle's deployment";
  EXPECT_EQ(TakeKeptAsideSlot(), 0) << "told once";
}

// Without a close, the new battle's first save keeps the unfinished one
// aside the same way and tells the player where it went.
TEST_F(FlowTest, ANewBattlesFirstSaveSaysWhereTheUnfinishedOneWent) {
  std::string earlier;
  bool told = false;
  PlayToTheFirstOrdersMenuAndLeave(*this);
  Do([&] { earlier = SlotBytes(); });
  StartBattleAgainstTheComputer();
  Until([&] {
    for (const auto& p : Screen().Printed())
      if (p.text.find("kept in saved game 1") != std::string::npos) told = true;
    if (told && gPendingKey == 0) Screen().Key(27);
    return told;
  });
  WaitForCaption("START TURN").Click(kExitGame).Press('y').Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(told);
  EXPECT_TRUE(SavedGameBytes(1) == KeptAside(earlier)) << "the unfinished battle is in saved game 1";
}

// A battle begun and left at its first orders menu, the automatic slot
// holding it; and the same battle as it stood before its opening passes,
// saved in another slot and begun from the saved-games list, up to its
// control screen.
void BeginASavedBattleBeforeItsPasses(FlowTest& t) {
  constexpr int16_t kSavedGames = 200, kFirstListSlot = 500, kStart = 101;
  constexpr int kBeforeItsPasses = 3;
  t.StartBattleAgainstTheComputer();
  t.WaitForCaption("START TURN").Do([] {
    // The battle in hand as it stood before its opening passes.
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_GAME, list);
    gScenario.turn = 0;
    ASSERT_TRUE(SaveContainer(SAVE_GAME, kBeforeItsPasses, 0, list)) << gContainerError;
    gScenario.turn = 1;
  });
  t.Click(kExitGame).Press('y');
  t.Click(kSavedGames).Click(kFirstListSlot + kBeforeItsPasses).Click(kStart);
}

// A battle that did not come from the automatic slot, begun from the
// saved-games list before its opening passes (as a scenario begins), keeps
// the unfinished one there aside, and says so once its first menu is up:
// not over the player control screen it has left, which the key that
// closes the box would seem to pass.
TEST_F(FlowTest, TheBoxThatSaysWhereTheUnfinishedBattleWentComesOverTheFirstMenu) {
  bool told = false, overTheMenu = false;
  BeginASavedBattleBeforeItsPasses(*this);
  Click(kContinue);
  Until([&] {
    if (!Screen().PrintedContains("kept in saved game 1")) return false;
    told = true;
    overTheMenu = CaptionShown("START TURN");
    Screen().Key(27);
    return true;
  });
  WaitForCaption("START TURN").Click(kExitGame).Press('y').Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(told);
  EXPECT_TRUE(overTheMenu) << "the box comes over the battle's first menu";
}

// The drawing window's pixels as they stand.
std::vector<uint8_t> WindowPixels() {
  int width = 0, height = 0;
  const uint8_t* pixels = VfxWindowPixels(gDrawWindow, &width, &height);
  return pixels ? std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height)
                : std::vector<uint8_t>();
}

// The key that closes that box over the first menu shows the menu again:
// wherever the box stood, the screen is as the menu drew it before.
TEST_F(FlowTest, TheFirstMenuIsShownAgainOnceTheBoxOverItIsClosed) {
  std::vector<uint8_t> menu, boxed, after;
  BeginASavedBattleBeforeItsPasses(*this);
  // The pointer off every button once Continue is pressed: no row lights
  // under it.
  WaitFor(kContinue).Do([this] {
    Screen().ClickButton(kContinue);
    Screen().MoveMouse(1, 1);
  });
  observer_ = [&] {
    if (menu.empty() && CaptionShown("START TURN") &&
        !Screen().PrintedContains("kept in saved game"))
      menu = WindowPixels();
  };
  Until([&] {
    if (!Screen().PrintedContains("kept in saved game 1")) return false;
    boxed = WindowPixels();
    Screen().Key(13);
    return true;
  });
  int frames = 0;
  Until([&] {
    if (gPendingKey != 0 || ++frames < 3) return false;
    after = WindowPixels();
    return true;
  });
  WaitForCaption("START TURN").Click(kExitGame).Press('y').Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_FALSE(menu.empty()) << "the menu was drawn before the box";
  ASSERT_EQ(boxed.size(), menu.size());
  ASSERT_EQ(after.size(), menu.size());
  int underTheBox = 0, stillBoxed = 0;
  for (size_t i = 0; i < menu.size(); ++i) {
    if (boxed[i] == menu[i]) continue;
    ++underTheBox;
    if (after[i] != menu[i]) ++stillBoxed;
  }
  EXPECT_GT(underTheBox, 0) << "the box was drawn over the menu";
  EXPECT_EQ(stillBoxed, 0) << "of " << underTheBox << " pixels the box covered";
}

// A battle that ends leaves its end in the slot: a resume shows the report,
// never the last orders again.
TEST_F(FlowTest, AnEndedBattleStaysInTheSlotAsItEnded) {
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Do([] {
    // The battle's last turn is this one.
    gScenario.scenarioBattle = 1;
    gScenario.gameLength = 1;
  });
  Click(kStartTurn);
  EndTheTurnAtOnce();
  Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ScenarioHeader header{};
  ASSERT_TRUE(PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, &header, sizeof header)) << gContainerError;
  EXPECT_EQ(int(header.phase), PHASE_OVER_SIDE0) << "the slot holds the ended battle";
  ASSERT_TRUE(LoadSavedGame(0, 0));
  EXPECT_GT(gScenario.score[0] + gScenario.score[1], 0u) << "with its score";
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- Which waits of the player are resume points ---

struct WaitCase {
  const char* where;
  uint8_t phase;
  bool written;  // whether a close during the wait writes the battle
};

const WaitCase kWaits[] = {
    // A purchase (and its View map, which runs the deployment map) never
    // replaces a resumable battle: its points are not settled until it ends.
    {"side 1's purchase", PHASE_PURCHASE_SIDE1, false},
    {"the lining up", PHASE_LINE_UP, false},
    {"a new battle's set-up", PHASE_NEW, false},
    {"a deployment", PHASE_DEPLOY_SIDE0, true},
    {"an orders phase", PHASE_TURN_SIDE0, true},
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.where; }

class ClosingAtAWait : public FlowTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ClosingAtAWait, WritesOnlyAPhaseASavedGameResumes) {
  const WaitCase& c = GetParam();
  const std::string earlier = WriteEarlierBattle(folder_);
  gScenario.phase = PHASE_NEW;
  const BattleRunning running;
  gScenario.phase = c.phase;
  gScenario.turn = c.phase == PHASE_TURN_SIDE0 ? 3 : 0;
  {
    const ResumePoint waiting;
    KeepWorkOnClose();
  }
  ScenarioHeader header{};
  const bool readable = PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, &header, sizeof header);
  if (c.written) {
    ASSERT_TRUE(readable) << c.where;
    EXPECT_EQ(int(header.phase), int(c.phase)) << c.where;
  } else {
    EXPECT_TRUE(SlotBytes() == earlier) << "a close at " << c.where << " keeps the battle the slot holds";
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, ClosingAtAWait, ::testing::ValuesIn(kWaits));

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- A close during the computer's phase ---

bool gClosedInComputerPhase = false;

// Closes in the first pump of side 1's phase (the computer's), once.
intptr_t ComputerPhaseWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message != kProbe) return SalDefaultWindowProc(window, message, wParam, lParam);
  if (gClosedInComputerPhase) return 0;
  if (gScenario.phase != PHASE_TURN_SIDE1) {
    SalPostMessage(kProbe, 0, 0);
    return 0;
  }
  gClosedInComputerPhase = true;
  KeepWorkOnClose();
  KeepSlotAside();
  return 0;
}

class ClosingDuringTheComputersPhase : public FlowTest {
 protected:
  void TearDown() override {
    SalSetWindowProc(nullptr);
    FlowTest::TearDown();
  }
};

// The player's orders of turn 1 were carried out before the computer's
// phase began: a close while the computer plays resumes at its phase, and
// never gives the player his turn back to be given again.
TEST_F(ClosingDuringTheComputersPhase, ResumesAtTheComputersPhase) {
  gClosedInComputerPhase = false;
  SalSetWindowProc(ComputerPhaseWindowProc);
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Click(kStartTurn);
  EndTheTurnAtOnce([] { SalPostMessage(kProbe, 0, 0); });
  // Turn 2's orders: the game ended there.
  Until([this] {
    if (gPendingKey != 0 || gClickPending || !HotkeyShown('q')) return false;
    Screen().ClearPrinted();
    Screen().ClickButton(kEndGame);
    return true;
  });
  // Answered until taken: a key that comes before the question waits is
  // dropped with the ones before it.
  Until([this] {
    if (gScenario.turn >= 99) return true;
    const auto& printed = Screen().Printed();
    if (gPendingKey == 0 && !printed.empty() && printed.back().text.find("end the game") != std::string::npos)
      Screen().Key('y');
    return false;
  });
  Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_TRUE(gClosedInComputerPhase);
  ASSERT_TRUE(LoadSavedGame(kAsideSlot, 0));
  EXPECT_EQ(int(gScenario.phase), PHASE_TURN_SIDE1) << "at the computer's phase, the player's orders spent";
  EXPECT_EQ(int(gScenario.turn), 1);
}

// --- What a kept phase carries, and where it goes ---

// The block of the reaction-fire filters and the bytes after them.
constexpr int kExtraBlockId = 59;

// The rules-ahead bytes of a slot's saved game; false when none could be read.
bool SlotMark(int kind, int slot, RulesAheadMark* mark) {
  const auto extra = std::make_unique<ExtraBlock>();
  if (!PeekContainerBlock(kind, slot, kExtraBlockId, extra.get(), sizeof(ExtraBlock))) return false;
  *mark = extra->rulesAhead;
  return true;
}

bool Unmarked(const RulesAheadMark& m) {
  static const RulesAheadMark kNone{};
  return std::memcmp(&m, &kNone, sizeof m) == 0;
}

// A battle kept as the computer's phase is carried out: the generator, the
// focus hexes and the verdicts as they stand.
void KeepTheComputersPhase() {
  gScenario.phase = PHASE_TURN_SIDE1;
  gScenario.turn = 3;
  gRandomState = 0x12345678u;
  gRandomHighWord = 0x9abcu;
  gFocusX[0] = 7, gFocusY[0] = 8, gFocusX[1] = 21, gFocusY[1] = 22;
  gSideBroken[0] = 1, gSideBroken[1] = 0;
  RefreshResumePoint(RULES_SIDE1_PHASE);
}

void ScrambleWhatTheMarkCarries() {
  gRandomState = 1;
  gRandomHighWord = 0;
  ResetFocusHexes();
  gSideBroken[0] = gSideBroken[1] = 0;
}

// Only the automatic slot's copy says which rules were under way: the
// tables keep nothing of it, so a SAVE GAME, before or after the resume,
// opens at the player's orders; a turn file made of such a battle, or a
// mark that names another phase, resumes nothing; and the mark counts once.
TEST_F(FlowTest, TheMarkOfAPhaseUnderWayRidesOnlyInTheAutomaticSlot) {
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  KeepTheComputersPhase();
  ASSERT_TRUE(WriteResumePoint());
  EXPECT_TRUE(Unmarked(gExtraBlock.rulesAhead)) << "the tables keep no mark";
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 2, 0, list)) << gContainerError;
  RulesAheadMark mark{};
  ASSERT_TRUE(SlotMark(SAVE_GAME, 2, &mark));
  EXPECT_TRUE(Unmarked(mark)) << "a SAVE GAME after the copy";
  ASSERT_TRUE(SlotMark(SAVE_GAME, 0, &mark));
  EXPECT_EQ(int(mark.ahead), RULES_SIDE1_PHASE);

  // Resumed: the tables loaded keep no mark for a later save; the generator,
  // the focus hexes and the verdicts come back where the phase begins.
  ScrambleWhatTheMarkCarries();
  ASSERT_TRUE(LoadSavedGame(0, 0));
  EXPECT_TRUE(Unmarked(gExtraBlock.rulesAhead));
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 3, 0, list)) << gContainerError;
  ASSERT_TRUE(SlotMark(SAVE_GAME, 3, &mark));
  EXPECT_TRUE(Unmarked(mark)) << "a SAVE GAME after the resume";
  ASSERT_TRUE(ResumesInto(RULES_SIDE1_PHASE));
  EXPECT_EQ(gRandomState, 0x12345678u);
  EXPECT_EQ(gRandomHighWord, 0x9abcu);
  EXPECT_EQ(gFocusX[1], 21);
  EXPECT_EQ(gFocusY[0], 8);
  EXPECT_EQ(int(gSideBroken[0]), 1);
  EXPECT_EQ(int(gSideBroken[1]), 0);
  ScrambleWhatTheMarkCarries();
  EXPECT_FALSE(ResumesInto(RULES_SIDE1_PHASE)) << "the mark counts once";
  EXPECT_EQ(gRandomState, 1u);

  // Asked for another phase first: nothing restored, and the mark is spent.
  ASSERT_TRUE(LoadSavedGame(0, 0));
  EXPECT_FALSE(ResumesInto(RULES_SIDE0_PHASE));
  EXPECT_FALSE(ResumesInto(RULES_SIDE1_PHASE));
  EXPECT_EQ(gRandomState, 1u);

  // A turn file with the same mark opens at its player's orders.
  ASSERT_TRUE(SlotMark(SAVE_GAME, 0, &gExtraBlock.rulesAhead));
  ChunkListForKind(SAVE_TURN_FILE, list);
  ASSERT_TRUE(SaveContainer(SAVE_TURN_FILE, 4, 0, list)) << gContainerError;
  gExtraBlock.rulesAhead = RulesAheadMark{};
  ASSERT_TRUE(LoadSavedGame(4, 1));
  EXPECT_TRUE(Unmarked(gExtraBlock.rulesAhead));
  EXPECT_FALSE(ResumesInto(RULES_SIDE1_PHASE));
  EXPECT_EQ(gRandomState, 1u);
}


// A campaign's turn judges the forces once, as it ends, and both sides'
// phases rally, rout and surrender by that verdict: the battle the
// automatic slot keeps at a side's orders comes back with it. A file that
// keeps none (written with no verdict, a turn file) comes back with no side
// broken, as a program started afresh has it, and not with what a battle
// played before it left.
TEST_F(FlowTest, ALoadedBattleFindsTheSidesBrokenAsTheAutomaticSlotKeptThem) {
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  gScenario.phase = PHASE_TURN_SIDE0;
  gScenario.turn = 3;
  gSideBroken[0] = 1, gSideBroken[1] = 0;
  RefreshResumePoint();  // as the orders menu waits
  ASSERT_TRUE(WriteResumePoint());
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 2, 0, list)) << gContainerError;
  ChunkListForKind(SAVE_TURN_FILE, list);
  ASSERT_TRUE(SaveContainer(SAVE_TURN_FILE, 4, 0, list)) << gContainerError;

  const struct {
    const char* file;
    int slot, turnFile;
    uint8_t broken0, broken1;
  } kLoads[] = {
      {"the automatic slot", 0, 0, 1, 0},
      {"a saved game written with no verdict", 2, 0, 0, 0},
      {"a turn file", 4, 1, 0, 0},
  };
  for (const auto& c : kLoads) {
    SCOPED_TRACE(c.file);
    gSideBroken[0] = 0, gSideBroken[1] = 1;  // what another battle left
    ASSERT_TRUE(LoadSavedGame(c.slot, c.turnFile));
    EXPECT_EQ(int(gSideBroken[0]), c.broken0);
    EXPECT_EQ(int(gSideBroken[1]), c.broken1);
    EXPECT_FALSE(ResumesInto(RULES_SIDE0_PHASE)) << "no phase was under way";
  }
}


// A SAVE GAME made by hand (in a campaign, from its orders menu) keeps the
// verdict as the automatic slot does: loaded, the next phases rally, rout
// and surrender by it. The tables keep no mark after the save.
TEST_F(FlowTest, ASaveGameMadeByHandKeepsTheSidesFoundBroken) {
  constexpr int16_t kThirdSlotButton = 2 + 2;  // the save list's button of slot 2
  gScenario.phase = PHASE_TURN_SIDE0;
  gScenario.turn = 3;
  gCamp = 1;
  const struct {
    uint8_t broken0, broken1;
  } kVerdicts[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
  for (const auto& v : kVerdicts) {
    SCOPED_TRACE(testing::Message() << "broken " << int(v.broken0) << int(v.broken1));
    gSideBroken[0] = v.broken0, gSideBroken[1] = v.broken1;
    plan_.clear();
    Click(kThirdSlotButton).Press(13);
    RunPlan();
    ASSERT_EQ(SaveGameScreen(0), 2);
    EXPECT_TRUE(Unmarked(gExtraBlock.rulesAhead)) << "the tables keep no mark";
    RulesAheadMark mark{};
    ASSERT_TRUE(SlotMark(SAVE_GAME, 2, &mark));
    EXPECT_EQ(int(mark.ahead), RULES_NONE) << "no rules under way";
    gSideBroken[0] = !v.broken0, gSideBroken[1] = !v.broken1;  // what another battle left
    ASSERT_TRUE(LoadSavedGame(2, 0));
    EXPECT_EQ(int(gSideBroken[0]), v.broken0);
    EXPECT_EQ(int(gSideBroken[1]), v.broken1);
  }
  gCamp = 0;
}

// The focus hexes a mark brings are read as any saved field is: a hex off
// the loaded map (30 by 24 here) is no focus, and the computer chooses one
// afresh as for a focus below 1.
TEST_F(FlowTest, FocusHexesOffTheMapComeBackAsNone) {
  const struct {
    int16_t x, y;
    bool kept;
  } kHexes[] = {
      {7, 8, true},       {29, 23, true},        {1, 1, true},  {30, 8, false},
      {7, 24, false},     {0, 5, false},         {5, 0, false}, {-300, 12000, false},
      {32767, 32767, false},
  };
  for (const auto& h : kHexes) {
    SCOPED_TRACE(testing::Message() << "hex " << h.x << "," << h.y);
    KeepTheComputersPhase();
    gFocusX[1] = h.x, gFocusY[1] = h.y;
    RefreshResumePoint(RULES_SIDE1_PHASE);
    ASSERT_TRUE(WriteResumePoint());
    ScrambleWhatTheMarkCarries();
    ASSERT_TRUE(LoadSavedGame(0, 0));
    ASSERT_TRUE(ResumesInto(RULES_SIDE1_PHASE));
    EXPECT_EQ(gFocusX[1], h.kept ? h.x : -1);
    EXPECT_EQ(gFocusY[1], h.kept ? h.y : -1);
    EXPECT_EQ(gFocusX[0], 7) << "the other side's focus as it was";
    EXPECT_EQ(gFocusY[0], 8);
  }
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- What the player saved, and the point he left ---

enum : int16_t {
  kSaveGameRow = 3,
  kSlotZeroRow = 2,  // the save list's first row
  kSavedGamesList = 200,
  kFirstListRow = 500,
  kListStart = 101,
  kDeployExit = 7,
};

// SAVE GAME into row 000 at the first orders menu under a title the player
// types: a close there, and EXIT GAME after it, leave the slot as he saved
// it; the saved-games list shows it under his title, and resumed and closed,
// or left, again at once, it stays so.
TEST_F(FlowTest, ASaveByHandIntoSlotZeroIsNotUndoneByACloseOrByLeaving) {
  constexpr char kTyped[] = "My own battle";
  std::string saved, atClose, atExit, closedOnResume, afterResume;
  bool listed = false;
  int resumedTurn = -1;
  StartBattleAgainstTheComputer();
  WaitForCaption("SAVE GAME").Click(kSaveGameRow).Click(kSlotZeroRow).Type(kTyped);
  WaitForCaption("START TURN").Do([&] {
    saved = SlotBytes();
    KeepWorkOnClose();
    atClose = SlotBytes();
  });
  Click(kExitGame).Press('y');
  WaitFor(kExit).Do([&] { atExit = SlotBytes(); });
  Click(kSavedGamesList).WaitFor(kFirstListRow).Do([&] {
    listed = Screen().PrintedContains(kTyped);
  });
  Click(kFirstListRow).Click(kListStart).Click(kSetupContinue);
  WaitForCaption("START TURN").Do([&] {
    resumedTurn = gScenario.turn;
    KeepWorkOnClose();
    closedOnResume = SlotBytes();
  });
  Click(kExitGame).Press('y');
  WaitFor(kExit).Do([&] { afterResume = SlotBytes(); }).Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_EQ(saved.rfind(kTyped, 0), 0u) << "the slot took the save under the typed title";
  EXPECT_TRUE(atClose == saved) << "a close after the save";
  EXPECT_TRUE(atExit == saved) << "EXIT GAME after the save";
  EXPECT_TRUE(listed) << "the list shows the slot under the typed title";
  EXPECT_EQ(resumedTurn, 1);
  EXPECT_TRUE(closedOnResume == saved) << "resumed and closed at once";
  EXPECT_TRUE(afterResume == saved) << "resumed and left at once";
}

// The same at a new battle's deployment menu, which the automatic slot
// takes as it opens: resumed from there and closed, or left, at once, the
// slot holds the battle as the player saved it, under his title.
TEST_F(FlowTest, ADeploymentSavedByHandIntoSlotZeroResumedAndLeftAtOnceStaysAsSaved) {
  constexpr char kTyped[] = "My own deployment";
  constexpr int16_t kDeploySave = 5;
  std::string saved, closedOnResume, afterResume;
  bool resumed = false;
  Click(kBattle).Click(kPurchase0).Click(kContinue).WaitForCaption("QUIT DEPLOY");
  Click(kDeploySave);
  // Row 000 of the save list, once it shows (its button has the id of a
  // deployment menu's row).
  Until([this] {
    if (gPendingKey != 0 || gClickPending || CaptionShown("QUIT DEPLOY") || !CaptionShown("NEXT"))
      return false;
    Screen().ClickButton(kSlotZeroRow);
    return true;
  });
  Type(kTyped);
  WaitForCaption("QUIT DEPLOY").Do([&] { saved = SlotBytes(); });
  Click(kDeployExit).Press('y');
  WaitFor(kExit).Click(kSavedGamesList).Click(kFirstListRow).Click(kListStart);
  Until([&] {
    if (CaptionShown("QUIT DEPLOY")) {
      KeepWorkOnClose();
      closedOnResume = SlotBytes();
      return resumed = true;
    }
    if (gPendingKey == 0 && !gClickPending && ButtonShown(kSetupContinue))
      Screen().ClickButton(kSetupContinue);
    return false;
  });
  Click(kDeployExit).Press('y');
  WaitFor(kExit).Do([&] { afterResume = SlotBytes(); }).Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_EQ(saved.rfind(kTyped, 0), 0u) << "the slot took the save under the typed title";
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(closedOnResume == saved) << "resumed and closed at once";
  EXPECT_TRUE(afterResume == saved) << "resumed and left at once";
}

class LeavingABattle;

struct LeaveCase {
  const char* where;
  void (*leave)(LeavingABattle&);
  uint8_t phase, turn;
};

class LeavingABattle : public FlowTest, public ::testing::WithParamInterface<LeaveCase> {
 public:
  using FlowTest::Screen;
};

constexpr uint8_t kMarkedLength = 23;  // a game length no set-up gives

const LeaveCase kLeaves[] = {
    {"EXIT GAME at the first START TURN menu",
     [](LeavingABattle& t) {
       t.StartBattleAgainstTheComputer();
       t.WaitForCaption("START TURN").Do([] { gScenario.gameLength = kMarkedLength; });
       // The menu takes its copy as it waits again.
       t.Click(kSaveGameRow)
           .Click(kEscapeId)
           .WaitForCaption("START TURN")
           .Click(kExitGame)
           .Press('y');
     },
     PHASE_TURN_SIDE0, 1},
    {"the end-game question on the orders map, after a command",
     [](LeavingABattle& t) {
       t.StartBattleAgainstTheComputer();
       t.WaitForCaption("START TURN").Click(kStartTurn);
       t.Until([] {
         if (gPendingKey != 0 || gClickPending || !FlowTest::HotkeyShown('q')) return false;
         gScenario.gameLength = kMarkedLength;
         RefreshResumePoint();  // as after a command on the orders map
         return true;
       });
       // A few passes of the map after it, as a player takes between two
       // commands, then the end-game button.
       t.Until([&t, idle = 0]() mutable {
         if (gPendingKey != 0 || gClickPending || !FlowTest::HotkeyShown('q') || ++idle < 5)
           return false;
         t.Screen().ClearPrinted();
         t.Screen().ClickButton(kEndGame);
         return true;
       });
       // Answered until taken: a key that comes before the question waits
       // is dropped with the ones before it.
       t.Until([&t] {
         if (gScenario.turn >= 99) return true;
         if (gPendingKey == 0 && t.Screen().PrintedContains("end the game")) t.Screen().Key('y');
         return false;
       });
     },
     PHASE_TURN_SIDE0, 1},
    {"EXIT GAME at the deployment menu, after a command",
     [](LeavingABattle& t) {
       t.Click(kBattle).Click(kPurchase0).Click(kContinue).WaitForCaption("QUIT DEPLOY").Do([] {
         gScenario.gameLength = kMarkedLength;
         RefreshResumePoint();  // as after a command on the deployment map
       });
       t.Click(kDeployExit).Press('y');
     },
     PHASE_DEPLOY_SIDE0, 0},
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.where; }

// A battle the player leaves unfinished is kept in the automatic slot as he
// left it, as a close there would keep it: not an earlier point of it (the
// opening passes' copy at turn 0, the orders before his commands).
TEST_P(LeavingABattle, KeepsThePointThePlayerLeft) {
  const LeaveCase& c = GetParam();
  c.leave(*this);
  Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ScenarioHeader header{};
  ASSERT_TRUE(PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, &header, sizeof header))
      << gContainerError;
  EXPECT_EQ(int(header.phase), int(c.phase));
  EXPECT_EQ(int(header.turn), int(c.turn));
  EXPECT_EQ(int(header.gameLength), int(kMarkedLength)) << "as the player left it";
  RulesAheadMark mark{};
  ASSERT_TRUE(SlotMark(SAVE_GAME, 0, &mark));
  EXPECT_EQ(int(mark.ahead), RULES_NONE) << "no rules under way";
  EXPECT_EQ(testenv::FileContents(kTitleFile).find(" T" + std::to_string(c.turn)),
            std::strlen(kAutoSaveTitle))
      << "the list reads the turn he left at";
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingABattle, ::testing::ValuesIn(kLeaves));

// The battle as it stands saved into `slot`, as a SAVE GAME there would.
void SaveTheTablesInto(int slot) {
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, slot, 0, list)) << gContainerError;
}

// A battle that did not come from the automatic slot, loaded and left at
// its first menu with nothing done, leaves the battle the slot holds as it
// was: the battle left is where the player took it from.
TEST_F(FlowTest, ABattleLoadedFromAnotherSlotAndLeftAtOnceLeavesTheAutomaticSlotAsItWas) {
  constexpr int kOtherSlot = 3;
  std::string earlier, afterLeaving;
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Do([] { SaveTheTablesInto(kOtherSlot); });
  Click(kExitGame).Press('y');
  WaitFor(kExit).Do([&] { earlier = SlotBytes(); });
  Click(kSavedGamesList).Click(kFirstListRow + kOtherSlot).Click(kListStart).Click(kSetupContinue);
  WaitForCaption("START TURN").Click(kExitGame).Press('y');
  WaitFor(kExit).Do([&] { afterLeaving = SlotBytes(); }).Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_FALSE(earlier.empty());
  EXPECT_TRUE(afterLeaving == earlier);
}

// The same with another unfinished battle in the automatic slot, the
// loaded one closed or left at once: the slot keeps its own battle where it
// is, nothing is kept aside (a close could not say so), and the one loaded
// is where he took it from.
class LoadedFromAnotherSlotAndLeftAtOnce : public FlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadedFromAnotherSlotAndLeftAtOnce, LeavesTheAutomaticSlotsOtherBattleInPlace) {
  constexpr int kOtherSlot = 3;
  const bool closed = GetParam();
  std::string other, earlier, afterLeaving, aside;
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Do([] { SaveTheTablesInto(kOtherSlot); });
  Click(kExitGame).Press('y');
  // That battle's point in the automatic slot goes: the slot is to hold
  // another battle, begun next.
  WaitFor(kExit).Do([&] {
    char path[kSavePathSize];
    std::filesystem::remove(SavePath(path, SAVE_GAME, 0, 0));
    other = SavedGameBytes(kOtherSlot);
  });
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Click(kExitGame).Press('y');
  WaitFor(kExit).Do([&] { earlier = SlotBytes(); });
  Click(kSavedGamesList).Click(kFirstListRow + kOtherSlot).Click(kListStart).Click(kSetupContinue);
  if (closed) {
    WaitForCaption("START TURN").Do([&] {
      KeepWorkOnClose();
      afterLeaving = SlotBytes();
      aside = SavedGameBytes(1);
    });
    Click(kExitGame).Press('y');
    WaitFor(kExit).Click(kExit);
  } else {
    WaitForCaption("START TURN").Click(kExitGame).Press('y');
    WaitFor(kExit).Do([&] {
      afterLeaving = SlotBytes();
      aside = SavedGameBytes(1);
    }).Click(kExit);
  }
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_FALSE(earlier.empty());
  ASSERT_TRUE(earlier != other) << "two battles";
  EXPECT_TRUE(afterLeaving == earlier) << "the slot keeps its own battle";
  EXPECT_TRUE(aside.empty()) << "nothing kept aside";
  EXPECT_TRUE(SavedGameBytes(kOtherSlot) == other);
}

INSTANTIATE_TEST_SUITE_P(Leaving, LoadedFromAnotherSlotAndLeftAtOnce, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Closed" : "ExitGame");
                         });

// --- What a resumed battle keeps of what the player did after the resume ---

enum class Leave { kClose, kExitGame, kEndOfGameOnTheMap };
enum class Change { kControl, kCommand };

struct ResumedCase {
  const char* what;
  int slot;         // resumed from
  bool deployment;  // left at player 1's deployment menu, not the first orders menu
  Change change;
  Leave leave;
};

const ResumedCase kResumed[] = {
    {"000, player 2 made a person, closed", 0, false, Change::kControl, Leave::kClose},
    {"000, player 2 made a person, EXIT GAME", 0, false, Change::kControl, Leave::kExitGame},
    {"000, a command, closed", 0, false, Change::kCommand, Leave::kClose},
    {"000, a command, EXIT GAME", 0, false, Change::kCommand, Leave::kExitGame},
    {"000, a command, the map's end of the game", 0, false, Change::kCommand,
     Leave::kEndOfGameOnTheMap},
    {"000 at the deployment, a command, EXIT GAME", 0, true, Change::kCommand, Leave::kExitGame},
    {"000 at the deployment, a command, closed", 0, true, Change::kCommand, Leave::kClose},
    {"000 at the deployment, player 2 made a person, closed", 0, true, Change::kControl, Leave::kClose},
    {"000 at the deployment, player 2 made a person, EXIT GAME", 0, true, Change::kControl, Leave::kExitGame},
    {"another slot, player 2 made a person, closed", 3, false, Change::kControl, Leave::kClose},
    {"another slot, player 2 made a person, EXIT GAME", 3, false, Change::kControl, Leave::kExitGame},
    {"another slot, player 2 made a person, the map's end of the game", 3, false, Change::kControl,
     Leave::kEndOfGameOnTheMap},
    {"another slot, a command, EXIT GAME", 3, false, Change::kCommand, Leave::kExitGame},
    {"another slot at the deployment, player 2 made a person, EXIT GAME", 3, true, Change::kControl,
     Leave::kExitGame},
    {"another slot at the deployment, a command, EXIT GAME", 3, true, Change::kCommand,
     Leave::kExitGame},
    {"another slot, a command, the map's end of the game", 3, false, Change::kCommand,
     Leave::kEndOfGameOnTheMap},
};

void PrintTo(const ResumedCase& c, std::ostream* os) { *os << c.what; }

class LeavingAResumedBattle : public FlowTest, public ::testing::WithParamInterface<ResumedCase> {};

// A battle against the computer closed at its first START TURN menu (or at
// player 1's deployment menu) and resumed from the saved-games list: what
// the player does after the resume (player 2 made a person on the control
// screen, a command) is what the automatic slot holds once he leaves, by a
// close, by EXIT GAME or by the map's end of the game, whichever slot the
// battle was resumed from.
TEST_P(LeavingAResumedBattle, KeepsWhatThePlayerDidAfterTheResume) {
  constexpr int16_t kPlayer2Control = 182, kDeployExit = 7;
  const ResumedCase& c = GetParam();
  const char* menu = c.deployment ? "QUIT DEPLOY" : "START TURN";
  const int16_t exitGame = c.deployment ? kDeployExit : static_cast<int16_t>(kExitGame);
  if (c.deployment) {
    Click(kBattle).Click(kPurchase0).Click(kContinue);
  } else {
    StartBattleAgainstTheComputer();
  }
  WaitForCaption(menu).Do([&] {
    KeepWorkOnClose();
    if (c.slot != 0) {
      int32_t list[kChunkListLength];
      ChunkListForKind(SAVE_GAME, list);
      ASSERT_TRUE(SaveContainer(SAVE_GAME, c.slot, 0, list)) << gContainerError;
    }
  });
  Click(exitGame).Press('y');
  // Resumed from another slot, the battle finds nothing in slot 000 to
  // keep aside (and no box to answer).
  if (c.slot != 0)
    Do([] {
      std::filesystem::remove(ContainerPath());
      std::filesystem::remove(kTitleFile);
    });
  WaitFor(kExit).Click(kSavedGamesList).Click(kFirstListRow + c.slot).Click(kListStart);
  if (c.change == Change::kControl) Click(kPlayer2Control);
  Click(kSetupContinue);
  const auto command = [] {
    gScenario.gameLength = kMarkedLength;
    RefreshResumePoint();  // as after a command on the map
  };
  // The command is given on the map the player leaves from, or before he
  // leaves the menu.
  const bool onTheMap = c.leave == Leave::kEndOfGameOnTheMap;
  WaitForCaption(menu).Do([&] {
    if (c.change == Change::kCommand && !onTheMap) command();
  });
  switch (c.leave) {
    case Leave::kClose:
      Do([] { KeepWorkOnClose(); });
      // The slot is read before anything else may write it.
      break;
    case Leave::kExitGame:
      Click(exitGame).Press('y');
      break;
    case Leave::kEndOfGameOnTheMap:
      Click(kStartTurn);
      Until([&] {
        if (gPendingKey != 0 || gClickPending || !FlowTest::HotkeyShown('q')) return false;
        if (c.change == Change::kCommand) command();
        Screen().ClearPrinted();
        Screen().ClickButton(kEndGame);
        return true;
      });
      Until([this] {
        if (gScenario.turn >= 99) return true;
        if (gPendingKey == 0 && Screen().PrintedContains("end the game")) Screen().Key('y');
        return false;
      });
      break;
  }
  EmailRecord kept{};
  ScenarioHeader header{};
  Do([&] {
    ASSERT_TRUE(PeekContainerBlock(SAVE_GAME, 0, BLOCK_EMAIL, &kept, sizeof kept)) << gContainerError;
    ASSERT_TRUE(PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, &header, sizeof header))
        << gContainerError;
  });
  if (c.leave == Leave::kClose) Click(exitGame).Press('y');
  Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  if (c.change == Change::kControl) {
    EXPECT_EQ(int(kept.gameMode), 2) << "two people play";
    EXPECT_EQ(int(kept.playerComputer[1]), 0) << "player 2 is a person";
  } else {
    EXPECT_EQ(int(kept.gameMode), 1) << "against the computer, as before";
    EXPECT_EQ(int(header.gameLength), int(kMarkedLength)) << "the command is kept";
  }
  EXPECT_EQ(int(header.turn), c.deployment ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Resumed, LeavingAResumedBattle, ::testing::ValuesIn(kResumed));

// --- An automatic save that fails ---

// Lines of the standard error that say a save failed, and those that name
// the saved-games folder at all.
struct StderrLines {
  int failed = 0, naming = 0;
};
StderrLines CountLines(const std::string& err) {
  StderrLines n;
  size_t at = 0;
  while (at < err.size()) {
    size_t end = err.find('\n', at);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(at, end - at);
    if (line.rfind("AUTO-SAVE FAILED: ", 0) == 0) ++n.failed;
    if (line.find("saved game") != std::string::npos) ++n.naming;
    at = end + 1;
  }
  return n;
}

// The boxes that said the battle is not being kept, each the reason under
// its headline, its lines joined as the box broke them at spaces.
std::vector<std::string> NotKeptBoxes(const screentest::ScreenHarness& screen) {
  std::vector<std::string> boxes;
  bool inBox = false;
  for (const auto& p : screen.Printed()) {
    if (p.text == "This battle is NOT being kept") {
      boxes.emplace_back();
      inBox = true;
    } else if (p.text == "Press a key to continue") {
      inBox = false;
    } else if (inBox) {
      boxes.back() += p.text + " ";
    }
  }
  return boxes;
}

struct FailCase {
  const char* what;
  bool earlierBattle;    // the slot holds another unfinished battle, to be kept aside
  bool folderAtTheSlot;  // else nothing can be written in the saved-games folder
  const char* reason;
};

const FailCase kFails[] = {
    {"a folder at the slot's file", false, true, "Is a directory"},
    {"a folder nothing can be written in, a battle in the slot", true, false,
     "no free saved game slot could be written"},
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.what; }

class AFailingAutomaticSave : public FlowTest, public ::testing::WithParamInterface<FailCase> {};

// BATTLE against the computer to turn 2, where the window closes, then the
// game is ended: every save fails. The player is told once, over his first
// menu, in a box that says why; each failed save writes one line on the
// standard error; the close writes nothing over what the slot held, nor a
// title for a battle it does not hold.
TEST_P(AFailingAutomaticSave, IsToldOnceWithItsReasonAndTheCloseKeepsWhatTheSlotHeld) {
  const FailCase& c = GetParam();
  const std::filesystem::path slots = folder_.path() / "saved games";
  std::string earlier = "none", atClose = "unset";
  std::unique_ptr<testenv::UnwritableFolder> unwritable;
  bool overTheMenu = false;
  if (c.earlierBattle) PlayToTheFirstOrdersMenuAndLeave(*this);
  Do([&] {
    earlier = SlotBytes();
    if (c.folderAtTheSlot) std::filesystem::create_directory(slots / "TqSv000.dat");
    if (!c.folderAtTheSlot)
      unwritable =
          std::make_unique<testenv::UnwritableFolder>(slots, testenv::kSavedGamesFirstWrites);
    testing::internal::CaptureStderr();
  });
  StartBattleAgainstTheComputer();
  Until(BoxOver(Screen(), "START TURN", "This battle is NOT being kept",
                [&](bool, bool over) { overTheMenu = over; }));
  WaitForCaption("START TURN").Click(kStartTurn);
  EndTheTurnAtOnce();
  Until([&] {
    if (gScenario.turn != 2 || gPendingKey != 0 || gClickPending || !HotkeyShown('q')) return false;
    KeepWorkOnClose();
    atClose = SlotBytes();
    Screen().ClickButton(kEndGame);
    return true;
  });
  Until([&] {
    if (gScenario.turn >= 99) return true;
    // Not kept: he leaves it knowing so.
    if (AskedToLeaveUnkept() || (gPendingKey == 0 && Screen().Printed().back().text.find("end the game") !=
                                                         std::string::npos))
      Screen().Key('y');
    return false;
  });
  Click(kExit, true);
  RunPlan();
  MainMenu();
  const std::string err = testing::internal::GetCapturedStderr();
  unwritable.reset();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(overTheMenu) << "told over the first menu";
  const std::vector<std::string> boxes = NotKeptBoxes(Screen());
  ASSERT_EQ(boxes.size(), 1u) << "told once";
  EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << "with its reason: " << boxes[0];
  EXPECT_EQ(boxes[0].find("every saved game slot is taken"), std::string::npos) << boxes[0];
  const StderrLines lines = CountLines(err);
  EXPECT_GE(lines.failed, 3) << err;
  EXPECT_LE(lines.failed, 8) << "one line a failed save: " << err;
  EXPECT_EQ(lines.naming, lines.failed) << "nothing else said of the saved games: " << err;
  if (c.folderAtTheSlot) {
    EXPECT_TRUE(std::filesystem::is_directory(slots / "TqSv000.dat"));
    EXPECT_TRUE(atClose.empty()) << "no title for a battle the slot does not hold";
  } else {
    EXPECT_TRUE(atClose == earlier) << "the close keeps the battle the slot held";
    EXPECT_FALSE(std::filesystem::exists(slots / "TqSv001.dat"));
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, AFailingAutomaticSave, ::testing::ValuesIn(kFails));

// With every slot taken, a new battle's deployment cannot be kept: the
// player is told so over his deployment menu, where a close would lose it,
// and the close keeps the unfinished battle the slot holds.
TEST_F(FlowTest, ADeploymentThatCannotBeKeptIsToldOverItsMenu) {
  std::string earlier, atClose;
  bool overTheMenu = false;
  PlayToTheFirstOrdersMenuAndLeave(*this);
  Do([&] {
    earlier = SlotBytes();
    for (int slot = 1; slot <= kLastSlot; ++slot) {
      char path[kSavePathSize];
      folder_.Write(SaveCommentPath(path, slot, 0), "taken");
    }
  });
  Click(kBattle).Click(kPurchase0).Click(kContinue);
  Until(BoxOver(Screen(), "QUIT DEPLOY", "This battle is NOT being kept",
                [&](bool, bool over) { overTheMenu = over; }));
  WaitForCaption("QUIT DEPLOY").Do([&] {
    RefreshResumePoint();  // as after a command on the deployment map
    KeepWorkOnClose();
    atClose = SlotBytes();
  });
  // Not kept: he leaves it knowing so.
  Click(kDeployExit).Press('y').AnswerLeavingUnkept('y').Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(overTheMenu);
  const std::vector<std::string> boxes = NotKeptBoxes(Screen());
  ASSERT_EQ(boxes.size(), 1u) << "told once";
  EXPECT_NE(boxes[0].find("every saved game slot is taken"), std::string::npos) << boxes[0];
  ASSERT_FALSE(earlier.empty());
  EXPECT_TRUE(atClose == earlier) << "the unfinished battle stays in the slot";
}

// The automatic slot's file made a folder, so that no write of it can be
// made: what stands there when the player leaves.
void RefuseTheSlot() {
  std::filesystem::remove(ContainerPath());
  std::filesystem::create_directory(ContainerPath());
}

// Whether a box waits for its key, the last thing shown.
bool BoxWaits(screentest::ScreenHarness& screen) {
  const auto& printed = screen.Printed();
  return gPendingKey == 0 && !printed.empty() && printed.back().text == "Press a key to continue";
}

// EXIT GAME at the first START TURN menu with the automatic slot refused
// at that moment: the player is told the battle is not kept, and asked
// whether to leave it so. No: he stays at the menu, where a save by hand
// keeps it; asked again as he leaves once more, yes: he leaves.
TEST_F(FlowTest, ALeaveWhoseWriteIsRefusedStaysUntilThePlayerSaysToLeaveTheBattleUnkept) {
  constexpr int kHandSlot = 3;
  constexpr int16_t kHandSlotRow = kSlotZeroRow + kHandSlot;
  bool toldNotKept = false, stayed = false;
  int asked = 0;
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Do(RefuseTheSlot).Click(kExitGame).Press('y');
  Until([&] {
    if (BoxWaits(Screen())) {
      toldNotKept = !NotKeptBoxes(Screen()).empty();
      Screen().Key(27);
    }
    return AskedToLeaveUnkept();
  });
  Do([&] { ++asked; }).AnswerLeavingUnkept('n');
  WaitForCaption("START TURN").Do([&] { stayed = gScenario.turn == 1; });
  Click(kSaveGameRow).Click(kHandSlotRow).Type("Kept by hand");
  WaitForCaption("START TURN").Click(kExitGame).Press('y');
  Until([&] { return AskedToLeaveUnkept(); }).Do([&] { ++asked; }).AnswerLeavingUnkept('y');
  Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(toldNotKept) << "told the battle is not kept";
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(stayed) << "no: he stays at the menu he left from";
  ScenarioHeader header{};
  ASSERT_TRUE(PeekContainerBlock(SAVE_GAME, kHandSlot, BLOCK_SCENARIO, &header, sizeof header))
      << "kept by hand: " << gContainerError;
  EXPECT_EQ(int(header.turn), 1);
  EXPECT_TRUE(std::filesystem::is_directory(ContainerPath())) << "nothing written over what stands there";
}

// The same on the orders map, by its end of the game: no keeps him on the
// map; yes, asked again, lets him leave.
TEST_F(FlowTest, TheMapsEndOfTheGameWhoseWriteIsRefusedStaysOnTheMapUntilThePlayerSaysToLeave) {
  int asked = 0, seen = 0;
  bool backOnTheMap = false;
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Do(RefuseTheSlot).Click(kStartTurn);
  Until([&] {
    if (gScenario.turn >= 99) return true;
    if (BoxWaits(Screen())) {
      Screen().Key(27);
      return false;
    }
    // Answered once its wait has begun (a second frame): no, then yes.
    if (AskedToLeaveUnkept()) {
      if (++seen < 2) return false;
      seen = 0;
      Screen().ClearPrinted();
      Screen().Key(asked++ == 0 ? 'n' : 'y');
      return false;
    }
    // The end-game question, answered until taken (a click waits on it).
    const auto& printed = Screen().Printed();
    if (!printed.empty() && printed.back().text.find("end the game") != std::string::npos) {
      if (gPendingKey == 0) Screen().Key('y');
      return false;
    }
    if (gPendingKey != 0 || gClickPending || !HotkeyShown('q')) return false;
    if (asked == 1) backOnTheMap = true;
    Screen().ClickButton(kEndGame);
    return false;
  });
  Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(backOnTheMap) << "no: he stays on the map";
}

// Two players at one machine, with nothing able to take the automatic slot
// (a folder stands at its file): player 2's deployment is saved as his menu
// opens, as every deployment is, so the failure is told to him over his own
// menu, once, and a close there says so on the standard error, once.
TEST_F(FlowTest, PlayerTwosDeploymentAtOneMachineIsSavedAndItsFailureToldOverHisMenu) {
  constexpr int16_t kHandOverRow = 3, kSecurityDone = 2;  // the save list's row of slot 1
  const std::filesystem::path slots = folder_.path() / "saved games";
  bool shown = false, overHisMenu = false;
  int side = -1;
  std::string err;
  StartTwoPlayerBattle().Click(kSecurityDone);
  WaitForCaption("-- Empty --").Click(kHandOverRow).Press(13);
  WaitFor(kExit).Do([&] {
    std::filesystem::remove_all(slots / "TqSv000.dat");
    std::filesystem::remove(slots / "TqSv000.cmt");
    std::filesystem::create_directory(slots / "TqSv000.dat");
    testing::internal::CaptureStderr();
  });
  Click(kSavedGamesList).Click(kFirstListRow + 1).Click(kListStart);
  BuyNothingMore();
  Until(BoxOver(Screen(), "QUIT DEPLOY", "This battle is NOT being kept", [&](bool box, bool over) {
    shown = box;
    overHisMenu = over;
    side = gViewSide;
  }));
  WaitForCaption("QUIT DEPLOY").Do([&] {
    RefreshResumePoint();  // as after a command on the deployment map
    KeepWorkOnClose();
    err = testing::internal::GetCapturedStderr();
  });
  Click(kDeployExit).Press('y').AnswerLeavingUnkept('y').Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(shown) << "told in a box";
  EXPECT_TRUE(overHisMenu) << "over player 2's deployment menu";
  EXPECT_EQ(side, 1);
  EXPECT_EQ(NotKeptBoxes(Screen()).size(), 1u) << "told once";
  EXPECT_EQ(CountLines(err).failed, 2) << "his menu's save and the close: " << err;
  EXPECT_TRUE(std::filesystem::is_directory(slots / "TqSv000.dat")) << "the folder stays";
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// --- A command the player gives while the screen waits or draws ---

struct LateClickCase {
  const char* where;
  int trigger;  // the key before the click
  // Whether this frame is the moment the click comes; `cleared` is the
  // count of help-text clears as the key was pressed.
  bool (*now)(screentest::ScreenHarness&, uint32_t cleared);
};

const LateClickCase kLateClicks[] = {
    // The notice of the map text's key waits a second, taking clicks.
    {"while a notice waits", 'm',
     [](screentest::ScreenHarness& s, uint32_t) { return s.PrintedContains("Map text"); }},
    // The next unit's key has the screen built again in the next pass,
    // whose help texts are cleared before it is shown.
    {"while the screen is drawn again after a command", 'n',
     [](screentest::ScreenHarness&, uint32_t cleared) { return gHelpTextsCleared != cleared; }},
};

void PrintTo(const LateClickCase& c, std::ostream* os) { *os << c.where; }

class ClickingDuringAPass : public FlowTest, public ::testing::WithParamInterface<LateClickCase> {
 protected:
  void TearDown() override {
    gLiveDisplay = keptLive_;
    FlowTest::TearDown();
  }
  const uint8_t keptLive_ = gLiveDisplay;
};

// On turn 1's orders map a key, and a button clicked before the pass
// that acts on it is over: the button acts in the pass after it, and the
// battle as it leaves it (the marked length stands in for what the
// command changed, the help screen for the command) is what a later
// close keeps.
TEST_P(ClickingDuringAPass, KeepsTheCommandTheClickGave) {
  const LateClickCase& c = GetParam();
  constexpr uint8_t kMarkedLength = 23;  // a game length no set-up gives
  constexpr int16_t kHelpButton = 4;
  enum Stage { kOnTheWay, kKeyPressed, kClicked, kBackOnTheMap, kClosed };
  gLiveDisplay = 1;  // the notice waits as on a screen
  bool started = false, exited = false;
  Stage stage = kOnTheWay;
  int frames = 0, idle = 0;
  uint32_t cleared = 0;
  int keptLength = -1;
  std::function<void()> person = [&] {
    if (++frames > 200000 || exited) return;
    auto& screen = Screen();
    const auto& printed = screen.Printed();
    const std::string last = printed.empty() ? std::string() : printed.back().text;
    if (stage == kKeyPressed) {
      if (c.now(screen, cleared)) {
        screen.ClickButton(kHelpButton);
        stage = kClicked;
      }
    } else if (stage == kClosed && last.find("end the game") != std::string::npos &&
               gPendingKey == 0) {
      screen.Key('y');
      screen.ClearPrinted();
    } else if (gPendingKey == 0 && !gClickPending) {
      if (WalkToTheOrdersMap(screen, &started, &exited)) {
        // on the way to the map, or out of the game
      } else if (HotkeyShown('q')) {
        ++idle;
        if (stage == kOnTheWay && idle == 3) {
          screen.ClearPrinted();
          cleared = gHelpTextsCleared;
          screen.Key(c.trigger);
          stage = kKeyPressed;
        } else if (stage == kBackOnTheMap && idle > 20) {
          KeepWorkOnClose();
          ScenarioHeader header{};
          if (PeekContainerBlock(SAVE_GAME, 0, BLOCK_SCENARIO, &header, sizeof header))
            keptLength = header.gameLength;
          stage = kClosed;
        } else if (stage == kClosed) {
          screen.ClickButton(kEndGame);
        }
      } else if (stage == kClicked && ExitButton() != 0) {
        gScenario.gameLength = kMarkedLength;
        screen.ClickButton(ExitButton());
        stage = kBackOnTheMap;
      } else if (stage != kBackOnTheMap) {
        screen.Key(27);
      }
    }
    screen.ThenCall(person);
  };
  Screen().ThenCall(person);
  MainMenu();

  ASSERT_TRUE(exited);
  ASSERT_EQ(stage, kClosed) << "the click opened the help screen, and the close came after it";
  EXPECT_EQ(keptLength, kMarkedLength) << "the command given " << c.where << " is kept";
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClickingDuringAPass, ::testing::ValuesIn(kLateClicks));

}  // namespace
}  // namespace flowtest
