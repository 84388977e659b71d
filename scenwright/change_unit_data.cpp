/*
 * Lets the user tick units of one side of the loaded scenario and rebuild them as another
 * order-of-battle type of that side's nation, paying its cost. FillLists builds both lists and the
 * tables that the later handlers read. gTargetTypeRows maps each type row to its order-of-battle
 * entry, and gProblemClasses marks the classes of listed problem units, so a type row means
 * nothing until the type list has been filled. Problem units are those whose row in the main
 * window's report has a Y in its "Problem?" column. OK replaces each ticked unit through
 * ReplaceUnit, then rebuilds that report and both lists.
 */
#include "scenwright/change_unit_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "scenwright/dialog_cells.h"
#include "scenwright/main_window.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

int16_t gTargetTypeRows[1000];
uint8_t gProblemClasses[256];

namespace {

// The order-of-battle image of the nation, or what the file layer still
// holds when that file cannot be read.
std::span<const uint8_t> OobImage(int nation) {
  // The shared buffer is reloaded on every call, since the nation last loaded into it may be
  // another one; the span always covers the whole buffer.
  LoadOobFile(nation);
  return {gOobBuffer, kOobFileSize};
}

QString ClassName(int unitClass) { return scendlg::Latin1(UnitClassName(unitClass)); }

// The editor flag is wanted only while this window works on the tables: a
// scenario the utility loads later must not find it still set.
class EditorModeScope {
 public:
  // The flag is saved and set to 1 here, and the destructor puts it back on every way out of the
  // scope, early returns included.
  EditorModeScope() : kept_(gEditorMode) { gEditorMode = 1; }
  ~EditorModeScope() { gEditorMode = kept_; }
  EditorModeScope(const EditorModeScope&) = delete;
  EditorModeScope& operator=(const EditorModeScope&) = delete;

 private:
  uint8_t kept_;
};

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

bool IsProblemRow(const TFormScenutilMain* main, int u) {
  if (!main) return false;
  // Unit u sits on report row u + 1, since row 0 is the grid's fixed header row. A 'Y' or 'y'
  // anywhere in the cell counts, so "Yes" marks a problem; no main window or no cell means no
  // problem.
  const QString cell = scendlg::CellText(main->StringGridReport, u + 1, main->ReportColumn("Problem?"));
  return cell.contains('Y') || cell.contains('y');
}

}  // namespace

TFormCUD::TFormCUD(TFormScenutilMain* main) : QDialog(main), main_(main) {
  setObjectName("FormCUD");
  setWindowTitle("Change Unit Data");
  setModal(false);
  resize(980, 600);
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName("Splitter1");
  layout->addWidget(splitter, 1);

  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  auto* label1 = scendlg::NamedLabel(left, "Label1", "Select Unit(s) to change");
  label1->setFont(Bold(label1->font()));
  leftLayout->addWidget(label1);
  ComboBoxNatSel = new QComboBox(left);
  ComboBoxNatSel->setObjectName("ComboBoxNatSel");
  ComboBoxNatSel->addItems({"Player 0", "Player 1"});
  ComboBoxNatSel->setCurrentIndex(0);
  leftLayout->addWidget(ComboBoxNatSel);
  LabelName1 = scendlg::NamedLabel(left, "LabelName1");
  Labelclass1 = scendlg::NamedLabel(left, "Labelclass1");
  Labelcrew1 = scendlg::NamedLabel(left, "Labelcrew1");
  LabelCost1 = scendlg::NamedLabel(left, "LabelCost1");
  for (QLabel* l : {LabelName1, Labelclass1, Labelcrew1, LabelCost1}) leftLayout->addWidget(l);
  for (int k = 0; k < 4; ++k) {
    Labelweapon1a[k] = scendlg::NamedLabel(left, QString("Labelweapon%1a").arg(k + 1));
    leftLayout->addWidget(Labelweapon1a[k]);
  }
  CheckListBoxUnit = new QListWidget(left);
  CheckListBoxUnit->setObjectName("CheckListBoxUnit");
  leftLayout->addWidget(CheckListBoxUnit, 1);
  CheckBoxShowProblemUnits = new QCheckBox("Show Only Problem Units", left);
  CheckBoxShowProblemUnits->setObjectName("CheckBoxShowProblemUnits");
  toolkit::SetPlainToolTip(CheckBoxShowProblemUnits,
                           "Show only units of this nation marked as possible problem units");
  leftLayout->addWidget(CheckBoxShowProblemUnits);

  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  auto* label2 = scendlg::NamedLabel(right, "Label2", "Select Unit Type to change to:");
  label2->setFont(Bold(label2->font()));
  rightLayout->addWidget(label2);
  LabelName = scendlg::NamedLabel(right, "LabelName");
  Labelclass = scendlg::NamedLabel(right, "Labelclass");
  Labelcrew = scendlg::NamedLabel(right, "Labelcrew");
  LabelCost = scendlg::NamedLabel(right, "LabelCost");
  LabelOOBSlot = scendlg::NamedLabel(right, "LabelOOBSlot");
  for (QLabel* l : {LabelName, Labelclass, Labelcrew, LabelCost, LabelOOBSlot})
    rightLayout->addWidget(l);
  const char* const weaponNames[4] = {"Labelweapon1", "LabelWeapon2", "LabelWeapon3",
                                      "LabelWeapon4"};
  for (int k = 0; k < 4; ++k) {
    Labelweapon[k] = scendlg::NamedLabel(right, weaponNames[k]);
    rightLayout->addWidget(Labelweapon[k]);
  }
  ListBoxTargetTypes = new QListWidget(right);
  ListBoxTargetTypes->setObjectName("ListBoxTargetTypes");
  rightLayout->addWidget(ListBoxTargetTypes, 1);
  CheckBoxKeepUnitNames = new QCheckBox("Keep Existing Unit Names", right);
  CheckBoxKeepUnitNames->setObjectName("CheckBoxKeepUnitNames");
  toolkit::SetPlainToolTip(CheckBoxKeepUnitNames,
                           "Keep the existing scenario name (do not replace with OOB unit name)");
  CheckBoxShowOnlyProblemClasses = new QCheckBox("Show Only Problem Unit Classes", right);
  CheckBoxShowOnlyProblemClasses->setObjectName("CheckBoxShowOnlyProblemClasses");
  rightLayout->addWidget(CheckBoxKeepUnitNames);
  rightLayout->addWidget(CheckBoxShowOnlyProblemClasses);
  auto* buttons = new QHBoxLayout;
  rightLayout->addLayout(buttons);
  buttons->addStretch();
  BitBtnOK = new QPushButton("OK", right);
  BitBtnOK->setObjectName("BitBtnOK");
  toolkit::SetPlainToolTip(BitBtnOK, "Execute changes");
  BitBtnClose = new QPushButton("Close", right);
  BitBtnClose->setObjectName("BitBtnClose");
  toolkit::SetPlainToolTip(BitBtnClose, "Close this form");
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnClose);

  // QComboBox::activated fires only on the user's choice, so setting the index in code does not
  // refill the lists.
  connect(ComboBoxNatSel, &QComboBox::activated, this, [this] { ComboBoxNatSelChange(); });
  connect(CheckBoxShowProblemUnits, &QCheckBox::clicked, this,
          [this] { CheckBoxShowProblemUnitsClick(); });
  connect(CheckBoxShowOnlyProblemClasses, &QCheckBox::clicked, this,
          [this] { CheckBoxShowOnlyProblemClassesClick(); });
  connect(ListBoxTargetTypes, &QListWidget::itemClicked, this, [this] { ListBoxTargetTypesClick(); });
  connect(CheckListBoxUnit, &QListWidget::itemClicked, this, [this] { CheckListBoxUnitClick(); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(BitBtnClose, &QPushButton::clicked, this, [this] { BitBtnCloseClick(); });
}

void TFormCUD::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore from minimised. Only a show
  // the program asks for refills the lists and so clears the ticks.
  if (!event->spontaneous()) FormShow();
}

int TFormCUD::SelectedSide() const {
  const int side = ComboBoxNatSel->currentIndex();
  // Any index but 1, including -1 for an empty box, gives side 0, so gScenario.nation is only ever
  // indexed with 0 or 1.
  return side == 1 ? 1 : 0;
}

void TFormCUD::FormShow() { FillLists(SelectedSide()); }

void TFormCUD::ShowLoadedScenario() {
  FillLists(SelectedSide());
  // The detail labels describe units and types of the previous scenario, so they are emptied until
  // the next click.
  for (QLabel* l : {LabelName1, Labelclass1, Labelcrew1, LabelCost1, LabelName, Labelclass,
                    Labelcrew, LabelCost, LabelOOBSlot})
    l->clear();
  for (int k = 0; k < 4; ++k) {
    Labelweapon1a[k]->clear();
    Labelweapon[k]->clear();
  }
}
void TFormCUD::ComboBoxNatSelChange() { FillLists(SelectedSide()); }
void TFormCUD::CheckBoxShowProblemUnitsClick() { FillLists(SelectedSide()); }
void TFormCUD::CheckBoxShowOnlyProblemClassesClick() {
  // The class filter reads gProblemClasses, which FillLists fills only while the problem-units box
  // is ticked. Without this tick every class would be unmarked and no type would be offered.
  // setChecked does not emit clicked, so the lists are filled once.
  CheckBoxShowProblemUnits->setChecked(true);
  FillLists(SelectedSide());
}
void TFormCUD::BitBtnCloseClick() { close(); }

void TFormCUD::FillLists(int side) {
  if (side != 1) side = 0;
  EditorModeScope editorMode;
  // Cleared on every fill so that classes marked for the other side or under an earlier filter do
  // not remain.
  std::memset(gProblemClasses, 0, sizeof gProblemClasses);
  CheckListBoxUnit->clear();
  const int nation = gScenario.nation[side];
  const int year = gScenario.year;
  const int month = gScenario.month;
  const std::span<const uint8_t> image = OobImage(nation);

  const bool problemsOnly = CheckBoxShowProblemUnits->isChecked();
  // One row for every unit slot, used or not, so a row number is a unit index; BitBtnOKClick and
  // CheckListBoxUnitClick rely on that.
  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& unit = gUnit[u];
    QString text;
    if (unit.inUse && unit.side == side) {
      bool shown = true;
      if (problemsOnly) {
        shown = IsProblemRow(main_, u);
        if (shown) gProblemClasses[unit.unitClass] = 1;
      }
      if (shown) {
        const unsigned entry = unit.oobEntry;
        const int unitClass = unit.unitClass;
        const QString code = scendlg::Latin1(FormationLetter(static_cast<int16_t>(unit.formation)), 4) +
                             QString::number(unit.member);
        // For example, unit 7 with formation letter "A" and member 3 begins "007 - A3 - ",
        // followed by its name, its entry and class numbers, and the class name.
        text = QString::asprintf("%3.3d - ", u) + code + " - " + scendlg::Latin1(unit.name, 15) +
               QString::asprintf(" - OOB index: %3.3u Class: %3.3d ", entry, unitClass) +
               ClassName(unitClass);
      } else {
        // Non-problem units of the side still get a row, so the row-to-index mapping holds under
        // the filter.
        text = QString::asprintf("%3.3d %s", u, "-Non Problem Unit-");
      }
    } else if (unit.inUse) {
      text = QString::asprintf("%3.3d %s", u, "-Enemy Unit-");
    } else {
      text = QString::asprintf("%3.3d %s", u, "---");
    }
    auto* item = new QListWidgetItem(text, CheckListBoxUnit);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }

  ListBoxTargetTypes->clear();
  const bool classesOnly = CheckBoxShowOnlyProblemClasses->isChecked();
  struct Offered {
    int unitClass, entry;
  };
  std::vector<Offered> offered;
  for (int j = 0; j < kOobUnitEntries; ++j) {
    const int unitClass = OobByte(image, kOobUnitClass, j);
    if (OobByte(image, kOobUnitNation, j) != nation) continue;
    if (classesOnly && !gProblemClasses[unitClass]) continue;
    const int firstYear = OobByte(image, kOobUnitFirstYear, j);
    const int lastYear = OobByte(image, kOobUnitLastYear, j);
    // With year 43 and month 6, a type whose first year is 43 and first month 8 is skipped. A type
    // that started earlier and whose last year is 43 and last month 6 is still offered.
    if (firstYear > year || lastYear < year) continue;
    if (firstYear == year && OobByte(image, kOobUnitFirstMonth, j) > month) continue;
    if (lastYear == year && OobByte(image, kOobUnitLastMonth, j) < month) continue;
    offered.push_back({unitClass, j});
  }
  // The stable sort groups types by class while keeping order-of-battle order inside each class;
  // the row table below follows the sorted order.
  std::stable_sort(offered.begin(), offered.end(),
                   [](const Offered& a, const Offered& b) { return a.unitClass < b.unitClass; });
  int row = 0;
  for (const Offered& o : offered) {
    gTargetTypeRows[row++] = static_cast<int16_t>(o.entry);
    ListBoxTargetTypes->addItem(scendlg::Latin1(OobName(image, kOobUnitName, o.entry)) +
                                QString::asprintf("  - Class: %3.3d ", o.unitClass) +
                                ClassName(o.unitClass));
  }
  // The first type is selected so that OK has a type without a click; its detail labels stay as
  // they were until the list is clicked.
  if (ListBoxTargetTypes->count() > 0) {
    ListBoxTargetTypes->setCurrentRow(0);
    ListBoxTargetTypes->scrollToItem(ListBoxTargetTypes->item(0));
  }
  CheckListBoxUnit->setCurrentRow(0);
  CheckListBoxUnit->scrollToItem(CheckListBoxUnit->item(0));
}

void TFormCUD::ListBoxTargetTypesClick() {
  // The buffer is reloaded for the chosen side's nation, the nation FillLists last listed, since a
  // change of side refills the lists.
  const std::span<const uint8_t> image = OobImage(gScenario.nation[SelectedSide()]);
  const int row = ListBoxTargetTypes->currentRow();
  if (row < 0 || row >= ListBoxTargetTypes->count()) return;
  // The row is mapped back to its order-of-battle entry through the table the last fill wrote.
  const int t = gTargetTypeRows[row];
  const int unitClass = OobByte(image, kOobUnitClass, t);
  LabelName->setText(scendlg::Latin1(OobName(image, kOobUnitName, t)));
  Labelclass->setText(QString::asprintf("Class: %3.3d ", unitClass) + ClassName(unitClass));
  Labelcrew->setText("Men : " + QString::number(OobByte(image, kOobUnitCrew, t)));
  LabelCost->setText("Cost @70: " + QString::number(OobWord(image, kOobUnitCost, t)));
  LabelOOBSlot->setText("OOB Slot: " + QString::number(t));
  for (int k = 0; k < 4; ++k) {
    const int w = OobByte(image, kOobUnitWeapons, t, k);
    // A weapon number of 0 or below marks an empty slot and shows " ---".
    Labelweapon[k]->setText(w > 0 ? scendlg::Latin1(OobName(image, kOobWeaponName, w)) : " ---");
  }
}

void TFormCUD::CheckListBoxUnitClick() {
  OobImage(gScenario.nation[SelectedSide()]);
  // Every label is reset first. An empty slot or a row out of range therefore shows "Inactive" and
  // dashes, and a weapon slot outside the weapon table keeps its dash.
  LabelName1->setText("Inactive");
  Labelclass1->setText(" ---");
  Labelcrew1->setText(" --- ");
  LabelCost1->setText(" ---");
  for (QLabel* l : Labelweapon1a) l->setText(" ---");
  const int u = CheckListBoxUnit->currentRow();
  if (!IsUnitIndex(u) || !gUnit[u].inUse) return;
  const UnitRecord& unit = gUnit[u];
  const int unitClass = unit.unitClass;
  LabelName1->setText(scendlg::Latin1(unit.name, 15));
  Labelclass1->setText(QString::asprintf("Class: %3.3d ", unitClass) + ClassName(unitClass));
  Labelcrew1->setText("Men : " + QString::number(unit.men));
  LabelCost1->setText("Cost @70: " + QString::number(unit.cost));
  for (int k = 0; k < 4; ++k) {
    const int w = unit.weaponSlot[k];
    // The weapon number comes from the file: only one inside the weapon
    // table names a weapon.
    if (IsWeaponIndex(w)) Labelweapon1a[k]->setText(scendlg::Latin1(gWeaponSlots[w].name, 15));
  }
}

bool TFormCUD::ReplaceUnit(int u) {
  const int row = ListBoxTargetTypes->currentRow();
  if (!IsUnitIndex(u) || row < 0 || row >= ListBoxTargetTypes->count()) return false;
  const int16_t type = gTargetTypeRows[row];
  UnitRecord& unit = gUnit[u];
  const int side = unit.side;
  // The whole record is kept so that a failed CreateUnit can put the unit back unchanged.
  const UnitRecord before = unit;
  EditorModeScope editorMode;
  // Experience and morale survive the rebuild: they are put back after the new type is made.
  const uint8_t experience = unit.experience, morale = unit.morale;
  unit.damage = 0;
  for (int k = 0; k < 4; ++k) {
    unit.weaponSlot[k] = -1;
    unit.reservedSlots[k] = -1;
    unit.weaponNation[k] = 0;
    unit.weaponEntry[k] = 0;
  }
  char name[16];
  // Byte 15 is forced to zero, so a kept name is at most 15 characters and always terminated.
  std::memcpy(name, unit.name, sizeof name);
  name[15] = 0;
  // The new type is built into the same index u, on the unit's own side.
  if (!CreateUnit(static_cast<int16_t>(u), type, side, 0)) {
    // The type could not be had (no free type slot, the file gone): the
    // unit stays what it was rather than an empty record, and nothing is
    // paid.
    gUnit[u] = before;
    RecountUnits(-1);
    return false;
  }
  // A side of 2 or more falls back to side 0, so the nation index stays 0 or 1.
  const std::span<const uint8_t> image = OobImage(gScenario.nation[side < 2 ? side : 0]);
  // The price is the type's order-of-battle cost passed through PurchaseCost for the unit's side.
  const int cost = PurchaseCost(OobWord(image, kOobUnitCost, type), side, 0, 0);
  // The points spent stop at the most their counter holds rather than
  // wrapping round to a small total.
  const int spent = gSpent + cost;
  // For example, gSpent 65000 and a cost of 900 make 65900, which is stored as 65535.
  gSpent = static_cast<uint16_t>(spent > 65535 ? 65535 : spent);
  gMoney -= cost;
  unit.experience = experience;
  unit.morale = morale;
  // The unit's own cost field is capped the same way.
  unit.cost = static_cast<uint16_t>(cost > 65535 ? 65535 : cost);
  // When the box is unticked, the unit keeps the name its new type gave it; when ticked, the name
  // copied before the rebuild is put back.
  if (CheckBoxKeepUnitNames->isChecked()) std::memcpy(unit.name, name, sizeof name);
  return true;
}

void TFormCUD::BitBtnOKClick() {
  const int side = SelectedSide();
  // The current unit row is remembered so its details can be shown again after the lists are
  // rebuilt.
  const int remembered = CheckListBoxUnit->currentRow();
  const int typeRow = ListBoxTargetTypes->currentRow();
  if (typeRow < 0 || typeRow >= ListBoxTargetTypes->count()) return;
  QStringList failed;
  // Rows are unit indices because FillLists lists every slot; the count bound guards against a
  // list shorter than kMaxUnits.
  for (int u = 0; u < kMaxUnits && u < CheckListBoxUnit->count(); ++u) {
    QListWidgetItem* item = CheckListBoxUnit->item(u);
    if (item->checkState() != Qt::Checked) continue;
    // A ticked row of an empty slot or of the other side is skipped.
    if (!gUnit[u].inUse || gUnit[u].side != side) continue;
    if (!ReplaceUnit(u)) failed.append(QString::number(u));
    // The tick is cleared whether or not the unit could be changed.
    item->setCheckState(Qt::Unchecked);
  }
  // The report is rebuilt before the refill because the problem filter in FillLists reads its
  // "Problem?" column.
  if (main_) main_->RebuildReport();
  FillLists(side);
  // Reselecting the remembered row shows the changed unit's new values.
  if (remembered >= 0 && remembered < CheckListBoxUnit->count()) {
    CheckListBoxUnit->setCurrentRow(remembered);
    CheckListBoxUnitClick();
  }
  // A single message names every unit that was left as it was.
  if (!failed.isEmpty())
    toolkit::TheDesktop().ShowMessage(
        this, toolkit::MessageKind::Error,
        "The new unit type could not be had; these units were left as they were: " +
            failed.join(", "));
}
