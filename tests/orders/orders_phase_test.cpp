// The orders screen played by a script: a person's turn against the
// computer, the computer's answer and its replay, the auto-save, the debug
// keys in a turn-file game, and pictures of the screen at both sizes.
#include "screens/orders_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ai/computer_turn.h"
#include "ai/goal_hexes.h"
#include "app/shell.h"
#include "battle/line_of_sight.h"
#include "world/hexgeom.h"
#include "battle/hit_chance.h"
#include "battle/fire.h"
#include "battle/weapon_choice.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "save/recorder.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "screens/auto_save.h"
#include "screens/slot_screens.h"
#include "screens/target_screen.h"
#include "screens/unit_info_panel.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/battle_state.h"
#include "world/event_stream.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace battletest {
namespace {

namespace fs = std::filesystem;

// Button ids of the orders screen that have no key.
constexpr int kUndoButton = 18;
constexpr int kEndGameButton = 21;

class OrdersPhaseTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    if (!fs::exists(testenv::SampleDataDir() / "game data" / "graphics" / "newbut.shp"))
      GTEST_SKIP() << "sample data not generated";
    if (!gPoolReady) {
      ASSERT_TRUE(PoolCreate(64 * 1000 * 1000));
    }
    kept_ = fs::current_path();
    fs::current_path(folder_.path());
    fs::create_directories("game data");
    fs::create_directories("saved games");
    fs::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics",
                                 "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    buttons_ = LoadGraphicsFile("menubut1.shp");
    ASSERT_NE(buttons_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    gRecorderAvailable = 1;
    gCurrentRecChannel = -1;
    keptReaction_ = gReactionFire;
    ready_ = true;
    // Escape does not leave the orders screen: a script that went wrong
    // ends the turn instead.
    Prepare();
    Screen().SetGiveUpKeys("qy");
  }
  void TearDown() override {
    if (ready_) {
      for (int c = 0; c < kRecChannelCount; ++c) CloseRecChannel(c);
      gCurrentRecChannel = -1;
      gRecorderAvailable = 0;
      gReactionFire = keptReaction_;
      gMenuButtonShapes[0] = keptButtons_;
      PoolFree(buttons_);
      gScreenShape = PoolFree(gScreenShape);
      gScreenShapeName[0] = 0;
      std::memset(gEmail.password, 0, sizeof gEmail.password);
      gDebugMode = 0;
      ClearHelpTexts();
      Screen().SetGiveUpKeys("");
      fs::current_path(kept_);
    }
    BattleTest::TearDown();
  }

  // Side 0 (a tank and a rifle squad of one formation) against an enemy
  // tank six hexes east; the computer plays side 1. The whole map fits the
  // view at zoom 0, so a hex is always where the script clicks it.
  void Prepare() {
    battle->Reset(24, 24);
    battle->AddWeapon("Dummy", 1);
    gun_ = battle->AddWeapon("Main gun", 6);
    WeaponSlot& w = battle->Weapon(gun_);
    w.range = 20;
    w.warhead = 3;
    w.accuracy = 15;
    w.penetration[AMMO_HE] = 10;
    w.penetration[AMMO_AP] = 40;
    w.kill[AMMO_HE] = 6;
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveOwner[i] = 2;
    }
    gScenario.objectiveX[0] = 12;
    gScenario.objectiveY[0] = 12;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    gScenario.turn = 1;
    gScenario.gameLength = 10;
    gScenario.visibility = 20;
    gGameMode = 1;
    ResetFocusHexes();
    const int16_t f0 = battle->AddFormation(0);
    const int16_t f1 = battle->AddFormation(1);
    tank_ = Unit(0, kClassTank, 8, 12, f0, 0, "Able tank");
    rifles_ = Unit(0, kClassRifles, 8, 15, f0, 1, "Baker rifles");
    enemy_ = Unit(1, kClassTank, 14, 12, f1, 0, "Enemy tank");
    // Reaction fire would make the script's moves depend on dice; the
    // computer still fires in its own turn.
    gReactionFire = [](int16_t, int16_t) -> int16_t { return 0; };
    SetZoomLevel(0);
    gViewLeft = gViewTop = 0;
  }
  int16_t Unit(int side, uint8_t cls, int x, int y, int16_t formation, uint8_t member,
               const char* name) {
    const int16_t u = battle->AddUnit(side, cls, x, y, formation);
    std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "%s", name);
    gUnit[u].member = member;
    gUnit[u].speed = 20;
    if (cls == kClassTank) {
      battle->GiveWeapon(u, 0, gun_, 10, 10);
      gUnit[u].weaponActive[0] = 1;
      gUnit[u].rateOfFire = 10;
      gUnit[u].fireRangeLimit = 2;
      gLoc[u].turretIcon = 1201;
      for (int loc = 0; loc < 9; ++loc) {
        gUnit[u].armour[loc][AMMO_HE] = 20;
        gUnit[u].armour[loc][AMMO_AP] = 30;
      }
    }
    return u;
  }
  // Where a click lands on hex (x, y) in the view as it stands.
  static void HexPoint(int x, int y, int* sx, int* sy) {
    int px, py;
    ViewCellToPixel(x - gViewLeft, y - gViewTop, &px, &py);
    const int half = CurrentViewGeometry().column >> 1;
    *sx = gPaneRect[0][0] + px + half;
    *sy = gPaneRect[0][1] + py + half;
  }
  screentest::ScreenHarness& Screen() { return battle->Screen(); }
  // A step comes at the next frame the screen presents, which may be in the
  // middle of an action that forgets the mouse buttons when it ends. A few
  // frames without input first let the action finish, as a person would;
  // the mouse stays where it is, since a click acts where the mouse is when
  // the screen reads it.
  void Idle() {
    for (int i = 0; i < 24; ++i) Screen().ThenCall([] {});
  }
  void Key(int key) {
    Idle();
    Screen().ThenKey(key);
  }
  // Clicks on the hex wherever the view stands when the step runs.
  void Click(int x, int y) {
    Idle();
    Screen().ThenCall([this, x, y] {
      int sx, sy;
      HexPoint(x, y, &sx, &sy);
      Screen().Click(sx, sy);
    });
  }
  void RightClick(int x, int y) {
    Idle();
    Screen().ThenCall([this, x, y] {
      int sx, sy;
      HexPoint(x, y, &sx, &sy);
      Screen().RightClick(sx, sy);
    });
  }
  // A key as the window delivers it: its key press, then its character.
  void Type(int key) {
    Idle();
    Screen().ThenCall([key] {
      SalPostMessage(WM_KEYDOWN, static_cast<uintptr_t>(key >= 'a' && key <= 'z' ? key - 32 : key), 1);
      SalPostMessage(WM_CHAR, static_cast<uintptr_t>(key), 1);
    });
  }
  void ExpectRanToItsEnd() {
    EXPECT_FALSE(Screen().GaveUp());
    EXPECT_TRUE(Screen().ScriptDone());
    EXPECT_TRUE(Screen().Errors().empty());
  }
  struct Tables {
    std::vector<UnitRecord> units;
    std::vector<MapObject> objects;
    std::vector<LeaderRecord> leaders;
    int16_t count;
    static Tables Take() {
      return Tables{{gUnit, gUnit + kMaxUnits},
                    {gLoc, gLoc + kMapObjectCount},
                    {gLeader, gLeader + kMaxUnits},
                    gUnitCount};
    }
    void Restore() const {
      std::memcpy(gUnit, units.data(), sizeof gUnit);
      std::memcpy(gLoc, objects.data(), sizeof gLoc);
      std::memcpy(gLeader, leaders.data(), sizeof gLeader);
      gUnitCount = count;
    }
    bool operator==(const Tables& o) const {
      return count == o.count && std::memcmp(units.data(), o.units.data(), sizeof gUnit) == 0 &&
             std::memcmp(objects.data(), o.objects.data(), sizeof gLoc) == 0 &&
             std::memcmp(leaders.data(), o.leaders.data(), sizeof gLeader) == 0;
    }
  };

  testenv::TempDir folder_;
  fs::path kept_;
  const void* keptButtons_ = nullptr;
  void* buttons_ = nullptr;
  ReactionFireFn keptReaction_ = nullptr;
  bool ready_ = false;
  int16_t gun_ = -1, tank_ = -1, rifles_ = -1, enemy_ = -1;
};

TEST_F(OrdersPhaseTest, AScriptedTurnAgainstTheComputerAndItsReplay) {
  // n selects the rifles (the next member), a right click turns them north,
  // p goes back to the tank.
  Key('n');
  RightClick(8, 11);
  Key('p');
  Click(8, 8);  // four hexes north along a path
  Idle();
  Screen().ThenClickButton(kUndoButton);
  Click(10, 12);  // two hexes east instead
  Click(14, 12);  // fire by clicking the enemy
  Key('t');       // the target screen: select the enemy
  Key('t');
  Key('w');  // fire only weapon 1
  Key('1');
  Key('q');  // end the turn
  Key('y');
  OrdersPhase(0);
  ExpectRanToItsEnd();

  EXPECT_EQ(gOrdersDone, 1);
  EXPECT_EQ(gTurnEnded, 1);
  EXPECT_EQ(gQuitToMenu, 0);
  EXPECT_EQ(ByValue(gLoc[tank_].x), 10) << "the move after the undo";
  EXPECT_EQ(ByValue(gLoc[tank_].y), 12);
  EXPECT_EQ(ByValue(gUnit[tank_].hexesMoved), 2) << "the undone move left nothing behind";
  EXPECT_EQ(ByValue(gUnit[tank_].order), enemy_) << "the click on the enemy made it the target";
  EXPECT_GT(ByValue(gUnit[tank_].fireRangeLimit), 4) << "raised to the range + 1";
  EXPECT_GT(ByValue(gUnit[tank_].weaponShots[0]), 0);
  EXPECT_TRUE(battle->MessagesContain("Able tank"));
  EXPECT_TRUE(battle->MessagesContain("FIRE ONLY THE SELECTED WEAPON"));
  EXPECT_TRUE(battle->MessagesContain("Range to Target "));
  EXPECT_TRUE(battle->MessagesContain("Do you want to end your turn now? Y/N"));
  EXPECT_TRUE(battle->MessagesContain(" Turn 1 "));
  EXPECT_EQ(ByValue(gLoc[rifles_].x), 8) << "selecting moves nothing";
  EXPECT_NE(ByValue(gLoc[rifles_].facing), 0) << "the right click turned the rifles";
  EXPECT_EQ(ByValue(gLoc[rifles_].turretFacing), 0) << "infantry turns no turret";
  EXPECT_TRUE(fs::exists("saved games/TqSv000.cmt"));

  // The computer's turn, recorded on its channel.
  StartRecording(1);
  ComputerTurn(1);
  ASSERT_GT(ByValue(gRecChannel[1].writePos), 0);

  // Side 0's next turn opens with the replay of the computer's turn.
  const Tables before = Tables::Take();
  ASSERT_EQ(ReplayOtherSide(0), REPLAY_PLAYED);
  EXPECT_EQ(ByValue(gRecChannel[1].readPos), ByValue(gRecChannel[1].writePos))
      << "the whole turn was played";
  EXPECT_TRUE(Tables::Take() == before) << "the replay leaves the state as it found it";

  battle->ClearMessages();
  gOrdersDone = 0;
  gTurnEnded = 0;
  gScenario.turn = 2;
  for (int key : {'v', 'y', 'q', 'y'}) Key(key);
  OrdersPhase(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(battle->MessagesContain("Replay last player's Turn? (Y/N)"));
  EXPECT_EQ(gTurnEnded, 1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(OrdersPhaseTest, AClickOnAnEnemyDrawsTheNumbersOfTheFullHitChance) {
  // The click's pass starts from a state; the shot presents frames as it
  // goes, so the state it leaves is looked for among the ones that follow.
  uint32_t start = 0;
  std::vector<uint32_t> later;
  Tables before = Tables::Take();
  Idle();
  Screen().ThenCall([&] {
    start = gRandomState;
    before = Tables::Take();
    int sx, sy;
    HexPoint(14, 12, &sx, &sy);
    Screen().Click(sx, sy);
  });
  for (int i = 0; i < 80; ++i) Screen().ThenCall([&] { later.push_back(gRandomState); });
  for (int key : {'q', 'y'}) Key(key);
  OrdersPhase(0);
  ExpectRanToItsEnd();
  ASSERT_NE(ByValue(gUnit[tank_].order), ORDER_NONE) << "the click fired";

  // The same steps as the rules give them, the hit chance worked out in full.
  before.Restore();
  gRandomState = start;
  gRandomHighWord = 0;
  UnitRecord& u = gUnit[tank_];
  const int16_t d = static_cast<int16_t>(HexDirection(gLoc[tank_].x, gLoc[tank_].y, 14, 12));
  gLoc[tank_].facing = d;
  gLoc[tank_].turretFacing = d;
  u.hullBearing = u.turretBearing = HexBearing(gLoc[tank_].x, gLoc[tank_].y, 14, 12);
  UpdateSpotting(tank_, SPOT_REFRESH, 1);
  const int range = UnitRange(tank_, enemy_);
  int best = 0;
  for (int w = 0; w < 4; ++w) {
    const int shots = ShotsAvailable(tank_, w, 0);
    if (shots > best && HitChance(tank_, u.weaponSlot[w], enemy_, range, w) > 0) best = shots;
  }
  ASSERT_GT(best, 0);
  u.order = enemy_;
  u.targetFireCount = 0;
  if (range > u.fireRangeLimit) u.fireRangeLimit = static_cast<uint8_t>(range + 1);
  FireAtTarget(tank_, -1);
  if (gFiredThisAction) UpdateSpotting(tank_, SPOT_FIRED, 0);
  EXPECT_NE(std::find(later.begin(), later.end(), gRandomState), later.end());
}

TEST_F(OrdersPhaseTest, ARightClickOnASeenEnemyShowsRangeAndHitChance) {
  // The quick box waits for one key or click.
  RightClick(14, 12);
  for (int key : {'k', 'q', 'y'}) Key(key);
  OrdersPhase(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(battle->MessagesContain("RANGE: 6"));
  EXPECT_TRUE(battle->MessagesContain("HIT CHANCE: "));
  EXPECT_TRUE(battle->MessagesContain("Press I for more info"));
  EXPECT_EQ(ByValue(gLoc[tank_].turretFacing), 0) << "the enemy lies east";
}

TEST_F(OrdersPhaseTest, AKeyTypedBeforeTheQuickBoxShowsAnswersIt) {
  gPendingKey = 'k';
  UnitQuickInfo(enemy_);
  EXPECT_FALSE(Screen().GaveUp()) << "the box took the key and waited for no other";
  EXPECT_EQ(gPendingKey, 0);
  EXPECT_TRUE(battle->MessagesContain("Press I for more info"));
}

TEST_F(OrdersPhaseTest, DebugKeysDoNothingInATurnFileGame) {
  struct Case {
    const char* what;
    bool email;
    int8_t forced;
  };
  const Case cases[] = {{"a local game", false, 1}, {"a turn-file game", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gDebugMode = 1;
    gForcedResult = 0;
    gOrdersDone = 0;
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    if (c.email) std::strcpy(gEmail.password[0], "pw");
    gScenario.turn = 1;
    battle->ClearMessages();
    Key('1');
    if (c.email)
      for (int key : {'k', 'q', 'y'}) Key(key);
    OrdersPhase(0);
    ExpectRanToItsEnd();
    EXPECT_EQ(gForcedResult, c.forced);
    EXPECT_EQ(gOrdersDone, 1);
    EXPECT_EQ(gScenario.turn == 99, !c.email);
    // In a turn-file game the key shows the security banner instead.
    EXPECT_EQ(battle->MessagesContain("Press any key to continue game..."), c.email);
  }
}

// Ink of the message bar's first line, pixel by pixel, as the screen shows it.
std::vector<int> FirstMessageLine(const screentest::ScreenHarness& screen) {
  std::vector<int> inks;
  const int x0 = gPaneRect[3][0], y0 = gPaneRect[3][1], x1 = gPaneRect[3][2];
  for (int y = 8; y < 8 + screentest::ScreenHarness::kLineHeight; ++y)
    for (int x = x0; x < x1; ++x) inks.push_back(screen.PixelAt(x, y0 + y));
  return inks;
}

TEST_F(OrdersPhaseTest, TheReminderToFinishATurnLaterIsNotPrintedOverItsQuestion) {
  std::strcpy(gEmail.password[0], "pw");
  gScenario.turn = 1;
  // The screen's own fonts draw the harness's letters, whose ink can be read.
  const void* keptFonts[3] = {gTqFont1, gTqFont4, gFont1};
  gTqFont1 = gTqFont4 = gFont1 = Screen().font();
  int questionInk = -1;
  std::vector<int> question, reminder;
  Idle();
  Screen().ThenClickButton(kEndGameButton);
  // The question is on the bar; its first letter gives its ink.
  for (int i = 0; i < 24; ++i)
    Screen().ThenCall([&] {
      if (!question.empty() || !battle->MessagesContain("SAVE this turn now and finish it later? Y/N")) return;
      question = FirstMessageLine(Screen());
      for (int ink : question)
        if (ink != question.front()) {
          questionInk = ink;
          break;
        }
    });
  Screen().ThenKey('y');
  // The reminder stays until a key; the screen is read once it waits for it.
  for (int i = 0; i < 400; ++i)
    Screen().ThenCall([&] {
      if (reminder.empty() && battle->MessagesContain("(press any key to continue..)"))
        reminder = FirstMessageLine(Screen());
    });
  Screen().ThenKey(' ');
  OrdersPhase(0);
  gTqFont1 = keptFonts[0];
  gTqFont4 = keptFonts[1];
  gFont1 = keptFonts[2];
  ExpectRanToItsEnd();
  ASSERT_FALSE(reminder.empty()) << "the reminder was shown";
  ASSERT_NE(questionInk, -1) << "the question was shown";
  EXPECT_EQ(std::count(reminder.begin(), reminder.end(), questionInk), 0)
      << "letters of the question remain between the reminder's";
  EXPECT_EQ(int(gScenario.phase), int(PHASE_TURN_SIDE0)) << "the saved game resumes in this turn";
  // The end-turn button shows ">>": the reminder names it so.
  EXPECT_TRUE(battle->MessagesContain("COMPLETED it with the end turn button (>>)"));
  EXPECT_FALSE(battle->MessagesContain("triangle"));
}

TEST_F(OrdersPhaseTest, AutoSaveWritesSlotZeroAndItLoadsBack) {
  StartRecording(0);
  ASSERT_TRUE(AutoSave(0));
  ASSERT_TRUE(fs::exists("saved games/TqSv000.cmt"));
  EXPECT_EQ(fs::file_size("saved games/TqSv000.cmt"), 120u);
  std::ifstream title("saved games/TqSv000.cmt", std::ios::binary);
  std::string text(120, '\0');
  title.read(text.data(), 120);
  // The list shows which battle the automatic slot holds: its turn,
  // nations and date follow, with the mark of a title the game made.
  char facts[kSlotTitleSize];
  DefaultSaveTitle(facts, sizeof facts);
  EXPECT_EQ(std::string(text.c_str()), std::string(">> Auto-Saved Game ") + facts);
  EXPECT_EQ(text.c_str()[std::strlen(text.c_str()) - 1], kGameTitleMark);

  // The container holds the recorder's channels and loads back.
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  for (int id : {BLOCK_REC_CHANNELS, BLOCK_REC_BUFFER0, BLOCK_REC_BUFFER1})
    EXPECT_TRUE(HasChunkId(id, list));
  const int32_t written = gRecChannel[0].writePos;
  gLoc[tank_].x = 3;
  gUnit[tank_].men = 1;
  gRecChannel[0].writePos = 0;
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 0, 0, list)) << gContainerError;
  EXPECT_EQ(ByValue(gLoc[tank_].x), 8);
  EXPECT_EQ(ByValue(gUnit[tank_].men), 3);
  // The channel comes back with the turn recorded so far (the load itself
  // records what it changes once the channel is back).
  EXPECT_GE(ByValue(gRecChannel[0].writePos), written);

  // A turn-file game is never auto-saved; a save that fails says so, in a
  // box the player answers.
  fs::remove_all("saved games");
  std::strcpy(gEmail.password[1], "pw");
  EXPECT_FALSE(AutoSave(0));
  EXPECT_FALSE(battle->MessagesContain("AUTO-SAVE FAILED"));
  std::memset(gEmail.password, 0, sizeof gEmail.password);
  bool boxed = false;
  for (int i = 0; i < 40; ++i)
    Screen().ThenCall([&] {
      if (boxed || !Screen().PrintedContains("This battle is NOT being kept")) return;
      boxed = true;
      Screen().Key(' ');
    });
  EXPECT_FALSE(AutoSave(0));
  EXPECT_TRUE(battle->MessagesContain("AUTO-SAVE FAILED"));
  EXPECT_TRUE(boxed);
  EXPECT_FALSE(Screen().GaveUp());
}

// The copy a close writes is taken again after the player gave a command:
// input that gives none (a middle click, which no command takes away, or
// a held arrow key, which only moves the view) takes none however many
// passes follow; a key that gives a command takes one.
TEST_F(OrdersPhaseTest, OnlyInputThatGivesACommandTakesTheResumePointAgain) {
  struct Case {
    const char* what;
    std::function<void()> input;  // adds the input's steps to the script
    bool copied;
  } const cases[] = {
      {"a middle click", [this] { Screen().ThenCall([] { OnMouseButton(0, 0, 1); }); }, false},
      {"a held arrow key",
       [this] {
         for (int i = 0; i < 6; ++i) Screen().ThenVirtualKey(VK_RIGHT);
       },
       false},
      {"the next unit's key", [this] { Screen().ThenKey('n'); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gScenario.phase = PHASE_TURN_SIDE0;
    gOrdersDone = 0;
    gTurnEnded = 0;
    bool held = false;
    // The copy the screen took as it opened goes; then the input, and a
    // few passes after it.
    Idle();
    Screen().ThenCall([] { DropResumePoint(); });
    c.input();
    Idle();
    Screen().ThenCall([&held] { held = HoldsResumePoint(); });
    Key('q');
    Key('y');
    OrdersPhase(0);
    ExpectRanToItsEnd();
    EXPECT_EQ(gTurnEnded, 1);
    EXPECT_EQ(held, c.copied);
  }
}

TEST_F(OrdersPhaseTest, AReplayThatStopsEarlyKeepsThePresentState) {
  StartRecording(1);
  PlaceObject(enemy_, 13, 12);
  const int32_t broken = 0x7F;  // no event has this type
  RecWrite(&broken, sizeof broken);
  PlaceObject(enemy_, 12, 12);
  PauseRecording(1);
  gUnitCount = static_cast<int16_t>(gUnitCount);
  StartRecording(0);
  const Tables before = Tables::Take();
  EXPECT_EQ(ReplayOtherSide(0), REPLAY_STOPPED_EARLY);
  EXPECT_TRUE(Tables::Take() == before);
  EXPECT_EQ(ByValue(gLoc[enemy_].x), 12);
}

TEST_F(OrdersPhaseTest, TheTargetScreenStepsThroughTheListAndSetsTheTarget) {
  // A second enemy nearer than the first: the list is nearest first.
  const int16_t nearer = Unit(1, kClassTank, 11, 12, gUnit[enemy_].formation, 1, "Near tank");
  UpdateSpotting(tank_, SPOT_REFRESH, 1);
  struct Case {
    const char* what;
    int16_t order;  // the unit's target on opening
    std::vector<int> keys;
    int16_t want;  // the unit's order afterwards
    bool keepsCount;
  };
  const Case cases[] = {
      {"opens on the current target and keeps its count", enemy_, {'t'}, enemy_, true},
      {"opens on the nearest without a target", ORDER_NONE, {'t'}, nearer, false},
      {"next past the last is the first", enemy_, {'n', 't'}, nearer, false},
      {"previous from the first is the last", ORDER_NONE, {'p', 't'}, enemy_, false},
      {"quit leaves the order", ORDER_NONE, {'q'}, ORDER_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gUnit[tank_].order = c.order;
    gUnit[tank_].targetFireCount = 3;
    gUnit[tank_].fireRangeLimit = 2;
    for (int key : c.keys) Key(key);
    TargetScreen(tank_, c.order);
    ExpectRanToItsEnd();
    EXPECT_EQ(ByValue(gUnit[tank_].order), c.want);
    if (c.want >= 0) {
      EXPECT_EQ(ByValue(gUnit[tank_].targetFireCount), c.keepsCount ? 3 : 0);
      EXPECT_EQ(ByValue(gUnit[tank_].fireRangeLimit), UnitRange(tank_, c.want) + 1);
    }
  }
  // Select-and-fire without shots left for the first weapon does nothing
  // and keeps the screen open (the second weapon keeps the enemies listed).
  battle->GiveWeapon(tank_, 1, gun_, 10, 10);
  gUnit[tank_].weaponActive[1] = 1;
  std::memset(gUnit[tank_].ammo[0], 0, sizeof gUnit[tank_].ammo[0]);
  gUnit[tank_].smokeAmmo = 0;
  ASSERT_EQ(ShotsAvailable(tank_, 0, 0), 0);
  gUnit[tank_].order = ORDER_NONE;
  Key('f');
  Key('q');
  TargetScreen(tank_, ORDER_NONE);
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gUnit[tank_].order), ORDER_NONE);
}

TEST_F(OrdersPhaseTest, TheBattleKeysRedrawTheScreenForThePlayerWithoutAFirstPass) {
  // The computer (side 1) is in its phase, a reinforcement of its own is
  // due and one of its tanks is hidden; it is a turn-file game, whose first
  // pass shows the security banner.
  std::strcpy(gEmail.password[0], "pw");
  const int16_t late = Unit(1, kClassTank, 20, 20, gUnit[enemy_].formation, 2, "Late tank");
  gUnit[late].reinforceTurn = 1;
  gUnit[late].arrivalChance = 100;
  gUnit[late].arrivalX = 18;
  gUnit[late].arrivalY = 18;
  gUnit[late].offMap = 1;
  RemoveObject(late);
  gLoc[enemy_].hidden = 1;
  gCurrentSide = 1;
  const uint32_t stream = gRandomState;
  RedrawBattleScreen();
  EXPECT_EQ(gCurrentSide, 1) << "the computer's phase goes on";
  EXPECT_EQ(gRandomState, stream) << "no arrival roll";
  EXPECT_EQ(ByValue(gUnit[late].reinforceTurn), 1);
  EXPECT_EQ(ByValue(gUnit[late].offMap), 1);
  EXPECT_FALSE(battle->MessagesContain("Reinforcement unit"));
  EXPECT_FALSE(battle->MessagesContain("PBEM Security"));
  EXPECT_FALSE(battle->MessagesContain("Player 1 ("));
  // Drawn as the player's side sees it: its own first unit in the panel.
  EXPECT_TRUE(battle->MessagesContain("Able tank"));
  EXPECT_FALSE(battle->MessagesContain("Enemy tank"));
  EXPECT_EQ(ByValue(gLoc[enemy_].hidden), 1);
}

// A key typed while the target screen is up, delivered by the window as a
// key press and its character, chooses the target: the screen reads its
// input on every pass, and a key typed while it draws the next target is
// kept for after the drawing.
TEST_F(OrdersPhaseTest, TheTargetScreenReadsTheKeysTheWindowDelivers) {
  SalSetWindowProc(GameWindowProc);
  UpdateSpotting(tank_, SPOT_REFRESH, 1);
  for (const bool whileDrawing : {false, true}) {
    SCOPED_TRACE(whileDrawing ? "typed while the next target is drawn" : "typed on its own");
    gUnit[tank_].order = ORDER_NONE;
    if (whileDrawing) {
      Type('n');
      // At the first frame after the next key: the screen is redrawing.
      Screen().ThenCall([] {
        SalPostMessage(WM_KEYDOWN, 'T', 1);
        SalPostMessage(WM_CHAR, 't', 1);
      });
    } else {
      Type('t');
    }
    TargetScreen(tank_, ORDER_NONE);
    ExpectRanToItsEnd();
    EXPECT_EQ(ByValue(gUnit[tank_].order), enemy_);
  }
  SalSetWindowProc(nullptr);
}

// A screen opened over the map is closed by a click on one of its buttons;
// the click is spent there and never reaches the hex beneath the button.
TEST_F(OrdersPhaseTest, TheClickThatClosesAScreenOverTheMapIsSpentOnIt) {
  constexpr int kRosterExit = 9999, kDetailContinue = 9999;
  // Hexes large enough that the map fills the pane: every button has a
  // hex beneath it.
  SetZoomLevel(2);
  UpdateSpotting(tank_, SPOT_REFRESH, 1);
  struct Case {
    const char* what;
    int openKey;
    int closeButton;  // -1: the rifles' identifier on the roster
    bool picksRifles;
  };
  const Case cases[] = {
      {"the roster's EXIT", 'j', kRosterExit, false},
      {"a unit chosen on the roster", 'j', -1, true},
      {"the unit detail screen's Continue", ' ', kDetailContinue, false},
  };
  const Tables start = Tables::Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start.Restore();
    gOrdersDone = 0;
    battle->ClearMessages();
    Key(c.openKey);
    Idle();
    if (c.closeButton < 0)
      Screen().ThenClickButton(rifles_ + 1);
    else
      Screen().ThenClickButton(c.closeButton);
    for (int key : {'q', 'y'}) Key(key);
    OrdersPhase(0);
    ExpectRanToItsEnd();
    for (int16_t u : {tank_, rifles_}) {
      SCOPED_TRACE(gUnit[u].name);
      EXPECT_EQ(ByValue(gLoc[u].x), ByValue(start.objects[u].x)) << "nothing moved";
      EXPECT_EQ(ByValue(gLoc[u].y), ByValue(start.objects[u].y));
      EXPECT_EQ(ByValue(gUnit[u].movesUsed), 0);
      EXPECT_EQ(ByValue(gUnit[u].order), ORDER_NONE) << "nothing fired";
    }
    EXPECT_EQ(gHqMenuUnit, c.picksRifles ? rifles_ : tank_) << "the selection is the screen's";
    if (c.picksRifles) {
      EXPECT_EQ(gCursorX, ByValue(gLoc[rifles_].x)) << "the cursor stays on the chosen unit";
      EXPECT_EQ(gCursorY, ByValue(gLoc[rifles_].y));
    }
  }
}

// The encyclopaedia opened from a side's orders screen shows that side's
// nation first: player 2 in a two-player battle browses his own forces.
TEST_F(OrdersPhaseTest, TheEncyclopaediaOpensOnTheNationOfTheSideGivingOrders) {
  constexpr int kEncyclopaediaExit = 199;
  constexpr uint8_t kNations[2] = {21, 22};
  const std::string kept[2] = {gIniNationNames[kNations[0]], gIniNationNames[kNations[1]]};
  gIniNationNames[kNations[0]] = "Carolan";
  gIniNationNames[kNations[1]] = "Borovia";
  gScenario.nation[0] = kNations[0];
  gScenario.nation[1] = kNations[1];
  gGameMode = 2;
  const Tables start = Tables::Take();
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    start.Restore();
    gOrdersDone = 0;
    Screen().ClearPrinted();
    bool own = false, other = true;
    Key('e');
    Idle();
    Screen().ThenCall([&] {
      own = Screen().PrintedContains(gIniNationNames[kNations[side]]);
      other = Screen().PrintedContains(gIniNationNames[kNations[1 - side]]);
    });
    Screen().ThenClickButton(kEncyclopaediaExit);
    for (int key : {'q', 'y'}) Key(key);
    OrdersPhase(static_cast<int16_t>(side));
    ExpectRanToItsEnd();
    EXPECT_TRUE(own) << "the side's own nation";
    EXPECT_FALSE(other);
    EXPECT_EQ(gScenario.nation[0], kNations[0]) << "side 0's nation as it was";
  }
  gIniNationNames[kNations[0]] = kept[0];
  gIniNationNames[kNations[1]] = kept[1];
}

// A key that arrives while the hover line is drawn for the hex the mouse
// has just reached comes after the pass polled the buttons; it still
// reaches its button.
TEST_F(OrdersPhaseTest, AKeyTypedWhileTheHoverLineIsDrawnIsNotLost) {
  int sx, sy;
  HexPoint(11, 15, &sx, &sy);
  ASSERT_EQ(gZoom, 0);
  Idle();
  Screen().ThenMove(sx, sy).ThenKey('+');
  for (int key : {'q', 'y'}) Key(key);
  OrdersPhase(0);
  ExpectRanToItsEnd();
  EXPECT_EQ(gZoom, 1) << "the zoom button took its key";
  EXPECT_EQ(gTurnEnded, 1);
}

using OrdersPhaseDeathTest = OrdersPhaseTest;

// The window's close button ends the game while the target screen is up.
TEST_F(OrdersPhaseDeathTest, ClosingTheWindowEndsTheGameFromTheTargetScreen) {
  UpdateSpotting(tank_, SPOT_REFRESH, 1);
  EXPECT_EXIT(
      {
        SalSetWindowProc(GameWindowProc);
        Idle();
        Screen().ThenCall([] { SalPostMessage(WM_CLOSE, 0, 0); });
        TargetScreen(tank_, ORDER_NONE);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(OrdersPhaseTest, TheScreenAtBothSizes) {
  StartRecording(0);
  // The map is drawn for a live display only; waits still take no time.
  gLiveDisplay = 1;
  DrawOrdersScreen(0, tank_);
  EXPECT_TRUE(battle->MessagesContain("Able tank "));
  EXPECT_TRUE(battle->MessagesContain(" Visibility 20 "));
  EXPECT_FALSE(Screen().SaveFrame("orders_screen_640x480.png").empty());
  UpdateSpotting(tank_, SPOT_REFRESH, 1);
  Key('n');
  Key('q');
  TargetScreen(tank_, -1);
  ExpectRanToItsEnd();
  EXPECT_FALSE(Screen().SaveFrame("target_screen_640x480.png").empty());

  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  ASSERT_EQ(gScreenWidth, 1024);
  battle->ClearMessages();
  DrawOrdersScreen(0, tank_);
  EXPECT_TRUE(battle->MessagesContain("Able tank "));
  EXPECT_FALSE(Screen().SaveFrame("orders_screen_1024x768.png").empty());
  Key('q');
  TargetScreen(tank_, -1);
  ExpectRanToItsEnd();
  EXPECT_FALSE(Screen().SaveFrame("target_screen_1024x768.png").empty());
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  gLiveDisplay = 0;
}

}  // namespace
}  // namespace battletest
