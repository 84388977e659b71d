// The title menu and the battle flow run whole, headless, in a throw-away
// game folder that sees the sample data's "game data": a small generated map
// and small forces so a whole battle takes well under a second or two.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/battle_flow.h"
#include "flow/kept_on_close.h"
#include "formats/ini_profile.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/preferences_file.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "save/recorder.h"
#include "save/save_container.h"
#include "screens/auto_save.h"
#include "screens/slot_screens.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/toolkit.h"
#include "world/map_objects.h"
#include "world/opfire_table.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {

constexpr int kMapWidth = 30;
constexpr int kMapHeight = 24;
constexpr int kPoints = 300;

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    battle_ = std::make_unique<battletest::BattleHarness>(kMapWidth, kMapHeight, 4242);
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    for (const char* d : {"saved games", "PBEM Games", "scenarios", "campaigns", "maps", "Tournaments"})
      std::filesystem::create_directories(d);
    // The sample's folders shared, its files copied: the player's
    // preferences file is this test's own, and holds the values below.
    testenv::ShareSampleGameData("game data");
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    buttons_ = LoadGraphicsFile("menubut1.shp");
    ASSERT_NE(buttons_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    gOobBufferNation = -1;
    gQuietEffects = 1;
    gPref[PREF_MAP_WIDTH] = kMapWidth;
    gPref[PREF_MAP_HEIGHT] = kMapHeight;
    gPref[PREF_POINT0] = kPoints;
    gPref[PREF_POINT1] = kPoints;
    gPref[PREF_ANIMATION] = 0;
    for (const int index :
         {PREF_MAP_WIDTH, PREF_MAP_HEIGHT, PREF_POINT0, PREF_POINT1, PREF_ANIMATION})
      IniWriteString("PREFERENCES", FindPrefKey(index)->key, std::to_string(gPref[index]).c_str(),
                     PreferencesPath());
    std::memset(&gEmail, 0, sizeof gEmail);
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
    gScenario.turn = 0;
    gScenario.phase = 0;
    // The last battle's turns belong to the test that played it.
    gLastBattleTurns = 0;
    // The recorder runs, as the game's pool gives it room to.
    gRecorderKept_ = gRecorderAvailable;
    gRecorderAvailable = 1;
  }
  void TearDown() override {
    // No channel is left open, nor named the one recording: a battle
    // closed mid-turn leaves its channel current, and the next test's
    // recorder would take it as started already.
    for (int c = 0; c < kRecChannelCount; ++c) CloseRecChannel(c);
    gCurrentRecChannel = -1;
    gRecorderAvailable = gRecorderKept_;
    ClearActiveMenus();
    gMenuButtonShapes[0] = keptButtons_;
    PoolFree(buttons_);
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gOobBufferNation = -1;
    std::filesystem::current_path(kept_);
    battle_.reset();
  }

  screentest::ScreenHarness& Screen() { return battle_->Screen(); }

  // Three rifle squads a side, side 0's by the west edge, side 1's by the
  // east.
  void AddThreeRiflesASide() {
    for (int i = 0; i < 3; ++i) {
      battle_->AddUnit(0, battletest::kClassRifles, 3, 4 + 2 * i);
      battle_->AddUnit(1, battletest::kClassRifles, 25, 4 + 2 * i);
    }
  }

  // The close, and what it left in the auto-save slot kept aside in saved
  // game `aside` (the game goes on and writes the slot again).
  static void CloseAndKeepAside(int aside) {
    KeepWorkOnClose();
    char from[kSavePathSize], to[kSavePathSize];
    std::error_code ec;
    std::filesystem::copy_file(SavePath(from, SAVE_GAME, 0, 0), SavePath(to, SAVE_GAME, aside, 0),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }

  // The plan is public: its steps chain through FlowTest&.
 public:
  static bool ButtonShown(int16_t id) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id == id) return true;
    return false;
  }

  // A plan of steps run one a frame, each waiting as long as it must: a
  // click on a button once it is shown (feeding Escape meanwhile when asked:
  // Escape leaves the report and its closing text and nothing else on the
  // way), a key, or a call.
  struct Step {
    enum Kind { kClick, kWait, kKey, kCall, kWaitCaption, kSettle, kUntil } kind = kCall;
    int16_t id = 0;
    bool escapes = false;
    std::function<void()> call;
    std::string caption;
    std::function<bool()> until;
  };
  // Calls the step each frame until it answers true.
  FlowTest& Until(std::function<bool()> step) {
    Step s = MakeStep(Step::kUntil, 0, false, {}, {});
    s.until = std::move(step);
    plan_.push_back(std::move(s));
    return *this;
  }
  static Step MakeStep(Step::Kind kind, int16_t id, bool escapes, std::function<void()> call,
                       std::string caption) {
    Step s;
    s.kind = kind;
    s.id = id;
    s.escapes = escapes;
    s.call = std::move(call);
    s.caption = std::move(caption);
    return s;
  }
  // Whether a shown button answers the key (the orders screen's q).
  static bool HotkeyShown(int key) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->hotkey == key) return true;
    return false;
  }
  // The id of the first button shown with the caption, 0 when none is.
  static int16_t CaptionedButton(const std::string& caption) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (caption == b->caption) return b->id;
    return 0;
  }
  static bool CaptionShown(const std::string& caption) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (caption == b->caption) return true;
    return false;
  }
  // Waits until a button with the caption is shown (ids repeat between
  // screens; captions tell them apart).
  FlowTest& WaitForCaption(const std::string& caption) {
    plan_.push_back(MakeStep(Step::kWaitCaption, 0, false, {}, caption));
    return *this;
  }
  FlowTest& Click(int16_t id, bool escapes = false) {
    plan_.push_back(MakeStep(Step::kClick, id, escapes, {}, {}));
    return *this;
  }
  // Waits (without input) until the button is shown.
  FlowTest& WaitFor(int16_t id) {
    plan_.push_back(MakeStep(Step::kWait, id, false, {}, {}));
    return *this;
  }
  // From the title's BATTLE, the set-up screen: the computer buys and
  // deploys for side 0 too, and player 1 gives its orders; the plan goes on
  // as the battle starts.
  FlowTest& StartBattleAgainstTheComputer() { return Click(4).Click(380).Click(480).Click(199); }
  // From the title's BATTLE, the set-up screen: side 1 a person's too, who
  // deploys by hand, and side 0's purchase the computer's; the plan goes on
  // once player 1's security screen shows.
  FlowTest& StartTwoPlayerBattle() {
    Click(4).Click(182).Click(380).Click(482).Click(199);
    return WaitForCaption("Password");
  }
  // The orders screen's turn ended at once: q, and yes to its question;
  // `asAnswered` runs as the yes is given.
  FlowTest& EndTheTurnAtOnce(std::function<void()> asAnswered = {}) {
    return Until([this, asAnswered] {
      if (gPendingKey != 0 || gClickPending) return false;
      const auto& printed = Screen().Printed();
      if (!printed.empty() && printed.back().text.find("end your turn") != std::string::npos) {
        if (asAnswered) asAnswered();
        Screen().Key('y');
        return true;
      }
      if (HotkeyShown('q')) Screen().Key('q');
      return false;
    });
  }
  // Whether the question put when the battle left could not be kept is the
  // last thing shown, waiting for its key (a click it forgets).
  bool AskedToLeaveUnkept() {
    const auto& printed = Screen().Printed();
    return gPendingKey == 0 && !printed.empty() &&
           printed.back().text.find("NOT KEPT: LEAVE IT ANYWAY") != std::string::npos;
  }
  // That question answered with `key` once it is up: seen a second frame,
  // so that the wait for its key has begun (a key before it counts for
  // nothing).
  FlowTest& AnswerLeavingUnkept(int key) {
    return Until([this, key, seen = 0]() mutable {
      if (!AskedToLeaveUnkept()) {
        seen = 0;
        return false;
      }
      if (++seen < 2) return false;
      Screen().Key(key);
      return true;
    });
  }
  // The purchase screen of a human side, left with DONE as it opens.
  FlowTest& BuyNothingMore() {
    WaitForCaption("ARMOUR");
    return Click(999);
  }
  FlowTest& Press(int key) {
    plan_.push_back(MakeStep(Step::kKey, static_cast<int16_t>(key), false, {}, {}));
    return *this;
  }
  FlowTest& Do(std::function<void()> call) {
    plan_.push_back(MakeStep(Step::kCall, 0, false, std::move(call), {}));
    return *this;
  }
  // Types the text and Enter into the line editor that opens next.
  // The screen that opened the editor draws itself again afterwards (and a
  // new menu forgets a click that came before it): a few frames' pause.
  FlowTest& Type(const std::string& text) {
    Do([this, text] { Screen().ThenType(text).ThenKey(13); });
    plan_.push_back(MakeStep(Step::kSettle, 3, false, {}, {}));
    return *this;
  }
  // Starts the plan on the next frame.
  void RunPlan() {
    Screen().ThenCall([this] { PlanFrame(); });
  }
  void PlanFrame() {
    if (observer_) observer_();
    if (gaveUp_) {
      // A screen no way out reaches would otherwise keep the test running
      // for good: it fails, and the program with it.
      if (++givingUp_ > kPatienceFrames) {
        ADD_FAILURE() << "the screens gave the test no way out after it gave up; phase "
                      << int(gScenario.phase) << " turn " << int(gScenario.turn);
        std::fflush(stdout);
        std::_Exit(1);
      }
      // Out of the battle (Escape, or a phase menu's EXIT GAME) and out of
      // the title (EXIT).
      static const int kKeys[3] = {27, 'x', 'y'};  // out of the report, the orders screen
      const int16_t exitGame = CaptionedButton("EXIT GAME");
      const int turn = giveUpKey_++ % 3;
      int16_t out = 0;
      for (const int16_t id : wayOut_)
        if (!out && ButtonShown(id)) out = id;
      if (out)
        Screen().ClickButton(out);
      else if (exitGame > 0 && turn == 0 && !gClickPending)
        Screen().ClickButton(exitGame);
      else if (gPendingKey == 0)
        Screen().Key(kKeys[turn]);
      Screen().ThenCall([this] { PlanFrame(); });
      return;
    }
    if (plan_.empty()) return;
    Step& step = plan_.front();
    // A step that never comes gives up, so the screens are fed Escape and
    // the test ends with the step named.
    if (++waited_ > kPatienceFrames) {
      std::string shown;
      for (Menu* m = gActiveMenus; m; m = m->next)
        for (Button* b = m->first; b; b = b->next) shown += " " + std::to_string(b->id) + ":" + b->caption;
      ADD_FAILURE() << "plan step " << planDone_ << " (kind " << step.kind << ", id " << step.id
                    << ") never came; shown:" << shown << "; phase " << int(gScenario.phase) << " turn "
                    << int(gScenario.turn);
      plan_.clear();
      gaveUp_ = true;
      Screen().ThenCall([this] { PlanFrame(); });
      return;
    }
    bool done = true;
    switch (step.kind) {
      case Step::kClick:
        if (ButtonShown(step.id)) {
          Screen().ClickButton(step.id);
        } else {
          if (step.escapes && gPendingKey == 0) Screen().Key(27);
          done = false;
        }
        break;
      case Step::kWait:
        done = ButtonShown(step.id);
        break;
      case Step::kUntil:
        done = step.until();
        break;
      case Step::kSettle:
        done = --step.id <= 0;
        break;
      case Step::kWaitCaption:
        done = CaptionShown(step.caption);
        break;
      case Step::kKey:
        Screen().Key(step.id);
        break;
      case Step::kCall:
        step.call();
        break;
    }
    if (done) {
      plan_.pop_front();
      waited_ = 0;
      ++planDone_;
    }
    if (!plan_.empty()) Screen().ThenCall([this] { PlanFrame(); });
  }
  // The title's list button cycles SAVED GAMES, PBEM GAMES, TOURNAMENTS:
  // once the title is up it is pressed until the wanted one shows, then that
  // one is clicked.
  FlowTest& ShowTitleList(int16_t wanted) {
    static constexpr int16_t kLists[3] = {200, 8, 9};  // saved games, turn files, tournaments
    WaitFor(999);                                // the title's EXIT
    Until([this, wanted] {
      if (gClickPending) return false;
      if (ButtonShown(wanted)) return true;
      for (const int16_t id : kLists)
        if (ButtonShown(id)) {
          Screen().ClickButton(id);
          break;
        }
      return false;
    });
    return Click(wanted);
  }
  // The older form: wait for the button, feeding Escape, then click it.
  void ClickWhenShown(int16_t id) {
    Click(id, true);
    RunPlan();
  }

  static constexpr int kPatienceFrames = 20000;
  std::deque<Step> plan_;
  int waited_ = 0;
  bool gaveUp_ = false;
  int giveUpKey_ = 0;
  int givingUp_ = 0;
  // The buttons that leave a screen for the title and the title itself,
  // clicked once the plan gave up: the title's EXIT first.
  std::vector<int16_t> wayOut_ = {999};
  int planDone_ = 0;
  // Called on every frame of ClickWhenShown's wait.
  std::function<void()> observer_;
  std::unique_ptr<battletest::BattleHarness> battle_;
  testenv::TempDir folder_;
  std::filesystem::path kept_;
  const void* keptButtons_ = nullptr;
  void* buttons_ = nullptr;
  uint8_t gRecorderKept_ = 0;
};

// A saved game's title and battle, empty when neither is there.
inline std::string SavedGameBytes(int slot) {
  char path[kSavePathSize], title[kSavePathSize];
  const std::string t = testenv::FileContents(SaveCommentPath(title, slot, 0));
  const std::string battle = testenv::FileContents(SavePath(path, SAVE_GAME, slot, 0));
  return t.empty() && battle.empty() ? std::string() : t + "|" + battle;
}

// The automatic slot's title and battle, empty when neither is there.
inline std::string AutomaticSlotBytes() { return SavedGameBytes(0); }

// The automatic slot's battle alone.
inline std::string AutomaticSlotBattle() {
  char path[kSavePathSize];
  return testenv::FileContents(SavePath(path, SAVE_GAME, 0, 0));
}

// The file a SAVE GAME would write of the tables as they stand, built in
// memory: what a resumed battle is compared with, byte for byte.
inline ContainerCopy TablesCopiedAsSaved() {
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  MarkTheVerdict();
  ContainerCopy copy;
  CopyContainerBlocks(SAVE_GAME, list, &copy);
  gExtraBlock.rulesAhead = RulesAheadMark{};
  return copy;
}

inline std::string TablesAsSaved() {
  const std::vector<uint8_t> file = ContainerCopyFile(TablesCopiedAsSaved(), 0);
  return std::string(file.begin(), file.end());
}

// Whether the units stand where the map objects `saved` (the file's
// block) put them: a set-up step taken again would move them.
inline bool UnitsStandAsIn(const std::vector<uint8_t>& saved) {
  if (saved.size() < kMaxUnits * sizeof(MapObject)) return false;
  for (int u = 0; u < kMaxUnits; ++u) {
    MapObject o;
    std::memcpy(&o, saved.data() + u * sizeof(MapObject), sizeof o);
    const MapObject now = gLoc[u];
    // An aircraft is taken off the map by the fix-up.
    if ((now.x != o.x || now.y != o.y) && !(gUnit[u].inUse && gUnit[u].aircraft && now.x < 0)) return false;
  }
  return true;
}

// The blocks in which the file a SAVE GAME would write of the tables as
// they stand differs from the saved game in `slot`, but for those a loaded
// battle's fix-up builds again from the file: the map's tiles (its border
// ring), hexes (their heights), objects (pictures, flags, minefield marks;
// the units standing where they stood) and edges. Empty when the battle in
// hand is the one saved.
inline std::vector<int32_t> BlocksDifferingFromSavedGame(int slot) {
  constexpr int32_t kLoc = 17;
  constexpr int32_t kRebuilt[] = {2, 8, kLoc, 28};  // gTerrain, gBlock, gLoc, gEdge
  const ContainerCopy copy = TablesCopiedAsSaved();
  std::vector<int32_t> differing;
  for (const ContainerCopy::Block& b : copy.blocks) {
    std::vector<uint8_t> inFile(b.bytes.size() + 1);
    if (!PeekContainerBlock(SAVE_GAME, slot, b.identifier, inFile.data(), static_cast<int32_t>(inFile.size())))
      inFile.clear();
    if (!inFile.empty()) inFile.pop_back();
    if (inFile == b.bytes) continue;
    const bool rebuilt = std::find(std::begin(kRebuilt), std::end(kRebuilt), b.identifier) != std::end(kRebuilt);
    if (!rebuilt || (b.identifier == kLoc && !UnitsStandAsIn(inFile))) differing.push_back(b.identifier);
  }
  return differing;
}

// A player at a campaign battle's deployment menu, one step a frame: SAVE
// GAME, the save list's row 000 (whose button has AUTO DEPLOY's id), the
// title he types, the window's close there, and EXIT GAME. Started at step
// 3 he only leaves.
struct SaveAtTheDeploymentCloseAndLeave {
  static constexpr int16_t kSaveGame = 5, kSlotZeroRow = 2, kDeployExit = 7;
  explicit SaveAtTheDeploymentCloseAndLeave(std::string title) : typed(std::move(title)) {}
  std::string typed;
  int step = 0;
  std::string saved, atClose, afterLeaving;

  // True when the frame was his.
  bool Frame(screentest::ScreenHarness& screen) {
    if (gPendingKey != 0 || gClickPending) return step > 0 && step < 5;
    if (step == 0 && FlowTest::CaptionShown("QUIT DEPLOY")) {
      screen.ClickButton(kSaveGame);
    } else if (step == 1 && FlowTest::CaptionShown("EXIT") &&
               !FlowTest::CaptionShown("QUIT DEPLOY")) {
      screen.ClickButton(kSlotZeroRow);
    } else if (step == 2) {
      screen.ThenType(typed).ThenKey(13);
    } else if (step == 3 && FlowTest::CaptionShown("QUIT DEPLOY")) {
      if (saved.empty()) {
        saved = AutomaticSlotBytes();
        KeepWorkOnClose();
        atClose = AutomaticSlotBytes();
      }
      screen.ClickButton(kDeployExit);
    } else if (step == 4 && screen.PrintedContains("END THE GAME")) {
      screen.Key('y');
    } else {
      return step > 0 && step < 5;
    }
    ++step;
    return true;
  }
  // Once he has left: the save, then the close and his leaving, kept it.
  void ExpectTheSaveOutlastedTheClose() {
    afterLeaving = AutomaticSlotBytes();
    ASSERT_EQ(step, 5) << "saved, closed and left at the deployment";
    ASSERT_EQ(saved.rfind(typed, 0), 0u) << "the slot took the save under the typed title";
    EXPECT_TRUE(atClose == saved) << "a close after the save";
    EXPECT_TRUE(afterLeaving == saved) << "EXIT GAME after the close";
  }
};

}  // namespace flowtest
