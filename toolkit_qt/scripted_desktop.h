// A Desktop for tests: answers come from a script in the order they are
// asked, every call is recorded. A call that finds no scripted answer gets
// the cancelling answer (Cancel, No or OK; no file; no folder) and is
// recorded as unscripted, so a test sees unexpected questions.
#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit_qt/desktop.h"

namespace toolkit {

struct DesktopCall {
  enum Kind { Message, OpenFile, SaveFile, Folder, Program, Document };
  Kind kind = Message;
  MessageKind messageKind = MessageKind::Plain;  // Message
  unsigned buttons = 0;                          // Message
  QString text;     // message text, dialog title, program or document
  QString caption;  // message caption as given
  FileDialogSpec dialog;
  QString folder;   // folder dialog start, program working folder
  bool scripted = true;
};

class ScriptedDesktop : public Desktop {
 public:
  // Answers, consumed in order by calls of the matching kind.
  void AnswerMessage(MessageButton button) { messages_.push_back(button); }
  void AnswerFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
  void AnswerFolder(std::optional<QString> path) { folders_.push_back(std::move(path)); }
  // Runs `act` as the next message box is shown, before its answer:
  // another program at work while the user reads the question.
  void WhileNextMessage(std::function<void()> act) { whileNextMessage_ = std::move(act); }
  void SetStartResult(bool ok) { startResult_ = ok; }
  void SetScreenSize(QSize size) { screen_ = size; }

  const std::vector<DesktopCall>& calls() const { return calls_; }
  // Texts of the message boxes shown, in order.
  QStringList MessageTexts() const;
  void ClearCalls() { calls_.clear(); }
  // True when every scripted answer was used and no call went unscripted.
  bool ScriptUsedUp() const;

  MessageButton ShowMessage(QWidget* parent, MessageKind kind, const QString& text,
                            unsigned buttons, const QString& caption) override;
  std::optional<QString> ChooseOpenFile(QWidget* parent, const FileDialogSpec& spec) override;
  std::optional<QString> ChooseSaveFile(QWidget* parent, const FileDialogSpec& spec) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                      const QString& startFolder) override;
  bool StartProgram(const QString& program, const QString& workingFolder) override;
  bool OpenDocument(const QString& pathOrUrl) override;
  QSize ScreenSize() override { return screen_; }

 private:
  std::optional<QString> NextFile(DesktopCall call);

  std::deque<MessageButton> messages_;
  std::deque<std::optional<QString>> files_;
  std::deque<std::optional<QString>> folders_;
  std::vector<DesktopCall> calls_;
  std::function<void()> whileNextMessage_;
  bool startResult_ = true;
  QSize screen_{1024, 768};
};

// Installs a desktop for the life of the object and puts the previous one
// back afterwards.
class DesktopOverride {
 public:
  explicit DesktopOverride(Desktop* desktop);
  ~DesktopOverride();
  DesktopOverride(const DesktopOverride&) = delete;
  DesktopOverride& operator=(const DesktopOverride&) = delete;

 private:
  Desktop* previous_;
};

}  // namespace toolkit
