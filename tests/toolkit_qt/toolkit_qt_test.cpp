#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "formats/known_files.h"
#include "tests/support/stopped_change.h"
#include "tests/support/test_env.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/picture.h"
#include "toolkit_qt/plain_text.h"
#include "toolkit_qt/scripted_desktop.h"
#include "toolkit_qt/settings_file.h"

namespace {

namespace fs = std::filesystem;
using namespace toolkit;

TEST(NumberText, GeneralFormWithFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  } const cases[] = {
      {0.0, "0"},
      {static_cast<double>(0.05f), "0.0500000007450581"},
      {static_cast<double>(1.1f), "1.10000002384186"},
      {1.0, "1"},
      {156.0, "156"},
      {-2.5, "-2.5"},
      {1.0 / 2500 * 7, "0.0028"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {-1.5e20, "-1.5E20"},
      {2.0 / 3, "0.666666666666667"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGeneral15Std(c.value), c.text) << c.value;
}

TEST(NumberText, WholeAndRealNumbersAsEditBoxesTakeThem) {
  struct WholeCase {
    const char* text;
    std::optional<int> value;
  } const whole[] = {
      {"40", 40},   {"040", 40},   {"  7", 7},      {"-5", -5},
      {"+3", 3},    {"", {}},      {"4 0", {}},     {"7 ", {}},
      {"x1", {}},   {"1.0", {}},   {"-", {}},       {"2147483647", 2147483647},
      {"2147483648", {}},          {"-2147483648", -2147483647 - 1},
      {"+-1", {}},  {"-+1", {}},   {"--1", {}},
  };
  for (const WholeCase& c : whole) EXPECT_EQ(ParseWholeNumber(std::string_view(c.text)), c.value) << c.text;
  EXPECT_EQ(WholeNumberOr(QStringLiteral("abc"), 9), 9);

  struct RealCase {
    const char* text;
    std::optional<double> value;
  } const reals[] = {
      {"1.0", 1.0}, {" 0.05 ", 0.05}, {"-.5", -0.5}, {"+2", 2.0}, {"2E3", 2000.0},
      {"1,5", {}},  {"", {}},         {"inf", {}},   {"nan", {}}, {"1.1x", {}},
      {"+-1", {}},  {"-+1", {}},      {"++1", {}},   {"--1", {}}, {"+", {}},
      {"-", {}},    {"1E+-2", {}},
  };
  for (const RealCase& c : reals) EXPECT_EQ(ParseRealNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(SettingsFile, ReadsByKeyWithoutCaseAndWritesOneKeyInPlace) {
  testenv::TempDir dir;
  const fs::path file = dir.Write("Tool.ini", "; kept\r\n[Options]\r\nDebugText=1\r\nFileMode=0\r\nName=abc\r\n");
  const SettingsFile ini(QString::fromStdString(file.string()));
  EXPECT_TRUE(ini.ReadBool("options", "debugtext", false));
  EXPECT_FALSE(ini.ReadBool("Options", "FileMode", true));
  EXPECT_TRUE(ini.ReadBool("Options", "Missing", true));
  EXPECT_EQ(ini.ReadInt("Options", "DebugText", 5), 1);
  // A value that does not start with a number reads as the default.
  EXPECT_EQ(ini.ReadInt("Options", "Name", 5), 5);
  EXPECT_TRUE(ini.ReadBool("Options", "Name", true));
  EXPECT_EQ(ini.ReadString("OPTIONS", "name", "x"), "abc");

  ASSERT_TRUE(ini.WriteBool("options", "FILEMODE", true));
  ASSERT_TRUE(ini.WriteInt("Other", "Count", 12));
  EXPECT_EQ(testenv::FileContents(file),
            "; kept\r\n[Options]\r\nDebugText=1\r\nFileMode=1\r\nName=abc\r\n\r\n[Other]\r\nCount=12\r\n");

  const SettingsFile missing(QString::fromStdString((dir.path() / "none.ini").string()));
  EXPECT_FALSE(missing.ReadBool("Options", "DebugText", false));
  const SettingsFile unwritable(QString::fromStdString((dir.path() / "no/such/folder/x.ini").string()));
  EXPECT_FALSE(unwritable.WriteBool("Options", "DebugText", true));
}

// A folder name outside Latin-1 and a value byte above 127 both survive.
TEST(SettingsFile, AnyPathAndAnyValueByte) {
  testenv::TempDir dir;
  const fs::path file = dir.Write("D\xc3\xa9p\xc3\xb4t \xe2\x82\xac/Tool.ini", "[Names]\r\nN1=Fran\xe7\x61is\r\n");
  const SettingsFile ini(QString::fromStdString(file.string()));
  EXPECT_EQ(ini.ReadString("Names", "N1", ""), QString::fromLatin1("Fran\xe7\x61is"));
  ASSERT_TRUE(ini.WriteString("Names", "N2", QString::fromLatin1("G\xf6ta")));
  EXPECT_EQ(testenv::FileContents(file), "[Names]\r\nN1=Fran\xe7\x61is\r\nN2=G\xf6ta\r\n");
}

TEST(SettingsFile, PathBesideTheProgram) {
  EXPECT_EQ(SettingsPathBesideProgram("/opt/tools/costwright"), "/opt/tools/costwright.INI");
  EXPECT_EQ(SettingsPathBesideProgram("/opt/tools/Tool.exe"), "/opt/tools/Tool.INI");
}

TEST(Picture, DecodesJpegAndRefusesDamagedFiles) {
  const fs::path splash = testenv::SampleDataDir() / "game data/pictures/interface/splash.jpg";
  QString error;
  const QImage image = LoadJpegPicture(QString::fromStdString(splash.string()), &error);
  ASSERT_FALSE(image.isNull()) << error.toStdString();
  EXPECT_GT(image.width(), 0);
  EXPECT_TRUE(error.isEmpty());

  // Same path in another case: found through the resolver.
  std::string upper = splash.string();
  upper.replace(upper.size() - 10, 10, "SPLASH.JPG");
  EXPECT_FALSE(LoadJpegPicture(QString::fromStdString(upper)).isNull());

  testenv::TempDir dir;
  const fs::path damaged = dir.Write("not.jpg", "not a picture at all");
  EXPECT_TRUE(LoadJpegPicture(QString::fromStdString(damaged.string()), &error).isNull());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(LoadJpegPicture(QString::fromStdString((dir.path() / "none.jpg").string()), &error).isNull());
  EXPECT_FALSE(error.isEmpty());
}

TEST(Desktop, ScriptedAnswersAndRecordedCalls) {
  ScriptedDesktop scripted;
  DesktopOverride use(&scripted);
  scripted.AnswerMessage(kButtonYes);
  scripted.AnswerFile(QStringLiteral("/data/obat007.obf"));
  scripted.AnswerFile(std::nullopt);
  scripted.SetScreenSize({800, 600});

  Desktop& d = TheDesktop();
  EXPECT_EQ(d.ShowMessage(nullptr, MessageKind::Question, "Overwrite?", kButtonYes | kButtonNo), kButtonYes);
  EXPECT_EQ(d.ShowMessage(nullptr, MessageKind::Error, "Could not Load"), kButtonOk);
  FileDialogSpec spec;
  spec.title = "Select";
  EXPECT_EQ(d.ChooseOpenFile(nullptr, spec), QStringLiteral("/data/obat007.obf"));
  EXPECT_EQ(d.ChooseSaveFile(nullptr, spec), std::nullopt);
  EXPECT_TRUE(d.StartProgram("/games/tool", "/games"));
  EXPECT_TRUE(d.OpenDocument("/games/help.htm"));
  EXPECT_EQ(d.ScreenSize(), QSize(800, 600));
  EXPECT_EQ(scripted.MessageTexts(), QStringList({"Overwrite?", "Could not Load"}));
  ASSERT_EQ(scripted.calls().size(), 6u);
  EXPECT_EQ(scripted.calls()[4].kind, DesktopCall::Program);
  EXPECT_EQ(scripted.calls()[4].folder, "/games");
  EXPECT_TRUE(scripted.ScriptUsedUp());

  // A question nobody scripted is answered No and shows up.
  EXPECT_EQ(d.ShowMessage(nullptr, MessageKind::Question, "Again?", kButtonYes | kButtonNo), kButtonNo);
  EXPECT_FALSE(scripted.ScriptUsedUp());
}

TEST(Desktop, RealDesktopComesBackAndHasAScreen) {
  ScriptedDesktop scripted;
  {
    DesktopOverride use(&scripted);
    EXPECT_EQ(&TheDesktop(), &scripted);
  }
  EXPECT_NE(&TheDesktop(), &scripted);
  EXPECT_GT(TheDesktop().ScreenSize().height(), 0);
}

// A box asked while a window that stays on top is open stands above that
// window too.
TEST(Desktop, ABoxStandsAboveAWindowThatStaysOnTop) {
  QWidget main;
  main.show();
  QDialog tool(&main);
  tool.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  tool.show();
  bool seen = false, onTop = false;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    seen = box != nullptr;
    if (!box) return;
    onTop = (box->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
    box->close();
  });
  TheDesktop().ShowMessage(&main, MessageKind::Question, "Save these edits?", kButtonOk | kButtonCancel);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(onTop) << "the box opens under the window that stays on top";
}

// A box's text is shown as it is: a file name or a story a stranger's file
// held is never markup for Qt to render (a heading, a link, a picture read
// from any path).
TEST(Desktop, ABoxShowsItsTextAsPlainText) {
  QWidget main;
  main.show();
  const QString text = "<h1>Moved</h1><img src=\"/etc/hostname\">\nscenarios/<b>x</b>.dat: Permission denied";
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = box->text();
    format = box->textFormat();
    box->close();
  });
  TheDesktop().ShowMessage(&main, MessageKind::Warning, text);
  EXPECT_EQ(shown, text);
  EXPECT_EQ(format, Qt::PlainText);
}

// Labels, tool tips and window titles show a text as it is, whatever
// markup it holds: a picture named in it is never read (a pipe would hold
// the tool for ever), a link or a heading never rendered.
TEST(PlainText, LabelsToolTipsAndTitlesShowTheTextAsItIs) {
  testenv::TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "zzp").c_str(), 0644), 0);
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  const QString texts[] = {
      "<img src=\"zzp\">",
      "<img src=zzp> Rifle <b>Squad</b>",
      "<h1>Fort</h1><a href=\"http://example.com\">here</a> & <br> &amp;",
      "Plain & simple [*]",
      "Two\nlines  <i>x</i>",
  };
  QWidget window;
  window.resize(300, 200);
  window.show();
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    stopped::WithinLimit([&] {
      QLabel* label = PlainLabel(text, &window);
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      EXPECT_EQ(label->text(), text);
      label->show();
      label->adjustSize();
      label->grab();  // laid out and drawn
      label->setText(text + "!");
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a later text too";
      delete label;

      // A tool tip reads as markup whatever looks like it; handed over
      // escaped, it says the text itself.
      const QString tip = PlainToolTip(text);
      if (Qt::mightBeRichText(text)) {
        QTextDocument shown;
        shown.setHtml(tip);
        EXPECT_EQ(shown.toPlainText(), text);
      } else {
        EXPECT_EQ(tip, text);
      }
      SetPlainToolTip(&window, text);
      QHelpEvent hover(QEvent::ToolTip, QPoint(10, 10), window.mapToGlobal(QPoint(10, 10)));
      QApplication::sendEvent(&window, &hover);  // the tool tip is laid out and shown

      SetPlainWindowTitle(&window, text);
      EXPECT_EQ(window.windowHandle()->title(), text);
      return std::string();
    });
  }
  fs::current_path(previous);
}

// One unbroken line (a long path, a stranger's story with no space in it)
// wraps within the box: its text takes several lines no wider than the
// box, and every character of it is still shown.
TEST(Desktop, ABoxWrapsOneUnbrokenLine) {
  QWidget main;
  main.show();
  const QString line = "/home/player/game/scenarios/" + QString(400, 'x') + ".dat";
  int lines = 0, widest = 0, boxWidth = 0;
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      QTextLayout layout(label->text(), label->font());
      QTextOption option;
      option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(label->width());
        widest = std::max(widest, static_cast<int>(l.naturalTextWidth()));
        ++lines;
      }
      layout.endLayout();
      boxWidth = box->width();
    }
    shown = box->text();
    box->close();
  });
  TheDesktop().ShowMessage(&main, MessageKind::Warning, line);
  EXPECT_GT(lines, 2) << "wrapped";
  EXPECT_LE(widest, boxWidth);
  EXPECT_EQ(shown.remove(QChar(0x200B)), line);
}

TEST(Desktop, FilterPatternsMatchWithoutCase) {
  EXPECT_EQ(QtNameFilters("Hexmarch OB Files|obat*.obf|All Files (*.*)|*.*"),
            QStringList({"Hexmarch OB Files ([oO][bB][aA][tT]*.[oO][bB][fF])", "All Files (*.*) (*.*)"}));
  EXPECT_EQ(QtNameFilters("Pictures|*.jpg;*.lbm"), QStringList({"Pictures (*.[jJ][pP][gG] *.[lL][bB][mM])"}));
}

// A tool's dialog opens centred on the desktop the first time and, shown
// again (as a window, or as a modal dialog), exactly where it was: its
// place never comes from the frame a window manager gave it last time.
// One the user moved keeps its place; Qt's own boxes are left alone.
TEST(DialogPlace, CentredOnTheDesktopOnceThenKept) {
  QWidget owner;
  owner.setGeometry(0, 0, 300, 200);
  owner.show();
  QDialog dialog(&owner);
  dialog.resize(200, 100);
  dialog.show();
  const QRect desktop = dialog.screen()->availableGeometry();
  EXPECT_EQ(dialog.frameGeometry().center(), desktop.center());
  const QPoint first = dialog.pos();
  for (int round = 0; round < 3; ++round) {
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.pos(), first) << "shown again, round " << round;
    dialog.hide();
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    dialog.exec();
    EXPECT_EQ(dialog.pos(), first) << "modal, round " << round;
  }
  dialog.move(10, 20);  // as the user drags it
  dialog.hide();
  dialog.show();
  EXPECT_EQ(dialog.pos(), QPoint(10, 20));

  QMessageBox box(QMessageBox::Information, "t", "text", QMessageBox::Ok, &owner);
  QTimer::singleShot(0, &box, [&box] { box.accept(); });
  box.exec();
  EXPECT_TRUE(owner.frameGeometry().contains(box.frameGeometry().center()))
      << "a message box stays over its window";
}

// A desktop whose message box stays up while another program saves.
class SavedWhileAskedDesktop : public ScriptedDesktop {
 public:
  std::function<void()> meanwhile;
  MessageButton ShowMessage(QWidget* parent, MessageKind kind, const QString& text, unsigned buttons,
                            const QString& caption) override {
    if (meanwhile) meanwhile();
    return ScriptedDesktop::ShowMessage(parent, kind, text, buttons, caption);
  }
};

// The tools' question about a file another program saved: yes lets the
// save write over that file as it stood when the box went up, and no
// other: a save made while the box was open is still refused.
TEST(MayWriteOver, AYesCoversTheFileOnlyAsItStoodWhenAsked) {
  testenv::TempDir dir;
  const std::string file = (dir.path() / "obat011.obf").string();
  for (const bool savedWhileAsked : {false, true}) {
    SCOPED_TRACE(savedWhileAsked ? "saved again while asked" : "left as asked about");
    dir.Write("obat011.obf", "as loaded");
    NoteFileBytes(file, "as loaded", 9);
    dir.Write("obat011.obf", "saved by another program");
    SavedWhileAskedDesktop desktop;
    const DesktopOverride installed(&desktop);
    if (savedWhileAsked) desktop.meanwhile = [&] { dir.Write("obat011.obf", "saved by it again"); };
    desktop.AnswerMessage(kButtonYes);
    EXPECT_TRUE(MayWriteOver(nullptr, file));
    EXPECT_EQ(desktop.MessageTexts(),
              QStringList{QString::fromStdString(ChangedElsewhereQuestion("obat011.obf"))});
    std::string why;
    EXPECT_EQ(WriteKnownFile(file, "mine", 4, &why), !savedWhileAsked);
    if (savedWhileAsked) EXPECT_EQ(why, kChangedElsewhereReason);
  }
}

}  // namespace
