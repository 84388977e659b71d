// On a screen larger than 640 x 480 the save, map and scenario list screens
// stand on the centred box with the tiled background round it, as the other
// full-screen pages do, not on black.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/shell_state.h"
#include "screens/slot_screens.h"
#include "tests/centring/centring_fixture.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/panes.h"
#include "ui/toolkit.h"

namespace slotbackground {
namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kBoxX = (kWidth - 640) / 2, kBoxY = (kHeight - 480) / 2;
constexpr int kStep = 3;
constexpr int16_t kFirstSlot = 2, kFirstListed = 500;

struct ListCase {
  const char* name;
  int16_t shownId;  // a button the screen shows once it stands
  std::function<void()> run;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class SlotBackgroundTest : public centringtest::ScreenSizeTest, public ::testing::WithParamInterface<ListCase> {
 public:
  // Pixels of the drawing window round the centred box: the bands above,
  // below, left and right of it.
  std::vector<int> Surround() {
    std::vector<int> pixels;
    for (int y = 0; y < kHeight; y += kStep)
      for (int x = 0; x < kWidth; x += kStep) {
        const bool inside = x >= kBoxX && x < kBoxX + 640 && y >= kBoxY && y < kBoxY + 480;
        if (!inside) pixels.push_back(Screen().PixelAt(x, y));
      }
    return pixels;
  }
};

TEST_P(SlotBackgroundTest, TheScreenRoundTheBoxShowsTheTiledBackground) {
  UseScreen(kWidth);
  // Wiped before the screen opens, so that what stands round the box is
  // the screen's own drawing.
  WipeScreen(0);
  std::vector<int> shown;
  WaitFor(GetParam().shownId).Do([this, &shown] { shown = Surround(); }).Press(27);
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

const ListCase kCases[] = {
    {"SaveGameScreen", kFirstSlot, [] { SaveGameScreen(0); }},
    {"SaveTurnFileScreen", kFirstSlot, [] { SaveGameScreen(1); }},
    {"SaveMapScreen", kFirstSlot, [] { SaveMapScreen(); }},
    {"SaveScenarioScreen", kFirstSlot, [] { SaveScenarioScreen(); }},
    {"TournamentSaveScreen", kFirstSlot, [] { TournamentSaveScreen(); }},
    {"LoadMapScreen", kFirstSlot, [] { (void)LoadMapScreen(); }},
    {"ScenarioListScreen", kFirstListed, [] { (void)ScenarioListScreen(nullptr); }},
};

INSTANTIATE_TEST_SUITE_P(Lists, SlotBackgroundTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slotbackground
