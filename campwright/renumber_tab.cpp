// "Renumber Campaigns" moves a campaign to a free number with its text
// files and its battles; "Extract Scenarios" copies the battles of a
// campaign out as scenario slots. Both read the campaign records and texts
// in the folder chosen on the Renumber tab; battles and scenarios are the
// game's own files under the current folder.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "campwright/campaign_files.h"
#include "campwright/campaign_layout.h"
#include "campwright/main_window.h"
#include "formats/replace_file.h"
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

// A file its owner made read-only is kept, as the game's own saves keep it
// (and as the system the campaigns come from refuses to delete it).
bool RemoveFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status)) return false;
  if (fs::is_regular_file(status) &&
      (status.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
          fs::perms::none)
    return false;
  return fs::remove(path, ec) && !ec;
}

// The bytes of a file, or nothing when there is none.
std::optional<std::vector<char>> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// Moves one text file of the chosen folder to its new name there; a file
// already under the new name is replaced in the same step, so a failed
// move leaves both files as they were.
void MoveTextFile(QPlainTextEdit* memo, campwright::FolderIndex& folder, const std::string& oldName,
                  const std::string& newName) {
  const std::string from = folder.Find(oldName);
  if (from.empty()) return;
  std::string to = folder.Find(newName);
  const std::string toName = to.empty() ? newName : fs::path(to).filename().string();
  if (to.empty()) to = folder.folder() + newName;
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    Log(memo, QStringLiteral("UNABLE to move text file %1 to %2").arg(Q(from), Q(to)));
    return;
  }
  folder.Removed(fs::path(from).filename().string());
  folder.Added(toName);
  Log(memo, QStringLiteral("MOVED text file %1 to %2").arg(Q(from), Q(to)));
}

}  // namespace

QString TFormcampUtils::RenumberFolder() const { return EditRenumberSourceDir->text(); }

bool TFormcampUtils::RowIsFree(const QListWidget* list, int row) {
  const QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
  return !item || item->text().contains(QLatin1String(kUnused));
}

void TFormcampUtils::FillCampaignList(QListWidget* list) {
  list->clear();
  list->clearSelection();
  const campwright::FolderIndex folder(RenumberFolder().toStdString());
  QStringList rows;
  rows.reserve(1000);
  for (int n = 0; n <= 999; ++n) {
    const bool used = folder.Has(campwright::NumberedName(kRecordFormat, n));
    rows << Q(campwright::NumberedName("%3.3d ", n) +
              (used ? campwright::NumberedName(kRowFileFormat, n) : std::string(" ") + kUnused));
  }
  list->addItems(rows);
  list->setCurrentRow(-1);
}

void TFormcampUtils::FillRenumberLists() {
  FillCampaignList(ListBoxRenumberSource);
  FillCampaignList(ListBoxTarget);
}

void TFormcampUtils::FillExtractList() { FillCampaignList(ListBoxCampsToExtract); }

void TFormcampUtils::BitBtnRenumberClick() {
  toolkit::Desktop& desktop = toolkit::TheDesktop();
  MemoRenumber->clear();
  const int oldNumber = ListBoxRenumberSource->currentRow();
  const bool sourceSelected = oldNumber >= 0 && ListBoxRenumberSource->item(oldNumber)->isSelected();
  if (!sourceSelected || RowIsFree(ListBoxRenumberSource, oldNumber)) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("Please select a user campaign to renumber!"));
    return;
  }
  const int newNumber = ListBoxTarget->currentRow();
  const bool targetSelected = newNumber >= 0 && ListBoxTarget->item(newNumber)->isSelected();
  if (!targetSelected || !RowIsFree(ListBoxTarget, newNumber)) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("Please select a target slot!"));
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

  campwright::FolderIndex folder(RenumberFolder().toStdString());
  const std::string gameFolder = campwright::GameCampaignFolder();
  // The new record and the battles are written in the game's campaign
  // folder; only there are old files deleted.
  const bool inGameFolder = campwright::SameFolder(folder.folder(), gameFolder);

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

  // The target row is free in the chosen folder; the game's campaign
  // folder may still hold a campaign or battles of the new number.
  std::vector<int> battles;
  for (int k = 0; k < campwright::kNodeCount; ++k)
    if (campwright::NodeHasBattle(*record, k)) battles.push_back(k);
  bool taken = ResolvedFileExists(UserCampaignPath(newNumber));
  for (int k : battles) taken = taken || ResolvedFileExists(ContainerPath(SAVE_CAMPAIGN_BATTLE, newNumber, k));
  if (taken) {
    const QString question = QStringLiteral(
                                 "Campaign %1 already has files in the game's campaign folder (%2).\n"
                                 "Replace them with campaign %3?")
                                 .arg(Q(campwright::NumberedName("%3.3d", newNumber)), Q(gameFolder),
                                      Q(campwright::NumberedName("%3.3d", oldNumber)));
    if (desktop.ShowMessage(this, toolkit::MessageKind::Question, question, toolkit::kButtonOk | toolkit::kButtonCancel,
                            QStringLiteral("Proceed?")) != toolkit::kButtonOk) {
      Log(MemoRenumber, QStringLiteral("Nothing renumbered"));
      FillRenumberLists();
      FillExtractList();
      return;
    }
  }

  Log(MemoRenumber, QStringLiteral("Saving new file header to slot %1").arg(newNumber));
  const std::string newPath = ResolvePath(UserCampaignPath(newNumber));
  const std::optional<std::vector<char>> replaced = FileBytes(newPath);
  if (!WriteUserCampaign(newNumber)) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("File header Write Error!"));
    FillRenumberLists();
    FillExtractList();
    return;
  }
  if (inGameFolder) {
    Log(MemoRenumber, QStringLiteral("Deleting OLD file header %1").arg(Q(oldPath)));
    if (!RemoveFile(oldPath)) {
      // A renumbering either completes or leaves everything as it was: the
      // new header goes again (a file it replaced comes back), so no copy
      // of the campaign is left under the new number without its battles.
      const bool undone = replaced ? ReplaceFileContents(newPath, replaced->data(), replaced->size(), nullptr)
                                   : RemoveFile(newPath);
      Log(MemoRenumber, undone ? QStringLiteral("Removed the new file header %1").arg(Q(newPath))
                               : QStringLiteral("UNABLE to remove the new file header %1").arg(Q(newPath)));
      desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("Unable to delete old file header!"));
      FillRenumberLists();
      FillExtractList();
      return;
    }
    folder.Removed(fs::path(oldPath).filename().string());
  } else {
    Log(MemoRenumber, QStringLiteral("Keeping OLD file header %1 (not in the game's campaign folder)").arg(Q(oldPath)));
  }

  Log(MemoRenumber, QString());
  Log(MemoRenumber, QStringLiteral("Moving text files"));
  MoveTextFile(MemoRenumber, folder, campwright::NumberedName(kCampaignTextFormat, oldNumber),
               campwright::NumberedName(kCampaignTextFormat, newNumber));
  for (int node = 0; node <= 999; ++node)
    for (const char* format : kNodeTextFormats)
      MoveTextFile(MemoRenumber, folder, campwright::NumberedName(format, oldNumber, node),
                   campwright::NumberedName(format, newNumber, node));

  int32_t chunks[kChunkListLength];
  ChunkListForKind(SAVE_CAMPAIGN_BATTLE, chunks);
  for (int k : battles) {
    if (!LoadContainer(SAVE_CAMPAIGN_BATTLE, oldNumber, k, chunks)) {
      Log(MemoRenumber, QStringLiteral("UNABLE to find scenario %1").arg(k));
      continue;
    }
    gScenario.userCampaignNumber = static_cast<int16_t>(newNumber);
    if (!SaveContainer(SAVE_CAMPAIGN_BATTLE, newNumber, k, chunks)) {
      Log(MemoRenumber, QStringLiteral("UNABLE to save scenario %1").arg(k));
      continue;
    }
    Log(MemoRenumber, QStringLiteral("Moved scenario %1").arg(k));
    // The old battle goes from the folder the new one was written to.
    const std::string oldBattle = ResolvePath(ContainerPath(SAVE_CAMPAIGN_BATTLE, oldNumber, k));
    if (!RemoveFile(oldBattle))
      Log(MemoRenumber, QStringLiteral("Unable to delete old scenario file %1").arg(Q(oldBattle)));
  }
  FillRenumberLists();
  FillExtractList();
}

void TFormcampUtils::BitBtnExtractClick() {
  toolkit::Desktop& desktop = toolkit::TheDesktop();
  MemoExtract->clear();
  const int campaign = ListBoxCampsToExtract->currentRow();
  const bool selected = campaign >= 0 && ListBoxCampsToExtract->item(campaign)->isSelected();
  if (!selected || RowIsFree(ListBoxCampsToExtract, campaign)) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain,
                        QStringLiteral("Please select a user campaign to extract scenarios from!"));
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
  std::vector<int> battles, beyond;
  QStringList stored;
  for (int k = 0; k < campwright::kNodeCount; ++k) {
    if (!campwright::NodeHasBattle(*record, k)) continue;
    if (start + k > kLastSlot) {
      beyond.push_back(k);
      continue;
    }
    battles.push_back(k);
    if (ResolvedFileExists(ContainerPath(SAVE_SCENARIO, start + k, 0))) stored << QString::number(start + k);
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

  int32_t chunks[kChunkListLength];
  ChunkListForKind(SAVE_CAMPAIGN_BATTLE, chunks);
  int32_t scenarioChunks[kChunkListLength];
  ChunkListForKind(SAVE_SCENARIO, scenarioChunks);
  for (int k : battles) {
    if (!LoadContainer(SAVE_CAMPAIGN_BATTLE, campaign, k, chunks)) {
      Log(MemoExtract, QStringLiteral("UNABLE to find scenario %1").arg(k));
      continue;
    }
    std::string title = campwright::NodeBattleName(*record, k);
    if (title.empty()) title = campwright::NumberedName("SCEN %d FROM CAMP %d", k, campaign);
    std::memset(gScenarioTitle, 0, sizeof gScenarioTitle);
    std::memcpy(gScenarioTitle, title.data(), std::min(title.size(), sizeof gScenarioTitle - 1));
    const int slot = start + k;
    if (!SaveContainer(SAVE_SCENARIO, slot, 0, scenarioChunks)) {
      Log(MemoExtract, QStringLiteral("UNABLE to extract scenario %1").arg(k));
      continue;
    }
    Log(MemoExtract, QStringLiteral("Extracted scenario %1 %2 To Slot %3").arg(k).arg(QString::fromLatin1(title.c_str())).arg(slot));
    WriteScenarioComment(slot);
  }
  FillExtractList();
}
