/*
 * Builds and runs the launcher's main window: four picture pages of buttons and numeric edits that
 * show and edit sixteen keys of the game's settings file. value_ holds each key's current value;
 * the Apply helpers and StoreBattleDate set a control's text and write its key at once through
 * WriteKey, so the file follows each click or keystroke. Each user action opens an OperationScope,
 * so a refusing file is reported once, and a refused write puts the control back to what the file
 * holds. The constructor must set gExeFolder, build the controls and read nation names before
 * ReadSettings fills the controls.
 */
#include "setwright/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

#include "setwright/date_dialog.h"
#include "setwright/globals.h"
#include "setwright/launcher_keys.h"
#include "setwright/nation_pick.h"
#include "setwright/oob_manager.h"
#include "setwright/resolution_dialog.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/modal.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/picture.h"
#include "toolkit_qt/plain_text.h"

using toolkit::kButtonCancel;
using toolkit::kButtonOk;
using toolkit::MessageKind;
using toolkit::TheDesktop;

// A failed write is reported once per user action: the file that refused
// one key refuses the next as well.
class OperationScope {
 public:
  // Only the outermost scope clears the shown-error flag, so nested scopes (a click handler that
  // calls ReadSettings, say) share one report; operationDepth_ counts the open scopes.
  explicit OperationScope(TFormGCP* w) : w_(w) {
    if (w_->operationDepth_++ == 0) w_->writeErrorShown_ = false;
  }
  ~OperationScope() { --w_->operationDepth_; }
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;

 private:
  TFormGCP* w_;
};

namespace {

// A page that shows its picture centred and filling it, under its controls.
class PicturePage : public QWidget {
 public:
  explicit PicturePage(QWidget* parent) : QWidget(parent) {}
  void SetPicture(const QImage& image) {
    picture_ = image;
    update();
  }

 protected:
  // Scaling with KeepAspectRatioByExpanding makes the picture cover the whole page; it is centred
  // and the overflow is cropped. Example: an 800x600 picture on a 600x400 page scales to 600x450
  // and is drawn at (0, -25).
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(40, 48, 40));
    if (picture_.isNull()) return;
    const QImage scaled =
        picture_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawImage((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
  }

 private:
  QImage picture_;
};

// Captions of a two-state button: on for a stored value of 1, off for 0.
struct ToggleText {
  LauncherKey key;
  const char* name;
  const char* on;
  const char* off;
  const char* hint;
};

const ToggleText kToggles[] = {
    {kShowIntro, "SpeedButtonVideoOnOff", "Yes", "No", "Show the introductory screen"},
    {kLaunchInFullScreen, "SpeedButtonLaunchMode", "Full Screen", "Windowed",
     "Choose Full Screen or Windowed Mode"},
    {kUseDXInWindows, "SpeedButtonUseGDI", "DirectX", "GDI",
     "Use DirectX or GDI Graphics when in Windowed Mode"},
    {kShowIDNos, "SpeedButtonTQVShowIDNos", "Yes", "No",
     "This Game Debug Setting shows unit and formation IDs (Useful for error reporting)"},
    {kInterfaceClick, "SpeedButtonInterfaceClick", "On", "Off",
     "When game sound is ON, Allow mouse click sound"},
};

// Searches kToggles in order and returns null for a key that has no toggle text, so callers pass
// only the five toggle keys.
const ToggleText* ToggleOf(int key) {
  for (const ToggleText& t : kToggles)
    if (t.key == key) return &t;
  return nullptr;
}

// Looks the width up among the six listed widths; a width not in the list gets the first caption.
QString WidthCaption(int width) {
  for (int i = 0; i < 6; ++i)
    if (kScreenWidths[i] == width) return kScreenWidthCaptions[i];
  return kScreenWidthCaptions[0];
}

// True only for a width in kScreenWidths; ApplyScreenWidth replaces any other width by 640.
bool IsScreenWidth(int width) {
  return std::find(std::begin(kScreenWidths), std::end(kScreenWidths), width) !=
         std::end(kScreenWidths);
}

// With w 0 the label takes the size of its text; with w above 0 the width is fixed to w both
// before and after adjustSize, so only the height follows the text.
QLabel* PageLabel(QWidget* page, const QString& text, int x, int y, int w = 0) {
  auto* label = toolkit::PlainLabel(text, page);
  label->setStyleSheet(
      "QLabel { color: white; font-weight: bold; background: rgba(0, 0, 0, 140); padding: 2px 4px; "
      "}");
  label->move(x, y);
  if (w > 0) label->setFixedWidth(w);
  label->adjustSize();
  if (w > 0) label->setFixedWidth(w);
  return label;
}

// The object name lets Button find the button later; h defaults to 26 pixels.
QPushButton* PageButton(QWidget* page, const char* name, const QString& caption,
                        const QString& hint, int x, int y, int w, int h = 26) {
  auto* button = new QPushButton(caption, page);
  button->setObjectName(name);
  toolkit::SetPlainToolTip(button, hint);
  button->setGeometry(x, y, w, h);
  return button;
}

}  // namespace

namespace {

// The five keys shown as text edits; ApplyNumeric clamps each to its key's low and high. These are
// the only keys that reach the default branch of ApplyKey.
const struct {
  LauncherKey key;
  const char* name;
  const char* label;
  const char* unit;
  const char* hint;
} kEdits[] = {
    {kScrollSensitivity, "EditScrollSensitivity", "Map Scroll Sensitivity Zone", "Pixels",
     "Mouse Map Scroll Sensitivity in pixels from map edge (0=no mouse scrolling)"},
    {kScrollSpeed, "EditScrollSpeed", "Scroll Speed", "Milliseconds",
     "Scroll speed delay (0 is fastest scroll)"},
    {kShotgunPercent, "EditShotgun", "Shotgun V-Hex%", "",
     "Chance the Game uses the Shotgun V-hex pattern (0=none)"},
    {kGraphDelay, "EditGraphdelay", "Graphics Delay", "Milliseconds",
     "Minimum wait between screen frames (o is fastest) In Milliseconds. use larger numbers to "
     "slow fast CPUS"},
    {kUnitMoveDelay, "EditUnitMoveDelay", "Unit Move Delay", "Milliseconds",
     "How much to wait per hex a unit moves (Milliseconds) in multi-hex moves"},
};

}  // namespace

// settings_ starts with an empty path because the real path needs gExeFolder, which is set from
// the program path a few lines below.
TFormGCP::TFormGCP(const QString& programPath, QWidget* parent)
    : QWidget(parent), settings_(QString()) {
  // One scope covers the whole start, so reading all keys and writing them back reports a refusing
  // file at most once.
  OperationScope scope(this);
  nationPick_ = new TFormNationPick(this);
  pickDate_ = new TFormPickDate(this);
  // Years 46 to 120 give 75 entries, 1946 to 2020; entry i is year 46 + i, the offset ApplyKey and
  // StoreBattleDate rely on.
  for (int year = kFirstBattleYear; year <= kLastBattleYear; ++year)
    pickDate_->ComboBoxYear()->addItem(QString::number(1900 + year));
  gExeFolder = QFileInfo(programPath).absolutePath();
  // Must follow the gExeFolder assignment, because ExePath joins onto it.
  settings_ = toolkit::SettingsFile(ExePath("\\game data\\Voskgame.ini"));
  // The controls must exist before ReadSettings sets their captions and edits.
  BuildWindow();
  oobManager_ = new TFormOOBManager(this);
  // A picture that cannot be shown is reported; the settings are still
  // read, or every field would stay 0 and the next edit would write zeros.
  LoadPictures();
  // Nation names are read before the settings, so ApplyPlayer has names to caption the player
  // buttons with.
  ReadNationNames();
  ReadSettings();
  pages_->setCurrentIndex(0);
  toolkit::RecoverStoppedChanges(this, gExeFolder.toLocal8Bit().toStdString());
}

TFormGCP::~TFormGCP() = default;

void TFormGCP::BuildWindow() {
  setWindowTitle("Hexmarch Game Options");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // The window has a fixed 607x423 size and is centred on the screen; on a 1024x768 screen it
  // moves to (208, 172), with integer division dropping the half pixel.
  setFixedSize(607, 423);
  const QSize screen = TheDesktop().ScreenSize();
  move((screen.width() - width()) / 2, (screen.height() - height()) / 2);

  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl1");
  pages_->setGeometry(0, 0, 607, 423);
  // pageWidgets_ follows the tab order: 0 Main, 1 Misc, 2 Utilities, 3 Help. LoadPictures and
  // BuildLaunchButtons index it that way.
  const char* const titles[4] = {"Main", "Misc", "Utilities", "Help"};
  for (int i = 0; i < 4; ++i) {
    pageWidgets_[static_cast<size_t>(i)] = new PicturePage(pages_);
    pages_->addTab(pageWidgets_[static_cast<size_t>(i)], titles[i]);
  }

  // Main.
  QWidget* main = pageWidgets_[0];
  PageLabel(main, "Show Introduction", 30, 30, 180);
  PageLabel(main, "Game Mode", 30, 75, 180);
  PageLabel(main, "Screen/Window Size", 30, 120, 180);
  PageLabel(main, "Default Battle Pairing", 30, 165, 180);
  PageLabel(main, "Battle Date", 30, 210, 180);
  // Toggle buttons start without a caption; ApplyToggle sets it when ReadSettings runs.
  auto toggle = [this](QWidget* page, LauncherKey key, int x, int y, int w) {
    const ToggleText* t = ToggleOf(key);
    buttonOf_[key] = PageButton(page, t->name, "", t->hint, x, y, w);
  };
  toggle(main, kShowIntro, 230, 27, 130);
  toggle(main, kLaunchInFullScreen, 230, 72, 130);
  toggle(main, kUseDXInWindows, 370, 72, 130);
  buttonOf_[kScreenWidth] =
      PageButton(main, "SpeedButtonScreenWidth", "", "Choose  the Display size", 230, 117, 130);
  playerOne_ = PageButton(main, "SpeedButtonPlayerOne", "", "Select Player One", 230, 162, 150);
  PageLabel(main, "V", 386, 165);
  playerTwo_ = PageButton(main, "SpeedButtonPlayerTwo", "", "Select Player Two", 410, 162, 150);
  battleDate_ = PageButton(main, "SpeedButtonYrMonth", "", "Select the Battle Date", 230, 207, 150);
  QPushButton* play = PageButton(main, "ButtonPlay", "Play Hexmarch", "", 70, 290, 210, 50);
  QPushButton* exit = PageButton(main, "ButtonExit", "Exit", "", 320, 290, 210, 50);
  connect(buttonOf_[kShowIntro], &QPushButton::clicked, this,
          [this] { SpeedButtonVideoOnOffClick(); });
  connect(buttonOf_[kLaunchInFullScreen], &QPushButton::clicked, this,
          [this] { SpeedButtonLaunchModeClick(); });
  connect(buttonOf_[kUseDXInWindows], &QPushButton::clicked, this,
          [this] { SpeedButtonUseGDIClick(); });
  connect(buttonOf_[kScreenWidth], &QPushButton::clicked, this,
          [this] { SpeedButtonScreenWidthClick(); });
  connect(playerOne_, &QPushButton::clicked, this, [this] { SpeedButtonPlayerOneClick(); });
  connect(playerTwo_, &QPushButton::clicked, this, [this] { SpeedButtonPlayerTwoClick(); });
  connect(battleDate_, &QPushButton::clicked, this, [this] { SpeedButtonYrMonthClick(); });
  connect(play, &QPushButton::clicked, this, [this] { ActionPlayAGameExecute(); });
  connect(exit, &QPushButton::clicked, this, [this] { ActionExitExecute(); });

  // Misc: the numeric edits and the three buttons, one row each.
  QWidget* misc = pageWidgets_[1];
  // Gives each Misc control a row by its key: from kScrollSensitivity on, the keys take rows 0 to
  // 7 in key order, 38 pixels apart. For example, kGraphDelay is row 6, at y 246.
  const int rowOf[kLauncherKeyCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
  for (const auto& e : kEdits) {
    const int y = 18 + 38 * rowOf[e.key];
    PageLabel(misc, e.label, 30, y + 3, 220);
    auto* edit = new QLineEdit(misc);
    edit->setObjectName(e.name);
    toolkit::SetPlainToolTip(edit, e.hint);
    edit->setGeometry(260, y, 80, 24);
    if (*e.unit) PageLabel(misc, e.unit, 350, y + 3);
    editOf_[e.key] = edit;
    const LauncherKey key = e.key;
    // Each keystroke is its own operation, so the value is clamped and written at once.
    connect(edit, &QLineEdit::textChanged, this, [this, key] {
      OperationScope scope(this);
      ApplyNumeric(key);
    });
  }
  // Rows 2, 3 and 5 sit between the edits and match rowOf for kShowIDNos, kRangeCode and
  // kInterfaceClick.
  PageLabel(misc, "Show ID Numbers", 30, 18 + 38 * 2 + 3, 220);
  PageLabel(misc, "Show most ranges in ", 30, 18 + 38 * 3 + 3, 220);
  PageLabel(misc, "Interface Mouse Click", 30, 18 + 38 * 5 + 3, 220);
  toggle(misc, kShowIDNos, 260, 18 + 38 * 2, 100);
  buttonOf_[kRangeCode] =
      PageButton(misc, "SpeedButtonTQVRangeCode", "", "Press to cycle ", 260, 18 + 38 * 3, 100);
  toggle(misc, kInterfaceClick, 260, 18 + 38 * 5, 100);
  QPushButton* reset = PageButton(misc, "ButtonResetDefaults", "Reset Default Settings",
                                  "Rset to the default Settings", 390, 330, 180, 30);
  connect(buttonOf_[kShowIDNos], &QPushButton::clicked, this,
          [this] { SpeedButtonTQVShowIDNosClick(); });
  connect(buttonOf_[kRangeCode], &QPushButton::clicked, this,
          [this] { SpeedButtonTQVRangeCodeClick(); });
  connect(buttonOf_[kInterfaceClick], &QPushButton::clicked, this,
          [this] { SpeedButtonInterfaceClickClick(); });
  connect(reset, &QPushButton::clicked, this, [this] { ActionSetDefaultsExecute(); });

  // Help: the two labels; the buttons come with the launch table.
  PageLabel(pageWidgets_[3], "Game Documentation:", 40, 30);
  PageLabel(pageWidgets_[3], "Links to Web Sites:", 40, 170);
  BuildLaunchButtons(pageWidgets_[2], pageWidgets_[3]);
}

void TFormGCP::LoadPictures() {
  // Loaded in the order Main, Help, Misc, Utilities.
  const struct {
    int page;
    const char* file;
  } pictures[] = {{0, "MCPPic.jpg"}, {3, "MCPPic2.jpg"}, {1, "MCPPic1.jpg"}, {2, "MCPPic3.jpg"}};
  // A picture that cannot be loaded leaves its page a plain colour. All failures are gathered into
  // one message.
  QStringList problems;
  for (const auto& p : pictures) {
    const QString path =
        ExePath((std::string("\\game data\\pictures\\interface\\") + p.file).c_str());
    QString why;
    const QImage image = toolkit::LoadJpegPicture(path, &why);
    if (image.isNull()) {
      problems << QString("The picture %1 cannot be shown: %2").arg(path, why);
      continue;
    }
    // The cast holds because BuildWindow makes every page a PicturePage.
    static_cast<PicturePage*>(pageWidgets_[static_cast<size_t>(p.page)])->SetPicture(image);
  }
  if (!problems.isEmpty())
    TheDesktop().ShowMessage(this, MessageKind::Error, problems.join('\n'), kButtonOk);
}

void TFormGCP::ReadNationNames() {
  const toolkit::SettingsFile names(ExePath("\\rosterwright\\rwhxm.ini"));
  // The editor's file names nations up to 99; the launcher offers 1 to 90.
  for (int n = 1; n <= 90; ++n) {
    // Nation n is read from key obatn in section NationNames, with Unused when the key is missing;
    // index 0 of nationNames_ is never set here.
    const QString name = names.ReadString("NationNames", "obat" + QString::number(n), "Unused");
    nationNames_[static_cast<size_t>(n)] = name;
    nationPick_->SetNation(n, true, name, n);
  }
}

void TFormGCP::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, such as a restore from minimised, so only
  // a show() call refills the nation list.
  if (!event->spontaneous()) FormShow();
}

void TFormGCP::FormShow() { nationPick_->FillNationList(); }

// A value the file refuses is not kept by its control: the control shows
// what the file holds, so what is shown is what the game will read.
void TFormGCP::WriteKey(int key, int value) {
  // Set while ShowStoredValue puts the file's value on a control. The Apply helpers call WriteKey
  // again at that point, and writing then would repeat the refusal and recurse through
  // ShowStoredValue.
  if (showingStored_) return;
  const LauncherKeySpec& k = kLauncherKeys[key];
  QString why;
  if (settings_.WriteInt(k.section, k.key, value, &why)) {
    lastRefusedKey_ = -1;
    return;
  }
  // A key refused by the previous write is not reported again, even in a new operation. Typing two
  // digits into an edit whose writes fail shows one message, not two.
  const bool refusedAgain = key == lastRefusedKey_;
  lastRefusedKey_ = key;
  if (!writeErrorShown_ && !refusedAgain) {
    writeErrorShown_ = true;
    TheDesktop().ShowMessage(this, MessageKind::Error,
                             why.isEmpty() ? QString("The settings file %1 cannot be written.").arg(settings_.path())
                                           : QString("The settings file %1 cannot be written: %2.")
                                                 .arg(settings_.path(), why),
                             kButtonOk);
  }
  ShowStoredValue(key);
}

void TFormGCP::ShowStoredValue(int key) {
  const LauncherKeySpec& k = kLauncherKeys[key];
  // Reads the key and falls back to readDefault just as ReadSettings does, so the control shows
  // what the game would read.
  const QString text = settings_.ReadString(k.section, k.key, QString());
  showingStored_ = true;
  ApplyKey(key, toolkit::WholeNumberOr(text.trimmed(), k.readDefault));
  showingStored_ = false;
}

void TFormGCP::ReadSettings() {
  OperationScope scope(this);
  // Keys are applied in enum order. Most ApplyKey branches also write the key back (the date keys
  // do not), so a missing or non-numeric value is stored as its readDefault; a missing
  // ScreenWidth, for example, becomes 640 in the file.
  for (int key = 0; key < kLauncherKeyCount; ++key) {
    const LauncherKeySpec& k = kLauncherKeys[key];
    // The whole value must be a number; anything else reads as the default.
    const QString text = settings_.ReadString(k.section, k.key, QString());
    ApplyKey(key, toolkit::WholeNumberOr(text.trimmed(), k.readDefault));
  }
  // The caption needs both month and year, so it is set once, after the loop.
  ShowBattleDate();
}

void TFormGCP::ApplyKey(int key, int value) {
  switch (key) {
    case kShowIntro:
    case kLaunchInFullScreen:
    case kUseDXInWindows:
    case kShowIDNos:
    case kInterfaceClick:
      // Any non-zero value counts as on, so 5 is stored and written as 1.
      value_[static_cast<size_t>(key)] = value != 0;
      ApplyToggle(key);
      break;
    case kScreenWidth:
      // Widths below 640 are raised to 640; ApplyScreenWidth then replaces any width not in the
      // list, such as 700, by 640.
      value_[kScreenWidth] = std::max(value, 640);
      ApplyScreenWidth();
      break;
    case kPlayer0:
    case kPlayer1:
      // The nation is stored as read; ShowPlayerNation clamps only what is shown.
      value_[static_cast<size_t>(key)] = value;
      ApplyPlayer(key == kPlayer0 ? 1 : 2);
      break;
    case kScenarioMonth:
      // Reading only selects the list entries; a month or year outside the
      // lists selects nothing.
      value_[kScenarioMonth] = value;
      pickDate_->ComboBoxMonth()->setCurrentIndex(value >= 1 && value <= 12 ? value - 1 : -1);
      break;
    case kScenarioYear:
      value_[kScenarioYear] = value;
      pickDate_->ComboBoxYear()->setCurrentIndex(
          value >= kFirstBattleYear && value <= kLastBattleYear ? value - kFirstBattleYear : -1);
      break;
    case kRangeCode:
      value_[kRangeCode] = value;
      ApplyRangeCode();
      break;
    default: {
      // Only the five edit keys reach this branch. The blocker stops textChanged from calling
      // ApplyNumeric as well; it is called once below, which clamps the value and writes it.
      QLineEdit* edit = editOf_[static_cast<size_t>(key)];
      {
        const QSignalBlocker quiet(edit);
        edit->setText(QString::number(value));
      }
      ApplyNumeric(key);
      break;
    }
  }
}

void TFormGCP::ApplyToggle(int key) {
  const ToggleText* t = ToggleOf(key);
  const int value = value_[static_cast<size_t>(key)];
  buttonOf_[static_cast<size_t>(key)]->setText(value ? t->on : t->off);
  WriteKey(key, value ? 1 : 0);
  // Switching to windowed mode may be undone on a 640-wide screen.
  if (key == kLaunchInFullScreen) EnforceSmallScreenMode();
}

void TFormGCP::ApplyScreenWidth() {
  if (!IsScreenWidth(value_[kScreenWidth])) value_[kScreenWidth] = 640;
  buttonOf_[kScreenWidth]->setText(WidthCaption(value_[kScreenWidth]));
  WriteKey(kScreenWidth, value_[kScreenWidth]);
  EnforceSmallScreenMode();
}

void TFormGCP::ApplyRangeCode() {
  const int code = value_[kRangeCode];
  // Codes above 2 show Hexes but are written unchanged.
  buttonOf_[kRangeCode]->setText(code == 0 ? "Yards" : code == 1 ? "Metres" : "Hexes");
  WriteKey(kRangeCode, code);
}

void TFormGCP::ApplyPlayer(int button) {
  const int key = button == 1 ? kPlayer0 : kPlayer1;
  ShowPlayerNation(button, value_[static_cast<size_t>(key)]);
  WriteKey(key, value_[static_cast<size_t>(key)]);
}

void TFormGCP::ApplyNumeric(int key) {
  const LauncherKeySpec& k = kLauncherKeys[key];
  QLineEdit* edit = editOf_[static_cast<size_t>(key)];
  int& value = value_[static_cast<size_t>(key)];
  // Text that is not a whole number keeps the previous value, and the result is held to the key's
  // limits. For example, 150 typed for Map Scroll Sensitivity (0 to 100) becomes 100.
  value = std::clamp(toolkit::WholeNumberOr(edit->text(), value), k.low, k.high);
  const QString text = QString::number(value);
  // The edit is rewritten only when its text differs from the clamped number, such as 150 shown
  // back as 100. Signals are blocked so the change does not re-enter ApplyNumeric.
  if (edit->text() != text) {
    const QSignalBlocker quiet(edit);
    edit->setText(text);
  }
  WriteKey(key, value);
}

void TFormGCP::ShowPlayerNation(int button, int nation) {
  // Nations above 91 are taken as 91, which the name table (ending at 90)
  // has no name for: the caption stays empty rather than naming another
  // nation.
  const int n = std::clamp(nation, 1, 91);
  const bool named = n < static_cast<int>(nationNames_.size());
  QPushButton* shown = button == 1 ? playerOne_ : playerTwo_;
  shown->setText(named ? nationNames_[static_cast<size_t>(n)] : QString());
}

void TFormGCP::EnforceSmallScreenMode() {
  // Acts only when the desktop is exactly 640 pixels wide and the settings are not already full
  // screen at 640.
  if (TheDesktop().ScreenSize().width() != 640) return;
  if (value_[kLaunchInFullScreen] && value_[kScreenWidth] == 640) return;
  TheDesktop().ShowMessage(this, MessageKind::Information,
                           "640 screen can only be set to \n 640 wide full-screen mode", kButtonOk,
                           "Information");
  // Both values are forced and both keys written, even when only one of them differed.
  value_[kLaunchInFullScreen] = 1;
  value_[kScreenWidth] = 640;
  buttonOf_[kLaunchInFullScreen]->setText(ToggleOf(kLaunchInFullScreen)->on);
  buttonOf_[kScreenWidth]->setText(WidthCaption(640));
  WriteKey(kLaunchInFullScreen, 1);
  WriteKey(kScreenWidth, 640);
}

// A toggle button's click: the setting flips, and is shown and stored.
void TFormGCP::FlipToggle(int key) {
  OperationScope scope(this);
  int& value = value_[static_cast<size_t>(key)];
  value = value ? 0 : 1;
  ApplyToggle(key);
}

void TFormGCP::SpeedButtonVideoOnOffClick() { FlipToggle(kShowIntro); }

void TFormGCP::SpeedButtonLaunchModeClick() { FlipToggle(kLaunchInFullScreen); }

void TFormGCP::SpeedButtonUseGDIClick() { FlipToggle(kUseDXInWindows); }

void TFormGCP::SpeedButtonTQVShowIDNosClick() { FlipToggle(kShowIDNos); }

void TFormGCP::SpeedButtonInterfaceClickClick() { FlipToggle(kInterfaceClick); }

void TFormGCP::SpeedButtonTQVRangeCodeClick() {
  OperationScope scope(this);
  int& code = value_[kRangeCode];
  // Cycles 0, 1, 2 and back to 0; any code above 2 goes to 0, so 5 becomes 0.
  code = code + 1 > 2 ? 0 : code + 1;
  ApplyRangeCode();
}

void TFormGCP::SpeedButtonScreenWidthClick() {
  OperationScope scope(this);
  TFormChooseResolution dialog(this);
  dialog.SelectWidth(value_[kScreenWidth]);
  // The width marked when the dialog closes counts, however it was closed.
  RunModal(dialog);
  // ApplyScreenWidth replaces a chosen width that is not in the list by 640.
  value_[kScreenWidth] = dialog.ChosenWidth();
  ApplyScreenWidth();
}

// A player button's click: the nation picked (and accepted) becomes the
// player's nation, shown and stored.
void TFormGCP::PickPlayer(int button) {
  OperationScope scope(this);
  // Cancelling, or accepting without a nation above 0 chosen, leaves the player unchanged and
  // writes nothing.
  if (RunModal(*nationPick_) != QDialog::Accepted || nationPick_->ChosenNation() <= 0) return;
  value_[button == 1 ? kPlayer0 : kPlayer1] = nationPick_->ChosenNation();
  ApplyPlayer(button);
}

void TFormGCP::SpeedButtonPlayerOneClick() { PickPlayer(1); }

void TFormGCP::SpeedButtonPlayerTwoClick() { PickPlayer(2); }

void TFormGCP::SpeedButtonYrMonthClick() {
  OperationScope scope(this);
  if (RunModal(*pickDate_) != QDialog::Accepted) return;
  // The lists' selections become the stored month and year before the caption is redrawn from
  // them.
  StoreBattleDate();
  ShowBattleDate();
}

void TFormGCP::StoreBattleDate() {
  // List index 5 stores month 6; year index 21 stores 46 + 21 = 67, that is, 1967.
  value_[kScenarioMonth] = pickDate_->ComboBoxMonth()->currentIndex() + 1;
  value_[kScenarioYear] = pickDate_->ComboBoxYear()->currentIndex() + kFirstBattleYear;
  WriteKey(kScenarioMonth, value_[kScenarioMonth]);
  WriteKey(kScenarioYear, value_[kScenarioYear]);
}

void TFormGCP::ShowBattleDate() {
  // The month comes from the list's text, so a month outside 1 to 12, which selects nothing, shows
  // only the year; the year comes from value_, so 67 shows as 1967 even outside the list.
  battleDate_->setText(pickDate_->ComboBoxMonth()->currentText() + " " +
                       QString::number(value_[kScenarioYear] + 1900));
}

void TFormGCP::ActionSetDefaultsExecute() {
  OperationScope scope(this);
  if (TheDesktop().ShowMessage(this, MessageKind::Question,
                               "Do you want to apply the Factory Default Settings?",
                               kButtonOk | kButtonCancel, "Reset") != kButtonOk)
    return;
  // All sixteen factory values are written and then read back, so each control shows what the file
  // actually holds; ScreenWidth, for example, becomes 800 rather than its readDefault of 640. One
  // scope covers both passes, so a refusing file is reported once.
  for (int key = 0; key < kLauncherKeyCount; ++key) WriteKey(key, kLauncherKeys[key].factory);
  ReadSettings();
}

void TFormGCP::ActionExitExecute() {
  OperationScope scope(this);
  // The small-screen rule is checked before closing. closeEvent checks it again and then finds
  // nothing to change.
  EnforceSmallScreenMode();
  close();
}

void TFormGCP::closeEvent(QCloseEvent* event) {
  OperationScope scope(this);
  EnforceSmallScreenMode();
  closed_ = true;
  event->accept();
}

// Looks up a child by the object name it was given when built, such as ButtonPlay; returns null
// when no child has that name.
QPushButton* TFormGCP::Button(const QString& name) const { return findChild<QPushButton*>(name); }

QLineEdit* TFormGCP::Edit(const QString& name) const { return findChild<QLineEdit*>(name); }
