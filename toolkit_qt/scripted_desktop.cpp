/*
 * Records every desktop call as a DesktopCall and answers it from queues that are used front
 * first. Message boxes take the message queue. Open and save dialogs share the file queue and
 * folder dialogs take the folder queue, both through NextFile. Program starts and document opens
 * are never scripted and return the one start result. ScriptUsedUp then checks that no answer is
 * left over and no call went unscripted.
 */
#include "toolkit_qt/scripted_desktop.h"

#include <utility>

namespace toolkit {

QStringList ScriptedDesktop::MessageTexts() const {
  QStringList texts;
  for (const DesktopCall& c : calls_)
    if (c.kind == DesktopCall::Message) texts << c.text;
  return texts;
}

bool ScriptedDesktop::ScriptUsedUp() const {
  // An answer left in a queue means the test scripted a question that was never asked.
  if (!messages_.empty() || !files_.empty() || !folders_.empty()) return false;
  for (const DesktopCall& c : calls_)
    if (!c.scripted) return false;
  return true;
}

MessageButton ScriptedDesktop::ShowMessage(QWidget*, MessageKind kind, const QString& text,
                                           unsigned buttons, const QString& caption) {
  // The hook is taken out before it runs, so it fires for one box only. A message box that the
  // hook shows itself does not run it again.
  if (whileNextMessage_) std::exchange(whileNextMessage_, nullptr)();
  DesktopCall call;
  call.kind = DesktopCall::Message;
  call.messageKind = kind;
  call.buttons = buttons;
  call.text = text;
  call.caption = caption;
  // A box with only OK needs no script: OK is its one answer.
  MessageButton answer = kButtonOk;
  // A buttons value of 0 counts as an OK-only box. Otherwise an empty queue gives the cancelling
  // answer: Cancel if it is offered, else No, else OK. So Yes|No|Cancel gives Cancel and Yes|No
  // gives No.
  if (buttons != kButtonOk && buttons != 0) {
    if (messages_.empty()) {
      call.scripted = false;
      answer = (buttons & kButtonCancel) ? kButtonCancel : (buttons & kButtonNo) ? kButtonNo : kButtonOk;
    } else {
      answer = messages_.front();
      messages_.pop_front();
    }
  }
  calls_.push_back(call);
  return answer;
}

std::optional<QString> ScriptedDesktop::NextFile(DesktopCall call) {
  // Open and save dialogs take answers from the same queue, in the order the dialogs come.
  std::deque<std::optional<QString>>& queue = call.kind == DesktopCall::Folder ? folders_ : files_;
  std::optional<QString> answer;
  if (queue.empty()) {
    call.scripted = false;
  } else {
    answer = queue.front();
    queue.pop_front();
  }
  calls_.push_back(call);
  return answer;
}

namespace {

DesktopCall FileDialogCall(DesktopCall::Kind kind, const FileDialogSpec& spec) {
  DesktopCall call;
  call.kind = kind;
  call.text = spec.title;
  call.dialog = spec;
  return call;
}

}  // namespace

std::optional<QString> ScriptedDesktop::ChooseOpenFile(QWidget*, const FileDialogSpec& spec) {
  return NextFile(FileDialogCall(DesktopCall::OpenFile, spec));
}

std::optional<QString> ScriptedDesktop::ChooseSaveFile(QWidget*, const FileDialogSpec& spec) {
  return NextFile(FileDialogCall(DesktopCall::SaveFile, spec));
}

std::optional<QString> ScriptedDesktop::ChooseFolder(QWidget*, const QString& title,
                                                     const QString& startFolder) {
  DesktopCall call;
  call.kind = DesktopCall::Folder;
  call.text = title;
  call.folder = startFolder;
  return NextFile(call);
}

bool ScriptedDesktop::StartProgram(const QString& program, const QString& workingFolder) {
  DesktopCall call;
  call.kind = DesktopCall::Program;
  call.text = program;
  call.folder = workingFolder;
  calls_.push_back(call);
  return startResult_;
}

bool ScriptedDesktop::OpenDocument(const QString& pathOrUrl) {
  DesktopCall call;
  call.kind = DesktopCall::Document;
  call.text = pathOrUrl;
  calls_.push_back(call);
  return startResult_;
}

DesktopOverride::DesktopOverride(Desktop* desktop) : previous_(InstallDesktop(desktop)) {}

DesktopOverride::~DesktopOverride() { InstallDesktop(previous_); }

}  // namespace toolkit
