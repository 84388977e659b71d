// The user campaign file: its layout on disc, the checked reader, the
// values a campaign must hold to be played, and the player's and editor's
// refusal of a campaign that does not hold them; the opening allowance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/kept_on_close.h"
#include "flow/user_campaign_editor.h"
#include "flow/user_campaign_player.h"
#include "save/user_campaign.h"
#include "tests/support/test_env.h"
#include "tests/user_campaigns/user_campaign_fixture.h"
#include "world/preferences.h"
#include "world/scenario.h"

namespace ucamptest {
namespace {

namespace fs = std::filesystem;

// Each test rebuilds the shared campaign block through NamedCampaign and then checks the file, the
// checker, or the player and editor on top of it.
class CampaignFileTest : public UserCampaignTest {
 protected:
  static void NamedCampaign(const char* name) {
    // The whole block is zeroed first, so each case starts from the same values; the name is cut
    // to fit its field with its terminator, and nation 12 is one the checker accepts.
    std::memset(gUserCampaign, 0, sizeof gUserCampaign);
    std::snprintf(UserCampaign().name, kUserCampaignNameSize, "%s", name);
    UserCampaign().nation = 12;
  }
};

TEST_F(CampaignFileTest, TheFileIsTheBlockWithItsFieldsAtTheirOffsets) {
  NamedCampaign("Winter Line");
  CampaignHeader& c = UserCampaign();
  c.coreType = 1;
  // Node 998 is the last node and branch 4 is its last branch; (998*5+4)*2 = 9988 places it at
  // byte 108935.
  c.nodeBranch[998][4] = 1000;
  c.nodeBuyPoints[1] = -800;
  c.nodeAirStrikes[2] = -1;
  ASSERT_TRUE(WriteUserCampaign(8));
  const std::vector<uint8_t> bytes = testenv::FileBytes(UserCampaignPath(8));
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kUserCampaignSize));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[1])), "Winter Line");
  EXPECT_EQ(bytes[35], 12);
  EXPECT_EQ(bytes[122923], 1);
  // Fields are little-endian: 1000 is 0x03E8, so byte 108935 holds 0xE8 and byte 108936 holds
  // 0x03.
  EXPECT_EQ(bytes[98947 + (998 * 5 + 4) * 2], 1000 & 0xff);
  EXPECT_EQ(bytes[98947 + (998 * 5 + 4) * 2 + 1], 1000 >> 8);
  // The four bytes of node 1's 32-bit buy points, assembled low byte first; the cast brings -800
  // back from its two's-complement bytes.
  const int32_t points = static_cast<int32_t>(bytes[112933 + 4] | bytes[112933 + 5] << 8 | bytes[112933 + 6] << 16 |
                                              bytes[112933 + 7] << 24);
  EXPECT_EQ(points, -800);
  // Air strikes take two bytes per node, so node 2's low byte sits at offset 4; -1 stores 0xff
  // there.
  EXPECT_EQ(bytes[120925 + 4], 0xff);

  // Zeroing the block before the read means every checked value can only have come from the file.
  std::memset(gUserCampaign, 0, sizeof gUserCampaign);
  ASSERT_TRUE(ReadUserCampaign(8));
  EXPECT_STREQ(UserCampaign().name, "Winter Line");
  EXPECT_EQ(int(UserCampaign().nodeAirStrikes[2]), -1);
}

TEST_F(CampaignFileTest, OnlyAFileOfTheBlocksSizeIsRead) {
  NamedCampaign("Kept");
  ASSERT_TRUE(WriteUserCampaign(9));
  std::vector<uint8_t> whole = testenv::FileBytes(UserCampaignPath(9));
  struct Case {
    const char* what;
    size_t size;
    bool read;
  };
  const Case cases[] = {{"missing", 0, false},
                        {"cut short", 100, false},
                        {"one byte short", kUserCampaignSize - 1, false},
                        {"one byte more", kUserCampaignSize + 1, false},
                        {"whole", kUserCampaignSize, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(UserCampaignPath(9));
    if (c.size > 0) {
      // Each case resizes the same vector. After the 100-byte case, later sizes keep only the
      // first 100 original bytes and fill the rest with 7; the name in those 100 bytes still reads
      // back in the whole case.
      whole.resize(c.size, 7);
      std::ofstream(UserCampaignPath(9), std::ios::binary).write(reinterpret_cast<const char*>(whole.data()),
                                                                  static_cast<std::streamsize>(whole.size()));
    }
    // The block is filled with 0x55 so that a refused read has to empty it, not leave it as it
    // was.
    std::memset(gUserCampaign, 0x55, sizeof gUserCampaign);
    EXPECT_EQ(ReadUserCampaign(9), c.read);
    EXPECT_EQ(std::string(UserCampaign().name), c.read ? "Kept" : "") << "a refused file leaves an empty block";
  }
}

TEST_F(CampaignFileTest, ValuesThatCannotBePlayedAreRefusedNamingTheNode) {
  struct Case {
    const char* what;
    void (*damage)(CampaignHeader&);
    const char* why;  // empty: playable
  };
  // Only an enemy nation's low byte is checked: 0x0163 passes as 0x63, while -1 reads as 255. A
  // branch may be 1000 but not -1.
  const Case cases[] = {
      {"sound", [](CampaignHeader&) {}, ""},
      {"campaign nation", [](CampaignHeader& c) { c.nation = 100; }, "Campaign nation 100"},
      {"enemy nation", [](CampaignHeader& c) { c.nodeEnemyNation[12] = 100; }, "Campaign node 12: enemy nation 100"},
      {"enemy nation, low byte", [](CampaignHeader& c) { c.nodeEnemyNation[3] = 0x0163; }, ""},
      {"enemy nation 255", [](CampaignHeader& c) { c.nodeEnemyNation[998] = -1; }, "Campaign node 998: enemy nation 255"},
      {"branch", [](CampaignHeader& c) { c.nodeBranch[5][2] = -1; }, "Campaign node 5: next node -1"},
      {"branch 1000", [](CampaignHeader& c) { c.nodeBranch[5][2] = 1000; }, ""},
      {"mission", [](CampaignHeader& c) { c.nodeMissions[40][1] = 4; }, "Campaign node 40: mission 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NamedCampaign("Checked");
    c.damage(UserCampaign());
    char why[128];
    // The checker answers true only for a playable campaign. Searching for an empty reason always
    // succeeds, so the message is only tested in the refused cases.
    EXPECT_EQ(CheckUserCampaign(UserCampaign(), why, sizeof why), c.why[0] == 0);
    EXPECT_NE(std::string(why).find(c.why), std::string::npos) << why;
  }
}

TEST_F(CampaignFileTest, APlayerOrAnEditorRefusesADamagedOrMissingCampaignWithItsMessage) {
  NamedCampaign("Damaged");
  UserCampaign().nodeBranch[12][0] = -3;
  ASSERT_TRUE(WriteUserCampaign(kCampaign));
  gScenario.campaignStarted = 0;
  // Enter dismisses the message so the call can return.
  Screen().ThenKey(13);
  UserCampaignLoop(kCampaign);
  EXPECT_TRUE(Screen().PrintedContains("Campaign node 12: next node -3 is not a node [enter]!"));
  EXPECT_EQ(int(gScenario.campaignStarted), 0) << "nothing was played";

  Screen().ClearPrinted();
  Screen().ThenKey(13);
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(Screen().PrintedContains("Campaign node 12: next node -3 is not a node"));
  EXPECT_FALSE(ButtonShown(10)) << "the editor did not open";

  Screen().ClearPrinted();
  Screen().ThenKey(13);
  // Slot 8's file is reported as an error in loading, not as a checked value.
  UserCampaignLoop(8);
  EXPECT_TRUE(Screen().PrintedContains("Error loading campaigns/ucamp008.dat [enter]!"));
}

// A campaign file the editor could not read (one byte over, sparse and far
// larger, cut short) is told with its size and left as it is: shown as an
// empty campaign, it would be replaced by the first save or a close. A
// slot with no file opens as a new campaign.
TEST_F(CampaignFileTest, TheEditorTellsACampaignFileItCouldNotReadAndLeavesIt) {
  NamedCampaign("Kept");
  ASSERT_TRUE(WriteUserCampaign(kCampaign));
  const std::string path = UserCampaignPath(kCampaign);
  const struct {
    uintmax_t size;
    const char* told;
  } cases[] = {
      {kUserCampaignSize + 1, "campaigns/ucamp007.dat is 140906 bytes; expected 140905 bytes [enter]!"},
      {8ull << 30, "campaigns/ucamp007.dat is 8589934592 bytes; expected 140905 bytes [enter]!"},
      {100, "campaigns/ucamp007.dat is 100 bytes; expected 140905 bytes [enter]!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    // 8ull << 30 makes an 8 GiB file; resize_file extends it as a sparse file.
    fs::resize_file(path, c.size);
    Screen().ClearPrinted();
    Screen().ThenKey(13);
    UserCampaignEditor(kCampaign);
    EXPECT_TRUE(Screen().PrintedContains(c.told));
    EXPECT_FALSE(ButtonShown(10)) << "the editor did not open";
    EXPECT_EQ(fs::file_size(path), c.size) << "left as it was";
    // A close with nobody to ask must not write over a file the editor refused.
    KeepWorkOnClose();
    EXPECT_EQ(fs::file_size(path), c.size) << "nor written by a close";
  }
  EXPECT_EQ(UserCampaignNotRead(kCampaign + 1), "") << "no file: a new campaign";
}

// A node whose stored battle is missing or damaged stops the campaign with
// the battle named, not silently.
TEST_F(CampaignFileTest, ANodeWhoseBattleWillNotLoadIsNamed) {
  NamedCampaign("Missing Battle");
  UserCampaign().coreType = 1;  // no opening purchase
  ASSERT_TRUE(WriteUserCampaign(kCampaign));
  gScenario.campaignStarted = 0;
  gScenario.phase = PHASE_NEW;
  bool named = false, done = false;
  // The step queues itself again after each run until the loop returns. It presses Enter only
  // while no key is pending, and Escape on any other menu.
  std::function<void()> person = [&] {
    if (Screen().PrintedContains("Battle C007s000.dat will not load [enter]!")) {
      named = true;
      if (gPendingKey == 0) Screen().Key(13);  // until the message has gone
    } else if (gActiveMenus && gPendingKey == 0) {
      Screen().Key(27);
    }
    if (!done) Screen().ThenCall(person);
  };
  Screen().ThenCall(person);
  UserCampaignLoop(kCampaign);
  // Set after the loop so the queued step stops renewing itself; Reset then drops the step still
  // waiting.
  done = true;
  Screen().Reset();
  EXPECT_TRUE(named);
}

TEST_F(CampaignFileTest, TheOpeningAllowanceFollowsNodeZeroOrThePreference) {
  struct Case {
    int32_t buyPoints;
    int16_t point0;
    int16_t coreType;
    int allowance;  // -1: no opening purchase
  };
  // Buy points of 0 take the preference (0 or 1500); -800 gives 800 even with 1500 preferred; 300
  // wins over 1500; core type 1 has no opening purchase, so seen stays -1.
  const Case cases[] = {{0, 0, 0, 0}, {0, 1500, 0, 1500}, {-800, 1500, 0, 800}, {300, 1500, 0, 300}, {0, 0, 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buyPoints);
    SCOPED_TRACE(c.coreType);
    NamedCampaign("Opening");
    UserCampaign().nodeBuyPoints[0] = c.buyPoints;
    UserCampaign().coreType = c.coreType;
    ASSERT_TRUE(WriteUserCampaign(kCampaign));
    gPref[PREF_POINT0] = c.point0;
    gScenario.campaignStarted = 0;
    gScenario.phase = PHASE_NEW;
    int seen = -1;
    int purchases = 0;
    // The opening purchase is looked at and left; node 0 has no stored
    // battle, so the campaign says so and goes back to the title there.
    std::function<void()> person = [&] {
      if (CaptionShown("ARMOUR") && ButtonShown(999)) {
        // Only the first purchase screen's allowance is recorded; later visits just click 999.
        if (purchases++ == 0) seen = gAllowed;
        Screen().ClickButton(999);
      } else if (gPendingKey == 0 && Screen().PrintedContains("will not load [enter]!")) {
        Screen().Key(13);  // until the message has gone: nothing follows it
      } else if (gActiveMenus && gPendingKey == 0) {
        Screen().Key(27);
      }
      // The step stops renewing itself after three purchase screens.
      if (purchases < 3) Screen().ThenCall(person);
    };
    Screen().ThenCall(person);
    UserCampaignLoop(kCampaign);
    EXPECT_EQ(seen, c.allowance);
    // The preference is reset to 0 once the opening allowance has used it.
    EXPECT_EQ(int(gPref[PREF_POINT0]), 0) << "the preference served the opening only";
    Screen().Reset();
  }
}

}  // namespace
}  // namespace ucamptest
