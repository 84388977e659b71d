// The picture field of the Units page and the picture browser over the
// generated pictures folder.
#include "rosterwright/picture_browser.h"

#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "rosterwright/editor_state.h"
#include "tests/rosterwright/editor_fixture.h"
#include "tests/support/stopped_change.h"

namespace rwtest {
namespace {

class Pictures : public EditorTest {
 protected:
  void SetUp() override {
    // Pictures 8..16, and one cut short.
    for (int n = 8; n <= 16; ++n) CopyPicture(n, n);
    CopyPicture(40, 40);
    CopyPicture(42, 42);
    CopyPicture(42, 70000);
  }
  void CopyPicture(int from, int to) {
    char name[24];
    std::snprintf(name, sizeof name, "pm%05d.lbm", from);
    std::vector<uint8_t> bytes =
        testenv::FileBytes(testenv::SampleDataDir() / "game data" / "pictures" / name);
    std::snprintf(name, sizeof name, "pm%05d.lbm", to);
    WriteBytes(Game() / "game data" / "pictures" / name, bytes);
  }
  static bool Shown(const QLabel* image) { return !image->isHidden(); }
};

TEST_F(Pictures, BrowserShowsNineNeighboursAndChoosesByClickListAndBar) {
  auto w = Start();
  TLBMBrowseForm browser(w.get());
  // Opened at 0: starts at 5.
  browser.SetStartId(0);
  browser.FormShow();
  EXPECT_EQ(browser.SelectedId(), 5);
  EXPECT_EQ(browser.LBMIDEdit()->text(), "5");
  EXPECT_EQ(browser.FileListBox1()->count(), 12);

  browser.SetStartId(12);
  browser.FormShow();
  for (int k = -4; k <= 4; ++k) EXPECT_TRUE(Shown(browser.Image(k))) << k;
  ASSERT_NE(browser.FileListBox1()->currentItem(), nullptr);
  EXPECT_EQ(browser.FileListBox1()->currentItem()->text(), "pm00012.lbm");
  EXPECT_EQ(browser.ScrollBar1()->value(), 12);
  fs::create_directories(testenv::ArtefactsDir());
  EXPECT_TRUE(browser.grab().save(Q(testenv::ArtefactsDir() / "rosterwright_picture_browser.png")));

  // Near 0 the first places repeat picture 0, which does not exist here.
  browser.LBMIDEdit()->setText("4");
  EXPECT_FALSE(Shown(browser.Image(-4)));
  EXPECT_FALSE(Shown(browser.Image(3)));
  EXPECT_TRUE(Shown(browser.Image(4)));  // picture 8, the first file
  browser.LBMIDEdit()->setText("40");
  browser.ImageClick(2);
  EXPECT_EQ(browser.SelectedId(), 42);
  EXPECT_EQ(browser.LBMIDEdit()->text(), "42");

  const auto click = [&](const char* name) {
    const auto items = browser.FileListBox1()->findItems(name, Qt::MatchFixedString);
    ASSERT_EQ(items.size(), 1) << name;
    browser.FileListBox1()->setCurrentItem(items.first());
    browser.FileListBox1Click();
  };
  click("pm00042.lbm");
  EXPECT_EQ(browser.SelectedId(), 42);
  click("pm70000.lbm");  // held in 16 bits
  EXPECT_EQ(browser.SelectedId(), 4464);
  browser.FileListBox1()->addItem("a-b.lbm");  // digits that are no number
  click("a-b.lbm");
  EXPECT_EQ(browser.SelectedId(), 0);

  browser.ScrollBar1()->setValue(100);
  EXPECT_EQ(browser.LBMIDEdit()->text(), "100");
  EXPECT_EQ(browser.SelectedId(), 100);
}

TEST_F(Pictures, PictureFieldShowsItsFileAndThePickButtonFillsIt) {
  auto w = Opened();
  QLineEdit* field = w->Edit("UnitLBMEdit");
  field->setText("12");
  EXPECT_TRUE(Shown(w->Label("LBMImage")));
  field->setText("13000");
  EXPECT_FALSE(Shown(w->Label("LBMImage")));

  // OK takes the browser's choice; Cancel leaves the field.
  field->setText("40");
  for (const bool ok : {true, false}) {
    QTimer::singleShot(0, [ok] {
      auto* browser = static_cast<TLBMBrowseForm*>(QApplication::activeModalWidget());
      ASSERT_NE(browser, nullptr);
      browser->ImageClick(2);
      if (ok) {
        browser->OKButtonClick();
      } else {
        browser->reject();
      }
    });
    w->findChild<QToolButton*>("LBMPickButton")->click();
    EXPECT_EQ(field->text(), "42");  // 40 + 2, then Cancel after 42 + 2
  }

  // A field that is no number stops the button with a box.
  field->setText("1-2");
  w->findChild<QToolButton*>("LBMPickButton")->click();
  EXPECT_EQ(Messages().back(), "'1-2' is not a valid integer value");
}

TEST_F(Pictures, APictureCutShortStillShows) {
  std::vector<uint8_t> bytes = testenv::FileBytes(Game() / "game data" / "pictures" / "pm00012.lbm");
  bytes.resize(bytes.size() / 2);
  WriteBytes(Game() / "game data" / "pictures" / "pm00020.lbm", bytes);
  auto w = Start();
  std::string error;
  const QImage image = LoadLbmPicture(UnitPicturePath(20), &error);
  ASSERT_FALSE(image.isNull()) << error;
  EXPECT_EQ(image.size(), QSize(160, 80));
  // A pipe under a picture's name is no picture: refused at once, not
  // waited on for ever.
  ASSERT_EQ(::mkfifo((Game() / "game data" / "pictures" / "pm00021.lbm").c_str(), 0644), 0);
  stopped::WithinLimit([&] {
    EXPECT_TRUE(LoadLbmPicture(UnitPicturePath(21), &error).isNull());
    return std::string();
  });
  EXPECT_NE(error.find("pm00021.lbm"), std::string::npos) << error;
}

}  // namespace
}  // namespace rwtest
