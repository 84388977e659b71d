// The Weapons, Units, Formations and Info pages: each shows one record in
// its edits; Commit stores the edits into the record (every number clamped
// into its field's range), Restore shows the stored record again.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <map>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/paste_buffers.h"
#include "rosterwright/pick_button.h"
#include "rosterwright/record_fields.h"
#include "rosterwright/ui_text.h"
#include "rosterwright/unit_rules.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"

using toolkit::MessageKind;
using toolkit::TheDesktop;

namespace {

// Labels that name what an edit's number stands for, beside the edit.
const std::map<std::string, const char*>& CompanionLabels() {
  // Built once on first call and shared by CreateEdits, PlaceFields and BuildUnitEdits. Each key
  // is an edit's object name and each value is the object name of the label that names what the
  // edit's number stands for. CreateEdits makes that label, and PlaceFields puts it two columns to
  // the right of the caption.
  static const std::map<std::string, const char*> labels = {
      {"WeaponClassEdit", "WeaponClassLabel"}, {"UnitNationEdit", "UnitNationLabel"},
      {"UnitClassEdit", "UnitClassLabel"},     {"UnitMCEdit", "UnitMCLabel"},
      {"UnitWpn1Edit", "UnitWpn1NameLbl"},     {"UnitWpn2Edit", "UnitWpn2NameLbl"},
      {"UnitWpn3Edit", "UnitWpn3NameLbl"},     {"UnitWpn4Edit", "UnitWpn4NameLbl"},
      {"FormNationEdit", "FormNationLabel"},   {"FormPageEdit", "FormCatLabel"},
      {"FormTypeEdit", "FormTypeLabel"},
  };
  return labels;
}

// The name becomes the button's object name. An empty hint means the button gets no tooltip.
struct PickButtonInfo {
  const char* name;
  const char* hint;
};

// The "..." buttons beside edits, by the edit's name.
const std::map<std::string, PickButtonInfo>& PickButtons() {
  // Keyed by edit object name. CreateEdits wraps every table edit found here in a box with its
  // button, and that box takes the edit's place in the page's layout.
  static const std::map<std::string, PickButtonInfo> buttons = {
      {"WeaponClassEdit", {"WpnClassPickbtn", ""}},
      {"UnitNationEdit", {"UnitGetNationBtn", "Select nation "}},
      {"UnitClassEdit", {"UnitPickUCBtn", "Select unit class (type)"}},
      {"UnitMCEdit",
       {"UnitPickMCBtn", "You can have a unit move other than its default for its class"}},
      {"UnitWpn1Edit", {"UnitWpn1PickBtn", "Select weapon"}},
      {"UnitWpn2Edit", {"UnitWpn2PickBtn", "Select weapon"}},
      {"UnitWpn3Edit", {"UnitWpn3PickBtn", "Select weapon"}},
      {"UnitWpn4Edit", {"UnitWpn4PickBtn", "Select weapon"}},
      {"FormNationEdit", {"FormPickNationBtn", "Choose which nation"}},
      {"FormPageEdit",
       {"FormCatPickBtn", "Select the buy page - default lets TQ choose based on slot 1s type"}},
      {"FormTypeEdit", {"FormTypePickBtn", ""}},
      {"FormSlot1Edit", {"FormSlot1PickBtn", "slot 1 MUST be a unit - NOT a formation"}},
      {"FormSlot2Edit", {"FormSlot2PickBtn", "Right click to pick formation"}},
      {"FormSlot3Edit", {"FormSlot3PickBtn", "Right click to pick formation"}},
      {"FormSlot4Edit", {"FormSlot4PickBtn", "Right click to pick formation"}},
      {"FormSlot5Edit", {"FormSlot5PickBtn", "Right click to pick formation"}},
      {"FormSlot6Edit", {"FormSlot6Btn", "Right click to pick formation"}},
      {"FormSlot7Edit", {"FormSlot7PickBtn", "Right click to pick formation"}},
      {"FormSlot8Edit", {"FormSlot8PickBtn", "Right click to pick formation"}},
      {"FormSlot9Edit", {"FormSlot9PickBtn", "Right click to pick formation"}},
      {"FormSlot10Edit", {"FormSlot10PickBtn", "Right click to pick formation"}},
  };
  return buttons;
}

// The edit with its "..." button after it, in one box.
QWidget* WithPickButton(QWidget* parent, QLineEdit* edit, const PickButtonInfo& info) {
  // The edit is moved into the box. The page's edit vector still points at the same QLineEdit, so
  // ShowFields and StoreFields reach it whether or not it is boxed.
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  edit->setParent(box);
  row->addWidget(edit);
  auto* button = new PickButton(box);
  button->setObjectName(info.name);
  // An empty hint is skipped, so only buttons with real text get a tooltip.
  if (*info.hint) toolkit::SetPlainToolTip(button, info.hint);
  row->addWidget(button);
  return box;
}

// Control bytes, space and DEL count as blank. Because the byte is unsigned, bytes from 0x80 up
// are kept.
bool IsBlank(unsigned char c) { return c <= ' ' || c == 0x7f; }

// Drops blanks from both ends; " T-72\t" gives "T-72". An all-blank string gives "", because the
// first loop runs to the end and the second loop then never starts.
std::string Trimmed(const std::string& s) {
  size_t start = 0, end = s.size();
  while (start < end && IsBlank(static_cast<unsigned char>(s[start]))) ++start;
  while (end > start && IsBlank(static_cast<unsigned char>(s[end - 1]))) --end;
  return s.substr(start, end - start);
}

// The name array must end in a zero byte, because the string is built from a C string. StoreName
// makes sure of that.
QString TrimmedName(const char* name) { return Latin1(Trimmed(name)); }

// Trims first and then cuts to kOobNameLength bytes, so a blank at the cut point can stay. The
// whole array is zeroed before the copy, which keeps its last byte and any unused tail at zero.
void StoreName(const QLineEdit* edit, char (&name)[kOobNameLength + 1]) {
  const std::string text = Trimmed(Bytes(edit->text())).substr(0, kOobNameLength);
  std::memset(name, 0, sizeof name);
  std::memcpy(name, text.data(), text.size());
}

// Creates the page's edits in table order, with the labels that name what
// their numbers stand for.
template <typename Record>
std::map<std::string, QWidget*> CreateEdits(QWidget* parent,
                                            const std::vector<RecordField<Record>>& fields,
                                            std::vector<QLineEdit*>* edits) {
  // Maps an object name to the widget the layout should place: the bare edit, its pick-button box,
  // or a companion label.
  std::map<std::string, QWidget*> made;
  for (const RecordField<Record>& f : fields) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(f.edit);
    edit->setMaxLength(f.maxLength);
    // Edits taking more than three characters get 64 px; the others get 40 px.
    edit->setFixedWidth(f.maxLength > 3 ? 64 : 40);
    // Edits are appended in table order, so edits[i] belongs to fields[i]; ShowFields, StoreFields
    // and ShowUnitRecord index on that. The vector must be empty before the call.
    edits->push_back(edit);
    made[f.edit] = edit;
    const auto pick = PickButtons().find(f.edit);
    // Replaces the entry made just above, so any later placement uses the box and not the bare
    // edit.
    if (pick != PickButtons().end()) made[f.edit] = WithPickButton(parent, edit, pick->second);
    const auto companion = CompanionLabels().find(f.edit);
    if (companion != CompanionLabels().end()) {
      auto* label = toolkit::PlainLabel(parent);
      label->setObjectName(companion->second);
      label->setMinimumWidth(110);
      made[companion->second] = label;
    }
  }
  return made;
}

// Caption, edit and companion label of each named field, `columns` fields
// to a row.
template <typename Record>
void PlaceFields(QWidget* parent, QGridLayout* layout, int firstRow,
                 const std::vector<RecordField<Record>>& fields,
                 const std::map<std::string, QWidget*>& made,
                 std::initializer_list<const char*> names, int columns) {
  // Each field takes three grid columns: caption at c, edit at c+1, companion label at c+2. With
  // columns 2, the fourth name (i = 3) goes to row firstRow+1, column 3.
  int i = 0;
  for (const char* name : names) {
    // Each name must match an edit name in the table. `made` must also hold it, because
    // std::map::at throws otherwise.
    const RecordField<Record>* field = nullptr;
    for (const RecordField<Record>& f : fields)
      if (std::string(f.edit) == name) field = &f;
    const int r = firstRow + i / columns, c = (i % columns) * 3;
    layout->addWidget(toolkit::PlainLabel(field->label, parent), r, c);
    layout->addWidget(made.at(name), r, c + 1);
    const auto companion = CompanionLabels().find(name);
    if (companion != CompanionLabels().end())
      layout->addWidget(made.at(companion->second), r, c + 2);
    ++i;
  }
}

// An edit with up and down arrows that step its number within [low, high]
// without wrapping; text that is no number steps from `low`.
QWidget* WithUpDown(QWidget* parent, QLineEdit* edit, int low, int high) {
  // Wraps the edit with a pair of auto-repeating arrow buttons, so holding one steps again and
  // again.
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  edit->setParent(box);
  row->addWidget(edit);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  for (const bool up : {true, false}) {
    auto* arrow = new QToolButton(box);
    // The arrows are named after their edit, for example "UnitIconEditUp".
    arrow->setObjectName(edit->objectName() + (up ? "Up" : "Down"));
    arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    arrow->setFixedSize(14, 11);
    arrow->setAutoRepeat(true);
    arrows->addWidget(arrow);
    QObject::connect(arrow, &QToolButton::clicked, edit, [edit, up, low, high] {
      // With low 0 and high 32000: "5" up gives 6, and "32000" up stays 32000. Text that is no
      // number, such as "x", steps from 0: up gives 1, and down clamps -1 back to 0.
      const int now = toolkit::WholeNumberOr(edit->text().trimmed(), low);
      edit->setText(QString::number(std::clamp(now + (up ? 1 : -1), low, high)));
    });
  }
  row->addLayout(arrows);
  return box;
}

// A tight grid with no margins, shared by the three record pages.
QGridLayout* Grid(QWidget* parent) {
  auto* layout = new QGridLayout(parent);
  layout->setHorizontalSpacing(6);
  layout->setVerticalSpacing(2);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// Stacks the bold number label and the name edit, then the field grid, then the word-wrapped
// notes, then a stretch. The top row is item 0 and the grid is item 1, which BuildFormationEdits
// relies on when it inserts its total row at index 2.
QWidget* EditsPanel(QWidget* parent, const char* numberLabel, const char* nameEdit, QWidget* grid,
                    std::initializer_list<const char*> notes) {
  auto* panel = new QWidget(parent);
  auto* layout = new QVBoxLayout(panel);
  auto* top = new QHBoxLayout;
  auto* number = toolkit::PlainLabel(panel);
  number->setObjectName(numberLabel);
  QFont bold = number->font();
  bold.setBold(true);
  number->setFont(bold);
  auto* name = new QLineEdit(panel);
  name->setObjectName(nameEdit);
  // Matches the kOobNameLength cut in StoreName, so the edit cannot hold more than the store
  // keeps.
  name->setMaxLength(kOobNameLength);
  name->setFixedWidth(160);
  top->addWidget(number);
  top->addWidget(name);
  top->addStretch();
  layout->addLayout(top);
  grid->setParent(panel);
  layout->addWidget(grid);
  for (const char* note : notes) {
    auto* label = toolkit::PlainLabel(note, panel);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  layout->addStretch();
  return panel;
}

// Writes each getter's value into the edit at the same index. `edits` must be the vector
// CreateEdits filled from this same table.
template <typename Record>
void ShowFields(const std::vector<RecordField<Record>>& fields,
                const std::vector<QLineEdit*>& edits, const Record& r) {
  for (size_t i = 0; i < fields.size(); ++i) edits[i]->setText(QString::number(fields[i].get(r)));
}

// Stores field by field in table order. A text that is no number after
// filtering stops the store at that field, with the fields before it
// already stored.
template <typename Record>
bool StoreFields(QWidget* parent, const std::vector<RecordField<Record>>& fields,
                 const std::vector<QLineEdit*>& edits, Record& r) {
  // Record `r` is written in place. When a later field fails, the fields before it and any name
  // stored earlier stay written. SaveWeapon, SaveUnit and SaveFormation pass the live record,
  // while the FillXferBuffer methods pass a copy.
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string error;
    // The value goes to `set`, whose contract is a number already inside [low, high]. A failure
    // shows ClampNumber's error text in an error box.
    const std::optional<int> value =
        ClampNumber(fields[i].low, fields[i].high, Bytes(edits[i]->text()), &error);
    if (!value) {
      TheDesktop().ShowMessage(parent, MessageKind::Error, Latin1(error));
      return false;
    }
    fields[i].set(r, *value);
  }
  return true;
}

// A record list takes a drag only from a press made in it. Opening a file
// with a double click brings the unit list up under the mouse while its
// button is still down: the list took the rest of that click as a drag,
// and the selection ran off to wherever the mouse went (unit 333 and the
// like) instead of staying on record 1.
class PressedHereOnly : public QObject {
 public:
  // The list owns the filter, so the filter is deleted with the list.
  explicit PressedHereOnly(QObject* parent) : QObject(parent) {}
  // Returning true swallows the event. Presses and double clicks record that a press began here
  // and pass on. A move with no button held passes, so hovering still works. A move with a button
  // down but no press seen here is swallowed.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        pressed_ = true;
        return false;
      case QEvent::MouseMove:
        return !pressed_ && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
      case QEvent::MouseButtonRelease: {
        // A release is swallowed unless a press was seen here. The flag is cleared only once no
        // button is still held, so letting go of one of two held buttons keeps it set.
        const bool ours = pressed_;
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) pressed_ = false;
        return !ours;
      }
      default:
        return false;
    }
  }

 private:
  bool pressed_ = false;
};

}  // namespace

// The filter is installed on the viewport, where the list's mouse events arrive. The edits panel
// sits in a resizable scroll area that takes all spare width (stretch 1); the list keeps a fixed
// 170 px.
QWidget* TSDIAppForm::BuildRecordPage(QListWidget** list, const char* listName, QWidget* edits) {
  auto* page = new QWidget(viewer_);
  auto* row = new QHBoxLayout(page);
  *list = new QListWidget(page);
  (*list)->setObjectName(listName);
  (*list)->viewport()->installEventFilter(new PressedHereOnly(*list));
  (*list)->setFixedWidth(170);
  row->addWidget(*list);
  auto* scroll = new QScrollArea(page);
  scroll->setWidgetResizable(true);
  scroll->setWidget(edits);
  row->addWidget(scroll, 1);
  return page;
}

// The class field sits alone on row 0. The other eleven go two to a row from row 1, filling rows 1
// to 6 and grid columns 0 to 5; the stretch at column 6 keeps them to the left.
QWidget* TSDIAppForm::BuildWeaponEdits() {
  auto* grid = new QWidget(this);
  const auto made = CreateEdits(grid, WeaponFields(), &weaponEdits_);
  QGridLayout* layout = Grid(grid);
  PlaceFields(grid, layout, 0, WeaponFields(), made, {"WeaponClassEdit"}, 1);
  PlaceFields(grid, layout, 1, WeaponFields(), made,
              {"WeaponSizeEdit", "WarheadSizeEdit", "WeaponHEPenEdit", "WeaponHEKillEdit",
               "WeaponAPPenEdit", "WeaponAPKillEdit", "WeaponSabotPenEdit", "WeaponsabotrangeEdit",
               "WeaponHEATPenEdit", "WeaponRangeEdit", "WeaponAccuracyEdit"},
              2);
  layout->setColumnStretch(6, 1);
  // findChild searches the grid by object name, so the tooltip lands on the edit even though it
  // sits in a box.
  toolkit::SetPlainToolTip(
      grid->findChild<QLineEdit*>("WeaponAPPenEdit"),
      "222 is a special code for HEAT weapons used other than in slot 1 (eg LAW, ATGMs)");
  return EditsPanel(
      this, "WeaponNumberLabel", "WeaponNameEdit", grid,
      {"AP Kill: Appears only to be used for cluster weapons",
       "AP Penetration: 222 here is used to signify HEAT ammo when AP used",
       "Sabot Range: Also min range for some weapons - eg ATGM", "HEAT also covers HESH ammo",
       "Ranges > 199 are used for off map weapons range abstraction inc. LR-SAM",
       "and stand off air missiles - a 202 is longer ranged than a 201",
       "Only use class 11 aircraft weapons on planes - except for rocket pods used on "
       "helicopters"});
}

// The name edit is not in the table; EditsPanel makes it.
QWidget* TSDIAppForm::BuildUnitEdits() {
  auto* grid = new QWidget(this);
  auto made = CreateEdits(grid, UnitFields(), &unitEdits_);
  for (const char* icon : {"UnitIconEdit", "UnitWinterIconEdit", "UnitDesertIconEdit"}) {
    // The cast needs these three entries to be bare edits, which holds while they have no pick
    // button. The arrow box then replaces the edit in `made`.
    made[icon] = WithUpDown(grid, static_cast<QLineEdit*>(made.at(icon)), 0, 32000);
  }
  QGridLayout* layout = Grid(grid);
  // One field per row fills rows 0 to 2, which is why the date row goes in at row 3.
  PlaceFields(grid, layout, 0, UnitFields(), made,
              {"UnitNationEdit", "UnitClassEdit", "UnitMCEdit"}, 1);
  auto* dates = new QHBoxLayout;
  const std::pair<const char*, QWidget*> dateRow[] = {
      {"Avaiable From", made.at("UnitMonthAvailEdit")},
      {"Of", made.at("UnitYrAvailEdit")},
      {"Until", made.at("UnitMonthUnAvailEdit")},
      {"Of", made.at("UnitYrUnavailEdit")}};
  for (const auto& [caption, edit] : dateRow) {
    dates->addWidget(toolkit::PlainLabel(caption, grid));
    dates->addWidget(edit);
  }
  dates->addStretch();
  // Spans all nine columns that three fields to a row take: caption, edit and companion for each.
  layout->addLayout(dates, 3, 0, 1, 9);
  auto* general = new QGridLayout;
  general->setHorizontalSpacing(6);
  // The 21 fields go three to a row in a nested grid, giving seven rows. The stretch at column 9
  // keeps the columns packed to the left.
  PlaceFields(grid, general, 0, UnitFields(), made,
              {"UnitCostEdit",      "UnitCrewEdit",   "UnitSizeEdit",       "UnitCarryEdit",
               "UnitWeightEdit",    "UnitSpeedEdit",  "UnitSwimEdit",       "UnitEWEdit",
               "UnitRadioEdit",     "UnitVisionEdit", "UnitFCEdit",         "UnitROFEdit",
               "UnitSDEdit",        "UnitRFEdit",     "UnitStabiliserEdit", "UnitSurviveEdit",
               "UnitSoundByteEdit", "UnitLBMEdit",    "UnitIconEdit",       "UnitWinterIconEdit",
               "UnitDesertIconEdit"},
              3);
  general->setColumnStretch(9, 1);
  layout->addLayout(general, 4, 0, 1, 9);

  // Weapons: number and name, rounds, and the sound of each.
  auto* weapons = new QGridLayout;
  weapons->setHorizontalSpacing(6);
  // Row 0 holds headings only over the ammunition and sound columns. Columns 0 to 2 hold the
  // caption, the weapon number edit (boxed with its pick button) and the weapon's name label.
  const char* heads[] = {"", "", "", "HE", "AP", "Sabot", "HEAT", "Sound"};
  for (int c = 0; c < 8; ++c) weapons->addWidget(toolkit::PlainLabel(heads[c], grid), 0, c);
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    weapons->addWidget(toolkit::PlainLabel(QString("Weapon %1").arg(i), grid), i, 0);
    weapons->addWidget(made.at("UnitWpn" + n + "Edit"), i, 1);
    weapons->addWidget(made.at("UnitWpn" + n + "NameLbl"), i, 2);
    weapons->addWidget(made.at("UnitWpn" + n + "HEAmmoEdit"), i, 3);
    weapons->addWidget(made.at("UnitWpn" + n + "APAmmoEdit"), i, 4);
    weapons->addWidget(made.at("UnitWPNSound" + n + "Edit"), i, 7);
  }
  // Sabot and HEAT rounds are single fields, placed only on weapon 1's row.
  weapons->addWidget(made.at("UnitSabotAmmoEdit"), 1, 5);
  weapons->addWidget(made.at("UnitHEATAmmoEdit"), 1, 6);
  weapons->setColumnStretch(8, 1);
  layout->addLayout(weapons, 12, 0, 1, 9);

  // Armour: one row per kind, one column per face.
  auto* armour = new QGridLayout;
  armour->setHorizontalSpacing(6);
  const char* faces[] = {"HF", "HS", "HR", "TF", "TS", "TR", "Top"};
  for (int c = 0; c < 7; ++c) armour->addWidget(toolkit::PlainLabel(faces[c], grid), 0, c + 1);
  const char* kinds[] = {"Steel", "HEAT", "Reactive"};
  // Fields whose label starts with the kind followed by a space are placed in table order in
  // columns 1 onward. The table must list each kind's fields in the face order of the headings:
  // HF, HS, HR, TF, TS, TR, Top.
  int row = 1;
  for (const char* kind : kinds) {
    armour->addWidget(toolkit::PlainLabel(kind, grid), row, 0);
    int c = 1;
    for (const RecordField<OobUnitRecord>& f : UnitFields()) {
      if (std::string(f.label).rfind(std::string(kind) + " ", 0) == 0)
        armour->addWidget(made.at(f.edit), row, c++);
    }
    ++row;
  }
  armour->setColumnStretch(8, 1);
  layout->addLayout(armour, 13, 0, 1, 9);
  layout->setColumnStretch(9, 1);
  return EditsPanel(this, "UnitNumberLabel", "UnitnameEdit", grid,
                    {"NB - Year Fields index 0=>1900 50=>1950 100=>2000 120=>2020",
                     "ERA >10 is Advanced (deduct 10 for actual no of charges)"});
}

// Rows 0 to 2 hold the nation, page and type, row 3 the dates, row 4 the experience and morale
// pair, and row 5 onward one slot per row.
QWidget* TSDIAppForm::BuildFormationEdits() {
  auto* grid = new QWidget(this);
  const auto made = CreateEdits(grid, FormationFields(), &formationEdits_);
  QGridLayout* layout = Grid(grid);
  PlaceFields(grid, layout, 0, FormationFields(), made,
              {"FormNationEdit", "FormPageEdit", "FormTypeEdit"}, 1);
  auto* dates = new QHBoxLayout;
  const std::pair<const char*, QWidget*> dateRow[] = {
      {"Available from", made.at("FormMonthAvailEdit")},
      {"", made.at("FormAvailEdit")},
      {"Until", made.at("FormMonthUnAvailEdit")},
      {"", made.at("FormUntilEdit")}};
  for (const auto& [caption, edit] : dateRow) {
    if (*caption) dates->addWidget(toolkit::PlainLabel(caption, grid));
    dates->addWidget(edit);
  }
  dates->addStretch();
  layout->addLayout(dates, 3, 0, 1, 6);
  PlaceFields(grid, layout, 4, FormationFields(), made, {"FormExpModEdit", "FormMoraleModEdit"}, 2);
  PlaceFields(
      grid, layout, 5, FormationFields(), made,
      {"FormSlot1Edit", "FormSlot2Edit", "FormSlot3Edit", "FormSlot4Edit", "FormSlot5Edit",
       "FormSlot6Edit", "FormSlot7Edit", "FormSlot8Edit", "FormSlot9Edit", "FormSlot10Edit"},
      1);
  // What each slot holds: its name, its dates and its kind. The dates and
  // the kind share the rest of the row, the dates from its left, the kind
  // at its right: an error text stands in one of them with the other
  // empty, and at the window's size no column of its own is wide enough
  // for it.
  for (int k = 1; k <= kOobFormationSlots; ++k) {
    // Object names such as "Formslot3Label", "Form03DateLabel" and "Form03TypeLabel". The arg call
    // pads k to two digits with zeros.
    const QString names[] = {QString("Formslot%1Label").arg(k),
                             QString("Form%1DateLabel").arg(k, 2, 10, QChar('0')),
                             QString("Form%1TypeLabel").arg(k, 2, 10, QChar('0'))};
    // Lines up with the slot edit that the earlier PlaceFields call put on row 5 + k - 1.
    const int row = 5 + k - 1;
    auto* name = toolkit::PlainLabel(grid);
    name->setObjectName(names[0]);
    name->setMinimumWidth(120);
    layout->addWidget(name, row, 2);
    auto* dates = toolkit::PlainLabel(grid);
    dates->setObjectName(names[1]);
    layout->addWidget(dates, row, 3, 1, 4);
    auto* type = toolkit::PlainLabel(grid);
    type->setObjectName(names[2]);
    type->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(type, row, 3, 1, 4);
  }
  auto* kind = toolkit::PlainLabel(grid);
  kind->setObjectName("LabelCo");
  kind->setWordWrap(true);
  // Goes on the first row after the last slot, across the six columns the slot rows use.
  layout->addWidget(kind, 5 + kOobFormationSlots, 0, 1, 6);
  layout->setColumnStretch(6, 1);
  QWidget* panel = EditsPanel(this, "FormationNumberLabel", "FormNameEdit", grid,
                              {"NB - Year Fields index 0=>1900 50=>1950 100=>2000 120=>2020"});
  // Searches the whole form, which owns the panel, so the edit is found inside its pick-button
  // box. The tooltip goes on the edit; the button keeps its own hint.
  toolkit::SetPlainToolTip(findChild<QLineEdit*>("FormSlot1Edit"), "MUST be a unit");
  toolkit::SetPlainToolTip(findChild<QLineEdit*>("FormSlot2Edit"),
                           "Formation = 1000 + subformation number");
  auto* total = toolkit::PlainLabel(panel);
  total->setObjectName("TotalCount");
  auto* row = new QHBoxLayout;
  row->addWidget(toolkit::PlainLabel("Total units : ", panel));
  row->addWidget(total);
  row->addStretch();
  // Index 2 puts the total row right after the top row and the grid, before the notes. The cast
  // depends on EditsPanel giving the panel a QVBoxLayout.
  static_cast<QVBoxLayout*>(panel->layout())->insertLayout(2, row);
  return panel;
}

QWidget* TSDIAppForm::BuildInfoPage() {
  auto* page = new QWidget(viewer_);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(
      toolkit::PlainLabel("OB file Comments - use for copyright and version info etc.", page));
  commentEdit_ = new QLineEdit(page);
  commentEdit_->setObjectName("RwobCommentEdit");
  // Matches the kOobCommentLength cut in SaveInfo.
  commentEdit_->setMaxLength(kOobCommentLength);
  layout->addWidget(commentEdit_);
  layout->addWidget(toolkit::PlainLabel(
      "(This string appears at the foot of the Encyclopaedia page for the ob)", page));
  layout->addStretch();
  return page;
}

// "%.3d" pads to at least three digits: 7 shows "Weapon 007", while 1234 shows "Weapon 1234".
void TSDIAppForm::ShowNumberLabel(const char* name, const char* word, int n) {
  Label(name)->setText(QString(word) + QString::asprintf("%.3d", n));
}

// The number, the record and the page mark all come from gCurrentWeapon, so it must be set before
// the call.
void TSDIAppForm::ShowWeapon() {
  ShowNumberLabel("WeaponNumberLabel", "Weapon ", gCurrentWeapon);
  ShowWeaponRecord(gOobWeapons[gCurrentWeapon]);
  MarkPageShown(kPageWeapons);
}

// Shared by ShowWeapon and PasteToWeapon. Nothing here stores anything.
void TSDIAppForm::ShowWeaponRecord(const OobWeaponRecord& w) {
  Edit("WeaponNameEdit")->setText(TrimmedName(w.name));
  ShowFields(WeaponFields(), weaponEdits_, w);
  Label("WeaponClassLabel")->setText(WeaponClassName(w.weaponClass));
}

// The red test reads the name edit after ShowUnitRecord has filled it, so a name made only of
// blanks counts as empty. A unit of another nation stays navy even with no name.
void TSDIAppForm::ShowUnit() {
  const OobUnitRecord& u = gOobUnits[gCurrentUnit];
  ShowNumberLabel("UnitNumberLabel", "Unit ", gCurrentUnit);
  ShowUnitRecord(u, false);
  // An empty slot of the loaded nation shows its number in red.
  const bool freeSlot =
      Edit("UnitnameEdit")->text().trimmed().isEmpty() && u.nation == gCurrentNation;
  Label("UnitNumberLabel")->setStyleSheet(freeSlot ? "color: red;" : "color: navy;");
  MarkPageShown(kPageUnits);
}

// armourOnly: only the 21 armour edits change.
void TSDIAppForm::ShowUnitRecord(const OobUnitRecord& u, bool armourOnly) {
  const auto& fields = UnitFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string label = fields[i].label;
    const bool armour = label.rfind("Steel ", 0) == 0 || label.rfind("HEAT ", 0) == 0 ||
                        label.rfind("Reactive ", 0) == 0;
    if (armourOnly && !armour) continue;
    unitEdits_[i]->setText(QString::number(fields[i].get(u)));
  }
  if (armourOnly) return;
  Edit("UnitnameEdit")->setText(TrimmedName(u.name));
  Label("UnitNationLabel")->setText(Latin1(NationName(u.nation)));
  Label("UnitClassLabel")->setText(Latin1(UnitClassName(u.unitClass)));
  Label("UnitMCLabel")->setText(MoveClassName(u.moveClass));
  for (int i = 0; i < 4; ++i) {
    const int w = u.weapons[i];
    // Weapon numbers 0 and kOobWeaponEntries or above show an empty name; the rest index
    // gOobWeapons. Unlike the name edit, this name is shown untrimmed.
    const QString name = w >= 1 && w < kOobWeaponEntries ? Latin1(gOobWeapons[w].name) : QString();
    Label(QString("UnitWpn%1NameLbl").arg(i + 1))->setText(name);
  }
  // Runs last, once every edit and label holds this record.
  UnitNationEditChange();
  RunRulesForShownUnit(*this);
}

// Sets fillingFormation_ for the whole refresh. ShowFormationRecord puts back the value it found,
// so the flag stays set until the end of this method.
void TSDIAppForm::ShowFormation() {
  OobFormationRecord& f = gOobFormations[gCurrentFormation];
  fillingFormation_ = true;
  Edit("FormTypeEdit")->setText(QString::number(f.type));
  Label("FormTypeLabel")->setText(FormationTypeName(f.type));
  gCurrentFormationType = f.type;
  // `f` refers to the stored record, so the type becomes 2 in the data as well as on the page. The
  // message shows the name of the new type.
  if (gCurrentFormation > 1 && f.type == 5) {
    // Only formation 1 may be the battalion headquarters.
    f.type = 2;
    Edit("FormTypeEdit")->setText("2");
    Label("FormTypeLabel")->setText(FormationTypeName(2));
    gCurrentFormationType = 2;
    TheDesktop().ShowMessage(
        this, MessageKind::Error,
        QString("Only the first formation can be the Bn HQ!\r\n\r\nThis formation code reset to ") +
            Label("FormTypeLabel")->text());
  }
  ShowNumberLabel("FormationNumberLabel", "Formation ", gCurrentFormation);
  ShowFormationRecord(f);
  // Slot 1 counts by what its edit shows; the others by what is stored.
  const std::optional<int> first =
      toolkit::ParseWholeNumber(Edit("FormSlot1Edit")->text().trimmed());
  // With slot 1 showing "12", slot 2 holding 1003 where formation 3 has four non-zero slots, and
  // slot 3 holding 45, the total is 1 + 4 + 1 = 6.
  int total = first && *first >= 1 && *first <= 999 ? 1 : 0;
  for (int i = 1; i < kOobFormationSlots; ++i) total += Totalise(f.slots[i]);
  // Shown modulo 256, so a total of 300 shows 44.
  Label("TotalCount")->setText(QString::number(total % 256));
  fillingFormation_ = false;
  MarkPageShown(kPageFormations);
}

// Keeps fillingFormation_ true while the edits are written and then restores the caller's value.
// Called from ShowFormation, the flag stays set; called from PasteToFormation, it returns to its
// prior state.
void TSDIAppForm::ShowFormationRecord(const OobFormationRecord& f) {
  const bool filling = fillingFormation_;
  fillingFormation_ = true;
  Edit("FormNameEdit")->setText(TrimmedName(f.name));
  ShowFields(FormationFields(), formationEdits_, f);
  Label("FormNationLabel")->setText(Latin1(NationName(f.nation)));
  Label("FormCatLabel")->setText(PurchasePageName(f.purchasePage));
  Label("FormTypeLabel")->setText(FormationTypeName(f.type));
  gCurrentFormationType = f.type;
  ShowFormationKind();
  // Runs after the slot edits hold this record.
  for (int k = 1; k <= kOobFormationSlots; ++k) SlotDescription(k);
  FormNationEditChange();
  fillingFormation_ = filling;
}

void TSDIAppForm::ShowInfo() {
  commentEdit_->setText(Latin1(gOobComment));
  commentEdit_->setFocus();
  MarkPageShown(kPageInfo);
}

// The name is stored before the fields. On a failed field the live record keeps the new name and
// every field before the one that failed. The page is not refreshed then, so the typed text stays.
// On success, ShowWeapon shows the clamped values as stored.
bool TSDIAppForm::SaveWeapon() {
  OobWeaponRecord& w = gOobWeapons[gCurrentWeapon];
  StoreName(Edit("WeaponNameEdit"), w.name);
  if (!StoreFields(this, WeaponFields(), weaponEdits_, w)) return false;
  ShowWeapon();
  return true;
}

// Same order and failure handling as SaveWeapon, on the current unit.
bool TSDIAppForm::SaveUnit() {
  OobUnitRecord& u = gOobUnits[gCurrentUnit];
  StoreName(Edit("UnitnameEdit"), u.name);
  if (!StoreFields(this, UnitFields(), unitEdits_, u)) return false;
  ShowUnit();
  return true;
}

// Same order and failure handling as SaveWeapon, on the current formation.
bool TSDIAppForm::SaveFormation() {
  OobFormationRecord& f = gOobFormations[gCurrentFormation];
  StoreName(Edit("FormNameEdit"), f.name);
  if (!StoreFields(this, FormationFields(), formationEdits_, f)) return false;
  ShowFormation();
  return true;
}

// Unlike names, the comment is not trimmed. It is cut to kOobCommentLength bytes into a zeroed
// array.
void TSDIAppForm::SaveInfo() {
  const std::string text = Bytes(commentEdit_->text()).substr(0, kOobCommentLength);
  std::memset(gOobComment, 0, sizeof gOobComment);
  std::memcpy(gOobComment, text.data(), text.size());
  ShowInfo();
}

void TSDIAppForm::CommitButtonClick() { CommitPage(); }

// Returns false when nothing was stored, or when a field failed partway through a store.
bool TSDIAppForm::CommitPage() {
  switch (gCurrentPage) {
    case kPageWeapons:
      if (!SaveWeapon()) return false;
      // Refreshes the page again after the save, then hands the weapon list the current index.
      ShowWeapon();
      wpnlistboxInit(gCurrentWeapon);
      return true;
    case kPageUnits: {
      // Refused weapons store nothing, and the page keeps what was typed
      // for the user to mend (Restore shows the stored unit).
      if (!UnitWeaponsAllowed()) return false;
      // ShowUnit sets the colour again on success, so this navy only remains when SaveUnit fails.
      Label("UnitNumberLabel")->setStyleSheet("color: navy;");
      if (!SaveUnit()) return false;
      ShowUnit();
      UnitlistboxInit(gCurrentUnit);
      return true;
    }
    case kPageFormations:
      // A formation that fails the structure check stores nothing, not even its name, and a
      // warning box says so.
      if (FormationStructureValid()) {
        if (!SaveFormation()) return false;
        ShowFormation();
        FormationlistboxInit(gCurrentFormation);
        return true;
      }
      TheDesktop().ShowMessage(this, MessageKind::Warning, "Formation data was NOT saved!");
      return false;
    case kPageInfo:
      // SaveInfo cannot fail, so the Info page always reports success.
      SaveInfo();
      ShowInfo();
      return true;
    default:
      SetStatus("Unknown Page!");
      return false;
  }
}

// Only the three record pages can be restored. The Info page falls to the default and only sets
// the status text.
void TSDIAppForm::RestoreButtonClick() {
  switch (gCurrentPage) {
    case kPageWeapons:
      ShowWeapon();
      break;
    case kPageUnits:
      ShowUnit();
      break;
    case kPageFormations:
      ShowFormation();
      break;
    default:
      SetStatus("Wrong Page");
      break;
  }
}

// Numbers 1 to 999 count as one unit. Numbers 1001 to 1999 count the non-zero slots of formation v
// - 1000 without looking inside them, so 1007 with three filled slots gives 3. Anything else, such
// as 0 or 1000, gives 0.
int Totalise(int v) {
  if (v >= 1 && v <= 999) return 1;
  if (v >= 1001 && v <= 1999) {
    const OobFormationRecord& sub = gOobFormations[v - 1000];
    int filled = 0;
    for (int i = 0; i < kOobFormationSlots; ++i) filled += sub.slots[i] != 0 ? 1 : 0;
    return filled;
  }
  return 0;
}

// The page's edits into a transfer record exactly as a commit stores them;
// fields no page shows keep what the transfer record held.
bool TSDIAppForm::FillXferBufferWpn() {
  // Works on a copy, so a failed field leaves gXferWeapon as it was. Fields no table lists keep
  // the transfer record's values.
  OobWeaponRecord w = gXferWeapon.record;
  StoreName(Edit("WeaponNameEdit"), w.name);
  if (!StoreFields(this, WeaponFields(), weaponEdits_, w)) return false;
  gXferWeapon.record = w;
  gXferWeapon.sourceNation = gCurrentNation;
  return true;
}

// Same pattern as FillXferBufferWpn: a copy is filled and written back only when every field
// stores.
bool TSDIAppForm::FillXferBufferUnit() {
  OobUnitRecord u = gXferUnit.record;
  StoreName(Edit("UnitnameEdit"), u.name);
  if (!StoreFields(this, UnitFields(), unitEdits_, u)) return false;
  // A month of 0 travels as 0; a commit after the paste makes it 1.
  if (const auto month = ClampNumber(0, 12, Bytes(Edit("UnitMonthAvailEdit")->text()), nullptr))
    u.firstMonth = static_cast<uint8_t>(*month);
  if (const auto month = ClampNumber(0, 12, Bytes(Edit("UnitMonthUnAvailEdit")->text()), nullptr))
    u.lastMonth = static_cast<uint8_t>(*month);
  gXferUnit.record = u;
  gXferUnit.sourceNation = gCurrentNation;
  return true;
}

bool TSDIAppForm::FillXferBufferFormation() {
  OobFormationRecord f = gXferFormation.record;
  StoreName(Edit("FormNameEdit"), f.name);
  if (!StoreFields(this, FormationFields(), formationEdits_, f)) return false;
  gXferFormation.record = f;
  gXferFormation.sourceNation = gCurrentNation;
  return true;
}

// Only shows the transfer record under the current number; a commit is what stores it.
void TSDIAppForm::PasteToWeapon() {
  ShowNumberLabel("WeaponNumberLabel", "Weapon ", gCurrentWeapon);
  ShowWeaponRecord(gXferWeapon.record);
}

void TSDIAppForm::PasteToUnit() {
  ShowNumberLabel("UnitNumberLabel", "Unit ", gCurrentUnit);
  OobUnitRecord u = gXferUnit.record;
  // Changes the nation only in the shown copy; the transfer record keeps its own nation.
  if (gPasteAsTargetNation) u.nation = static_cast<uint8_t>(gCurrentNation);
  ShowUnitRecord(u, gPasteArmourOnly);
}

void TSDIAppForm::PasteToFormation() {
  ShowNumberLabel("FormationNumberLabel", "Formation ", gCurrentFormation);
  ShowFormationRecord(gXferFormation.record);
}

// The edits are left empty, not "0", and the number label is left as it was.
void TSDIAppForm::ClearWeaponForm() {
  Edit("WeaponNameEdit")->clear();
  for (QLineEdit* e : weaponEdits_) e->clear();
  Label("WeaponClassLabel")->clear();
}

void TSDIAppForm::ClearUnitForm() {
  ShowNumberLabel("UnitNumberLabel", "Unit ", gCurrentUnit);
  Edit("UnitnameEdit")->clear();
  // Every table edit is set to "0" first, so the fixed values below override it.
  for (QLineEdit* e : unitEdits_) e->setText("0");
  const std::pair<const char*, const char*> fixed[] = {
      {"UnitNationEdit", "0"},        {"UnitClassEdit", "216"},    {"UnitMCEdit", "0"},
      {"UnitYrAvailEdit", "01"},      {"UnitYrUnavailEdit", "01"}, {"UnitMonthAvailEdit", "1"},
      {"UnitMonthUnAvailEdit", "12"}, {"UnitWinterIconEdit", ""},  {"UnitDesertIconEdit", ""}};
  for (const auto& [edit, text] : fixed) Edit(edit)->setText(text);
  Label("UnitNationLabel")->setText(Latin1(NationName(0)));
  Label("UnitClassLabel")->setText(Latin1(UnitClassName(216)));
  Label("UnitMCLabel")->setText(MoveClassName(0));
  for (int i = 1; i <= 4; ++i) Label(QString("UnitWpn%1NameLbl").arg(i))->clear();
  UnitNationEditChange();
}

// Clears the name, the three companion labels and every table edit. The two calls after that then
// refresh the type and page, the slot descriptions and the total.
void TSDIAppForm::ClearFormationForm() {
  ShowNumberLabel("FormationNumberLabel", "Formation ", gCurrentFormation);
  Edit("FormNameEdit")->clear();
  for (const char* label : {"FormNationLabel", "FormCatLabel", "FormTypeLabel"})
    Label(label)->clear();
  // The nation, page, type and slot edits come back as "0" through their
  // change rules.
  for (QLineEdit* e : formationEdits_) e->clear();
  FormTypeEditExit();
  FormPageEditChange();
  for (int k = 1; k <= kOobFormationSlots; ++k) SlotDescription(k);
  Label("TotalCount")->setText("0");
}
