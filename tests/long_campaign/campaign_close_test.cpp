// A close of the window during a campaign keeps it, as it keeps a single
// battle: at the deployment menu the battle as it stands, and between
// battles the campaign as its last battle ended. A generated and a long
// campaign, each resumed from a save made between battles, are played by a
// person who hands the battle to the computer; the close runs where the
// person is (the shell's exit would follow it).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "ai/computer_purchase.h"
#include "flow/campaign_loop.h"
#include "flow/game_flow.h"
#include "flow/kept_on_close.h"
#include "flow/long_campaign.h"
#include "flow/player_control.h"
#include "formats/oob.h"
#include "save/save_container.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/long_campaign/between_battles.h"
#include "tests/support/battle_state.h"
#include "tests/support/oob_lookup.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

constexpr int kSavedSlot = 1;
constexpr int kAtDeployment = 6;  // slot 0 as the close at the deployment menu left it
constexpr int kBetweenBattles = 7;  // slot 0 as the close after the battle left it
constexpr int kInComputersPhase = 8;  // slot 0 as a close during side 1's first phase left it

struct CampaignKind {
  const char* name;
  uint8_t campNum;
  void (*loop)();
};

void PrintTo(const CampaignKind& k, std::ostream* os) { *os << k.name; }

const CampaignKind kKinds[] = {
    {"generated campaign", 1, CampaignLoop},
    {"long campaign", 4, LongCampaignLoop},
};

class ClosingInACampaign : public FlowTest, public ::testing::WithParamInterface<CampaignKind> {
 protected:
  // A campaign as the save screen after its first battle stores it, the
  // player giving side 0's orders.
  void SaveBetweenBattles(uint8_t campNum) {
    SetUpCampaignBetweenBattles(campNum);
    for (int e = 2; e <= 3; ++e) gScenario.campaignNations[e] = 11;
    std::memset(&gEmail, 0, sizeof gEmail);
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_GAME, list);
    ASSERT_TRUE(SaveContainer(SAVE_GAME, kSavedSlot, 0, list)) << gContainerError;
  }
  // That campaign loaded from its slot, the points as the preferences give
  // none.
  void LoadBetweenBattles(uint8_t campNum) {
    SaveBetweenBattles(campNum);
    ASSERT_TRUE(LoadSavedGame(kSavedSlot, 0));
    gPref[PREF_POINT0] = 0;
    gPref[PREF_POINT1] = 0;
  }

  // Where a test closes the window: on every frame, at each summary before
  // it is continued, and at the deployment menu once it waits; `hold`, on
  // every frame, answers in the person's place when it returns true.
  struct Closes {
    std::function<void()> frame, summary, deployMenu;
    std::function<bool()> hold;
  };
  // A person who refits, buys the support before the battle, hands the
  // battle to the computer at the deployment menu and leaves at the
  // purchase after it; whether the person left.
  bool PlayUntilLeft(void (*loop)(), const Closes& closes) {
    int purchases = 0, frames = 0;
    bool left = false, menuWaits = false;
    // A call of the person still waiting when the loop has ended otherwise
    // (the battle left at its deployment) does nothing.
    const auto running = std::make_shared<bool>(true);
    std::function<void()> person = [&, running] {
      if (!*running || ++frames > 400000 || left) return;
      auto& screen = Screen();
      if (closes.frame) closes.frame();
      if (closes.hold && closes.hold()) {
        screen.ThenCall(person);
        return;
      }
      if (gPendingKey == 0 && !gClickPending) {
        if (CaptionShown("Fix All")) {
          screen.ClickButton(102);  // the refit: Continue
        } else if (CaptionShown("ARMOUR") && ButtonShown(999)) {
          // The support purchase; the one after the fought battle is left.
          if (++purchases == 1) {
            screen.ClickButton(999);
          } else {
            screen.ClickButton(9999);
            left = true;
          }
        } else if (CaptionShown("CONTINUE") && ButtonShown(1)) {
          if (closes.summary) closes.summary();
          screen.ClickButton(1);
        } else if (CaptionShown("Attack") || (CaptionShown("Continue") && ButtonShown(1) && !ButtonShown(2))) {
          screen.ClickButton(1);  // a special battle's screen
        } else if (CaptionShown("QUIT DEPLOY") && !menuWaits) {
          menuWaits = true;  // drawn; its wait for a choice comes with the next frame
        } else if (CaptionShown("QUIT DEPLOY")) {
          if (closes.deployMenu) closes.deployMenu();
          gGameMode = 3;  // the computer fights the battle for both sides
          screen.ClickButton(6);
        } else {
          screen.Key(27);  // notices, the report, the save screen
        }
      }
      // None left waiting once he is gone: the next run has a person of its own.
      if (!left) screen.ThenCall(person);
    };
    Screen().ThenCall(person);
    loop();
    *running = false;
    return left;
  }

  // From the title: the saved-games list, its first row, START; the
  // control screen as it stands; at the deployment `there` runs each frame
  // until the player, from step 3, leaves by EXIT GAME; the title's EXIT.
  // *titleSteps counts the title's steps taken (3 once he resumed).
  void ResumeAndLeaveAtTheDeployment(SaveAtTheDeploymentCloseAndLeave& player, int* titleSteps,
                                     const std::function<void()>& there) {
    enum : int16_t { kTitleBattle = 4, kTitleStart = 101, kTitleSavedGames = 200, kTitleFirstRow = 500 };
    constexpr int16_t kTitleExit = 999, kControlContinue = 199;
    int frames = 0;
    player.step = 3;
    std::function<void()> person = [&] {
      if (++frames > 200000) return;
      auto& screen = Screen();
      const bool free = gPendingKey == 0 && !gClickPending;
      if (ButtonShown(kTitleBattle) && ButtonShown(kTitleStart) && ButtonShown(kTitleExit)) {
        static constexpr int16_t kSteps[3] = {kTitleSavedGames, kTitleFirstRow, kTitleStart};
        if (free && *titleSteps == 3) {
          screen.ClickButton(kTitleExit);
          return;
        }
        if (free && ButtonShown(kSteps[*titleSteps])) screen.ClickButton(kSteps[(*titleSteps)++]);
      } else if (CaptionShown("SET PLAYER CONTROL") && ButtonShown(kControlContinue)) {
        if (free) screen.ClickButton(kControlContinue);
      } else {
        if (player.step == 3 && CaptionShown("QUIT DEPLOY")) there();
        if (!player.Frame(screen) && free) screen.Key(27);
      }
      screen.ThenCall(person);
    };
    Screen().ThenCall(person);
    MainMenu();
  }
};

TEST_P(ClosingInACampaign, KeepsTheBattleAtItsDeploymentAndTheCampaignAsTheBattleEnded) {
  const CampaignKind& kind = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadBetweenBattles(kind.campNum));

  bool closedAtDeployment = false, closedBetween = false;
  int summaries = 0;
  const bool left = PlayUntilLeft(kind.loop, {
      .frame = {},
      .summary = [&] {
        // The summaries: before the battle and after it.
        if (++summaries == 2) {
          CloseAndKeepAside(kBetweenBattles);
          closedBetween = true;
        }
      },
      .deployMenu = [&] {
        if (!closedAtDeployment) {
          CloseAndKeepAside(kAtDeployment);
          closedAtDeployment = true;
        }
      },
      .hold = {}});

  ASSERT_TRUE(left) << "the person left at the purchase after the battle";
  ASSERT_TRUE(closedAtDeployment);
  ASSERT_TRUE(closedBetween);

  ASSERT_TRUE(LoadSavedGame(kAtDeployment, 0)) << "the battle was kept at its deployment";
  EXPECT_EQ(int(gCampNum), int(kind.campNum));
  EXPECT_EQ(int(gScenario.campaignStarted), 1);
  EXPECT_EQ(int(gScenario.phase), PHASE_DEPLOY_SIDE1) << "resumes at side 0's deployment";
  EXPECT_EQ(int(gScenario.battlesFought), 2);

  ASSERT_TRUE(LoadSavedGame(kBetweenBattles, 0)) << "the campaign was kept between its battles";
  EXPECT_EQ(int(gCampNum), int(kind.campNum));
  EXPECT_EQ(int(gScenario.phase), PHASE_ENDED) << "resumes as the battle ended, before its tidy-up";
  EXPECT_EQ(int(gScenario.battlesFought), 2);
}

// The battle as turn 2 finds it: every unit, and where the generator stands.
struct TurnTwo {
  bool seen = false;
  std::string units;
  uint32_t random[2] = {0, 0};
};

void SeeTurnTwo(TurnTwo* t) {
  if (t->seen || gScenario.turn != 2) return;
  t->seen = true;
  t->units.assign(reinterpret_cast<const char*>(&gUnit), sizeof gUnit);
  t->random[0] = gRandomState;
  t->random[1] = gRandomHighWord;
}

// The computer fights both sides; a close while it plays side 1's phase of
// the first turn keeps the battle at that phase's start: side 0's phase,
// already played, is never played again with new rolls. Resumed, the phase
// plays as it played the first time, also when a side was found broken
// before it (its units then rally worse and may rout or surrender): the
// program that resumes it starts afresh and knows nothing of that verdict
// but what the kept battle tells it.
TEST_P(ClosingInACampaign, DuringTheComputersPhaseKeepsTheBattleAtThatPhase) {
  const CampaignKind& kind = GetParam();
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "both sides broken as the phase begins" : "no side broken");
    ASSERT_NO_FATAL_FAILURE(LoadBetweenBattles(kind.campNum));
    gSideBroken[0] = gSideBroken[1] = 0;

    bool closed = false;
    TurnTwo played, resumed;
    PlayUntilLeft(kind.loop, {.frame = [&] {
      // The verdict stands in for one the turn before found.
      if (broken && gScenario.phase == PHASE_TURN_SIDE0 && gScenario.turn == 1)
        gSideBroken[0] = gSideBroken[1] = 1;
      if (!closed && gScenario.phase == PHASE_TURN_SIDE1 && gScenario.turn == 1) {
        CloseAndKeepAside(kInComputersPhase);
        closed = true;
      }
      SeeTurnTwo(&played);
    }, .summary = {}, .deployMenu = {}, .hold = {}});

    ASSERT_TRUE(closed) << "the close came while the computer played side 1's phase";
    gSideBroken[0] = gSideBroken[1] = 0;  // as a program started afresh holds them
    ASSERT_TRUE(LoadSavedGame(kInComputersPhase, 0));
    EXPECT_EQ(int(gScenario.phase), PHASE_TURN_SIDE1) << "resumes at the computer's phase, side 0's played";
    EXPECT_EQ(int(gScenario.turn), 1);
    EXPECT_EQ(int(gScenario.campaignStarted), 1);

    gGameMode = 3;  // as the person left it
    PlayUntilLeft(kind.loop, {.frame = [&] { SeeTurnTwo(&resumed); }, .summary = {}, .deployMenu = {}, .hold = {}});
    ASSERT_TRUE(played.seen);
    ASSERT_TRUE(resumed.seen);
    EXPECT_TRUE(resumed.units == played.units) << "every unit as the phase left it the first time";
    EXPECT_EQ(resumed.random[0], played.random[0]) << "nothing rolled afresh";
    EXPECT_EQ(resumed.random[1], played.random[1]);
  }
}

// At the deployment menu of the battle after the one saved, SAVE GAME into
// row 000 under a title the player types, then the window closes: the slot
// holds what he saved, not the last battle's end nor his save under the
// game's title, and leaving the campaign there changes nothing. Resumed
// from the title's saved-games list, the campaign comes back at that
// deployment.
TEST_P(ClosingInACampaign, ASaveByHandAtTheDeploymentOutlastsAClose) {
  const CampaignKind& kind = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadBetweenBattles(kind.campNum));
  SaveAtTheDeploymentCloseAndLeave player{"Before the next battle"};
  PlayUntilLeft(kind.loop,
                {.frame = {}, .summary = {}, .deployMenu = {}, .hold = [&] { return player.Frame(Screen()); }});
  player.ExpectTheSaveOutlastedTheClose();

  int titleSteps = 0;
  bool atDeployment = false;
  ScenarioHeader resumed{};
  ResumeAndLeaveAtTheDeployment(player, &titleSteps, [&] {
    resumed = gScenario;
    atDeployment = true;
  });
  ASSERT_EQ(titleSteps, 3) << "resumed from the title's saved-games list";
  ASSERT_TRUE(atDeployment);
  EXPECT_EQ(int(resumed.campaignStarted), 1);
  EXPECT_EQ(int(resumed.phase), PHASE_DEPLOY_SIDE1);
  EXPECT_EQ(int(resumed.battlesFought), 2);
}

// The same deployment saved by hand, resumed from the title twice: each
// time the campaign comes back with the tables as saved but for what the
// load's fix-up builds again, and neither the resume nor a close there
// writes anything, the player's title kept.
TEST_P(ClosingInACampaign, AResumedDeploymentIsTheBattleSaved) {
  const CampaignKind& kind = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadBetweenBattles(kind.campNum));
  // Who plays, as the control screen of the campaign's start recorded it.
  gGameMode = 1;
  gPlayerComputer[0] = 0;
  gPlayerComputer[1] = 1;
  RecordPlayerControl();
  SaveAtTheDeploymentCloseAndLeave player{"Before the next battle"};
  PlayUntilLeft(kind.loop,
                {.frame = {}, .summary = {}, .deployMenu = {}, .hold = [&] { return player.Frame(Screen()); }});
  player.ExpectTheSaveOutlastedTheClose();
  for (int resume = 1; resume <= 2; ++resume) {
    SCOPED_TRACE(resume);
    int titleSteps = 0;
    std::string resumed, atClose;
    std::vector<int32_t> differing = {-1};
    ResumeAndLeaveAtTheDeployment(player, &titleSteps, [&] {
      if (!resumed.empty()) return;
      resumed = TablesAsSaved();
      differing = BlocksDifferingFromSavedGame(0);
      KeepWorkOnClose();
      atClose = AutomaticSlotBytes();
    });
    ASSERT_EQ(titleSteps, 3) << "resumed from the title's saved-games list";
    EXPECT_EQ(differing, std::vector<int32_t>{}) << "the tables resumed are the ones saved";
    EXPECT_TRUE(atClose == player.saved) << "nothing written by the resume nor the close";
    EXPECT_TRUE(AutomaticSlotBytes() == player.saved) << "nor by leaving";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClosingInACampaign, ::testing::ValuesIn(kKinds));

}  // namespace
}  // namespace flowtest
