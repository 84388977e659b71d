#include "scenwright/scenario_data.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/known_files.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "scenwright/main_window.h"
#include "scenwright/slot_files.h"
#include "scenwright/up_down.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"
#include "world/scenario.h"

namespace {

constexpr int kLongestGame = 90;
constexpr int kLocationNameLength = 15;

void Bold(QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

QLabel* MakeLabel(const QString& text, const char* name, bool bold, QWidget* parent) {
  auto* label = toolkit::PlainLabel(text, parent);
  label->setObjectName(name);
  if (bold) Bold(label);
  return label;
}

// A read-only edit with its up-down, laid out side by side.
QHBoxLayout* SpinPair(QWidget* parent, const char* editName, const char* upDownName, int min,
                      int max, QLineEdit** edit, UpDown** upDown) {
  *edit = new QLineEdit(parent);
  (*edit)->setObjectName(editName);
  (*edit)->setReadOnly(true);
  (*edit)->setFixedWidth(44);
  *upDown = new UpDown(*edit, min, max, min, parent);
  (*upDown)->setObjectName(upDownName);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addWidget(*edit);
  row->addWidget(*upDown);
  return row;
}

}  // namespace

TFormScenarioData::TFormScenarioData(TFormScenutilMain* main) : QDialog(main), main_(main) {
  setObjectName("FormScenarioData");
  setWindowTitle("Scenario Data");
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setSizeGripEnabled(true);
  resize(560, 460);

  auto* outer = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  fields->addWidget(MakeLabel("Scenario Location Name", "Label1", true, this), 0, 0);
  EditScenLocName = new QLineEdit(this);
  EditScenLocName->setObjectName("EditScenLocName");
  EditScenLocName->setMaxLength(30);
  fields->addWidget(EditScenLocName, 0, 1, 1, 3);
  fields->addWidget(MakeLabel("End Turn (Length)", "Label2", true, this), 1, 0);
  EditEndTurn = new QLineEdit(this);
  EditEndTurn->setObjectName("EditEndTurn");
  EditEndTurn->setFixedWidth(60);
  fields->addWidget(EditEndTurn, 1, 1);

  fields->addWidget(MakeLabel("Map Sides", "Label3", true, this), 2, 0);
  auto* sides = new QHBoxLayout;
  sides->addWidget(MakeLabel("P1", "Label4", true, this));
  sides->addLayout(SpinPair(this, "EditP1MapSide", "UpDownp1mapSide", 0, 1, &EditP1MapSide,
                            &UpDownp1mapSide));
  sides->addWidget(MakeLabel("P2", "Label5", true, this));
  sides->addLayout(SpinPair(this, "EditP2MapSide", "UpDownp2mapSide", 0, 1, &EditP2MapSide,
                            &UpDownp2mapSide));
  sides->addWidget(MakeLabel("0 = Left", "Label6", false, this));
  sides->addStretch();
  fields->addLayout(sides, 2, 1, 1, 3);

  fields->addWidget(MakeLabel("Date", "Label7", true, this), 3, 0);
  auto* date = new QHBoxLayout;
  date->addLayout(SpinPair(this, "EditScenMonth", "UpDownScenMonth", 1, 12, &EditScenMonth,
                           &UpDownScenMonth));
  date->addLayout(SpinPair(this, "EditscenYear", "UpDownScenYear", 46, 120, &EditscenYear,
                           &UpDownScenYear));
  date->addStretch();
  fields->addLayout(date, 3, 1, 1, 3);

  fields->addWidget(MakeLabel("Visibility", "Label8", true, this), 4, 0);
  auto* vis = new QHBoxLayout;
  vis->addLayout(SpinPair(this, "EditScenVis", "UpDownEditScenVis1", 0, 255, &EditScenVis,
                          &UpDownEditScenVis1));
  vis->addStretch();
  fields->addLayout(vis, 4, 1, 1, 3);
  outer->addLayout(fields);

  MemoScenText = new QPlainTextEdit(this);
  MemoScenText->setObjectName("MemoScenText");
  MemoScenText->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoScenText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoScenText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  outer->addWidget(MemoScenText, 1);

  ButtonOK = new QPushButton("OK", this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonCancel->setObjectName("ButtonCancel");
  BitBtnsaveScenText = new QPushButton("Save Scen Text", this);
  BitBtnsaveScenText->setObjectName("BitBtnsaveScenText");
  Bold(ButtonOK);
  Bold(ButtonCancel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtnsaveScenText);
  buttons->addStretch();
  for (QPushButton* b : {ButtonOK, ButtonCancel, BitBtnsaveScenText}) b->setAutoDefault(false);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  outer->addLayout(buttons);

  connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(BitBtnsaveScenText, &QPushButton::clicked, this, [this] { BitBtnsaveScenTextClick(); });
}

namespace {

// Why the plain file at `path` cannot be read as a briefing (too large, or
// refused); empty when it can, or when no plain file is there: a pipe or a
// folder is refused by the write itself.
std::string UnreadBriefingLine(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::string();
  std::string bytes;
  if (ReadFileNoWait(path, &bytes, kLargestTextFile)) return std::string();
  return NotReadLine(path, errno, kLargestTextFile);
}

}  // namespace

std::string TFormScenarioData::BriefingPath() const {
  return scenwright::SlotCompanionPath(main_->LoadedSlot, ".txt");
}

void TFormScenarioData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormScenarioData::FormShow() {
  char location[sizeof gScenario.locationName + 1] = {};
  std::memcpy(location, gScenario.locationName, sizeof gScenario.locationName);
  EditScenLocName->setText(QString::fromLatin1(location));
  EditEndTurn->setText(QString::number(gScenario.gameLength));
  UpDownp1mapSide->SetPosition(gScenario.homeEdge[0]);
  UpDownp2mapSide->SetPosition(gScenario.homeEdge[1]);
  UpDownScenMonth->SetPosition(gScenario.month);
  UpDownScenYear->SetPosition(gScenario.year);
  UpDownEditScenVis1->SetPosition(gScenario.visibility);

  fileBriefing_.clear();
  if (main_->LoadedSlot >= 0 && !scenwright::SlotFileVariants(BriefingPath()).empty()) {
    // Opened without waiting: a pipe under the briefing's name is no
    // briefing, and must not hold the editor.
    std::string bytes;
    const std::string resolved = ResolvePath(BriefingPath());
    if (!ReadFileNoWait(resolved, &bytes, kLargestTextFile)) {
      // Shown empty, the text must not pass for an empty briefing: the
      // user is told, and Save Text asks before it replaces the file.
      if (const std::string line = UnreadBriefingLine(resolved); !line.empty())
        toolkit::TheDesktop().ShowMessage(this, toolkit::MessageKind::Warning,
                                          "The scenario text was not read:\n" + QString::fromLocal8Bit(line));
    } else {
      // The text the edits start from, for a later write to know whether
      // another program saved the briefing since; a typed text kept with
      // OK still starts from the one read before it.
      if (!unsavedBriefing_) NoteFileBytes(ResolvePath(BriefingPath()), bytes.data(), bytes.size());
      fileBriefing_ = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
      fileBriefing_.replace("\r\n", "\n");
      fileBriefing_.replace('\r', '\n');
      if (fileBriefing_.endsWith('\n')) fileBriefing_.chop(1);
    }
  }
  // What was typed and kept with OK is shown again, not the file.
  MemoScenText->setPlainText(unsavedBriefing_.value_or(fileBriefing_));
}

bool TFormScenarioData::FormCloseQuery() {
  if (UpDownp1mapSide->Position() == UpDownp2mapSide->Position()) {
    toolkit::TheDesktop().ShowMessage(this, toolkit::MessageKind::Error,
                                      "Map sides are the same - cannot close!", toolkit::kButtonOk,
                                      "Error");
    return false;
  }
  const QByteArray name = EditScenLocName->text().toLatin1().left(kLocationNameLength);
  std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
  std::memcpy(gScenario.locationName, name.constData(), static_cast<size_t>(name.size()));
  // A game runs from turn 1 to turn 90 at most; an entry outside that is
  // taken to the nearest end rather than cut to its low byte.
  if (const auto length = toolkit::ParseWholeNumber(EditEndTurn->text().trimmed())) {
    const int turns = *length > kLongestGame ? kLongestGame : (*length < 1 ? 1 : *length);
    gScenario.gameLength = static_cast<uint8_t>(turns);
  }
  gScenario.homeEdge[0] = static_cast<uint8_t>(UpDownp1mapSide->Position());
  gScenario.homeEdge[1] = static_cast<uint8_t>(UpDownp2mapSide->Position());
  gScenario.month = static_cast<uint8_t>(UpDownScenMonth->Position());
  gScenario.year = static_cast<uint8_t>(UpDownScenYear->Position());
  gScenario.visibility = static_cast<uint8_t>(UpDownEditScenVis1->Position());
  return true;
}

void TFormScenarioData::done(int result) {
  // Cancel, Escape and the window's button leave the scenario as it was.
  if (result == QDialog::Accepted) {
    if (!FormCloseQuery()) return;
    const QString text = MemoScenText->toPlainText();
    if (text != fileBriefing_)
      unsavedBriefing_ = text;
    else
      unsavedBriefing_.reset();
  }
  QDialog::done(result);
}

void TFormScenarioData::ButtonOKClick() { accept(); }

void TFormScenarioData::BitBtnsaveScenTextClick() {
  const QString text = MemoScenText->toPlainText();
  if (!WriteBriefing(this, text)) return;
  fileBriefing_ = text;
  unsavedBriefing_.reset();
}

bool TFormScenarioData::SaveUnsavedBriefing(QWidget* parent) {
  if (!unsavedBriefing_) return true;
  if (!WriteBriefing(parent, *unsavedBriefing_)) return false;
  unsavedBriefing_.reset();
  return true;
}

bool TFormScenarioData::WriteBriefing(QWidget* parent, const QString& text) {
  if (main_->LoadedSlot < 0) return false;
  namespace fs = std::filesystem;
  const std::string canonical = BriefingPath();
  const fs::path target =
      fs::path(ResolvePath(fs::path(canonical).parent_path().string())) / fs::path(canonical).filename();
  // The game finds the briefing ignoring case, so the copy under another
  // case that the write below replaces is refused as the lower-case one is.
  for (const std::string& other : scenwright::SlotFileVariants(canonical)) {
    if (fs::path(other) == target) continue;
    const int refused = WriteRefusal(other);
    if (refused == 0) continue;
    toolkit::ShowWriteFailure(parent, "The scenario text could not be written!",
                              QString::fromLocal8Bit(other + ": " + std::strerror(refused)));
    return false;
  }
  QStringList lines = text.split('\n');
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
  // A briefing another program saved since it was read here (under any
  // case of its name) is not written over behind the user's back.
  std::vector<std::string> replaced{target.string()};
  for (const std::string& other : scenwright::SlotFileVariants(canonical)) replaced.push_back(other);
  // A briefing that could not be read was never shown: it is replaced
  // only on the user's yes.
  const auto mayReplaceUnread = [&parent, &replaced] {
    for (const std::string& path : replaced)
      if (const std::string line = UnreadBriefingLine(path); !line.empty())
        return toolkit::TheDesktop().ShowMessage(parent, toolkit::MessageKind::Warning,
                                                 QString::fromLocal8Bit(line) + "\nWrite over it?",
                                                 toolkit::kButtonYes | toolkit::kButtonNo) == toolkit::kButtonYes;
    return true;
  };
  if (!toolkit::MayWriteOver(parent, replaced, mayReplaceUnread)) return false;
  // Written beside the old text and renamed over it: a failed write keeps
  // the briefing the slot had.
  std::string why;
  if (!WriteKnownFile(target.string(), bytes.constData(), static_cast<size_t>(bytes.size()), &why)) {
    toolkit::ShowWriteFailure(parent, "The scenario text could not be written!",
                              QString::fromLocal8Bit(target.string() + ": " + why));
    return false;
  }
  // The game finds the briefing ignoring case: a copy under another case
  // would leave two texts for one slot.
  for (const std::string& other : scenwright::SlotFileVariants(canonical)) {
    if (fs::path(other) == target) continue;
    std::error_code ec;
    fs::remove(other, ec);
    if (ec)
      toolkit::ShowWriteFailure(
          parent, "The scenario text was written, but an older copy could not be removed:",
          QString::fromLocal8Bit(other + ": " + ec.message()));
  }
  return true;
}
