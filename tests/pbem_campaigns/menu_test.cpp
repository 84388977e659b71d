// The turn-file campaign menu: its three pages, the selection and the
// highlighted row, the information screen of a slot, NEW CAMPAIGN, and the
// registry file, which a visit that changes no slot leaves untouched.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/game_flow.h"
#include "flow/pbem_campaigns.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "tests/pbem_campaigns/pbem_fixture.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/scenario.h"

namespace pbemtest {
namespace {

namespace fs = std::filesystem;

using PbemMenu = PbemTest;

struct PageSeen {
  std::string first, last;
  bool previous, next, information;
};

TEST_F(PbemMenu, ThreePagesOfThirtyAndThePageIsKeptBetweenVisits) {
  std::vector<PageSeen> pages;
  auto see = [&] {
    Do([&] {
      pages.push_back({Caption(kRow), Caption(kRow + 29), ButtonShown(kPrevious), ButtonShown(kNext),
                       ButtonShown(kInformation)});
    });
  };
  WaitFor(kRow);
  see();
  Click(kNext);
  see();
  Click(kRow + 4);
  see();
  Click(kNext);
  see();
  Click(kExit);
  RunPlan();
  gCamp = 0;
  PbemCampaignsMenu();
  EXPECT_EQ(gCamp, 1);
  EXPECT_EQ(gCampNum, 5);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].first, "PBEM Campaign - 001 (empty)");
  EXPECT_EQ(pages[0].last, "PBEM Campaign - 030 (empty)");
  EXPECT_FALSE(pages[0].previous);
  EXPECT_TRUE(pages[0].next);
  EXPECT_FALSE(pages[0].information) << "nothing selected";
  EXPECT_EQ(pages[1].first, "PBEM Campaign - 031 (empty)");
  EXPECT_TRUE(pages[1].previous);
  EXPECT_TRUE(pages[1].next);
  EXPECT_TRUE(pages[2].information) << "a row selected";
  EXPECT_EQ(pages[3].first, "PBEM Campaign - 061 (empty)");
  EXPECT_EQ(pages[3].last, "PBEM Campaign - 090 (empty)");
  EXPECT_TRUE(pages[3].previous);
  EXPECT_FALSE(pages[3].next) << "no page after slot 90";
  EXPECT_FALSE(pages[3].information) << "a new page forgets the selection";
  EXPECT_TRUE(Screen().PrintedContains("No item selected"));
  EXPECT_TRUE(Screen().PrintedContains("90"));
  EXPECT_EQ(gActiveMenus, nullptr);

  // The next visit opens on the third page; PREVIOUS twice goes home.
  pages.clear();
  WaitFor(kRow);
  see();
  Click(kPrevious);
  Click(kPrevious);
  see();
  Click(kExit);
  RunPlan();
  PbemCampaignsMenu();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].first, "PBEM Campaign - 061 (empty)");
  EXPECT_EQ(pages[1].first, "PBEM Campaign - 001 (empty)");
  EXPECT_FALSE(pages[1].previous);
}

TEST_F(PbemMenu, TheSelectedRowIsPressedMarkedAndDrawnInItsOwnColours) {
  folder_.Write("PBEM Games/PBEMCAMP003.cmt", "Winter on the ridge");
  bool checked = false;
  WaitFor(kRow);
  Click(kRow + 3);
  Do([&] {
    checked = true;
    const Button* chosen = Find(kRow + 3);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->caption, "Winter on the ridge") << "the slot's description file";
    EXPECT_EQ(chosen->state & kButtonPressed, kButtonPressed);
    EXPECT_EQ(chosen->mark, 1);
    EXPECT_EQ(chosen->drawHook, &SelectedPbemRowColours);
    for (int other : {0, 2, 29}) {
      const Button* b = Find(static_cast<int16_t>(kRow + other));
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->state & kButtonPressed, 0);
      EXPECT_NE(b->drawHook, nullptr);
      EXPECT_NE(b->drawHook, &SelectedPbemRowColours);
    }
  });
  Click(kExit);
  RunPlan();
  PbemCampaignsMenu();
  EXPECT_TRUE(checked);

  SelectedPbemRowColours(nullptr);
  const uint8_t expected[6] = {11, 11, 14, 11, 11, 14};
  for (int t = 0; t < 6; ++t) EXPECT_EQ(gTextColours[t][kMessageInkGlyph], expected[t]) << "table " << t;
  ResetTextColours();
}

TEST_F(PbemMenu, InformationShowsTheSlotsPlaceholderRecord) {
  WaitFor(kRow);
  Click(kNext);
  Click(kRow + 2);
  Do([&] { Screen().ClearPrinted(); });
  Click(kInformation);
  WaitForCaption("EXIT");
  Do([&] {
    EXPECT_TRUE(Screen().PrintedContains("PBEM Campaign Info"));
    // The row the list numbers 33, as its placeholder text says.
    EXPECT_TRUE(Screen().PrintedContains("Info for game slot number 33"));
    EXPECT_TRUE(Screen().PrintedContains("The Game Text for Game 33"));
    EXPECT_TRUE(Screen().PrintedContains(std::string(20, 'A')));
    EXPECT_TRUE(Screen().PrintedContains(std::string(20, 'B')));
    EXPECT_TRUE(Screen().PrintedContains(std::string(40, 'c')));
    EXPECT_TRUE(Screen().PrintedContains(std::string(40, '2')));
    EXPECT_TRUE(Screen().PrintedContains("EMPTY GAME"));
    EXPECT_FALSE(ButtonShown(kRow)) << "the list is not under the information";
  });
  Click(kExit);
  WaitFor(kRow);
  Do([&] { EXPECT_TRUE(ButtonShown(kInformation)) << "the selection stays"; });
  Click(kPrevious);
  Click(kExit);
  RunPlan();
  PbemCampaignsMenu();
  EXPECT_FALSE(Screen().GaveUp());
}

// A record read from a file: a state the game does not know, and texts that
// fill their fields without a terminator, which are shown only as far as
// their field goes.
TEST_F(PbemMenu, InformationOfARecordFromAFile) {
  PbemRegistrySlot& slot = gPbemRegistry[7];
  slot.state = 3;
  std::memset(slot.gameText, 'g', sizeof slot.gameText);
  std::memset(slot.player1, 'p', sizeof slot.player1);
  std::memset(slot.player2, 'q', sizeof slot.player2);
  std::memset(slot.comment1, 'm', sizeof slot.comment1);
  std::memset(slot.comment2, 'n', sizeof slot.comment2);
  PbemListRow(7, 0, false);  // the row's copy; the menu itself is not open
  Click(kExit);
  RunPlan();
  PbemSlotInfoScreen(7, 0);
  EXPECT_TRUE(Screen().PrintedContains("UNKNOWN STATE - ERROR!"));
  EXPECT_TRUE(Screen().PrintedContains(std::string(41, 'g')));
  EXPECT_FALSE(Screen().PrintedContains(std::string(42, 'g'))) << "the game text stops at its field";
  EXPECT_TRUE(Screen().PrintedContains(std::string(21, 'p')));
  EXPECT_FALSE(Screen().PrintedContains(std::string(22, 'p')));

  // A row outside the page shows nothing.
  const int frames = Screen().FramesPresented();
  PbemSlotInfoScreen(7, 30);
  PbemSlotInfoScreen(7, -1);
  EXPECT_EQ(Screen().FramesPresented(), frames);
}

TEST_F(PbemMenu, NewCampaignOpensTheSetUpForm) {
  gScenario.campaignNations[0] = 0;
  WaitFor(kRow);
  Click(kNewCampaign);
  WaitForCaption("CONTINUE");
  Click(kContinue);
  WaitFor(kRow);
  Click(kExit);
  RunPlan();
  PbemCampaignsMenu();
  EXPECT_FALSE(Screen().GaveUp());
  EXPECT_EQ(int(gScenario.campaignNations[0]), 7) << "the form wrote its campaign";
}

// The registry is read when the menu opens and written only for a changed
// slot: a visit of every screen of the menu leaves the file as it was, and
// the table keeps what the file holds, not the placeholders shown.
TEST_F(PbemMenu, AVisitThatChangesNoSlotLeavesTheRegistryFileAsItWas) {
  auto visit = [this] {
    WaitFor(kRow);
    Click(kRow + 1);
    Click(kInformation);
    WaitForCaption("EXIT");
    Click(kExit);
    WaitFor(kRow);
    Click(kNewCampaign);
    WaitForCaption("CONTINUE");
    Click(kSetupExit);
    WaitFor(kRow);
    Click(kExit);
    RunPlan();
    PbemCampaignsMenu();
  };
  ASSERT_FALSE(fs::exists(RegistryFile()));
  std::snprintf(gPbemRegistry[1].gameText, sizeof gPbemRegistry[1].gameText, "%s", "Kept game");
  visit();
  ASSERT_TRUE(fs::exists(RegistryFile())) << "the first visit creates it";
  const std::vector<uint8_t> created = testenv::FileBytes(RegistryFile());
  const auto stamp = fs::last_write_time(RegistryFile());

  std::memset(gPbemRegistry, 0, sizeof gPbemRegistry);
  visit();
  EXPECT_EQ(testenv::FileBytes(RegistryFile()), created);
  EXPECT_EQ(fs::last_write_time(RegistryFile()), stamp);
  EXPECT_STREQ(gPbemRegistry[1].gameText, "Kept game") << "the table holds the file's texts, not the placeholders";

  // A damaged registry: the menu still works and the file stays as it was.
  std::vector<uint8_t> damaged = created;
  damaged.resize(damaged.size() - 5);
  {
    std::FILE* f = std::fopen(RegistryFile().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(damaged.data(), 1, damaged.size(), f);
    std::fclose(f);
  }
  visit();
  EXPECT_EQ(testenv::FileBytes(RegistryFile()), damaged);
  EXPECT_FALSE(Screen().GaveUp());
  gAbortFlag = 0;
}

// The title menu opens the menu for its command 802 (no control of the
// title carries it; the choice is made as the poll would make it) and is
// back when the menu's EXIT is pressed.
// The campaign mode of the title menu shows the button of command 802.
TEST_F(PbemMenu, TheTitleMenuOpensItForCommand802) {
  constexpr int16_t kTitleExit = 999, kTitleBattle = 4, kTitleCampaigns = 202, kTitleCancel = 205;
  bool opened = false, back = false;
  WaitFor(kTitleBattle);
  Click(kTitleCampaigns);
  WaitFor(802);
  Click(802);
  WaitFor(kNewCampaign);
  Do([&] { opened = Caption(kRow) == "PBEM Campaign - 001 (empty)"; });
  Click(kExit);
  Until([&] { return back = ButtonShown(802) && !ButtonShown(kNewCampaign); });
  Click(kTitleCancel);
  WaitFor(kTitleBattle);
  Click(kTitleExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(back);
  EXPECT_TRUE(fs::exists(RegistryFile()));
}

TEST_F(PbemMenu, TheTitleBarTellsWhatEachButtonDoesAndNoLabelRunsUnderItsValue) {
  bool hovered = false;
  int labelEnd = -1, valueX = -1;
  WaitFor(kRow);
  Until([&] {
    Screen().MoveToButton(kNewCampaign);
    hovered = Screen().PrintedContains("Generate a new PBEM Campaign");
    return hovered;
  });
  Click(kRow + 2);
  Click(kInformation);
  WaitForCaption("EXIT");
  Do([&] {
    for (const auto& p : Screen().Printed()) {
      if (p.text == "Comments: ") labelEnd = p.x + TextWidth(p.text.c_str());
      if (p.text == std::string(40, 'c')) valueX = p.x;
    }
  });
  Click(kExit);
  WaitFor(kRow);
  Click(kExit);
  RunPlan();
  PbemCampaignsMenu();
  EXPECT_TRUE(hovered) << "the help of the button under the mouse";
  ASSERT_NE(labelEnd, -1);
  ASSERT_NE(valueX, -1);
  EXPECT_GT(valueX, labelEnd) << "the comment starts after its label";
}

TEST_F(PbemMenu, TheMenuAndTheInformationAreSavedAsPicturesAtBothScreenSizes) {
  for (const int width : {640, 1024}) {
    screentest::UseScreenSize(width);
    const std::string size = std::to_string(width) + (width == 640 ? "x480" : "x768");
    std::string menu, info;
    WaitFor(kRow);
    Click(kRow + 5);
    Do([&] { menu = Screen().SaveFrame("pbem_campaigns_menu_" + size + ".png").string(); });
    Click(kInformation);
    WaitForCaption("EXIT");
    Do([&] { info = Screen().SaveFrame("pbem_slot_info_" + size + ".png").string(); });
    Click(kExit);
    WaitFor(kRow);
    Click(kExit);
    RunPlan();
    PbemCampaignsMenu();
    EXPECT_FALSE(menu.empty());
    EXPECT_FALSE(info.empty());
    EXPECT_TRUE(Screen().PrintedContains("PBEM Campaigns"));
  }
  screentest::UseScreenSize(640);
}

}  // namespace
}  // namespace pbemtest
