// The problem units list: built from the report's verdicts and the weapon
// and ammunition findings, and saved through the save dialog.
#include "scenwright/problem_units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "tests/scenwright_dialogs/dialog_fixture.h"

namespace scentest {
namespace {

class ProblemList : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    auto* loaded = window_->findChild<QLabel*>("LabelLoaded");
    if (!loaded) {
      loaded = new QLabel(window_.get());
      loaded->setObjectName("LabelLoaded");
    }
    loaded->setText("12 - Bridge at Dawn");
    Row(5, "Tank Six", "12", "Testland", "7", "Yes - Wpn + Ammo");
    Row(6, "Fine", "12", "Testland", "8", "No");
    Row(7, "Short Shells", "44", "Otherland", "9", "yes - Ammo ");
    window_->BadWeapon[5][1] = 17;
    window_->BadAmmo[5][0][0] = 1;  // HE of weapon 1
    window_->BadAmmo[5][2][3] = 1;  // HEAT of weapon 3
    window_->BadAmmo[5][2][1] = 1;  // AP of weapon 3: after HE, before sabot and HEAT
    window_->BadAmmo[7][3][2] = 1;
  }
  void Row(int u, const char* name, const char* oob, const char* nation, const char* index,
           const char* problem) {
    const int row = u + 1;
    scendlg::SetCell(Report(), row, window_->ReportColumn("Name*"), name);
    scendlg::SetCell(Report(), row, window_->ReportColumn("OOB*"), oob);
    scendlg::SetCell(Report(), row, window_->ReportColumn("Nation"), nation);
    scendlg::SetCell(Report(), row, window_->ReportColumn("OOB Index*"), index);
    scendlg::SetCell(Report(), row, window_->ReportColumn("Problem?"), problem);
  }
  static constexpr const char* kExpected =
      "12 - Bridge at Dawn\n"
      "===========================\n"
      "\n"
      "005 - Tank Six - OOB 12 Testland  (OOB Index 7) [Weapon slot 2 = 17] <Slot 1 bad HE Ammo>"
      " <Slot 3 bad AP Ammo> <Slot 3 bad HEAT Ammo>\n"
      "007 - Short Shells - OOB 44 Otherland  (OOB Index 9) <Slot 4 bad Sabot Ammo>";
};

TEST_F(ProblemList, ListsEachProblemUnitWithItsReasons) {
  TFormListProblemUnits* d = window_->FormListProblemUnits;
  d->FormShow();
  EXPECT_EQ(d->MemoListProblem->toPlainText(), kExpected);
  d->FormShow();  // rebuilt, not added to
  EXPECT_EQ(d->MemoListProblem->toPlainText(), kExpected);
}

TEST_F(ProblemList, SavesTheListAsText) {
  TFormListProblemUnits* d = window_->FormListProblemUnits;
  d->FormShow();
  const std::filesystem::path target = folder_.path() / "problems.txt";
  desktop_.AnswerFile(QString::fromStdString(target.string()));
  EXPECT_TRUE(d->BitBtn2Click());
  ASSERT_EQ(desktop_.calls().size(), 1u);
  const toolkit::DesktopCall& call = desktop_.calls()[0];
  EXPECT_EQ(call.kind, toolkit::DesktopCall::SaveFile);
  EXPECT_EQ(call.dialog.title, "Save Results");
  EXPECT_EQ(call.dialog.filter, "Text Files|*.txt");
  EXPECT_EQ(call.dialog.defaultExtension, "txt");
  EXPECT_TRUE(call.dialog.startFolder.endsWith("ProblemList"));
  QString expected = QString(kExpected) + "\n";
  expected.replace("\n", "\r\n");
  EXPECT_EQ(testenv::FileContents(target), expected.toStdString());

  // Cancelled: nothing written.
  std::filesystem::remove(target);
  desktop_.AnswerFile(std::nullopt);
  EXPECT_FALSE(d->BitBtn2Click());
  EXPECT_FALSE(std::filesystem::exists(target));

  // A file that cannot be written is said so, not passed over.
  desktop_.ClearCalls();
  desktop_.AnswerFile(QString::fromStdString((folder_.path() / "scenarios").string()));
  EXPECT_FALSE(d->BitBtn2Click());
  ASSERT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_TRUE(desktop_.MessageTexts()[0].startsWith("Cannot write file"));
}

// The list is written only as a plain file: a pipe under the chosen name,
// with a reader waiting at its other end, is named in a box and gets
// nothing.
TEST_F(ProblemList, TheListIsNeverWrittenIntoAPipe) {
  TFormListProblemUnits* d = window_->FormListProblemUnits;
  d->FormShow();
  const std::filesystem::path pipe = folder_.path() / "problems.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  desktop_.AnswerFile(QString::fromStdString(pipe.string()));
  EXPECT_FALSE(d->BitBtn2Click());
  char got[16];
  EXPECT_LE(::read(reader, got, sizeof got), 0) << "nothing written into the pipe";
  ::close(reader);
  ASSERT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_TRUE(desktop_.MessageTexts()[0].startsWith("Cannot write file"));
  EXPECT_TRUE(desktop_.MessageTexts()[0].contains("problems.txt"));
}

}  // namespace
}  // namespace scentest
