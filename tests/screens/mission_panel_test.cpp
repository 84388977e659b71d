/*
 * Tests DrawMissionPanel, which draws the side's flag in the right panel and then prints the
 * mission heading, the mission name and the turn. Every text print goes through gTextHook into
 * gPrints, so the tests check each print's pane, position and text. They also check the flag
 * pixels against a frame drawn by hand from the same shape file. The fixture copies the flag
 * shapes and a font from the sample data into the game folder. It saves the fonts, nations, date
 * and turn, and TearDown puts them back.
 */
#include "screens/mission_panel.h"

#include "app/hooks.h"
#include "battle/computer_side.h"
#include "runtime/resources.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"
#include "tests/ui_anim/anim_support.h"

namespace {

using animtest::GameFolderTest;
namespace fs = std::filesystem;

struct Print {
  int pane, x, y;
  std::string text;
};
std::vector<Print> gPrints;

// Records the pane as an index into the first ten panes. Any other pane is recorded as -1, as the
// last test checks.
void CapturePrint(const VfxPane* pane, int x, int y, const uint8_t*, const char* text) {
  gPrints.push_back(Print{PaneIndex(pane), x, y, text});
}

constexpr int kBackground = 60;
constexpr int kPanelX = 534;          // the right panel's left edge, 640 x 480 layout
constexpr int kFlagX = 38, kFlagY = 25;
// Only rows 0 to 57 are compared, because the text starts at row 58.
constexpr int kTextTop = 58;          // the flag is compared above the text

class MissionPanelTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // A skipped fixture sets nothing up, and TearDown restores only when not skipped, to match.
    if (IsSkipped()) return;
    const fs::path data = testenv::SampleDataDir() / "game data";
    dir_.Write("game data/graphics/Icon0095.shp", animtest::ReadBytes(data / "graphics" / "Icon0095.shp"));
    dir_.Write("game data/fonts/tqfont4.dat", animtest::ReadBytes(data / "fonts" / "tqfont4.dat"));
    font_ = LoadImageFile("game data/fonts/tqfont4.dat", ImageKind::Font, nullptr);
    keptFonts_[0] = gTqFont1;
    keptFonts_[1] = gTqFont4;
    // If the sample font fails to load, both fonts fall back to the harness's font.
    gTqFont1 = gTqFont4 = font_ ? font_ : harness_.font();
    gTextHook = CapturePrint;
    gPrints.clear();
    std::memcpy(keptNations_, gScenario.nation, sizeof keptNations_);
    keptDate_[0] = gScenario.month;
    keptDate_[1] = gScenario.year;
    keptTurn_ = gScenario.turn;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      gTextHook = nullptr;
      gTqFont1 = keptFonts_[0];
      gTqFont4 = keptFonts_[1];
      std::memcpy(gScenario.nation, keptNations_, sizeof keptNations_);
      gScenario.month = keptDate_[0];
      gScenario.year = keptDate_[1];
      gScenario.turn = keptTurn_;
    }
    GameFolderTest::TearDown();
  }

  // The right panel's pixels above the text, with the flag frame drawn by
  // hand on the background.
  static std::vector<uint8_t> FlagArea(int frame) {
    // The panel is wiped to the background first, so the drawn frame is the only difference. A
    // frame of -1 leaves just the background, which is the expected result when no flag is drawn.
    VfxWipePane(gPane[1], kBackground);
    if (frame >= 0) {
      void* flags = LoadGraphicsFile("Icon0095.shp");
      EXPECT_NE(flags, nullptr);
      if (flags) {
        VfxDrawShape(gPane[1], flags, frame, kFlagX, kFlagY);
        PoolFree(flags);
      }
    }
    return FlagAreaOf(Window());
  }
  static std::vector<uint8_t> FlagAreaOf(const std::vector<uint8_t>& window) {
    std::vector<uint8_t> area;
    for (int y = 0; y < kTextTop; ++y)
      for (int x = kPanelX; x < 640; ++x) area.push_back(window[static_cast<size_t>(y) * 640 + x]);
    return area;
  }

  void* font_ = nullptr;
  const void* keptFonts_[2] = {};
  uint8_t keptNations_[2] = {};
  uint8_t keptDate_[2] = {};
  uint8_t keptTurn_ = 0;
};

TEST_F(MissionPanelTest, TheComputersTurnDrawsThePanel) {
  // Other fixtures clear the hooks; install them as the shell does.
  InstallGameHooks();
  EXPECT_EQ(gDrawMissionPanel, &DrawMissionPanel) << "installed with the game's hooks";
}

TEST_F(MissionPanelTest, MissionTurnAndTheSidesFlag) {
  struct Case {
    int side, nation0, nation1, month, year, mission, turn;
    const char* name;
    const char* turnText;
    int frame;  // of the side flag shape
  };
  // The side's nation and the date choose the flag. For nations 11 and 2, frame 11 is shown in
  // month 7 and frame 49 in month 8. When both sides have nation 11, side 1 shows frame 105.
  // Mission code 8 has no name, and side 2 gets no flag.
  const Case cases[] = {
      {0, 11, 2, 7, 91, 3, 7, "Defend", "Turn  7", 11},
      {0, 11, 2, 8, 91, 0, 12, "Assault", "Turn 12", 49},  // the flag changes with the date
      {1, 11, 2, 8, 91, 7, 1, "Pacific Front", "Turn  1", 2},
      {1, 11, 11, 8, 91, 4, 99, "East Front", "Turn 99", 105},  // one nation: side 1's own flag
      {0, 11, 11, 8, 91, 1, 3, "Advance", "Turn  3", 49},
      {1, 44, 45, 6, 85, 8, 5, "", "Turn  5", 44},  // no mission of that code: no name
      {2, 44, 45, 6, 85, 2, 5, "Delay", "Turn  5", -1},  // no side: no flag
  };
  for (const Case& c : cases) {
    gScenario.nation[0] = static_cast<uint8_t>(c.nation0);
    gScenario.nation[1] = static_cast<uint8_t>(c.nation1);
    gScenario.month = static_cast<uint8_t>(c.month);
    gScenario.year = static_cast<uint8_t>(c.year);
    gScenario.turn = static_cast<uint8_t>(c.turn);
    const std::vector<uint8_t> want = FlagArea(c.frame);
    VfxWipePane(gPane[1], kBackground);
    gPrints.clear();
    // gFont is cleared first, so the check below proves that DrawMissionPanel leaves gTqFont4 set.
    gFont = nullptr;
    DrawMissionPanel(c.side, c.mission);
    EXPECT_EQ(FlagAreaOf(Window()), want) << c.side << " " << c.name;
    ASSERT_EQ(gPrints.size(), 3u) << c.name;
    // All three prints go to pane 1 at x 25, at y 58, 70 and 90 in that order.
    const Print want3[] = {{1, 25, 58, "MISSION\n"}, {1, 25, 70, c.name}, {1, 25, 90, c.turnText}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(gPrints[i].pane, want3[i].pane) << want3[i].text;
      EXPECT_EQ(gPrints[i].x, want3[i].x) << want3[i].text;
      EXPECT_EQ(gPrints[i].y, want3[i].y) << want3[i].text;
      EXPECT_EQ(gPrints[i].text, want3[i].text);
    }
    EXPECT_EQ(gFont, gTqFont4) << "the battle screens' font again";
  }
  // The flags compared are not all one picture.
  EXPECT_NE(FlagArea(11), FlagArea(105));
}

TEST_F(MissionPanelTest, PanelSavedForALook) {
  gScenario.nation[0] = 11;
  gScenario.nation[1] = 11;
  gScenario.month = 8;
  gScenario.year = 91;
  gScenario.turn = 14;
  VfxWipePane(gPane[5], 0);
  DrawMissionPanel(1, 0);
  // The picture is saved only to be looked at; the test checks only that a path came back.
  EXPECT_FALSE(harness_.SaveFrame("mission_panel.png").empty());
}

TEST_F(MissionPanelTest, PaneIndexOfTheFirstTenPanes) {
  for (int i = 0; i < 10; ++i) {
    if (gPane[i]) {
      EXPECT_EQ(PaneIndex(gPane[i]), i);
    }
  }
  EXPECT_EQ(PaneIndex(nullptr), -1);
  // A pop-up gets a pane index of 10 or more, so PaneIndex reports -1 for it.
  const int popup = OpenPopupPane(10, 10, 50, 50);
  ASSERT_GE(popup, 10);
  EXPECT_EQ(PaneIndex(gPane[popup]), -1) << "a pop-up pane is none of the first ten";
  ClosePopupPane(popup);
}

}  // namespace
