// The launch buttons: each starts its program or opens its page, folder or
// web address through the desktop; "Play Hexmarch" starts the game in the
// game folder and closes the launcher, unless the game is missing.
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include "tests/setwright/launcher_fixture.h"
#include "tests/support/stopped_change.h"

namespace setwrighttest {
namespace {

using toolkit::DesktopCall;

TEST_F(LauncherTest, EveryButtonStartsOrOpensItsTarget) {
  CopyPictures();
  // Installed with names in another case: found all the same.
  dir_.Write("Rosterwright/Rosterwright", "");
  dir_.Write("game data/oobs/costwright", "");
  dir_.Write("Game Notes/HexmarchGuide.htm", "");
  fs::create_directories(Game() / "PBEM Games");
  fs::create_directories(Game() / "Tournaments");
  auto w = Open();
  const QString game = Q(Game());
  const struct {
    const char* button;
    const char* caption;
    DesktopCall::Kind kind;
    QString target;
  } cases[] = {
      {"ActionrunRosterwright", "Rosterwright OOB Editor", DesktopCall::Program,
       game + "/Rosterwright/Rosterwright"},
      {"ActionRunMapViewer", "OOB Cost Calculator Utility", DesktopCall::Program,
       game + "/game data/oobs/costwright"},
      {"ActionRunMapEditor", "Extended Map Editor", DesktopCall::Program, game + "/mapwright"},
      {"Actionrunscenwright", "Scenwright Scenario Editor", DesktopCall::Program,
       game + "/scenwright"},
      {"ActionRunCampwright", "Campwright Campaign Editor", DesktopCall::Program,
       game + "/campwright"},
      {"ActionOpenPBEMDir", "PBEM Games", DesktopCall::Document, game + "/PBEM Games"},
      {"ActionOpenTourneyGames", "Tournament Games", DesktopCall::Document, game + "/Tournaments"},
      {"ActionGameGuide", "Game Manual", DesktopCall::Document,
       game + "/Game Notes/HexmarchGuide.htm"},
      {"ActionRosterwrightHelp", "Rosterwright Help", DesktopCall::Document,
       game + "/Rosterwright/rwhxmhelp.htm"},
      {"ActionTQVOSKHome", "Voskworks Home Page", DesktopCall::Document,
       "https://voskworks.example/"},
      {"ActionBrisanceHome", "Brisance Games Home Page", DesktopCall::Document,
       "https://brisance.example/"},
      {"ActionYahooGroup", "Discussion Group", DesktopCall::Document,
       "https://brisance.example/forum/"},
  };
  for (const auto& c : cases) {
    desktop_.ClearCalls();
    QPushButton* button = w->Button(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    EXPECT_EQ(button->text(), c.caption);
    button->click();
    ASSERT_EQ(desktop_.calls().size(), 1u) << c.button;
    const DesktopCall& call = desktop_.calls()[0];
    EXPECT_EQ(call.kind, c.kind) << c.button;
    EXPECT_EQ(call.text, c.target) << c.button;
    if (c.kind == DesktopCall::Program) {
      EXPECT_EQ(call.folder, game) << c.button;
    }
    EXPECT_FALSE(w->Closed()) << c.button;
  }
  EXPECT_FALSE(w->RunLaunchAction("NoSuchAction"));
  // For a person to look at: the two pages of buttons.
  w->show();
  for (const auto& [page, file] :
       {std::pair{2, "setwright_utilities.png"}, {3, "setwright_help.png"}}) {
    w->PageControl1()->setCurrentIndex(page);
    EXPECT_TRUE(w->grab().save(Q(testenv::ArtefactsDir() / file)));
  }
}

TEST_F(LauncherTest, PlayStartsTheGameInTheGameFolderAndCloses) {
  CopyPictures();
  const QString before = QDir::currentPath();
  auto w = Open();
  w->show();
  // Without the game the launcher says so and stays open.
  w->Button("ButtonPlay")->click();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].kind, DesktopCall::Message);
  EXPECT_TRUE(desktop_.calls()[0].text.contains(Q(Game() / "hexmarch")))
      << desktop_.calls()[0].text.toStdString();
  EXPECT_FALSE(w->Closed());
  EXPECT_TRUE(w->isVisible());

  // A game the desktop cannot start is no better.
  dir_.Write("hexmarch", "");
  desktop_.ClearCalls();
  desktop_.SetStartResult(false);
  w->Button("ButtonPlay")->click();
  ASSERT_EQ(desktop_.calls().size(), 2u);
  EXPECT_EQ(desktop_.calls()[1].kind, DesktopCall::Message);
  EXPECT_TRUE(w->isVisible());

  desktop_.ClearCalls();
  desktop_.SetStartResult(true);
  w->Button("ButtonPlay")->click();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].kind, DesktopCall::Program);
  EXPECT_EQ(desktop_.calls()[0].text, Q(Game() / "hexmarch"));
  EXPECT_EQ(desktop_.calls()[0].folder, Q(Game()));
  EXPECT_EQ(QDir::currentPath(), Q(fs::canonical(Game())));
  EXPECT_TRUE(w->Closed());
  EXPECT_FALSE(w->isVisible());
  QDir::setCurrent(before);
}

TEST_F(LauncherTest, ExitClosesTheLauncher) {
  CopyPictures();
  auto w = Open();
  w->show();
  w->Button("ButtonExit")->click();
  EXPECT_TRUE(w->Closed());
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(desktop_.calls().empty());
}

// A change stopped in the game folder's scenario or campaign folder by
// another program is put right at the launcher's start and told.
TEST_F(LauncherTest, AStartPutsRightAChangeStoppedInTheGameFolder) {
  CopyPictures();
  stopped::ExpectStartPutsStoppedChangesRight(Game(), [this] { return Restart(); });
}

// Whatever a stranger left in the game folder's scenario, campaign or
// saved games folder (under the journal's or the lock's name, or a pipe
// under a slot's), the start ends at once, acts on nothing damaged and
// says what it found in plain, short lines.
TEST_F(LauncherTest, AStartEndsAndTellsWhateverAStrangerLeftInTheGameFolder) {
  CopyPictures();
  stopped::ExpectStartSurvivesHostileFiles(Game(), [this] { return Restart(); });
}

}  // namespace
}  // namespace setwrighttest
