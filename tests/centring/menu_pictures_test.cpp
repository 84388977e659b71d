// The menus before a side's phase show the side's flag over its line and a
// row of portraits down each side of the box; the security and player
// control screens show the portraits too, and the control screen each
// player's flag beside his line. At either screen size the pictures stand
// where the box puts them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/phase_menus.h"
#include "flow/player_control.h"
#include "formats/lbm.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/shell_state.h"
#include "tests/centring/centring_fixture.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace menupictures {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstPortrait = 11200;
constexpr int kPortraitRows = 93;
constexpr int kPortraitWidth = 160, kPortraitHeight = 80;
constexpr int kFirstColour = 100;  // a portrait of row r is filled with colour 100 + r

// Where a flag should stand, in window pixels; empty when none is wanted.
struct FlagSpot {
  int side = -1;
  int x = 0, y = 0;  // top left, pane 5 coordinates
};

struct PictureCase {
  const char* name;
  std::vector<int16_t> wanted;
  // The flags the screen shows, found once the menu stands.
  std::function<std::vector<FlagSpot>()> flags;
  std::function<void()> prepare;
  std::function<void()> run;
  std::function<void(flowtest::FlowTest&)> leave;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

// The flag's size, from the shape the menus draw it from.
int FlagSize(int side) {
  void* shape = LoadGraphicsFile("battle.shp");
  if (!shape) return 0;
  const int flag = SideFlagPicture(side);
  const int size = flag >= 0 && flag < VfxShapeFrameCount(shape) ? VfxShapeFrameSize(shape, flag) : 0;
  PoolFree(shape);
  return size;
}

// The top left corner of the first captioned button with that caption.
const Button* Captioned(const std::string& caption) {
  for (const Menu* m = gActiveMenus; m; m = m->next)
    for (const Button* b = m->first; b; b = b->next)
      if (caption == b->caption) return b;
  return nullptr;
}

class MenuPicturesTest : public centringtest::PhaseMenuTest, public ::testing::WithParamInterface<PictureCase> {
 protected:
  void SetUp() override {
    PhaseMenuTest::SetUp();
    // The sample data has no portraits: the game folder sees the sample
    // data's folders but for a pictures folder of its own, with one
    // portrait file for each picture of the table, each row in its colour.
    fs::remove("game data/pictures");
    fs::create_directory("game data/pictures");
    uint8_t palette[768] = {};
    for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<uint8_t>(i);
    for (int row = 0; row < kPortraitRows; ++row) {
      const std::vector<uint8_t> pixels(kPortraitWidth * kPortraitHeight, static_cast<uint8_t>(kFirstColour + row));
      const std::vector<uint8_t> lbm = EncodeLbm(kPortraitWidth, kPortraitHeight, pixels, palette);
      for (int column = 0; column < 3; ++column) {
        char name[64];
        std::snprintf(name, sizeof name, "game data/pictures/pm%5.5d.lbm", kFirstPortrait + 3 * row + column);
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(lbm.data()),
                                                    static_cast<std::streamsize>(lbm.size()));
      }
    }
  }
 public:

  // The colour at the middle of each portrait place, column by column.
  std::vector<std::vector<int>> PortraitColours() {
    int dx, dy;
    CentringOffsets(&dx, &dy);
    std::vector<std::vector<int>> columns(2);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < kPortraitsPerColumn; ++i)
        columns[c].push_back(Screen().PixelAt(kPortraitColumnX[c] + dx + kPortraitWidth / 2,
                                              kPortraitColumnTop + kPortraitColumnStep * i + dy + kPortraitHeight / 2));
    return columns;
  }

  // The pixels of the flag's rectangle at that spot.
  std::vector<int> FlagPixels(const FlagSpot& spot) {
    const int size = FlagSize(spot.side);
    const int w = size >> 16, h = size & 0xffff;
    std::vector<int> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels.push_back(Screen().PixelAt(gPaneRect[5][0] + spot.x + x, gPaneRect[5][1] + spot.y + y));
    return pixels;
  }

  void Check(const PictureCase& c, int width) {
    UseScreen(width);
    if (c.prepare) c.prepare();
    std::vector<std::vector<int>> portraits;
    std::vector<FlagSpot> spots;
    std::vector<std::vector<int>> flags;
    Until([&c] {
      for (const int16_t id : c.wanted)
        if (!ButtonShown(id)) return false;
      return true;
    });
    Do([&] {
      portraits = PortraitColours();
      if (c.flags) spots = c.flags();
      for (const FlagSpot& s : spots) flags.push_back(FlagPixels(s));
    });
    c.leave(*this);
    RunPlan();
    c.run();
    const std::string at = std::string(c.name) + " at width " + std::to_string(width) + ": ";
    ASSERT_FALSE(gaveUp_) << at;
    ASSERT_EQ(portraits.size(), 2u) << at;
    for (int column = 0; column < 2; ++column)
      for (const int colour : portraits[column]) {
        const bool portrait = colour >= kFirstColour && colour < kFirstColour + kPortraitRows;
        if (!portrait || colour != portraits[column][0]) {
          ADD_FAILURE() << at << "column " << column << " does not show one row of portraits";
        }
      }
    if (portraits[0][0] == portraits[1][0]) {
      ADD_FAILURE() << at << "both columns show row " << portraits[0][0] - kFirstColour;
    }
    if (!c.flags) return;
    ASSERT_FALSE(spots.empty()) << at << "no flag place found";
    // What the place shows without the flag: the tiled background.
    TileBackground(0);
    for (size_t i = 0; i < spots.size(); ++i) {
      ASSERT_FALSE(flags[i].empty()) << at << "the sample data has no flag for side " << spots[i].side;
      if (flags[i] == FlagPixels(spots[i])) {
        ADD_FAILURE() << at << "side " << spots[i].side << "'s flag is not drawn at (" << spots[i].x << ", "
                      << spots[i].y << ")";
      }
    }
  }
};

TEST_P(MenuPicturesTest, FlagsAndPortraitsAreDrawnAtBothSizes) {
  for (const int width : {640, 1024}) {
    Check(GetParam(), width);
    if (HasFatalFailure()) return;
  }
}

// Over the side's line, which stands at (250, 120) with a gap of 4.
std::vector<FlagSpot> OverSideLine(int side) {
  return {FlagSpot{side, 250, 120 - 4 - (FlagSize(side) & 0xffff)}};
}

// Beside each "PLAYER n" line.
std::vector<FlagSpot> BesidePlayerLines() {
  std::vector<FlagSpot> spots;
  for (int side = 0; side < 2; ++side) {
    const Button* line = Captioned(side == 0 ? "PLAYER 1" : "PLAYER 2");
    if (line) spots.push_back(FlagSpot{side, line->x1 + 8, line->y0});
  }
  return spots;
}

const PictureCase kCases[] = {
    {"OrdersMenu", {2, 3, 4, 5}, [] { return OverSideLine(0); },
     [] {
       gGameMode = 2;
       gScenario.turn = 1;
     },
     [] { OrdersMenu(0); }, [](flowtest::FlowTest& t) { t.Click(4); }},
    {"DeployMenu", {2, 3, 5, 6, 7, 11}, [] { return OverSideLine(0); }, [] { gGameMode = 2; },
     [] { DeployMenu(0); }, [](flowtest::FlowTest& t) { t.Click(6); }},
    // Both sides of one nation: side 1 shows the shared flag.
    {"DeployMenuOfOneNation", {3, 6}, [] { return OverSideLine(1); },
     [] {
       gGameMode = 2;
       gScenario.nation[1] = gScenario.nation[0];
     },
     [] { DeployMenu(1); }, [](flowtest::FlowTest& t) { t.Click(6); }},
    {"PbemSecurityScreen", {2, 4}, nullptr,
     [] {
       gGameMode = 2;
       gScenario.player2MarkerB = 1;
     },
     [] { PbemSecurityScreen(0); }, [](flowtest::FlowTest& t) { t.Click(2); }},
    {"SetP2PasswordScreen", {2, 4}, nullptr, nullptr, [] { SetP2PasswordScreen(0); },
     [](flowtest::FlowTest& t) { t.Click(4).Type("second").Click(2); }},
    {"SetPlayerControlScreen", {180, 182, 199}, BesidePlayerLines, [] { gCamp = 0; },
     [] { SetPlayerControlScreen(-1); }, [](flowtest::FlowTest& t) { t.Click(199); }},
};

INSTANTIATE_TEST_SUITE_P(Menus, MenuPicturesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST(SideFlagPicture, SideOneOfTheSameNationShowsTheSharedFlag) {
  const int16_t kept[2] = {gScenario.nation[0], gScenario.nation[1]};
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 11;
  const int own = SideFlagPicture(1);
  gScenario.nation[1] = 12;
  const int shared = SideFlagPicture(1);
  const int first = SideFlagPicture(0);
  gScenario.nation[0] = kept[0];
  gScenario.nation[1] = kept[1];
  EXPECT_EQ(own, NationPicture(11, 1));
  EXPECT_EQ(shared, NationPicture(kSharedNationFlag, 1));
  EXPECT_EQ(first, NationPicture(12, 1));
}

}  // namespace
}  // namespace menupictures
