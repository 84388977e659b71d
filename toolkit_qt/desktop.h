// What the windowed tools ask of the desktop: message boxes, file and folder
// dialogs, starting programs and opening documents, and the screen size.
// Every call goes through the one Desktop the tool has, so a test installs a
// ScriptedDesktop (scripted_desktop.h) that answers from a script and records
// what was asked.
#pragma once
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;
struct LeftBehind;

namespace toolkit {

enum class MessageKind { Plain, Information, Warning, Error, Question };

// Buttons of a message box; the answer is the one that was pressed. Closing
// a box without pressing a button answers Cancel when the box has one, else
// No, else OK.
enum MessageButton : unsigned {
  kButtonOk = 1,
  kButtonCancel = 2,
  kButtonYes = 4,
  kButtonNo = 8,
};

// A file dialog. `filter` is written as pairs "Description|patterns|...",
// patterns separated by ';' ("Scale Files (*.sss)|*.sss|All Files (*.*)|*.*");
// `filterIndex` counts from 1. Patterns match file names without regard to
// case. `defaultExtension` (without the dot) is added to a typed name that
// has none.
struct FileDialogSpec {
  QString title;
  QString filter;
  int filterIndex = 1;
  QString startFolder;
  QString defaultExtension;
  bool mustExist = false;  // open dialogs: the chosen file must exist
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Caption empty: "Error", "Warning", "Information" or "Confirm" by kind,
  // the application's name for a plain box.
  virtual MessageButton ShowMessage(QWidget* parent, MessageKind kind, const QString& text,
                                    unsigned buttons = kButtonOk, const QString& caption = {}) = 0;
  // The chosen full path, or nothing when the dialog was cancelled.
  virtual std::optional<QString> ChooseOpenFile(QWidget* parent, const FileDialogSpec& spec) = 0;
  virtual std::optional<QString> ChooseSaveFile(QWidget* parent, const FileDialogSpec& spec) = 0;
  virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                              const QString& startFolder) = 0;
  // Starts a program without waiting for it and without any arguments, in
  // the given working folder (its own folder when empty). No shell is
  // involved, so nothing in the path is interpreted. False when it could
  // not be started.
  virtual bool StartProgram(const QString& program, const QString& workingFolder = {}) = 0;
  // Opens a local document, folder or web address with the desktop's
  // handler for it. False when nothing could open it.
  virtual bool OpenDocument(const QString& pathOrUrl) = 0;
  // Size of the primary screen in pixels.
  virtual QSize ScreenSize() = 0;
};

// The tool's desktop: the real one until a test installs another. The
// installed object is not owned.
Desktop& TheDesktop();
// Null puts the real one back; returns the one installed before (null for
// the real one).
Desktop* InstallDesktop(Desktop* desktop);

// The one box for a save or any other file write that failed: what could
// not be done, and the reason the system or the saver gave on a line of its
// own, so that the user can act on it. A box whose fixed text is a plain
// message keeps that kind.
void ShowWriteFailure(QWidget* parent, const QString& what, const QString& reason,
                      MessageKind kind = MessageKind::Error);

// Names in a warning box, as plain text, what a change stopped midway left
// behind (what was put back, what stays aside, what could not be put back,
// a record no change may act on); no box when it left nothing.
void TellLeftBehind(QWidget* parent, const LeftBehind& found);

// At a tool's start and before each of its changes: undoes or finishes
// every change stopped in the game folder's campaign, scenario and saved
// games folders (RecoverGameFolderChanges; an empty `gameFolder` is the
// current folder) and tells the user in that box. A change put right is
// always told; what could not be put right, a damaged record or lock, or
// another program at work, once for each `told` (every time without one).
// False when a change was put right, so that what the tool lists from
// those folders is stale.
bool RecoverStoppedChanges(QWidget* parent, const std::string& gameFolder, std::set<std::string>* told = nullptr);

// The two questions a tool asks before work not yet kept would be lost,
// both true to go on. Work typed and not yet committed: Yes keeps it by
// running `keep` (its answer stands, false when keeping failed), No lets it
// go, Cancel or closing the box stops.
bool SettleTypedWork(QWidget* parent, const QString& question, const std::function<bool()>& keep);
// Work not saved to its file: OK lets it go, Cancel or closing the box
// stops.
bool AgreeToDiscard(QWidget* parent, const QString& question);
// Before a save over the file at `resolvedPath` (as the save resolves it):
// where another program changed it since this one read or wrote it, the
// box says so (naming the file as it stands on disk), in place of the
// save's own question `usual`, and Yes writes, No keeps that program's
// file. Else the answer of `usual`, or true where the save asks nothing;
// a change made while `usual` was open is asked about after it. Yes takes
// the files as they stood when the box was put up (NoteFileAsSeen): a
// save through WriteKnownFile still refuses one changed while it was open.
bool MayWriteOver(QWidget* parent, const std::string& resolvedPath, const std::function<bool()>& usual = {});
// The same for a save that writes several files: the box names the first
// of them another program changed.
bool MayWriteOver(QWidget* parent, const std::vector<std::string>& resolvedPaths,
                  const std::function<bool()>& usual = {});

// Lets the window repaint and take input while a long job runs on its
// thread; a no-op without an application object.
void ProcessPendingEvents();

// The hourglass while a long job runs; the previous cursor comes back when
// the object goes away.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// "Hexmarch OB Files|obat*.obf" -> "Hexmarch OB Files (*.[oO][bB]...)" name
// filters for Qt, with the patterns made to match without regard to case.
QStringList QtNameFilters(const QString& filter);

}  // namespace toolkit
