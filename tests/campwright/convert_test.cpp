// "Convert DOS Campaigns": the sample old campaign becomes a current one the
// game reads; files of any other size are refused, and a campaign already
// under the number is replaced only when the user agrees.
#include <QListWidget>
#include <QLineEdit>
#include <cstring>

#include "campwright/campaign_files.h"
#include "formats/replace_file.h"
#include "runtime/data_paths.h"
#include "save/user_campaign.h"
#include "tests/campwright/campwright_fixture.h"

namespace campwrighttest {
namespace {

using campwright::CampaignHeader;

// Adds an old-campaign folder outside the game that holds the sample twice, under an upper-case
// and a lower-case name, giving rows numbered 5 and 17.
class ConvertTest : public CampwrightTest {
 protected:
  void SetUp() override {
    CampwrightTest::SetUp();
    // A skip in the base SetUp does not end this one, so it returns before copying data that may
    // be absent.
    if (IsSkipped()) return;
    const fs::path sample = testenv::SampleDataDir() / "dos campaigns" / "UCAMP005.DAT";
    if (!fs::exists(sample)) GTEST_SKIP() << "sample old campaign not generated";
    fs::create_directories(Old());
    fs::copy_file(sample, Old() / "UCAMP005.DAT");
    fs::copy_file(sample, Old() / "ucamp017.dat");  // names match without regard to case
  }
  fs::path Old() const { return Outside() / "dos"; }
};

// The game's own reading of a campaign file into its block.
bool GameReadsCampaign(int number) {
  // The block is zeroed first, so bytes a short file leaves unread compare as zero. A non-null
  // result is taken as a successful read.
  std::memset(gUserCampaign, 0, sizeof gUserCampaign);
  return LoadWholeFile(UserCampaignPath(number).c_str(), gUserCampaign, sizeof gUserCampaign) != nullptr;
}

// memcpy reads at any offset without an alignment demand; values come out in the machine's byte
// order.
int32_t Int32At(size_t offset) {
  int32_t v;
  std::memcpy(&v, gUserCampaign + offset, 4);
  return v;
}

int16_t Int16At(size_t offset) {
  int16_t v;
  std::memcpy(&v, gUserCampaign + offset, 2);
  return v;
}

// Both rows start ticked and are listed in upper case. Each converted file is 140905 bytes, the
// current record size, against the 136909 an old one must have.
TEST_F(ConvertTest, TheSampleOldCampaignBecomesOneTheGameReads) {
  auto window = Open(Old());
  ASSERT_EQ(window->CheckListBoxCampsToConvert->count(), 2);
  EXPECT_EQ(window->CheckListBoxCampsToConvert->item(0)->text(), "UCAMP005.DAT");
  EXPECT_EQ(window->CheckListBoxCampsToConvert->item(1)->text(), "UCAMP017.DAT");
  window->BitBtnConvertClick();

  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].text, "Converted 2");
  EXPECT_EQ(desktop_.calls()[0].caption, "Result");
  for (int n : {5, 17}) {
    EXPECT_EQ(fs::file_size(Campaigns() / campwright::NumberedName("ucamp%3.3d.dat", n)), 140905u) << n;
  }
  // Converted rows are unticked, while the source files are left in place.
  for (int r = 0; r < 2; ++r) EXPECT_EQ(window->CheckListBoxCampsToConvert->item(r)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(fs::exists(Old() / "UCAMP005.DAT")) << "the old file stays";
  // The other tabs list the converted campaigns at once.
  EXPECT_EQ(window->ListBoxRenumberSource->item(5)->text(), "005 UCAMP005.DAT");
  EXPECT_EQ(window->ListBoxTarget->item(17)->text(), "017 UCAMP017.DAT");
  EXPECT_EQ(window->ListBoxCampsToExtract->item(17)->text(), "017 UCAMP017.DAT");

  ASSERT_TRUE(GameReadsCampaign(5));
  // The checks read fixed offsets of the current layout: the name from byte 1, nation at 35,
  // linked count at 33, per-node battle flags from 95950, and 32-byte node names from 63982. Node
  // 1 is unnamed in the sample.
  EXPECT_STREQ(reinterpret_cast<const char*>(gUserCampaign + 1), "Operation Old Layout");
  EXPECT_EQ(gUserCampaign[35], 12) << "nation";
  EXPECT_EQ(Int16At(33), 3) << "linked count";
  for (int k : {0, 1, 2}) EXPECT_NE(gUserCampaign[95950 + k], 0) << "node " << k << " has a battle";
  EXPECT_EQ(gUserCampaign[95950 + 3], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(gUserCampaign + 63982), "Border Crossing");
  EXPECT_STREQ(reinterpret_cast<const char*>(gUserCampaign + 63982 + 32), "");
  EXPECT_STREQ(reinterpret_cast<const char*>(gUserCampaign + 63982 + 64), "The Far Shore");
  EXPECT_EQ(Int16At(46), 84) << "year of node 0";
  EXPECT_EQ(Int16At(2044 + 4), 8) << "month of node 2";
  EXPECT_EQ(Int16At(98947 + 2), 1) << "node 0 goes on to node 1 after a marginal loss";
  EXPECT_EQ(Int16At(98947 + 10 * 2 + 8), 1000) << "node 2 ends the campaign";
  EXPECT_EQ(Int32At(112933), 1500) << "buy points of node 0";
  // The old FFFF buy points come out as -1 in four bytes, so the value is widened with its sign.
  EXPECT_EQ(Int32At(112933 + 8), -1) << "FFFF buy points of node 2";
  EXPECT_EQ(Int32At(108937 + 4), -200) << "support points of node 1";
  EXPECT_EQ(Int16At(120925 + 2), -1) << "air strikes of node 1";
  EXPECT_EQ(gUserCampaign[96949 + 2], 1) << "wide river of node 2";
}

TEST_F(ConvertTest, AnUntickedRowIsLeftOut) {
  auto window = Open(Old());
  // Only row 1, UCAMP017, stays ticked.
  window->CheckListBoxCampsToConvert->item(0)->setCheckState(Qt::Unchecked);
  window->BitBtnConvertClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Converted 1"});
  EXPECT_FALSE(fs::exists(Campaigns() / "ucamp005.dat"));
  EXPECT_TRUE(fs::exists(Campaigns() / "ucamp017.dat"));
  // A second press converts nothing: converted rows are unticked.
  desktop_.ClearCalls();
  // The second press converts nothing because the converted row is now unticked.
  window->BitBtnConvertClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Converted 0"});
}

// The outside folder holds no old campaigns, so the single message is the refusal and nothing is
// written.
TEST_F(ConvertTest, AFolderWithoutOldCampaignsIsRefused) {
  auto window = Open(Outside());
  window->BitBtnConvertClick();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].text,
            "Please select a directory containing DOS Hexmarch user campaigns\nto convert to Hexmarch format!");
  EXPECT_TRUE(fs::is_empty(Campaigns()));
}

// Any file whose size is not 136909 bytes is refused, naming its full path and size. That includes
// a current 140905-byte record. There are four rows, the two samples and these two, and row 0 is a
// refused file.
TEST_F(ConvertTest, FilesOfAnyOtherSizeAreRefusedByNameAndSize) {
  // A current campaign kept in the old folder, and a cut file.
  const auto current = MakeCampaign("Current", {0});
  WriteRecord(Old() / "UCAMP004.DAT", current.get(), sizeof *current);
  WriteRecord(Old() / "UCAMP006.DAT", "short", 5);
  auto window = Open(Old());
  ASSERT_EQ(window->CheckListBoxCampsToConvert->count(), 4);
  window->BitBtnConvertClick();
  const QStringList texts = desktop_.MessageTexts();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0].toStdString(), (Old() / "UCAMP004.DAT").string() +
                                        " is 140905 bytes, but an old campaign is 136909 bytes: it was not converted.");
  EXPECT_EQ(texts[1].toStdString(),
            (Old() / "UCAMP006.DAT").string() + " is 5 bytes, but an old campaign is 136909 bytes: it was not converted.");
  EXPECT_EQ(texts[2], "Converted 2");
  EXPECT_FALSE(fs::exists(Campaigns() / "ucamp004.dat"));
  EXPECT_FALSE(fs::exists(Campaigns() / "ucamp006.dat"));
  EXPECT_EQ(window->CheckListBoxCampsToConvert->item(0)->checkState(), Qt::Checked) << "a refused row stays ticked";
}

TEST_F(ConvertTest, ACampaignUnderTheNumberIsReplacedOnlyWhenTheUserAgrees) {
  const auto existing = MakeCampaign("Already Here", {0});
  WriteRecord(Campaigns() / "ucamp005.dat", existing.get(), sizeof *existing);
  const auto before = testenv::FileBytes(Campaigns() / "ucamp005.dat");
  auto window = Open(Old());
  // Only row 0, UCAMP005, stays ticked, so only the existing ucamp005.dat is asked about.
  window->CheckListBoxCampsToConvert->item(1)->setCheckState(Qt::Unchecked);

  // Cancel keeps the file byte for byte and the row ticked. The second press, answered OK,
  // replaces it.
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  window->BitBtnConvertClick();
  ASSERT_EQ(desktop_.calls().size(), 2u);
  EXPECT_EQ(desktop_.calls()[0].caption, "Proceed?");
  EXPECT_EQ(desktop_.calls()[0].buttons, unsigned{toolkit::kButtonOk | toolkit::kButtonCancel});
  EXPECT_TRUE(desktop_.calls()[0].text.startsWith("campaigns/ucamp005.dat already holds a campaign."));
  EXPECT_EQ(desktop_.calls()[1].text, "Converted 0");
  EXPECT_EQ(testenv::FileBytes(Campaigns() / "ucamp005.dat"), before);
  EXPECT_EQ(window->CheckListBoxCampsToConvert->item(0)->checkState(), Qt::Checked);

  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonOk);
  window->BitBtnConvertClick();
  EXPECT_EQ(desktop_.MessageTexts().last(), "Converted 1");
  ASSERT_TRUE(GameReadsCampaign(5));
  EXPECT_STREQ(reinterpret_cast<const char*>(gUserCampaign + 1), "Operation Old Layout");
  // Every queued answer was used, so no question was skipped or asked twice.
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

TEST_F(ConvertTest, AFailedWriteKeepsTheCampaignThatWasThere) {
  const auto existing = MakeCampaign("Read Only", {0});
  WriteRecord(Campaigns() / "ucamp005.dat", existing.get(), sizeof *existing);
  // The file is made read-only, so even after OK the write fails; the owner's permissions are
  // restored at the end.
  fs::permissions(Campaigns() / "ucamp005.dat", fs::perms::owner_read);
  const auto before = testenv::FileBytes(Campaigns() / "ucamp005.dat");
  auto window = Open(Old());
  window->CheckListBoxCampsToConvert->item(1)->setCheckState(Qt::Unchecked);
  desktop_.AnswerMessage(toolkit::kButtonOk);
  window->BitBtnConvertClick();
  const QStringList texts = desktop_.MessageTexts();
  // The three messages are the question, the failure with its reason, and the count.
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[1], "Unable to write campaigns/ucamp005.dat (Permission denied): UCAMP005.DAT was not converted.");
  EXPECT_EQ(texts[2], "Converted 0");
  EXPECT_EQ(testenv::FileBytes(Campaigns() / "ucamp005.dat"), before);
  EXPECT_EQ(window->CheckListBoxCampsToConvert->item(0)->checkState(), Qt::Checked);
  fs::permissions(Campaigns() / "ucamp005.dat", fs::perms::owner_all);
}

// A campaign's name held by a link to nothing is no campaign to ask about:
// the conversion is refused, with its reason, and no file is made where
// the link points.
TEST_F(ConvertTest, ALinkToNothingAtTheCampaignsNameIsRefusedAndTold) {
  // A dangling link stands at the campaign's name. Only two messages follow, so no replace
  // question is asked for it.
  fs::create_symlink(Game() / "elsewhere.dat", Campaigns() / "ucamp005.dat");
  auto window = Open(Old());
  window->CheckListBoxCampsToConvert->item(1)->setCheckState(Qt::Unchecked);
  window->BitBtnConvertClick();
  const QStringList texts = desktop_.MessageTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0], QString("Unable to write campaigns/ucamp005.dat (") + kLinkToNothing +
                          "): UCAMP005.DAT was not converted.");
  EXPECT_EQ(texts[1], "Converted 0");
  // The link's target still does not exist, so nothing was written through the link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Game() / "elsewhere.dat")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Campaigns() / "ucamp005.dat")));
}

// Another program saves a campaign under the number while the question
// about the one there is open: the yes was given to the campaign the
// question named, so theirs is not written over, and the row stays ticked.
// A number that stayed empty, or the campaign as asked about, is converted
// as before.
TEST_F(ConvertTest, ACampaignSavedUnderTheNumberWhileTheQuestionWasOpenIsNotWrittenOver) {
  const auto existing = MakeCampaign("Already Here", {0});
  const auto theirs = MakeCampaign("Saved Meanwhile", {0});
  const fs::path target = Campaigns() / "ucamp005.dat";
  // The same steps run twice: once with their record saved while the question is open, and once
  // without.
  for (const bool changed : {true, false}) {
    SCOPED_TRACE(changed ? "saved while asked" : "as asked about");
    WriteRecord(target, existing.get(), sizeof *existing);
    auto window = Open(Old());
    window->CheckListBoxCampsToConvert->item(1)->setCheckState(Qt::Unchecked);
    desktop_.ClearCalls();
    // Their record is written while the replace question is showing, after the existing file was
    // examined and before the answer.
    if (changed) desktop_.WhileNextMessage([&] { WriteRecord(target, theirs.get(), sizeof *theirs); });
    desktop_.AnswerMessage(toolkit::kButtonOk);
    window->BitBtnConvertClick();
    EXPECT_EQ(desktop_.MessageTexts().last(), changed ? "Converted 0" : "Converted 1");
    // The second message, after the question, names the change and keeps their record.
    if (changed)
      EXPECT_EQ(desktop_.MessageTexts().value(1),
                "campaigns/ucamp005.dat was saved by another program while you were asked: UCAMP005.DAT was not "
                "converted.");
    ASSERT_TRUE(GameReadsCampaign(5));
    EXPECT_STREQ(reinterpret_cast<const char*>(gUserCampaign + 1),
                 changed ? "Saved Meanwhile" : "Operation Old Layout");
    // Only a completed conversion unticks the row.
    EXPECT_EQ(window->CheckListBoxCampsToConvert->item(0)->checkState(), changed ? Qt::Checked : Qt::Unchecked);
    EXPECT_TRUE(desktop_.ScriptUsedUp());
  }
}

}  // namespace
}  // namespace campwrighttest
