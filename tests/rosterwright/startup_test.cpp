// Start-up: the settings file, the folders, the window's first state, the
// splash and the about box.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/about_box.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/hints.h"
#include "rosterwright/splash.h"
#include "tests/rosterwright/editor_fixture.h"
#include "tests/support/stopped_change.h"

namespace rwtest {
namespace {

using StartUp = EditorTest;

// PutSample(7) puts one nation's file in place but no settings file, so every nation and unit
// class name falls back to the same text. The transparent colour is 240 and hints are on with a
// 500 ms pause, and that pause also reaches the style's tool-tip wake-up delay.
TEST_F(StartUp, WithoutSettingsFileEveryDefaultApplies) {
  PutSample(7);
  auto w = Start();
  for (int n : {1, 7, 99}) EXPECT_EQ(NationName(static_cast<int16_t>(n)), "*NO INI FILE!*") << n;
  for (int c : {0, 100, 255}) EXPECT_EQ(UnitClassName(c), "*NO INI FILE!*") << c;
  EXPECT_EQ(gTransparentColour, 240);
  EXPECT_TRUE(ApplicationHints().on);
  EXPECT_EQ(ApplicationHints().pauseMs, 500);
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);

  EXPECT_EQ(w->windowTitle(), "Rosterwright for Hexmarch : No File Loaded ");
  EXPECT_FALSE(gObatLoaded);
  EXPECT_EQ(gCurrentPage, kPageLoadSave);
  // The viewer opens on index 4, and the four tabs before it stay hidden while no file is loaded.
  EXPECT_EQ(w->Viewer()->currentIndex(), 4);
  for (int tab = 0; tab < 4; ++tab) EXPECT_FALSE(w->Viewer()->isTabVisible(tab)) << tab;
  for (const char* b : {"Back1Btn", "Fwd1Btn", "CommitButton", "RestoreButton", "SpeedButtonFind"})
    EXPECT_FALSE(w->ToolButton(b)->isEnabled()) << b;
  EXPECT_FALSE(w->EditFind()->isEnabled());
  for (const char* a : {"SaveAs1", "SaveFileAs1", "Findform", "WriteCSV1", "Renationalise1"})
    EXPECT_FALSE(w->Action(a)->isEnabled()) << a;
  EXPECT_FALSE(w->Button("SaveBtn")->isEnabled());
  // A minimum size equal to the size means the window opens at its smallest allowed size.
  EXPECT_EQ(w->minimumSize(), w->size());

  // The canonical path is compared, so a relative or linked sample folder still matches gOobsDir.
  const std::string oobs = fs::canonical(Oobs()).string();
  EXPECT_EQ(gOobsDir, oobs);
  // The folder list leaves the process's current folder alone.
  EXPECT_NE(fs::current_path().string(), oobs);
  EXPECT_EQ(w->StatusText(), Q(oobs).prepend("Searching in "));
  // There is one list entry per nation number from 1 to 99, so item 6 is nation 7: the stem
  // "obat07" joined to the fallback name.
  ASSERT_EQ(w->KobListBox()->count(), 99);
  EXPECT_EQ(w->KobListBox()->item(6)->text(), "obat07 - *NO INI FILE!*");
  EXPECT_TRUE(Messages().isEmpty());
  fs::create_directories(testenv::ArtefactsDir());
  // The screenshot must save; it is kept among the artefacts for a person to look at.
  EXPECT_TRUE(w->grab().save(Q(testenv::ArtefactsDir() / "rosterwright_start.png")));
}

TEST_F(StartUp, SettingsFileGivesNamesHintsAndTransparentColour) {
  struct Case {
    const char* text;
    int transparent;
    bool hints;
    int pause;
  };
  // TransparentColour is held within 0..255 (-5 gives 0, 300 gives 255), and section and key names
  // match in any case. Hints=1 or no Hints key leaves hints on, while 0 or 2 turns them off.
  // HintDelay=4 gives 2000 ms, but with Hints=0 the pause stays 500.
  const Case cases[] = {
      {"[Rosterwright]\nTransparentColour=-5\nHints=1\nHintDelay=4\n", 0, true, 2000},
      {"[Rosterwright]\nTransparentColour=300\n", 255, true, 500},
      {"[rosterwright]\ntransparentcolour=17\nHints=0\nHintDelay=4\n", 17, false, 500},
      {"[Rosterwright]\nHints=2\n", 240, false, 500},
  };
  // Each case appends the same name sections, so the names must read the same whatever the
  // Rosterwright section holds; nation 8 is absent and falls back.
  for (const Case& c : cases) {
    Settings(std::string(c.text) +
             "[NationNames]\nobat7=Olivia\nobat99=Last\n[UnitClassNames]\nUnitClass0=Rifles\n"
             "UnitClass255=Top\n");
    auto w = Start();
    EXPECT_EQ(gTransparentColour, c.transparent) << c.text;
    EXPECT_EQ(ApplicationHints().on, c.hints) << c.text;
    EXPECT_EQ(ApplicationHints().pauseMs, c.pause) << c.text;
    EXPECT_EQ(NationName(7), "Olivia");
    EXPECT_EQ(NationName(99), "Last");
    EXPECT_EQ(NationName(8), "*NO INI FILE!*");
    EXPECT_EQ(UnitClassName(0), "Rifles");
    EXPECT_EQ(UnitClassName(255), "Top");
  }
  // Hints off: no tool-tip request reaches a control.
  struct Counter : QObject {
    int tips = 0;
    // Returning false lets every event go on to the button; the filter only counts tool-tip
    // requests that get that far.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::ToolTip) ++tips;
      return false;
    }
  } counter;
  auto w = Start();
  QToolButton* commit = w->ToolButton("CommitButton");
  commit->installEventFilter(&counter);
  // One request is sent with hints off, then one with hints on, so a count of 1 means the first
  // was stopped before the button's filters saw it.
  for (bool on : {false, true}) {
    SetApplicationHints({on, 500});
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(commit, &tip);
  }
  EXPECT_EQ(counter.tips, 1);
}

TEST_F(StartUp, FindsTheDataFromTheGameFolderOrItsOwnFolder) {
  // Names on disk in another case than the editor writes them, below a
  // folder whose name is not plain ASCII.
  testenv::TempDir temp;
  const fs::path other = temp.path() / "Kriegsspiel \xc3\xa4";
  fs::create_directories(other / "Game Data" / "OOBS");
  fs::create_directories(other / "RosterWright" / "sub");
  fs::create_directories(other / "Game Data" / "Pictures");
  WriteBytes(other / "Game Data" / "OOBS" / "OBAT012.OBF", SampleOob(12));
  // The folders must come out the same whether the start is in the game folder, the editor's
  // folder or a folder below it.
  for (const fs::path& current : {other, other / "RosterWright", other / "RosterWright" / "sub"}) {
    desktop_.ClearCalls();
    // The first argument is the program's path, which fixes gExeDir with its trailing slash; the
    // second is the current folder.
    auto w = std::make_unique<TSDIAppForm>(Q(other / "RosterWright" / "rosterwright"), Q(current));
    EXPECT_EQ(gOobsDir, (other / "Game Data" / "OOBS").string()) << current;
    EXPECT_EQ(gPicturesDir, (other / "Game Data" / "Pictures").string());
    EXPECT_EQ(gExeDir, (other / "RosterWright").string() + "/");
    EXPECT_EQ(w->StatusText(), "Searching in " + Q(other / "Game Data" / "OOBS"));
    // The upper-case OBAT012.OBF is still found as nation 12, and the list selects row 11, the
    // nation number less one.
    EXPECT_TRUE(w->FileExistsFlag(12));
    EXPECT_EQ(w->KobListBox()->currentRow(), 11);
    EXPECT_TRUE(Messages().isEmpty());
  }
}

// With the game data folder removed there is exactly one message naming oobs and an empty list,
// and a double-click then loads nothing.
TEST_F(StartUp, MissingOrderOfBattleFolderIsReportedAndTheWindowOpens) {
  fs::remove_all(Game() / "game data");
  auto w = Start();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains("oobs")) << Messages()[0].toStdString();
  EXPECT_EQ(w->KobListBox()->count(), 0);
  w->KobListBoxDblClick();  // nothing to open
  EXPECT_FALSE(gObatLoaded);
}

// The three passes end the splash by a key release, a mouse press and its own timer in turn, each
// from the 3000 ms interval and 640×480 size it starts with.
TEST(Splash, EndsOnAKeyReleaseAMousePressOrItsTimer) {
  for (int way = 0; way < 3; ++way) {
    TSplash splash;
    EXPECT_EQ(splash.Timer1()->interval(), 3000);
    EXPECT_EQ(splash.size(), QSize(640, 480));
    EXPECT_TRUE(splash.Standing());
    if (way == 0) {
      QCoreApplication::postEvent(&splash,
                                  new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
    } else if (way == 1) {
      QCoreApplication::postEvent(
          &splash, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    } else {
      // Restarting the timer at 10 ms keeps the timer pass from waiting three seconds.
      splash.Timer1()->start(10);
    }
    RunSplash(splash);
    EXPECT_FALSE(splash.Standing()) << way;
  }
}

TEST_F(StartUp, AboutBoxOpensItsLinksThroughTheDesktop) {
  auto w = Start();
  TmyAboutBox* about = w->AboutBox();
  EXPECT_EQ(about->size(), QSize(454, 298));
  about->Label4Click();
  about->Label5Click();
  // Both link labels go through the desktop stub, recorded in click order.
  ASSERT_EQ(desktop_.calls().size(), 2u);
  EXPECT_EQ(desktop_.calls()[0].text, kHelpForumAddress);
  EXPECT_EQ(desktop_.calls()[1].text, kInformationAddress);
  // The zero-delay timer accepts the box as soon as the event loop turns, so About1Click returns
  // without anyone closing it.
  QTimer::singleShot(0, about, [about] { about->accept(); });
  w->About1Click();
}

}  // namespace
}  // namespace rwtest

namespace rwtest {
namespace {

// The whole program's view of the generated data folder: names from its
// settings file, the shipped nations' files listed.
TEST_F(StartUp, OpensTheSampleDataFolderAsInstalled) {
  const fs::path data = testenv::SampleDataDir();
  // The program path lies inside the sample data's rosterwright folder, as an installed copy
  // would.
  auto w = std::make_unique<TSDIAppForm>(Q(data / "rosterwright" / "rosterwright"),
                                         Q(data / "rosterwright"));
  EXPECT_EQ(gOobsDir, (data / "game data" / "oobs").string());
  for (int n : {7, 11, 12, 44}) {
    EXPECT_TRUE(w->FileExistsFlag(n)) << n;
    EXPECT_NE(NationName(static_cast<int16_t>(n)), "*NO INI FILE!*") << n;
    // Names read from the settings file must carry no carriage return, so line ends written as CR
    // LF do not leak into them.
    EXPECT_EQ(NationName(static_cast<int16_t>(n)).find('\r'), std::string::npos) << n;
  }
  EXPECT_NE(UnitClassName(1), "*NO INI FILE!*");
  Open(*w, 11);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(gCurrentNation, 11);
  // After opening nation 11, the unit nation label shows the name of the nation stored in unit 1.
  EXPECT_EQ(w->Label("UnitNationLabel")->text().toStdString(), NationName(gOobUnits[1].nation));
}

// A change stopped in the game folder's scenario or campaign folder, by
// another program, is put right at the start and told.
TEST_F(EditorTest, AStartPutsRightAChangeStoppedInTheGameFolder) {
  // Calls are cleared before each fresh start, so the joined messages handed back to the shared
  // helper come from that start alone.
  stopped::ExpectStartPutsStoppedChangesRight(dir_.path(), [this] {
    desktop_.ClearCalls();
    Start();
    return desktop_.MessageTexts().join("\n").toStdString();
  });
}

// Whatever a stranger left in the game folder's scenario, campaign or
// saved games folder (under the journal's or the lock's name, or a pipe
// under a slot's), the start ends at once, acts on nothing damaged and
// says what it found in plain, short lines.
TEST_F(EditorTest, AStartEndsAndTellsWhateverAStrangerLeftInTheGameFolder) {
  // This has the same shape as the stopped-change test, but the shared helper plants hostile files
  // and checks the start's messages within its limit.
  stopped::ExpectStartSurvivesHostileFiles(dir_.path(), [this] {
    desktop_.ClearCalls();
    Start();
    return desktop_.MessageTexts().join("\n").toStdString();
  });
}

}  // namespace
}  // namespace rwtest
