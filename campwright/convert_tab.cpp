// "Convert DOS Campaigns": old campaign records from the chosen folder
// become current ones under the same numbers in the game's campaign folder.
#include <QLineEdit>
#include <QListWidget>
#include <cstring>
#include <memory>
#include <string>

#include "campwright/campaign_files.h"
#include "campwright/campaign_layout.h"
#include "campwright/main_window.h"
#include "formats/known_files.h"
#include "formats/winpath.h"
#include "save/user_campaign.h"
#include "toolkit_qt/desktop.h"

namespace {

using campwright::CampaignHeader;
using campwright::DosCampaignHeader;

constexpr char kOldFileFormat[] = "UCAMP%3.3d.DAT";

// The conversion builds its record beside the game's and copies it whole.
static_assert(sizeof gUserCampaign == sizeof(CampaignHeader));

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TFormcampUtils::ClearConvertList() {
  CheckListBoxCampsToConvert->clear();
  std::memset(gConvertSlots, 0, sizeof gConvertSlots);
}

void TFormcampUtils::FillConvertList() {
  ClearConvertList();
  const campwright::FolderIndex folder(EditSourceDir->text().toStdString());
  for (int n = 0; n <= 999; ++n) {
    const std::string name = campwright::NumberedName(kOldFileFormat, n);
    if (!folder.Has(name)) continue;
    auto* item = new QListWidgetItem(Q(name), CheckListBoxCampsToConvert);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    gConvertSlots[CheckListBoxCampsToConvert->count() - 1] = n;
  }
  for (int r = 0; r < CheckListBoxCampsToConvert->count(); ++r)
    CheckListBoxCampsToConvert->item(r)->setCheckState(Qt::Checked);
}

void TFormcampUtils::BitBtnConvertClick() {
  toolkit::Desktop& desktop = toolkit::TheDesktop();
  if (CheckListBoxCampsToConvert->count() == 0) {
    desktop.ShowMessage(this, toolkit::MessageKind::Plain,
                        QStringLiteral("Please select a directory containing DOS Hexmarch user campaigns\n"
                                       "to convert to Hexmarch format!"));
    return;
  }
  const campwright::FolderIndex folder(EditSourceDir->text().toStdString());
  auto old = std::make_unique<DosCampaignHeader>();
  auto converted = std::make_unique<CampaignHeader>();
  int count = 0;
  for (int r = 0; r < CheckListBoxCampsToConvert->count(); ++r) {
    QListWidgetItem* row = CheckListBoxCampsToConvert->item(r);
    if (row->checkState() != Qt::Checked) continue;
    const int n = gConvertSlots[r];
    std::memset(gUserCampaign, 0, sizeof gUserCampaign);
    std::memset(old.get(), 0, sizeof *old);

    // Only a file of the old record's size is read: a current campaign of
    // the same name, or anything else, is refused by name and size.
    const std::string name = campwright::NumberedName(kOldFileFormat, n);
    std::string path = folder.Find(name);
    if (path.empty()) path = folder.folder() + name;
    std::string why;
    long long size = -1;
    if (!campwright::ReadRecordFile(path, sizeof(DosCampaignHeader), old.get(), &why, &size)) {
      const QString text =
          size < 0 ? QStringLiteral("%1 cannot be read: it was not converted.").arg(Q(path))
                   : QStringLiteral("%1 is %2 bytes, but an old campaign is %3 bytes: it was not converted.")
                         .arg(Q(path))
                         .arg(size)
                         .arg(static_cast<qulonglong>(sizeof(DosCampaignHeader)));
      desktop.ShowMessage(this, toolkit::MessageKind::Warning, text);
      continue;
    }

    const std::string target = UserCampaignPath(n);
    // What stands under the number as the user is asked (nothing included):
    // a campaign another program saves there after that is not written over.
    const FileAsSeen seen = LookAtFile(ResolvePath(target));
    if (ResolvedFileExists(target)) {
      const QString question =
          QStringLiteral("%1 already holds a campaign.\nReplace it with the converted %2?").arg(Q(target), Q(name));
      if (desktop.ShowMessage(this, toolkit::MessageKind::Question, question,
                              toolkit::kButtonOk | toolkit::kButtonCancel,
                              QStringLiteral("Proceed?")) != toolkit::kButtonOk)
        continue;
    }

    NoteFileAsSeen(ResolvePath(target), seen);

    campwright::ConvertDosCampaign(*old, converted.get());
    std::memcpy(gUserCampaign, converted.get(), sizeof gUserCampaign);
    if (std::string written; !WriteUserCampaign(n, &written)) {
      if (written.find(kChangedElsewhereReason) != std::string::npos) {
        desktop.ShowMessage(this, toolkit::MessageKind::Error,
                            QStringLiteral("%1 was saved by another program while you were asked: %2 was "
                                           "not converted.")
                                .arg(Q(target), Q(name)));
        continue;
      }
      // The reason alone: the line names the file itself.
      const std::string lead = "cannot write " + target + ": ";
      if (written.rfind(lead, 0) == 0) written.erase(0, lead.size());
      desktop.ShowMessage(this, toolkit::MessageKind::Error,
                          QStringLiteral("Unable to write %1 (%2): %3 was not converted.")
                              .arg(Q(target), Q(written), Q(name)));
      continue;
    }
    row->setCheckState(Qt::Unchecked);
    ++count;
  }
  // The converted campaigns are the game's own now: the other tabs' lists
  // show them at once.
  FillRenumberLists();
  FillExtractList();
  desktop.ShowMessage(this, toolkit::MessageKind::Plain, QStringLiteral("Converted %1").arg(count),
                      toolkit::kButtonOk, QStringLiteral("Result"));
}
