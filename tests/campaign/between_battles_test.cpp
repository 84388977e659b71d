// What happens between two campaign battles (the kept units' repairs and
// experience, the next enemy, place and allowance) is drawn once: a campaign
// saved as its battle ended plays on into the same next battle however often
// it is resumed, and the same as it did when it was first played.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "flow/campaign_loop.h"
#include "save/save_container.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

constexpr int8_t kDecisiveVictory = 1;
constexpr int kSaveSlot = 7;

// The next battle as its deployment menu opens.
struct NextBattle {
  bool seen = false;
  int32_t force = 0;
  int32_t money = 0;
  int enemy = -1, location = -1, mission0 = -1, length = -1;
  uint32_t units = 0;  // the side's kept units, summed over their changing fields

  bool operator==(const NextBattle& o) const {
    return seen == o.seen && force == o.force && money == o.money && enemy == o.enemy &&
           location == o.location && mission0 == o.mission0 && length == o.length &&
           units == o.units;
  }
};

std::string Describe(const NextBattle& b) {
  return "force " + std::to_string(b.force) + " money " + std::to_string(b.money) + " enemy " +
         std::to_string(b.enemy) + " location " + std::to_string(b.location) + " mission " +
         std::to_string(b.mission0) + " length " + std::to_string(b.length) + " units " +
         std::to_string(b.units);
}

NextBattle Note() {
  NextBattle b;
  b.seen = true;
  b.force = ForceValue(0);
  b.money = gMoney;
  b.enemy = gScenario.nation[1];
  b.location = gScenario.locationId;
  b.mission0 = gScenario.mission[0];
  b.length = gScenario.gameLength;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != 0) continue;
    b.units = b.units * 31 + r.experience;
    b.units = b.units * 31 + r.morale;
    b.units = b.units * 31 + r.damage;
    b.units = b.units * 31 + r.radio;
    b.units = b.units * 31 + r.men;
    b.units = b.units * 31 + r.oobEntry;
  }
  return b;
}

class BetweenBattlesTest : public FlowTest {
 protected:
  // One answer a frame: the campaign's first battle is won at once and
  // saved as it ends (when asked); at the next battle's deployment menu the
  // battle is noted and the game left.
  void Person(bool saveAtEnd) {
    auto& screen = Screen();
    if (++frames_ > 400000 || done_) return;
    if (gPendingKey == 0 && !gClickPending) {
      const auto& printed = screen.Printed();
      const std::string last = printed.empty() ? std::string() : printed.back().text;
      if (last.find("end your turn") != std::string::npos ||
          last.find("END THE GAME") != std::string::npos) {
        screen.ClearPrinted();
        screen.Key('y');
      } else if (CaptionShown("DEFAULT MAP") && CaptionShown("CONTINUE")) {
        screen.ClickButton(199);
      } else if (CaptionShown("Fix All")) {
        screen.ClickButton(102);  // Continue
      } else if (CaptionShown("ARMOUR") && ButtonShown(999)) {
        screen.ClickButton(999);
      } else if (CaptionShown("CONTINUE") && ButtonShown(1)) {
        screen.ClickButton(1);
      } else if (CaptionShown("Attack") ||
                 (CaptionShown("Continue") && ButtonShown(1) && !ButtonShown(2))) {
        screen.ClickButton(1);
      } else if (CaptionShown("QUIT DEPLOY")) {
        if (gScenario.battlesFought == 0) {
          screen.ClickButton(6);
        } else {
          if (!next_.seen) next_ = Note();
          screen.ClickButton(7);  // EXIT GAME
        }
      } else if (CaptionShown("QUIT ORDERS")) {
        screen.ClickButton(2);
      } else {
        bool endTurn = false;
        for (Menu* m = gActiveMenus; m; m = m->next)
          for (Button* b = m->first; b; b = b->next) endTurn = endTurn || b->hotkey == 'q';
        if (endTurn) {
          screen.Key('q');
        } else {
          if (gScenario.phase == PHASE_ENDED && saveAtEnd && !saved_) {
            int32_t list[kChunkListLength];
            ChunkListForKind(SAVE_GAME, list);
            saved_ = SaveContainer(SAVE_GAME, kSaveSlot, 0, list);
          }
          if ((gScenario.phase == PHASE_TURN_SIDE0 || gScenario.phase == PHASE_TURN_SIDE1) &&
              gForcedResult == 0)
            gForcedResult = kDecisiveVictory;
          screen.Key(27);
        }
      }
    }
    screen.ThenCall([this, saveAtEnd] { Person(saveAtEnd); });
  }

  NextBattle Play(bool saveAtEnd) {
    next_ = NextBattle{};
    frames_ = 0;
    done_ = false;
    Screen().ThenCall([this, saveAtEnd] { Person(saveAtEnd); });
    CampaignLoop();
    done_ = true;
    return next_;
  }

  int frames_ = 0;
  bool done_ = false;
  bool saved_ = false;
  NextBattle next_;
};

TEST_F(BetweenBattlesTest, AResumeAtABattlesEndPlaysOnIntoTheSameNextBattle) {
  const uint8_t keptDebug = gDebugMode;
  gDebugMode = 1;
  gScenario.campaignStarted = 0;
  const NextBattle played = Play(true);
  gForcedResult = 0;
  ASSERT_TRUE(saved_);
  ASSERT_TRUE(played.seen) << "the second battle's deployment came";

  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  for (int resume = 0; resume < 3; ++resume) {
    SCOPED_TRACE("resume " + std::to_string(resume));
    // The generator stands elsewhere at each resume, as it does for a
    // player who loads the game another day.
    for (int i = 0; i <= resume * 7; ++i) RandomNext();
    gScenario = ScenarioHeader{};
    ASSERT_TRUE(LoadContainer(SAVE_GAME, kSaveSlot, 0, list)) << gContainerError;
    ASSERT_EQ(int(gScenario.phase), PHASE_ENDED);
    const NextBattle resumed = Play(false);
    EXPECT_EQ(resumed, played) << "played: " << Describe(played)
                               << "\nresumed: " << Describe(resumed);
  }
  gDebugMode = keptDebug;
}

}  // namespace
}  // namespace flowtest
