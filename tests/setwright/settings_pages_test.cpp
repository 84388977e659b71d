// The launcher's settings pages: what a start writes, how stored values are
// normalised, every edit reaching the file at once, the 640 rule and the
// reset to factory values.
#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "formats/winpath.h"
#include "setwright/date_dialog.h"
#include "setwright/nation_pick.h"
#include "setwright/resolution_dialog.h"
#include "tests/setwright/launcher_fixture.h"
#include "tests/support/outside_save.h"
#include "tests/support/stopped_change.h"

namespace setwrighttest {
namespace {

using toolkit::DesktopCall;
using toolkit::kButtonCancel;
using toolkit::kButtonOk;

QString Caption(const TFormGCP& w, const char* button) { return w.Button(button)->text(); }

TEST_F(LauncherTest, FirstStartCreatesTheSettingsWithTheReadDefaults) {
  CopyPictures();
  auto w = Open();
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty()) << desktop_.MessageTexts().join("|").toStdString();
  const struct {
    const char* section;
    const char* key;
    int value;
  } written[] = {
      {"Screen", "ShowIntro", 1},        {"Screen", "LaunchInFullScreen", 1},
      {"Screen", "ScreenWidth", 640},    {"Screen", "UseDXInWindows", 0},
      {"game", "TQVPlayer0", 12},        {"game", "TQVPlayer1", 11},
      {"game", "ScrollSensitivity", 12}, {"game", "ScrollSpeed", 250},
      {"game", "TQVShowIDNos", 0},       {"game", "TQVRangeCode", 1},
      {"game", "TQVShotgunpercent", 50}, {"game", "TQVInterfaceClick", 1},
      {"graphics", "Graphdelay", 40},    {"graphics", "UnitMoveDelay", 50},
  };
  for (const auto& k : written) EXPECT_EQ(ReadKey(k.section, k.key), k.value) << k.key;
  // Reading the date only selects the lists.
  EXPECT_EQ(ReadKey("game", "TQVScenarioMonth"), -999);
  EXPECT_EQ(ReadKey("game", "TQVScenarioYear"), -999);
  const std::string text = testenv::FileContents(SettingsFile());
  EXPECT_NE(text.find("[Screen]"), std::string::npos);
  EXPECT_NE(text.find("[graphics]"), std::string::npos);

  const struct {
    const char* button;
    const char* caption;
  } captions[] = {
      {"SpeedButtonVideoOnOff", "Yes"},        {"SpeedButtonLaunchMode", "Full Screen"},
      {"SpeedButtonScreenWidth", "640 x 480"}, {"SpeedButtonUseGDI", "GDI"},
      {"SpeedButtonTQVShowIDNos", "No"},       {"SpeedButtonTQVRangeCode", "Metres"},
      {"SpeedButtonInterfaceClick", "On"},     {"SpeedButtonYrMonth", "June 1967"},
      {"SpeedButtonPlayerOne", "Unused"},      {"SpeedButtonPlayerTwo", "Unused"},
  };
  for (const auto& c : captions) EXPECT_EQ(Caption(*w, c.button), c.caption) << c.button;
  EXPECT_EQ(w->Edit("EditScrollSpeed")->text(), "250");
  EXPECT_EQ(w->windowTitle(), "Hexmarch Game Options");
  EXPECT_EQ(w->size(), QSize(607, 423));
  EXPECT_EQ(w->PageControl1()->currentIndex(), 0);
  EXPECT_EQ(w->PageControl1()->tabText(2), "Utilities");
  // For a person to look at: the Main and Misc pages.
  w->show();
  EXPECT_TRUE(w->grab().save(Q(testenv::ArtefactsDir() / "setwright_main.png")));
  w->PageControl1()->setCurrentIndex(1);
  EXPECT_TRUE(w->grab().save(Q(testenv::ArtefactsDir() / "setwright_misc.png")));
}

TEST_F(LauncherTest, StoredValuesAreNormalisedAndTheRestOfTheFileKept) {
  CopyPictures();
  CopyEditorSettings();
  dir_.Write(
      "game data/Voskgame.ini",
      "; the game's own comment\r\n"
      "[GRAPHICS]\r\nUnitMoveDelay=99999\r\nShellExpDelay=25\r\nGraphdelay=-5\r\n"
      "[Screen]\r\nScreenWidth=700\r\nLaunchInFullScreen=0\r\nUseDXInWindows=7\r\n"
      "[Debug]\r\nFLAGCheatOn=1\r\n"
      "[Game]\r\nTQVRangeCode=5\r\nTQVPlayer0=95\r\nTQVPlayer1=0\r\nScrollSensitivity=150\r\n"
      "ScrollSpeed=fast\r\nTQVShotgunpercent=30 "
      "percent\r\nTQVScenarioMonth=13\r\nTQVScenarioYear=80\r\n"
      "AIAdjustPercent=3\r\n");
  auto w = Open();
  const struct {
    const char* section;
    const char* key;
    int value;
  } written[] = {
      {"Screen", "ScreenWidth", 640},   // not one of the six widths
      {"Screen", "UseDXInWindows", 1},  // booleans are written as 0 and 1
      {"Screen", "LaunchInFullScreen", 0}, {"game", "TQVRangeCode", 5},         // written as held
      {"game", "TQVPlayer0", 95},                                               // written as held
      {"game", "TQVPlayer1", 0},           {"game", "ScrollSensitivity", 100},  // clamped
      {"game", "ScrollSpeed", 250},       // not a number: the read default
      {"game", "TQVShotgunpercent", 50},  // not a whole number either
      {"game", "TQVScenarioMonth", 13},   // never written at start
      {"graphics", "Graphdelay", 0},       {"graphics", "UnitMoveDelay", 32000},
      {"graphics", "ShellExpDelay", 25},  // other keys stay
      {"Debug", "FLAGCheatOn", 1},         {"game", "AIAdjustPercent", 3},
  };
  for (const auto& k : written) EXPECT_EQ(ReadKey(k.section, k.key), k.value) << k.key;
  const std::string text = testenv::FileContents(SettingsFile());
  EXPECT_EQ(text.rfind("; the game's own comment\r\n[GRAPHICS]\r\n", 0), 0u) << text;
  EXPECT_EQ(text.find("[graphics]"), std::string::npos)
      << "sections are matched without regard to case";

  EXPECT_EQ(Caption(*w, "SpeedButtonScreenWidth"), "640 x 480");
  EXPECT_EQ(Caption(*w, "SpeedButtonTQVRangeCode"), "Hexes");
  EXPECT_EQ(Caption(*w, "SpeedButtonLaunchMode"), "Windowed");
  // A nation beyond the table (95 is taken as 91) has no name; 0 shows the
  // first.
  EXPECT_EQ(Caption(*w, "SpeedButtonPlayerOne"), "");
  EXPECT_EQ(Caption(*w, "SpeedButtonPlayerTwo"), "Coristan");
  const struct {
    int nation;
    const char* shown;
  } players[] = {{90, "Pelania"}, {91, ""}, {200, ""}, {-4, "Coristan"}, {1, "Coristan"}};
  for (const auto& p : players) {
    w->ShowPlayerNation(1, p.nation);
    EXPECT_EQ(Caption(*w, "SpeedButtonPlayerOne"), p.shown) << p.nation;
  }
  // A month outside the list selects none: only a blank and the year.
  EXPECT_EQ(Caption(*w, "SpeedButtonYrMonth"), " 1980");
  EXPECT_EQ(w->Edit("EditScrollSensitivity")->text(), "100");
  EXPECT_EQ(w->Edit("EditUnitMoveDelay")->text(), "32000");

  // A width below 640 is raised before it is applied.
  dir_.Write("game data/Voskgame.ini", "[Screen]\nScreenWidth=300\n");
  w = Open();
  EXPECT_EQ(ReadKey("Screen", "ScreenWidth"), 640);
}

TEST_F(LauncherTest, EveryEditReachesTheFileAtOnceWithItsClamp) {
  CopyPictures();
  auto w = Open();
  const struct {
    const char* edit;
    const char* section;
    const char* key;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"EditScrollSensitivity", "game", "ScrollSensitivity", "150", "100"},
      {"EditScrollSensitivity", "game", "ScrollSensitivity", "7", "7"},
      {"EditScrollSensitivity", "game", "ScrollSensitivity", "7x",
       "7"},  // not a number: the previous value
      {"EditScrollSensitivity", "game", "ScrollSensitivity", "", "7"},
      {"EditScrollSpeed", "game", "ScrollSpeed", "-3", "0"},
      {"EditScrollSpeed", "game", "ScrollSpeed", "40000", "32000"},
      {"EditShotgun", "game", "TQVShotgunpercent", "101", "100"},
      {"EditGraphdelay", "graphics", "Graphdelay", "0", "0"},
      {"EditUnitMoveDelay", "graphics", "UnitMoveDelay", "99999999999", "50"},
  };
  for (const auto& c : cases) {
    w->Edit(c.edit)->setText(c.typed);
    EXPECT_EQ(w->Edit(c.edit)->text(), c.shown) << c.edit << " " << c.typed;
    EXPECT_EQ(ReadKey(c.section, c.key), QString(c.shown).toInt()) << c.edit << " " << c.typed;
  }
  // Keystroke by keystroke: every key is written.
  QLineEdit* edit = w->Edit("EditShotgun");
  edit->clear();
  EXPECT_EQ(edit->text(), "100");
  edit->selectAll();
  QTest::keyClicks(edit, "3");
  EXPECT_EQ(ReadKey("game", "TQVShotgunpercent"), 3);
  QTest::keyClicks(edit, "5");
  EXPECT_EQ(ReadKey("game", "TQVShotgunpercent"), 35);
  QTest::keyClicks(edit, "q");
  EXPECT_EQ(edit->text(), "35");
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

TEST_F(LauncherTest, TogglesAndTheRangeCodeCycle) {
  CopyPictures();
  dir_.Write("game data/Voskgame.ini", "[game]\nTQVRangeCode=7\n");
  auto w = Open();
  const struct {
    const char* button;
    const char* section;
    const char* key;
    const char* before;
    const char* after;
  } toggles[] = {
      {"SpeedButtonVideoOnOff", "Screen", "ShowIntro", "Yes", "No"},
      {"SpeedButtonLaunchMode", "Screen", "LaunchInFullScreen", "Full Screen", "Windowed"},
      {"SpeedButtonUseGDI", "Screen", "UseDXInWindows", "GDI", "DirectX"},
      {"SpeedButtonTQVShowIDNos", "game", "TQVShowIDNos", "No", "Yes"},
      {"SpeedButtonInterfaceClick", "game", "TQVInterfaceClick", "On", "Off"},
  };
  for (const auto& t : toggles) {
    QPushButton* button = w->Button(t.button);
    const int stored = ReadKey(t.section, t.key);
    EXPECT_EQ(button->text(), t.before);
    button->click();
    EXPECT_EQ(button->text(), t.after) << t.button;
    EXPECT_EQ(ReadKey(t.section, t.key), 1 - stored) << t.button;
    button->click();
    EXPECT_EQ(ReadKey(t.section, t.key), stored) << t.button;
  }
  // A held 7 wraps to 0 on the first click.
  QPushButton* range = w->Button("SpeedButtonTQVRangeCode");
  EXPECT_EQ(range->text(), "Hexes");
  for (const auto& [caption, code] :
       {std::pair{"Yards", 0}, {"Metres", 1}, {"Hexes", 2}, {"Yards", 0}}) {
    range->click();
    EXPECT_EQ(range->text(), caption);
    EXPECT_EQ(ReadKey("game", "TQVRangeCode"), code);
  }
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

TEST_F(LauncherTest, ADesktopOf640PixelsOnlyRunsFullScreenAt640) {
  CopyPictures();
  const QString rule = "640 screen can only be set to \n 640 wide full-screen mode";
  desktop_.SetScreenSize({640, 480});
  dir_.Write("game data/Voskgame.ini", "[Screen]\nLaunchInFullScreen=1\nScreenWidth=640\n");
  // Full screen is applied before the width is read, so every start says it once.
  auto w = Open();
  ASSERT_EQ(desktop_.MessageTexts(), QStringList{rule});
  EXPECT_EQ(desktop_.calls()[0].caption, "Information");
  EXPECT_EQ(desktop_.calls()[0].buttons, static_cast<unsigned>(kButtonOk));
  EXPECT_EQ(ReadKey("Screen", "LaunchInFullScreen"), 1);
  EXPECT_EQ(ReadKey("Screen", "ScreenWidth"), 640);

  desktop_.ClearCalls();
  w->Button("SpeedButtonLaunchMode")->click();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{rule});
  EXPECT_EQ(Caption(*w, "SpeedButtonLaunchMode"), "Full Screen");
  EXPECT_EQ(ReadKey("Screen", "LaunchInFullScreen"), 1);

  desktop_.ClearCalls();
  modal_.Then([](QDialog& d) {
    auto& res = static_cast<TFormChooseResolution&>(d);
    res.RadioButton(3)->click();
    res.findChild<QPushButton*>("ButtonOK")->click();
    return d.result();
  });
  w->Button("SpeedButtonScreenWidth")->click();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{rule});
  EXPECT_EQ(Caption(*w, "SpeedButtonScreenWidth"), "640 x 480");
  EXPECT_EQ(ReadKey("Screen", "ScreenWidth"), 640);

  // Nothing to change: no message on leaving.
  desktop_.ClearCalls();
  w->ActionExitExecute();
  EXPECT_TRUE(w->Closed());
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());

  // Any other desktop leaves the choice alone.
  desktop_.SetScreenSize({641, 480});
  desktop_.ClearCalls();
  w = Open();
  w->Button("SpeedButtonLaunchMode")->click();
  EXPECT_EQ(ReadKey("Screen", "LaunchInFullScreen"), 0);
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

TEST_F(LauncherTest, ResetWritesTheFactoryValuesAndReadsThemAgain) {
  CopyPictures();
  auto w = Open();
  w->Edit("EditScrollSpeed")->setText("900");
  w->Button("SpeedButtonTQVShowIDNos")->click();

  desktop_.AnswerMessage(kButtonCancel);
  w->ActionSetDefaultsExecute();
  EXPECT_EQ(desktop_.calls().back().text, "Do you want to apply the Factory Default Settings?");
  EXPECT_EQ(desktop_.calls().back().caption, "Reset");
  EXPECT_EQ(desktop_.calls().back().buttons, static_cast<unsigned>(kButtonOk | kButtonCancel));
  EXPECT_EQ(ReadKey("game", "ScrollSpeed"), 900);

  desktop_.AnswerMessage(kButtonOk);
  w->ActionSetDefaultsExecute();
  const struct {
    const char* section;
    const char* key;
    int value;
  } factory[] = {
      {"Screen", "ScreenWidth", 800},    {"Screen", "UseDXInWindows", 1},
      {"game", "ScrollSpeed", 250},      {"game", "TQVShowIDNos", 0},
      {"game", "TQVScenarioMonth", 6},   {"game", "TQVScenarioYear", 67},
      {"graphics", "UnitMoveDelay", 50},
  };
  for (const auto& k : factory) EXPECT_EQ(ReadKey(k.section, k.key), k.value) << k.key;
  EXPECT_EQ(Caption(*w, "SpeedButtonScreenWidth"), "800 x 600");
  EXPECT_EQ(Caption(*w, "SpeedButtonUseGDI"), "DirectX");
  EXPECT_EQ(Caption(*w, "SpeedButtonTQVShowIDNos"), "No");
  EXPECT_EQ(w->Edit("EditScrollSpeed")->text(), "250");
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

TEST_F(LauncherTest, MissingPicturesAreReportedAndTheSettingsStillRead) {
  CopyPictures();
  const fs::path pictures = Game() / "game data" / "pictures" / "interface";
  fs::remove(pictures / "MCPPic2.jpg");
  dir_.Write("game data/pictures/interface/MCPPic3.jpg", "not a picture");
  // A pipe is no picture either, and holds no start.
  fs::remove(pictures / "MCPPic.jpg");
  ASSERT_EQ(::mkfifo((pictures / "MCPPic.jpg").c_str(), 0644), 0);
  dir_.Write("game data/Voskgame.ini", "[game]\nScrollSpeed=300\n");
  std::unique_ptr<TFormGCP> w;
  stopped::WithinLimit([&] {
    w = Open();
    return std::string();
  });
  const QStringList messages = desktop_.MessageTexts();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("MCPPic.jpg")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("MCPPic2.jpg")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("MCPPic3.jpg")) << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains("MCPPic1.jpg"));
  EXPECT_EQ(desktop_.calls()[0].messageKind, toolkit::MessageKind::Error);
  // Start-up went on: the values are read, shown and written back.
  EXPECT_EQ(w->Edit("EditScrollSpeed")->text(), "300");
  EXPECT_EQ(Caption(*w, "SpeedButtonYrMonth"), "June 1967");
  EXPECT_EQ(ReadKey("graphics", "Graphdelay"), 40);
  w->Button("SpeedButtonTQVShowIDNos")->click();
  EXPECT_EQ(ReadKey("game", "TQVShowIDNos"), 1);
  EXPECT_EQ(ReadKey("game", "ScrollSpeed"), 300);
}

TEST_F(LauncherTest, ASettingsFileThatCannotBeWrittenIsReportedOncePerAction) {
  CopyPictures();
  // A folder in the file's place: reads find nothing, writes fail.
  fs::create_directories(SettingsFile());
  auto w = Open();
  ASSERT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_TRUE(desktop_.MessageTexts()[0].contains("Voskgame.ini"));
  // The controls still show what was read.
  EXPECT_EQ(Caption(*w, "SpeedButtonScreenWidth"), "640 x 480");
  EXPECT_EQ(w->Edit("EditGraphdelay")->text(), "40");
  desktop_.ClearCalls();
  const QString before = Caption(*w, "SpeedButtonVideoOnOff");
  w->Button("SpeedButtonVideoOnOff")->click();
  EXPECT_EQ(desktop_.MessageTexts().size(), 1);
  // The switch shows what the game will read, not the refused value.
  EXPECT_EQ(Caption(*w, "SpeedButtonVideoOnOff"), before);
}

// A settings file its owner made read-only is not replaced: the launcher
// says so as for any other write failure, and the file stays as it was.
TEST_F(LauncherTest, AReadOnlySettingsFileIsReportedAndKept) {
  CopyPictures();
  dir_.Write("game data/Voskgame.ini", "[Screen]\nShowIntro=0\n");
  fs::permissions(SettingsFile(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto w = Open();
  ASSERT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_TRUE(desktop_.MessageTexts()[0].contains("Voskgame.ini"));
  EXPECT_EQ(Caption(*w, "SpeedButtonVideoOnOff"), "No");
  EXPECT_EQ(testenv::FileContents(SettingsFile()), "[Screen]\nShowIntro=0\n");
}


// A settings file the launcher could not read (larger than any settings
// file) is not written over: the box says why, not only that it could not
// be written, and the file stays as it stands.
TEST_F(LauncherTest, ASettingsFileThatWasNotReadIsToldWithItsReasonAndKept) {
  CopyPictures();
  dir_.Write("game data/Voskgame.ini", "[Screen]\nShowIntro=0\n");
  fs::resize_file(SettingsFile(), kLargestSettingsFile + 1);
  auto w = Open();
  ASSERT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_TRUE(desktop_.MessageTexts()[0].contains("Voskgame.ini"));
  EXPECT_TRUE(desktop_.MessageTexts()[0].contains(QString::fromStdString(TooLargeReason(kLargestSettingsFile))))
      << desktop_.MessageTexts()[0].toStdString();
  EXPECT_EQ(fs::file_size(SettingsFile()), kLargestSettingsFile + 1);
}

// With a read-only settings file, typing into a number field says so once,
// not at every keystroke, and the field shows what the file holds rather
// than a value that was never stored.
TEST_F(LauncherTest, TypingIntoANumberOfAReadOnlyFileSaysSoOnceAndShowsTheStoredValue) {
  CopyPictures();
  dir_.Write("game data/Voskgame.ini", "[graphics]\nGraphdelay=40\n");
  fs::permissions(SettingsFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto w = Open();
  desktop_.ClearCalls();
  QLineEdit* edit = w->Edit("EditGraphdelay");
  edit->setFocus();
  for (const char* typed : {"401", "4012", "40123"}) {
    edit->setText(typed);
    EXPECT_EQ(edit->text(), "40") << typed;
  }
  EXPECT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_EQ(testenv::FileContents(SettingsFile()), "[graphics]\nGraphdelay=40\n");
  // A toggle the file refuses shows what the file holds as well.
  desktop_.ClearCalls();
  const QString before = Caption(*w, "SpeedButtonVideoOnOff");
  w->Button("SpeedButtonVideoOnOff")->click();
  EXPECT_EQ(Caption(*w, "SpeedButtonVideoOnOff"), before);
  EXPECT_EQ(desktop_.MessageTexts().size(), 1);
}

}  // namespace
}  // namespace setwrighttest

namespace setwrighttest {
namespace {

// Each edit writes its one key into the settings file as it stands on disk,
// not a copy of what was read at the start: what another program (the game,
// another copy of this one) saved in the file since is kept, even where the
// file kept its size and time.
TEST_F(LauncherTest, AnEditKeepsWhatAnotherProgramSavedInTheFileSince) {
  CopyPictures();
  dir_.Write("game data/Voskgame.ini", "[game]\nScrollSpeed=300\nTQVShotgunpercent=50\n");
  auto w = Open();
  const std::string before = testenv::FileContents(SettingsFile());
  std::string theirs = before;
  const size_t at = theirs.find("300");
  ASSERT_NE(at, std::string::npos);
  theirs.replace(at, 3, "301");
  testenv::SaveAsAnotherProgram(SettingsFile(), theirs);

  for (const char* typed : {"35", "36"}) {
    w->Edit("EditShotgun")->setText(typed);
    EXPECT_EQ(ReadKey("game", "TQVShotgunpercent"), QString(typed).toInt());
    EXPECT_EQ(ReadKey("game", "ScrollSpeed"), 301);
  }
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

}  // namespace
}  // namespace setwrighttest
