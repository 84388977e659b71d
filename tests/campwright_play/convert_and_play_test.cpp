// From an old DOS campaign to a battle in the game: the sample old campaign
// is converted through Campwright's Convert tab into a fresh game folder,
// which also holds the stored battles the campaign's nodes name, as they
// ship with the sample data; the game then opens the converted campaign
// and its first node is fought, computer against computer, and scored.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/hooks.h"
#include "campwright/campaign_layout.h"
#include "campwright/main_window.h"
#include "flow/user_campaign_player.h"
#include "formats/ini_profile.h"
#include "save/save_container.h"
#include "save/user_campaign.h"
#include "tests/support/test_env.h"
#include "tests/user_campaigns/user_campaign_fixture.h"
#include "toolkit_qt/scripted_desktop.h"
#include "world/map_data.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOldCampaign = 5;

class ConvertAndPlayTest : public ucamptest::UserCampaignTest {
 protected:
  void SetUp() override {
    // The Qt test main does not install the game's hooks; the campaign's
    // battle needs them as the game has them.
    InstallGameHooks();
    // Campwright takes the game core's resources for its window's life and
    // releases them with it, so it converts before the game's screens are
    // set up in the same folder.
    converted_ = ConvertInGameFolder();
    UserCampaignTest::SetUp();
    ASSERT_TRUE(converted_) << "the sample old campaign was not converted";
    // The stored battles of campaign 5 as the sample data ships them.
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(testenv::SampleDataDir() / "campaigns")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("C005s", 0) != 0) continue;
      fs::copy_file(entry.path(), fs::path("campaigns") / name, fs::copy_options::overwrite_existing);
      ++copied;
    }
    ASSERT_EQ(copied, 3) << "the sample data stores a battle for each node of campaign 5";
  }

  // Converts "dos campaigns/UCAMP005.DAT" of the sample data, ticked on the
  // Convert tab, into the game folder this test plays in. The tool reads
  // and writes its preferences in "game data", so it gets a copy that is
  // removed afterwards: the game's run links the sample data's own, as
  // every flow test does. Failures are reported, not fatal, so that the
  // fixture is always set up whole.
  bool ConvertInGameFolder() {
    const fs::path sample = testenv::SampleDataDir() / "dos campaigns" / "UCAMP005.DAT";
    if (!fs::exists(sample)) {
      ADD_FAILURE() << sample << " is missing";
      return false;
    }
    const fs::path dos = tool_.path() / "dos";
    fs::create_directories(dos);
    fs::copy_file(sample, dos / "UCAMP005.DAT");
    const fs::path ini = tool_.path() / "campwright.INI";
    IniWriteString(kSettingsSection, kConvertDirKey, (dos.string() + "/").c_str(), ini.string().c_str());

    const fs::path kept = fs::current_path();
    fs::current_path(folder_.path());
    fs::create_directories("campaigns");
    testenv::ShareSampleGameData("game data");
    bool ok = false;
    {
      toolkit::ScriptedDesktop desktop;
      toolkit::DesktopOverride use(&desktop);
      TFormcampUtils window(QString::fromStdString(ini.string()));
      window.FormShow();
      QListWidget* list = window.CheckListBoxCampsToConvert;
      if (list->count() == 1 && list->item(0)->text() == "UCAMP005.DAT") {
        list->item(0)->setCheckState(Qt::Checked);
        window.BitBtnConvertClick();
        ok = desktop.MessageTexts() == QStringList{"Converted 1"};
        if (!ok) ADD_FAILURE() << "Campwright said: " << desktop.MessageTexts().join(" / ").toStdString();
      } else {
        ADD_FAILURE() << "the Convert tab lists " << list->count() << " rows";
      }
    }
    fs::remove_all("game data");
    ok = ok && fs::file_size("campaigns/ucamp005.dat") == static_cast<uintmax_t>(kUserCampaignSize);
    fs::current_path(kept);
    return ok;
  }

  testenv::TempDir tool_;  // the old campaign's folder and the tool's settings
  bool converted_ = false;
};

TEST_F(ConvertAndPlayTest, EveryNodeOfTheConvertedCampaignHasTheStoredBattleItDescribes) {
  ASSERT_TRUE(ReadUserCampaign(kOldCampaign));
  const CampaignHeader& c = UserCampaign();
  EXPECT_EQ(campwright::CampaignName(c), "Operation Old Layout");
  char why[128];
  EXPECT_TRUE(CheckUserCampaign(c, why, sizeof why)) << why;
  int linked = 0;
  for (int node = 0; node < kUserCampaignNodes; ++node) {
    if (!campwright::NodeHasBattle(c, node)) continue;
    ++linked;
    SCOPED_TRACE(node);
    int32_t chunks[kChunkListLength];
    ChunkListForKind(SAVE_CAMPAIGN_BATTLE, chunks);
    gScenario = ScenarioHeader{};
    ASSERT_TRUE(LoadContainer(SAVE_CAMPAIGN_BATTLE, kOldCampaign, node, chunks)) << gContainerError;
    EXPECT_EQ(int{gScenario.userCampaignNumber}, kOldCampaign);
    EXPECT_EQ(int{gScenario.nation[0]}, int{c.nation});
    EXPECT_EQ(int{gScenario.nation[1]}, int16_t{c.nodeEnemyNation[node]} & 0xff);
    EXPECT_EQ(int{gScenario.mission[0]}, int16_t{c.nodeMissions[node][0]} & 0xff);
    EXPECT_EQ(int{gScenario.mission[1]}, int16_t{c.nodeMissions[node][1]} & 0xff);
    EXPECT_EQ(int{gScenario.year}, int16_t{c.nodeYear[node]} & 0xff);
    EXPECT_EQ(int{gScenario.month}, int16_t{c.nodeMonth[node]} & 0xff);
    EXPECT_EQ(int{gBeach}, int{c.nodeBeach[node]});
    int units[2] = {0, 0};
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].side < 2) ++units[gUnit[u].side];
    EXPECT_GT(units[1], 0) << "the node's enemy";
  }
  EXPECT_EQ(linked, 3);
}

TEST_F(ConvertAndPlayTest, TheConvertedCampaignsFirstNodeIsFoughtAndScored) {
  ASSERT_TRUE(ReadUserCampaign(kOldCampaign));
  EXPECT_EQ(campwright::CampaignName(UserCampaign()), "Operation Old Layout");
  EXPECT_EQ(campwright::NodeBattleName(UserCampaign(), 0), "Border Crossing");
  // A decisive defeat at node 0 ends the old campaign there.
  ASSERT_EQ(int16_t{UserCampaign().nodeBranch[0][0]}, kUserCampaignEndMark);

  gDebugMode = 1;
  gScenario.campaignStarted = 0;
  gScenario.phase = PHASE_NEW;
  static const int kResults[3] = {3, 3, 3};  // 3: a decisive defeat
  ucamptest::Seen seen;
  StartPerson(seen, kResults);
  UserCampaignLoop(kOldCampaign);

  EXPECT_GE(seen.purchases, 1) << "the open core is bought at the opening";
  EXPECT_EQ(seen.nodesFought[0], 1);
  EXPECT_EQ(seen.battles, 1);
  EXPECT_GT(seen.maxUnits, 0);
  EXPECT_EQ(seen.finals, 1);
  EXPECT_EQ(int{gUsrCampNum}, kOldCampaign);
  EXPECT_EQ(int{gScenario.userCampaignNumber}, kOldCampaign);
  EXPECT_EQ(int{gScenario.nation[0]}, 12);
  EXPECT_EQ(int{gScenario.nation[1]}, 44) << "node 0's enemy";
  EXPECT_EQ(int{gScenario.result[0]}, -2);
  EXPECT_EQ(int{gScenario.resultCount[0][0]}, 1) << "node 0's decisive defeat, counted";
  EXPECT_EQ(int{gScenario.battlesFought}, 1);
  EXPECT_EQ(int{gScenario.campaignNode}, kUserCampaignEndMark);
}

}  // namespace
