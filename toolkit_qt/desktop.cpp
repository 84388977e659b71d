#include "toolkit_qt/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "formats/file_transaction.h"
#include "formats/known_files.h"

namespace toolkit {

namespace {

QString DefaultCaption(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Question: return QStringLiteral("Confirm");
    case MessageKind::Plain: break;
  }
  return QCoreApplication::applicationName();
}

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Question: return QMessageBox::Question;
    case MessageKind::Plain: break;
  }
  return QMessageBox::NoIcon;
}

MessageButton ClosedAnswer(unsigned buttons) {
  if (buttons & kButtonCancel) return kButtonCancel;
  if (buttons & kButtonNo) return kButtonNo;
  return kButtonOk;
}

// Windows-style patterns match without regard to case; Qt's dialogs on this
// system compare case, so every letter becomes a [xX] class.
QString CaseFreePattern(const QString& pattern) {
  QString out;
  for (const QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper())
      out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    else
      out += c;
  }
  return out;
}

QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogSpec& spec) {
  auto* dialog = new QFileDialog(parent, spec.title, spec.startFolder);
  const QStringList filters = QtNameFilters(spec.filter);
  dialog->setNameFilters(filters);
  if (spec.filterIndex >= 1 && spec.filterIndex <= filters.size())
    dialog->selectNameFilter(filters[spec.filterIndex - 1]);
  dialog->setDefaultSuffix(spec.defaultExtension);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  return dialog;
}

bool AnyWindowStaysOnTop() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
  return false;
}

// The text with a place to break in every run of characters longer than
// a line is wide (a long path, a stranger's story with no space in it): a
// box wraps such a run instead of growing past the screen's edge.
QString Breakable(const QString& text) {
  constexpr int kLongestRun = 40;
  constexpr QChar kBreak(0x200B);  // a zero-width space
  QString out;
  int run = 0;
  for (const QChar c : text) {
    out += c;
    run = c.isSpace() ? 0 : run + 1;
    if (run >= kLongestRun && !c.isHighSurrogate()) {
      out += kBreak;
      run = 0;
    }
  }
  return out;
}

class SystemDesktop : public Desktop {
 public:
  MessageButton ShowMessage(QWidget* parent, MessageKind kind, const QString& text, unsigned buttons,
                            const QString& caption) override {
    QMessageBox box(IconOf(kind), caption.isEmpty() ? DefaultCaption(kind) : caption, text,
                    QMessageBox::NoButton, parent);
    // A box's text names files, and tells what a stranger's file in the
    // game folder held: shown as it is, never as markup Qt would render
    // (headings, links, a picture read from any path).
    box.setTextFormat(Qt::PlainText);
    box.setText(Breakable(text));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setWordWrap(true);
    struct Pair {
      MessageButton ours;
      QMessageBox::StandardButton qt;
    };
    const Pair pairs[] = {{kButtonYes, QMessageBox::Yes},
                          {kButtonNo, QMessageBox::No},
                          {kButtonOk, QMessageBox::Ok},
                          {kButtonCancel, QMessageBox::Cancel}};
    for (const Pair& p : pairs)
      if (buttons & p.ours) box.addButton(p.qt);
    if (!(buttons & (kButtonOk | kButtonCancel | kButtonYes | kButtonNo))) box.addButton(QMessageBox::Ok);
    // A window of the tool that stays on top (a search window left open
    // beside the report) would cover the box, and the window the box
    // belongs to would take no click until it was answered.
    if (AnyWindowStaysOnTop()) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const Pair& p : pairs)
      if (pressed == p.qt) return p.ours;
    return ClosedAnswer(buttons);
  }

  std::optional<QString> ChooseOpenFile(QWidget* parent, const FileDialogSpec& spec) override {
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(parent, spec));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog->selectedFiles().first());
  }

  std::optional<QString> ChooseSaveFile(QWidget* parent, const FileDialogSpec& spec) override {
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(parent, spec));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog->selectedFiles().first());
  }

  std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                      const QString& startFolder) override {
    const QString folder = QFileDialog::getExistingDirectory(
        parent, title, startFolder, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
  }

  bool StartProgram(const QString& program, const QString& workingFolder) override {
    const QString folder =
        workingFolder.isEmpty() ? QFileInfo(program).absolutePath() : workingFolder;
    return QProcess::startDetached(program, {}, folder);
  }

  bool OpenDocument(const QString& pathOrUrl) override {
    const QUrl url = QUrl(pathOrUrl).scheme().size() > 1 ? QUrl(pathOrUrl)
                                                         : QUrl::fromLocalFile(pathOrUrl);
    return QDesktopServices::openUrl(url);
  }

  QSize ScreenSize() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
  }
};

SystemDesktop& System() {
  static SystemDesktop desktop;
  return desktop;
}

Desktop* gInstalled = nullptr;

// The tools' dialogs open centred on the desktop, and from then on where
// they were. Left to Qt, a dialog is placed again at every showing from
// the frame size it guesses, which after the window manager has taken the
// frame away on hiding is none: under a real window manager it came back
// 20 pixels lower. Placed once by hand, Qt keeps the place (and the place
// the user drags it to). Qt's own boxes keep their place over their window.
class DialogPlacer : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || dialog->testAttribute(Qt::WA_Moved)) return false;
    for (const char* own : {"QMessageBox", "QFileDialog", "QInputDialog", "QProgressDialog",
                            "QColorDialog", "QFontDialog", "QErrorMessage", "QWizard"})
      if (dialog->inherits(own)) return false;
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    // move() places the frame: the frame is what is centred, as far as its
    // size is known before the window is mapped.
    const QRect frame(QPoint(), dialog->frameGeometry().size());
    if (screen) dialog->move(screen->availableGeometry().center() - frame.center());
    return false;
  }
};

void InstallDialogPlacer() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    app->installEventFilter(new DialogPlacer(app));
}

}  // namespace

// Every windowed tool and its tests link this file: the placer comes with
// the application object, whoever makes it.
Q_COREAPP_STARTUP_FUNCTION(InstallDialogPlacer)

Desktop& TheDesktop() { return gInstalled ? *gInstalled : System(); }

Desktop* InstallDesktop(Desktop* desktop) {
  Desktop* previous = gInstalled;
  gInstalled = desktop;
  return previous;
}

void ShowWriteFailure(QWidget* parent, const QString& what, const QString& reason,
                      MessageKind kind) {
  TheDesktop().ShowMessage(parent, kind,
                           reason.isEmpty() ? what : what + QLatin1Char('\n') + reason, kButtonOk);
}

void TellLeftBehind(QWidget* parent, const LeftBehind& found) {
  if (found.empty()) return;
  TheDesktop().ShowMessage(parent, MessageKind::Warning,
                           QString::fromLocal8Bit(DescribeLeftBehind(found)));
}

bool RecoverStoppedChanges(QWidget* parent, const std::string& gameFolder, std::set<std::string>* told) {
  const LeftBehind found = RecoverGameFolderChanges(gameFolder);
  const bool putRight = !found.changes.empty() && found.failed.empty();
  if (putRight || (!found.empty() && (!told || told->insert(DescribeLeftBehind(found)).second)))
    TellLeftBehind(parent, found);
  return !putRight;
}

bool SettleTypedWork(QWidget* parent, const QString& question, const std::function<bool()>& keep) {
  switch (TheDesktop().ShowMessage(parent, MessageKind::Question, question,
                                   kButtonYes | kButtonNo | kButtonCancel)) {
    case kButtonYes:
      return keep();
    case kButtonNo:
      return true;
    default:
      return false;
  }
}

bool AgreeToDiscard(QWidget* parent, const QString& question) {
  return TheDesktop().ShowMessage(parent, MessageKind::Question, question,
                                  kButtonOk | kButtonCancel) == kButtonOk;
}

bool MayWriteOver(QWidget* parent, const std::string& resolvedPath, const std::function<bool()>& usual) {
  return MayWriteOver(parent, std::vector<std::string>{resolvedPath}, usual);
}

bool MayWriteOver(QWidget* parent, const std::vector<std::string>& resolvedPaths,
                  const std::function<bool()>& usual) {
  // What stands at each path as it is looked at: a yes is to that, so the
  // write still refuses a file saved while the question was open.
  std::vector<FileAsSeen> seen(resolvedPaths.size());
  auto firstChanged = [&resolvedPaths, &seen] {
    for (size_t i = 0; i < resolvedPaths.size(); ++i)
      if (ChangedSinceNoted(resolvedPaths[i], &seen[i]))
        return resolvedPaths.begin() + static_cast<std::ptrdiff_t>(i);
    return resolvedPaths.end();
  };
  auto changed = firstChanged();
  if (changed == resolvedPaths.end()) {
    if (usual && !usual()) return false;
    // Another program may have saved while the save's own question was
    // open: the yes given to it was not given to that.
    changed = firstChanged();
    if (changed == resolvedPaths.end()) return true;
  }
  // The rest are looked at too, to be taken as they stand with the yes.
  for (auto it = changed + 1; it != resolvedPaths.end(); ++it) {
    const size_t i = static_cast<size_t>(it - resolvedPaths.begin());
    ChangedSinceNoted(*it, &seen[i]);
  }
  const QString name = QFileInfo(QFile::decodeName(changed->c_str())).fileName();
  if (TheDesktop().ShowMessage(parent, MessageKind::Warning,
                               QString::fromStdString(QuestionAboutChangedFile(*changed, name.toStdString())),
                               kButtonYes | kButtonNo) != kButtonYes)
    return false;
  for (size_t i = 0; i < resolvedPaths.size(); ++i) NoteFileAsSeen(resolvedPaths[i], seen[i]);
  return true;
}

void ProcessPendingEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

BusyCursor::BusyCursor() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::restoreOverrideCursor();
}

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      patterns << CaseFreePattern(p.trimmed());
    // The description keeps its own text; Qt reads the patterns from the
    // last parenthesis, so they are added even when the text shows them.
    out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

}  // namespace toolkit
