// "Renumber Campaigns" moves a campaign to a free number with its text
// files and its battles, as one change that completes or leaves every file
// as it was; it works in the game's campaign folder, where the battles are.
// "Extract Scenarios" copies the battles of a campaign out as scenario
// slots, as one change that gives every slot its scenario whole or leaves
// every slot as it was. Both
// read the campaign records in the folder chosen on the Renumber tab;
// battles and scenarios are the game's own files under the current folder.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "campwright/campaign_files.h"
#include "campwright/campaign_layout.h"
#include "campwright/main_window.h"
#include "formats/file_transaction.h"
#include "formats/known_files.h"
#include "formats/winpath.h"
#include "save/save_container.h"
#include "save/user_campaign.h"
#include "screens/slot_screens.h"
#include "toolkit_qt/desktop.h"
#include "world/scenario.h"

namespace {

namespace fs = std::filesystem;
using campwright::CampaignHeader;

constexpr char kRecordFormat[] = "ucamp%3.3d.dat";
constexpr char kRowFileFormat[] = "UCAMP%3.3d.DAT";
constexpr char kUnused[] = "- UNUSED -";
constexpr char kBattlesOnly[] = "- BATTLES, NO HEADER -";
constexpr char kCampaignTextFormat[] = "ucamp%3.3d.txt";
// Shown before the node's battle, then after it by result from a decisive
// loss to a decisive victory.
constexpr const char* kNodeTextFormats[] = {"U%3.3di%3.3d.txt", "U%3.3da%3.3d.txt", "U%3.3db%3.3d.txt",
                                            "U%3.3dc%3.3d.txt", "U%3.3dd%3.3d.txt", "U%3.3de%3.3d.txt"};

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string ContainerPath(int kind, int slot, int second) {
  char path[kSavePathSize];
  SavePath(path, kind, slot, second);
  return path;
}

// Reads the campaign record of the chosen folder into *record and
// gUserCampaign (cleared first) after checking its size; *reason names the
// file and its size when it is refused.
bool ReadCampaignRecord(const std::string& path, CampaignHeader* record, QString* reason) {
  std::memset(gUserCampaign, 0, sizeof gUserCampaign);
  std::string why;
  long long size = -1;
  if (!campwright::ReadRecordFile(path, sizeof(CampaignHeader), record, &why, &size)) {
    *reason = size < 0 ? QStringLiteral("%1 cannot be read.").arg(Q(path))
                       : QStringLiteral("%1 is %2 bytes, but a campaign is %3 bytes.")
                             .arg(Q(path))
                             .arg(size)
                             .arg(static_cast<qulonglong>(sizeof(CampaignHeader)));
    return false;
  }
  std::memcpy(gUserCampaign, record, sizeof gUserCampaign);
  return true;
}

void Log(QPlainTextEdit* memo, const QString& line) { memo->appendPlainText(line); }

// The resolved path of a scenario slot's file with the given extension.
std::string ScenarioSlotFile(int slot, const char* extension) {
  std::string path = ContainerPath(SAVE_SCENARIO, slot, 0);
  path.replace(path.rfind('.'), std::string::npos, extension);
  return ResolvePath(path);
}

// The files a roll-back could not put back, one to a line; empty when
// every file is as it was.
QString NotPutBack(const std::vector<std::string>& files) {
  QStringList lines;
  for (const std::string& file : files) lines << QString::fromLocal8Bit(file);
  return lines.join(QLatin1Char('\n'));
}

// The box after a change of the campaign's files that failed: what was not
// done, then that every file is as it was or which files could not be put
// back (logged too), then the reason.
void TellChangeFailed(QWidget* parent, QPlainTextEdit* memo, const QString& notDone, const QString& asItWas,
                      const QString& stoppedAt, const QString& lost, const std::string& why) {
  if (lost.isEmpty()) {
    toolkit::ShowWriteFailure(parent, notDone + QStringLiteral("; ") + asItWas + QLatin1Char('.'),
                              QString::fromLocal8Bit(why));
    return;
  }
  Log(memo, QStringLiteral("NOT put back: %1").arg(lost));
  toolkit::ShowWriteFailure(
      parent,
      notDone + QStringLiteral(", and these files could not be put back as they were:\n%1\n%2").arg(lost, stoppedAt),
      QString::fromLocal8Bit(why));
}

// The title an extracted battle's scenario takes: the node's battle name,
// or one made of the node and the campaign when it has none.
std::string BattleTitle(const CampaignHeader& campaign, int node, int number) {
  std::string title = campwright::NodeBattleName(campaign, node);
  if (title.empty()) title = campwright::NumberedName("SCEN %d FROM CAMP %d", node, number);
  return title;
}

// Whether anything at all holds the name of a node's battle file: a folder,
// a pipe or a link to nothing there is a battle that cannot be read, which
// stops the command whole, not one that is missing, which is left out.
bool BattleNameTaken(int campaign, int node) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(ResolvePath(ContainerPath(SAVE_CAMPAIGN_BATTLE, campaign, node)), ec));
}

// Why a battle's load failed, with the file it was read from.
std::string UnreadableBattle(int campaign, int node) {
  return ResolvePath(ContainerPath(SAVE_CAMPAIGN_BATTLE, campaign, node)) + ": " + gContainerError;
}

}  // namespace

bool TFormcampUtils::RecoverStoppedChanges() { return toolkit::RecoverStoppedChanges(this, {}, &toldOnce_); }

bool TFormcampUtils::InGameCampaignFolder(const char* done, const char* task) {
  const std::string gameFolder = campwright::GameCampaignFolder();
  if (campwright::SameFolder(campwright::WithTrailingSlash(RenumberFolder().toStdString()), gameFolder)) return true;
  toolkit::TheDesktop().ShowMessage(this, toolkit::MessageKind::Plain,
                                    QStringLiteral("%1 in the game's campaign folder (%2), where their battles are "
                                                   "kept.\nChoose it as the source directory to %3.")
                                        .arg(QLatin1String(done), Q(gameFolder), QLatin1String(task)));
  return false;
}

QString TFormcampUtils::RenumberFolder() const { return EditRenumberSourceDir->text(); }

bool TFormcampUtils::RowIsFree(const QListWidget* list, int row) {
  const QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
  return !item || item->text().contains(QLatin1String(kUnused));
}

void TFormcampUtils::FillCampaignList(QListWidget* list, bool markBattles) {
  list->clear();
  list->clearSelection();
  const campwright::FolderIndex folder(RenumberFolder().toStdString());
  // A number whose battles are stored without a header is not free: a
  // campaign renumbered to it would take over another campaign's battles.
  std::vector<bool> hasBattles(1000, false);
  if (markBattles) {
    std::error_code ec;
    for (fs::directory_iterator it(campwright::GameCampaignFolder(), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      int number = 0, node = 0;
      char dot = 0;
      if (name.size() == std::strlen("C000s000.dat") && (name[0] == 'C' || name[0] == 'c') &&
          (name[4] == 's' || name[4] == 'S') && std::sscanf(name.c_str() + 1, "%3d", &number) == 1 &&
          std::sscanf(name.c_str() + 5, "%3d%c", &node, &dot) == 2 && dot == '.' && number >= 0 && number <= 999)
        hasBattles[number] = true;
    }
  }
  QStringList rows;
  rows.reserve(1000);
  for (int n = 0; n <= 999; ++n) {
    const bool used = folder.Has(campwright::NumberedName(kRecordFormat, n));
    std::string row = campwright::NumberedName("%3.3d ", n);
    if (used) {
      row += campwright::NumberedName(kRowFileFormat, n);
    } else {
      row += std::string(" ") + (hasBattles[n] ? kBattlesOnly : kUnused);
    }
    rows << Q(row);
  }
  list->addItems(rows);
  list->setCurrentRow(-1);
}

void TFormcampUtils::FillRenumberLists() {
  FillCampaignList(ListBoxRenumberSource, false);
  FillCampaignList(ListBoxTarget, true);
}

void TFormcampUtils::FillExtractList() { FillCampaignList(ListBoxCampsToExtract, false); }

void TFormcampUtils::BitBtnRenumberClick() {
  toolkit::Desktop& desktop = toolkit::TheDesktop();
  MemoRenumber->clear();
  if (!RecoverStoppedChanges()) {
    Log(MemoRenumber, QStringLiteral("Nothing renumbered"));
    FillRenumberLists();
    FillExtractList();
    return;
  }
  const int oldNumber = ListBoxRenumberSource->currentRow();
  const bool sourceSelected = oldNumber >= 0 && ListBoxRenumberSource->item(oldNumber)->isSelected();
  if (!sourceSelected || RowIsFree(ListBoxRenumberSource, oldNumber)) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("Please select a user campaign to renumber!"));
    return;
  }
  const int newNumber = ListBoxTarget->currentRow();
  const bool targetSelected = newNumber >= 0 && ListBoxTarget->item(newNumber)->isSelected();
  // A number marked as holding battles without a header is taken, but not
  // by a campaign the list names: the check of its battles below says why.
  const bool battlesOnly =
      targetSelected && ListBoxTarget->item(newNumber)->text().contains(QLatin1String(kBattlesOnly));
  if (!targetSelected || (!RowIsFree(ListBoxTarget, newNumber) && !battlesOnly)) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("Please select a target slot!"));
    return;
  }
  campwright::FolderIndex folder(RenumberFolder().toStdString());
  const std::string gameFolder = campwright::GameCampaignFolder();
  auto nothingDone = [this] {
    Log(MemoRenumber, QStringLiteral("Nothing renumbered"));
    FillRenumberLists();
    FillExtractList();
  };
  // The lists may be older than the folder: a number another program took
  // since they were drawn, or while the question below was open, is
  // refused as a row shown taken is, and the lists show it taken.
  auto targetTaken = [&] {
    if (!campwright::FolderIndex(RenumberFolder().toStdString()).Has(campwright::NumberedName(kRecordFormat, newNumber)))
      return false;
    desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("Please select a target slot!"));
    nothingDone();
    return true;
  };
  if (targetTaken()) return;
  // A campaign's battles are kept in the game's campaign folder only: its
  // header and texts are renumbered there with them, so that no piece of
  // it is left under the old number and no other campaign's files are
  // touched.
  if (!InGameCampaignFolder("Campaigns are renumbered", "renumber a campaign")) {
    nothingDone();
    return;
  }

  // Battles stored under the new number belong to another campaign (its
  // header gone or kept elsewhere): they are not replaced. Nothing stands
  // there now, and what another program saves there while the question
  // below is open is not written over either.
  QStringList foreign;
  for (int k = 0; k < campwright::kNodeCount; ++k) {
    const std::string battle = ContainerPath(SAVE_CAMPAIGN_BATTLE, newNumber, k);
    if (ResolvedFileExists(battle)) {
      foreign << QString::number(k);
      continue;
    }
    const FileAsSeen seen = LookAtFile(ResolvePath(battle));
    if (seen.kind == FileAsSeen::Kind::kNothing) NoteFileAsSeen(ResolvePath(battle), seen);
  }
  if (!foreign.isEmpty()) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain,
                        QStringLiteral("Campaign %1 already has battles (node %2) in %3: they belong to another "
                                       "campaign.\nChoose a number that has none.")
                            .arg(Q(campwright::NumberedName("%3.3d", newNumber)), foreign.join(QStringLiteral(", ")),
                                 Q(gameFolder)));
    nothingDone();
    return;
  }

  auto record = std::make_unique<CampaignHeader>();
  const std::string oldName = campwright::NumberedName(kRecordFormat, oldNumber);
  std::string oldPath = folder.Find(oldName);
  if (oldPath.empty()) oldPath = folder.folder() + oldName;
  Log(MemoRenumber, QStringLiteral("Loading file header %1").arg(Q(oldPath)));
  QString reason;
  if (!ReadCampaignRecord(oldPath, record.get(), &reason)) {
    Log(MemoRenumber, reason);
    desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("File Load Error!\n") + reason);
    FillRenumberLists();
    FillExtractList();
    return;
  }

  const QString confirm = QStringLiteral("Renumber Campaign \n%1\nto slot %2 ? ")
                              .arg(ListBoxRenumberSource->item(oldNumber)->text())
                              .arg(newNumber);
  if (desktop.ShowMessage(this, toolkit::MessageKind::Question, confirm, toolkit::kButtonOk | toolkit::kButtonCancel,
                          QStringLiteral("Proceed?")) != toolkit::kButtonOk) {
    FillRenumberLists();
    return;
  }
  if (targetTaken()) return;

  // Every piece of the campaign moves as one change: the battles are
  // rewritten with the new number under names claimed for them, the header
  // and texts are moved, the old battles go; a step that fails leaves every
  // file as it was.
  const std::string from = std::to_string(oldNumber), to = std::to_string(newNumber);
  FileTransaction change({"The renumbering of campaign " + from + " to " + to, "campaign " + from + " is as it was",
                          "it is campaign " + to});
  std::string why;
  QStringList battleLines;
  int32_t chunks[kChunkListLength];
  ChunkListForKind(SAVE_CAMPAIGN_BATTLE, chunks);
  bool failed = false;
  for (int k = 0; k < campwright::kNodeCount && !failed; ++k) {
    if (!campwright::NodeHasBattle(*record, k)) continue;
    const std::string oldBattle = ContainerPath(SAVE_CAMPAIGN_BATTLE, oldNumber, k);
    if (!BattleNameTaken(oldNumber, k)) {
      battleLines << QStringLiteral("UNABLE to find scenario %1").arg(k);
      continue;
    }
    if (!LoadContainer(SAVE_CAMPAIGN_BATTLE, oldNumber, k, chunks)) {
      why = ResolvePath(oldBattle) + ": " + gContainerError;
      failed = true;
      break;
    }
    gScenario.userCampaignNumber = static_cast<int16_t>(newNumber);
    if (!change.Claim(ResolvePath(ContainerPath(SAVE_CAMPAIGN_BATTLE, newNumber, k)), &why)) {
      failed = true;
      break;
    }
    if (!SaveContainer(SAVE_CAMPAIGN_BATTLE, newNumber, k, chunks)) {
      why = gContainerError;
      failed = true;
      break;
    }
    change.Remove(ResolvePath(oldBattle));
    battleLines << QStringLiteral("Moved scenario %1").arg(k);
  }

  const std::string newPath = folder.folder() + campwright::NumberedName(kRecordFormat, newNumber);
  change.Move(oldPath, newPath);
  // A text already under a new name is replaced by the moved one. Every
  // letter-case variant of a text moves: the one the game reads takes the
  // name the game will read under the new number, each other one keeps its
  // own case; a variant of the new number that nothing replaces goes, so
  // that the game cannot read it instead of the moved text.
  QStringList textLines;
  auto planText = [&](const std::string& oldText, const std::string& newText) {
    const std::vector<std::string> sources = folder.FindAll(oldText);
    const std::vector<std::string> stale = folder.FindAll(newText);
    // A text of the new number the campaign has none for would be read as
    // its own: it goes, as another campaign's battles there are refused.
    if (sources.empty()) {
      for (const std::string& old : stale) {
        change.Remove(old);
        textLines << QStringLiteral("REMOVED stale text file %1").arg(Q(old));
      }
      return;
    }
    // The old name in the variant's own case with the new number's digits.
    auto renamed = [&](const std::string& from) {
      std::string name = fs::path(from).filename().string();
      for (size_t i = 0; i < name.size() && i < newText.size(); ++i)
        if (oldText[i] != newText[i]) name[i] = newText[i];
      return folder.folder() + name;
    };
    std::vector<std::string> targets;
    for (size_t i = 1; i < sources.size(); ++i) targets.push_back(renamed(sources[i]));
    std::string first = stale.empty() ? folder.folder() + newText : stale.front();
    if (std::find(targets.begin(), targets.end(), first) != targets.end()) first = renamed(sources.front());
    targets.insert(targets.begin(), first);
    for (size_t i = 0; i < sources.size(); ++i) {
      change.Move(sources[i], targets[i]);
      textLines << QStringLiteral("MOVED text file %1 to %2").arg(Q(sources[i]), Q(targets[i]));
    }
    for (const std::string& old : stale)
      if (std::find(targets.begin(), targets.end(), old) == targets.end()) change.Remove(old);
  };
  planText(campwright::NumberedName(kCampaignTextFormat, oldNumber),
           campwright::NumberedName(kCampaignTextFormat, newNumber));
  for (int node = 0; node <= 999; ++node)
    for (const char* format : kNodeTextFormats)
      planText(campwright::NumberedName(format, oldNumber, node), campwright::NumberedName(format, newNumber, node));

  if (failed || !change.Commit(&why)) {
    const QString lost = NotPutBack(failed ? change.RollBack() : change.NotRestored());
    Log(MemoRenumber, QStringLiteral("UNABLE to renumber: %1").arg(QString::fromLocal8Bit(why)));
    TellChangeFailed(this, MemoRenumber,
                     QStringLiteral("Campaign %1 was not renumbered").arg(Q(campwright::NumberedName("%3.3d", oldNumber))),
                     QStringLiteral("every file is as it was"), QStringLiteral("The renumbering stopped at:"), lost, why);
    nothingDone();
    return;
  }
  Log(MemoRenumber, QStringLiteral("Saving new file header to slot %1").arg(newNumber));
  Log(MemoRenumber, QStringLiteral("Deleting OLD file header %1").arg(Q(oldPath)));
  Log(MemoRenumber, QString());
  Log(MemoRenumber, QStringLiteral("Moving text files"));
  for (const QString& line : textLines) Log(MemoRenumber, line);
  for (const QString& line : battleLines) Log(MemoRenumber, line);
  FillRenumberLists();
  FillExtractList();
}

void TFormcampUtils::BitBtnExtractClick() {
  toolkit::Desktop& desktop = toolkit::TheDesktop();
  MemoExtract->clear();
  auto nothingDone = [this] {
    Log(MemoExtract, QStringLiteral("Nothing extracted"));
    FillRenumberLists();
    FillExtractList();
  };
  if (!RecoverStoppedChanges()) {
    nothingDone();
    return;
  }
  const int campaign = ListBoxCampsToExtract->currentRow();
  const bool selected = campaign >= 0 && ListBoxCampsToExtract->item(campaign)->isSelected();
  if (!selected || RowIsFree(ListBoxCampsToExtract, campaign)) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain,
                        QStringLiteral("Please select a user campaign to extract scenarios from!"));
    return;
  }
  // The battles are read from the game's campaign folder: a header from
  // another folder would be paired with another campaign's battles.
  if (!InGameCampaignFolder("Scenarios are extracted", "extract a campaign's scenarios")) {
    nothingDone();
    return;
  }
  const campwright::FolderIndex folder(RenumberFolder().toStdString());
  const std::string name = campwright::NumberedName(kRecordFormat, campaign);
  std::string path = folder.Find(name);
  if (path.empty()) path = folder.folder() + name;
  Log(MemoExtract, QStringLiteral("Loading file header %1").arg(Q(path)));
  auto record = std::make_unique<CampaignHeader>();
  QString reason;
  if (!ReadCampaignRecord(path, record.get(), &reason)) {
    Log(MemoExtract, QStringLiteral("File Header Load Error!"));
    Log(MemoExtract, reason);
    desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("File Header Load Error!\n") + reason);
    FillRenumberLists();
    FillExtractList();
    return;
  }
  const int start = UpDown1->value();

  // Scenario slots end at 999: a battle whose slot would lie beyond is
  // left out. Slots that already hold a scenario are replaced only when
  // the user agrees.
  int32_t chunks[kChunkListLength];
  ChunkListForKind(SAVE_CAMPAIGN_BATTLE, chunks);
  std::vector<int> battles, beyond;
  QStringList stored;
  std::vector<std::pair<std::string, FileAsSeen>> seen;
  bool anyStored = false;
  for (int k = 0; k < campwright::kNodeCount; ++k) {
    if (!campwright::NodeHasBattle(*record, k)) continue;
    if (!BattleNameTaken(campaign, k)) {
      Log(MemoExtract, QStringLiteral("UNABLE to find scenario %1").arg(k));
      continue;
    }
    anyStored = true;
    if (start + k > kLastSlot) {
      beyond.push_back(k);
      continue;
    }
    // Every battle is read before the first question and the first step:
    // one that cannot be read refuses the extraction whole, rather than an
    // extraction of the others that only the log would tell apart.
    if (!LoadContainer(SAVE_CAMPAIGN_BATTLE, campaign, k, chunks)) {
      const QString reason = QString::fromLocal8Bit(UnreadableBattle(campaign, k).c_str());
      Log(MemoExtract, QStringLiteral("UNABLE to read scenario %1: %2").arg(k).arg(reason));
      desktop.ShowMessage(
          this, toolkit::MessageKind::Error,
          QStringLiteral(
              "The battles of campaign %1 were not extracted: its battle %2 (%3) cannot be "
              "read.\n%4")
              .arg(Q(campwright::NumberedName("%3.3d", campaign)))
              .arg(k)
              .arg(QString::fromLatin1(BattleTitle(*record, k, campaign).c_str()), reason));
      nothingDone();
      return;
    }
    battles.push_back(k);
    if (ResolvedFileExists(ContainerPath(SAVE_SCENARIO, start + k, 0))) stored << QString::number(start + k);
    // What the slot holds as the user is asked (nothing included): what
    // another program saves there after that is not written over.
    for (const char* extension : {".dat", ".cmt"}) {
      const std::string file = ScenarioSlotFile(start + k, extension);
      seen.emplace_back(file, LookAtFile(file));
    }
  }
  if (!anyStored) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain,
                        QStringLiteral("No battles of campaign %1 were found in %2.")
                            .arg(Q(campwright::NumberedName("%3.3d", campaign)), Q(campwright::GameCampaignFolder())));
    nothingDone();
    return;
  }
  if (!beyond.empty()) {
    for (int k : beyond)
      Log(MemoExtract, QStringLiteral("NOT extracting scenario %1: slot %2 is beyond %3").arg(k).arg(start + k).arg(kLastSlot));
    desktop.ShowMessage(this, toolkit::MessageKind::Warning,
                        QStringLiteral("Scenario slots end at %1: the battles of %2 node(s) from node %3 on are not "
                                       "extracted.")
                            .arg(kLastSlot)
                            .arg(beyond.size())
                            .arg(beyond.front()));
  }
  if (!stored.isEmpty()) {
    const QString question =
        QStringLiteral("Scenario slot(s) %1 already hold scenarios.\nReplace them?").arg(stored.join(QStringLiteral(", ")));
    if (desktop.ShowMessage(this, toolkit::MessageKind::Question, question, toolkit::kButtonOk | toolkit::kButtonCancel,
                            QStringLiteral("Proceed?")) != toolkit::kButtonOk) {
      Log(MemoExtract, QStringLiteral("Nothing extracted"));
      FillExtractList();
      return;
    }
  }

  for (const auto& [file, asSeen] : seen) NoteFileAsSeen(file, asSeen);

  // The campaign's battles go to their slots as one change: each slot
  // takes its battle whole (container and title written anew, the
  // replaced scenario's briefing and other spellings gone), and when a
  // write fails, or the program stops, every slot is as it was.
  if (battles.empty()) {
    nothingDone();
    return;
  }
  const std::string number = std::to_string(campaign);
  const bool one = battles.size() == 1;
  const std::string slots = one ? "scenario slot " + std::to_string(start + battles.front())
                                : "scenario slots " + std::to_string(start + battles.front()) + " to " +
                                      std::to_string(start + battles.back());
  FileTransaction change({"The extraction of campaign " + number + " into " + slots,
                          slots + (one ? " is as it was" : " are as they were"),
                          "its battles are in " + slots});
  int32_t scenarioChunks[kChunkListLength];
  ChunkListForKind(SAVE_SCENARIO, scenarioChunks);
  // The savers write the name the game resolves for a slot (a file stored
  // under another case, or the game's own lower-case name): that name and
  // the game's own are claimed; any other case variant, and the briefing,
  // go.
  const std::string scenarios = ResolvePath("scenarios");
  const campwright::FolderIndex scenarioFiles(scenarios);
  QStringList extracted;
  std::string why;
  bool written = true;
  for (int k : battles) {
    // Read once already; a battle changed since then stops the change,
    // which puts every slot back.
    if (!LoadContainer(SAVE_CAMPAIGN_BATTLE, campaign, k, chunks)) {
      why = UnreadableBattle(campaign, k);
      written = false;
      Log(MemoExtract,
          QStringLiteral("UNABLE to read scenario %1: %2").arg(k).arg(QString::fromLocal8Bit(why)));
      break;
    }
    const std::string title = BattleTitle(*record, k, campaign);
    std::memset(gScenarioTitle, 0, sizeof gScenarioTitle);
    std::memcpy(gScenarioTitle, title.data(), std::min(title.size(), sizeof gScenarioTitle - 1));
    const int slot = start + k;
    for (const char* extension : {".dat", ".cmt", ".txt"}) {
      const std::string ownName = fs::path(ContainerPath(SAVE_SCENARIO, slot, 0)).stem().string() + extension;
      std::string target;
      if (std::strcmp(extension, ".txt") != 0) {
        target = ScenarioSlotFile(slot, extension);
        written = written && change.Claim(target, &why);
        written = written && change.Claim((fs::path(scenarios) / ownName).string(), &why);
      }
      for (const std::string& variant : scenarioFiles.FindAll(ownName))
        if (std::error_code ec; target.empty() || !fs::equivalent(variant, target, ec)) change.Remove(variant);
    }
    if (written && !SaveContainer(SAVE_SCENARIO, slot, 0, scenarioChunks)) {
      why = gContainerError;
      written = false;
    }
    if (written && !WriteScenarioComment(slot)) {
      why = gContainerError;
      written = false;
    }
    if (!written) {
      Log(MemoExtract, QStringLiteral("UNABLE to extract scenario %1: %2").arg(k).arg(QString::fromLocal8Bit(why)));
      break;
    }
    extracted << QStringLiteral("Extracted scenario %1 %2 To Slot %3").arg(k).arg(QString::fromLatin1(title.c_str())).arg(slot);
  }
  if (!written || !change.Commit(&why)) {
    const QString lost = NotPutBack(written ? change.NotRestored() : change.RollBack());
    if (written) Log(MemoExtract, QStringLiteral("UNABLE to extract: %1").arg(QString::fromLocal8Bit(why)));
    TellChangeFailed(
        this, MemoExtract,
        QStringLiteral("The battles of campaign %1 were not extracted").arg(Q(campwright::NumberedName("%3.3d", campaign))),
        QStringLiteral("every scenario slot is as it was"), QStringLiteral("The extraction stopped at:"), lost, why);
    Log(MemoExtract, QStringLiteral("Nothing extracted"));
    FillExtractList();
    return;
  }
  for (const QString& line : extracted) Log(MemoExtract, line);
  FillExtractList();
}
