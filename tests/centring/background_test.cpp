// On a screen larger than 640 x 480 the campaign's full-screen pages stand
// on the centred box with the tiled background round it, as every other
// full-screen menu does, not on black.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "flow/battle_report.h"
#include "flow/campaign_loop.h"
#include "flow/user_campaign_editor.h"
#include "flow/user_campaign_player.h"
#include "runtime/shell_state.h"
#include "save/briefing.h"
#include "tests/centring/centring_fixture.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/scenario.h"

namespace background {
namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kBoxX = (kWidth - 640) / 2, kBoxY = (kHeight - 480) / 2;
constexpr int kStep = 3;

struct PageCase {
  const char* name;
  std::function<void()> run;
  int16_t leave = 1;  // the button that leaves the page
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class BackgroundTest : public centringtest::ScreenSizeTest, public ::testing::WithParamInterface<PageCase> {
 public:
  // Pixels of the drawing window round the centred box: the bands above,
  // to the left, to the right and below it.
  std::vector<int> Surround() {
    std::vector<int> pixels;
    for (int y = 0; y < kBoxY; y += kStep)
      for (int x = 0; x < kWidth; x += kStep) pixels.push_back(Screen().PixelAt(x, y));
    for (int y = kBoxY; y < kBoxY + 480; y += kStep) {
      for (int x = 0; x < kBoxX; x += kStep) pixels.push_back(Screen().PixelAt(x, y));
      for (int x = kBoxX + 640; x < kWidth; x += kStep) pixels.push_back(Screen().PixelAt(x, y));
    }
    for (int y = kBoxY + 480; y < kHeight; y += kStep)
      for (int x = 0; x < kWidth; x += kStep) pixels.push_back(Screen().PixelAt(x, y));
    return pixels;
  }
};

TEST_P(BackgroundTest, TheScreenRoundTheBoxShowsTheTiledBackground) {
  UseScreen(kWidth);
  // The page is wiped before it opens, so that what stands round the box
  // is the page's own drawing.
  WipeScreen(0);
  std::vector<int> shown;
  const int16_t leave = GetParam().leave;
  WaitFor(leave).Do([this, &shown] { shown = Surround(); }).Click(leave);
  RunPlan();
  GetParam().run();
  ASSERT_FALSE(gaveUp_);
  ASSERT_FALSE(shown.empty());
  TileBackground(0);
  const std::vector<int> tiled = Surround();
  bool tiledHasInk = false;
  for (const int p : tiled) tiledHasInk = tiledHasInk || p != 0;
  ASSERT_TRUE(tiledHasInk) << "the sample background drew nothing";
  EXPECT_EQ(shown, tiled) << GetParam().name << " leaves the screen round the box unlike the tiled background";
}

const PageCase kCases[] = {
    {"SpecialBattleScreen",
     [] {
       std::ofstream("scenarios/spec01.txt", std::ios::binary) << "HOLD THE BRIDGE*";
       SpecialBattleScreen(1);
     }},
    {"CampaignSummaryScreen", [] { CampaignSummaryScreen(0); }},
    {"BattleReport",
     [] {
       gBattleAbandoned = 0;
       BattleReport();
     },
     kEscapeId},
    {"EndOfBattleText",
     [] {
       std::ofstream("scenarios/scendrw.txt", std::ios::binary) << "A DRAWN BATTLE*";
       ScenarioBriefingScreen(kResultTextFirst + 2);
     },
     3},  // Go On
    {"CampaignEndText",
     [] {
       std::ofstream("campaigns/campAAlo.txt", std::ios::binary) << "A BATTLE LOST*";
       CampaignBriefingScreen(1, 0, 1, "Go on", false);
     },
     3},  // Go on
    {"UserCampaignEditor", [] { UserCampaignEditor(1); }, kEscapeId},
    {"UserCampaignNodeBriefing",
     [] {
       std::ofstream("campaigns/U001i002.txt", std::ios::binary) << "CROSS THE RIVER*";
       UserCampaignBriefingScreen(1, 2, 5, "Start", false);
     },
     3},  // Start
};

INSTANTIATE_TEST_SUITE_P(Pages, BackgroundTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace background
