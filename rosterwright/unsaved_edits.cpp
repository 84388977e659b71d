// What the editor holds that no save wrote: records committed since the
// file was opened or saved, and edits on a page that no Commit stored. Open
// and Exit ask before they drop either; moving to another record asks
// about the page's edits, and a command that changes records behind the
// pages about the edits of each page it changes.
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <cstring>

#include "formats/known_files.h"
#include "formats/oob.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/obat_file.h"
#include "toolkit_qt/desktop.h"

namespace {

std::vector<uint8_t> RecordBytes() {
  std::vector<uint8_t> bytes;
  auto add = [&bytes](const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  add(gOobComment, sizeof gOobComment);
  add(gOobWeapons, sizeof gOobWeapons);
  add(gOobUnits, sizeof gOobUnits);
  add(gOobFormations, sizeof gOobFormations);
  return bytes;
}

constexpr int kEditedPages[] = {kPageWeapons, kPageUnits, kPageFormations, kPageInfo};

}  // namespace

// A record page is its tab; the Load/Save page holds no record's edits.
QWidget* TSDIAppForm::PageWidget(int page) const {
  for (const int edited : kEditedPages)
    if (page == edited) return viewer_->widget(TabOfPage(page));
  return nullptr;
}

QStringList TSDIAppForm::PageTexts(int page) const {
  QStringList texts;
  if (const QWidget* widget = PageWidget(page))
    for (const QLineEdit* edit : widget->findChildren<QLineEdit*>())
      texts.append(edit->objectName() + '=' + edit->text());
  return texts;
}

void TSDIAppForm::MarkPageShown(int page) { shownTexts_[page] = PageTexts(page); }

void TSDIAppForm::MarkFileSaved(const std::string& savedIn) {
  // Edits saved (now or before, into the file the save went to) are kept
  // in that file alone; a save of the records as opened keeps nothing new.
  const bool editsSaved = !savedIn.empty() && (RecordBytes() != savedRecords_ || !savedIn_.empty());
  savedRecords_ = RecordBytes();
  savedIn_ = editsSaved ? savedIn : std::string();
}

bool TSDIAppForm::PageHasTypedEdits(int page) const {
  if (!gObatLoaded) return false;
  const auto shown = shownTexts_.find(page);
  return shown != shownTexts_.end() && shown->second != PageTexts(page);
}

bool TSDIAppForm::HasUnsavedEdits() const {
  if (!gObatLoaded) return false;
  if (RecordBytes() != savedRecords_) return true;
  if (!savedIn_.empty() && NotedFileReplaced(savedIn_)) return true;
  for (const int page : kEditedPages)
    if (PageHasTypedEdits(page)) return true;
  return false;
}

bool TSDIAppForm::SettlePageEdits() {
  if (!PageHasTypedEdits(gCurrentPage)) return true;
  const char* label = gCurrentPage == kPageWeapons      ? "WeaponNumberLabel"
                      : gCurrentPage == kPageUnits      ? "UnitNumberLabel"
                      : gCurrentPage == kPageFormations ? "FormationNumberLabel"
                                                        : nullptr;
  const QString record = label ? Label(label)->text() : QString("the file comment");
  return toolkit::SettleTypedWork(
      this, QString("The changes to %1 are not committed.\nCommit them?").arg(record),
      [this] { return CommitPage(); });
}

bool TSDIAppForm::ChangeRecords(std::initializer_list<int> pages,
                                const std::function<void()>& command) {
  const int front = gCurrentPage;
  for (const int page : pages) {
    if (!PageHasTypedEdits(page)) continue;
    ShowPage(page);
    if (!SettlePageEdits()) return false;
  }
  command();
  if (gObatLoaded)
    for (const int page : pages) ShowRecordOfPage(page);
  if (gCurrentPage != front) ShowPage(front);
  return true;
}

void TSDIAppForm::ShowRecordOfPage(int page) {
  switch (page) {
    case kPageWeapons:
      ShowWeapon();
      wpnlistboxInit(gCurrentWeapon);
      break;
    case kPageUnits:
      ShowUnit();
      UnitlistboxInit(gCurrentUnit);
      break;
    case kPageFormations:
      ShowFormation();
      FormationlistboxInit(gCurrentFormation);
      break;
    default:
      break;
  }
}

bool TSDIAppForm::ConfirmDiscardEdits() {
  if (!HasUnsavedEdits()) return true;
  return toolkit::AgreeToDiscard(
      this, QString("The edits to %1 are not saved.\nDiscard them?").arg(openedFile_));
}
