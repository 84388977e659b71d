/*
 * Sets the morale and experience of one nation's units, and the rally and three command ratings of
 * its leaders, either to a fixed value or to a random value within a low to high range. The
 * constructor builds one row of widgets for each entry of kSpecs and keeps them in Rows.
 * ApplyRatings reads every ticked row into a Setting, and a value that is not a whole number from
 * 0 to 255 stops it before any table is written. Only after all rows pass does it write gUnit and
 * gLeader through Draw. Nation 0 gets its rows checked but no table changed.
 */
#include "scenwright/leader_ratings.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "battle/weapon_choice.h"
#include "scenwright/dialog_cells.h"
#include "scenwright/main_window.h"
#include "scenwright/up_down.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"
#include "world/units.h"

namespace {

// One rating's object names, captions and the name its error messages use. The entries of kSpecs
// must follow the order of TFormLeaderRandom::Rating, because ApplyRatings indexes Rows and the
// settings by that enum.
struct RatingSpec {
  const char* messageName;
  const char* check;
  const char* checkCaption;
  const char* low;
  const char* high;
  // This caps only what the up-down arrows step to. A typed value is checked against 0 to 255
  // instead, and Draw holds some ratings to their own limit.
  int upDownMax;
  const char* range;
  const char* rangeCaption;
};

// Indexed by Rating: Morale, Experience, Rally, then infantry, armour and artillery command.
const RatingSpec kSpecs[TFormLeaderRandom::kRatings] = {
    {"Morale", "CheckBoxMorale", "Unit Morale", "EditMoraleLow", "EditMoraleHigh", 95,
     "CheckBoxMoraleRange", "Use Morale Range?"},
    {"Experience", "CheckBoxExperience", "Unit Experience", "EditExperienceLow",
     "EditExperienceHigh", 140, "CheckBoxExperienceRange", "Use Experience Range?"},
    {"Rally", "CheckBoxRally", "Leader Rally", "EditRallyLow", "EditRallyHigh", 100,
     "CheckBoxRallyRange", "Use Rally Range?"},
    {"InfCommand", "CheckBoxInfCommand", "Leader Infantry Command", "EditInfCommandLow",
     "EditInfCommandHigh", 100, "CheckBoxInfCommandRange", "Use Inf Command Range?"},
    {"ArmCommand", "CheckBoxArmCommand", "Leader Armour Command", "EditArmCommandLow",
     "EditArmCommandHigh", 100, "CheckBoxArmCommandRange", "Use Arm Command Range?"},
    {"ArtCommand", "CheckBoxArtCommand", "Leader Artillery Command", "EditArtCommandLow",
     "EditArtCommandHigh", 100, "CheckBoxArtCommandRange", "Use Art Command Range?"},
};

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// What one ticked rating comes to: a fixed value, or low plus a random
// number below width.
struct Setting {
  // Set only for a ticked row that passed its checks. Unticked rows keep the defaults, and their
  // tables are left alone.
  bool on = false;
  int low = 0;
  // Set to high minus low when the range box is ticked and high is above low. For example, low 50
  // and high 65 give a width of 15, so values run from 50 to 64.
  int width = 0;  // 0: fixed
};

// The byte a rating gets: low (held to the limit first, when there is one),
// plus the random part, and held to the limit again.
uint8_t Draw(const Setting& s, int limit) {
  // Worked example for morale (limit 95): low 120 and high 130 give width 10. The low value is
  // first held to 95, the random part can add up to 9, and the second hold brings any result back
  // to 95. A limit of -1 holds nothing.
  int value = s.low;
  if (limit >= 0 && value > limit) value = limit;
  if (s.width > 0) value += RandomModulo(s.width);
  value &= 0xFF;
  if (limit >= 0 && value > limit) value = limit;
  return static_cast<uint8_t>(value);
}

}  // namespace

TFormLeaderRandom::TFormLeaderRandom(TFormScenutilMain* main) : QDialog(main) {
  setObjectName("FormLeaderRandom");
  setWindowTitle("Adjust Leader Ratings");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);
  auto* label1 = toolkit::PlainLabel("Change Nation", this);
  label1->setObjectName("Label1");
  label1->setFont(Bold(label1->font()));
  top->addWidget(label1);
  EditNatOne = new QLineEdit("0", this);
  EditNatOne->setObjectName("EditNatOne");
  EditNatOne->setFixedWidth(40);
  top->addWidget(EditNatOne);
  UpDown2 = new UpDown(EditNatOne, 0, 99, 0, this);
  UpDown2->setObjectName("UpDown2");
  top->addWidget(UpDown2);
  top->addStretch();

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto* label2 = toolkit::PlainLabel("Leaders", this);
  label2->setObjectName("Label2");
  label2->setFont(Bold(label2->font()));
  for (int r = 0; r < kRatings; ++r) {
    const RatingSpec& s = kSpecs[r];
    Row& row = Rows[r];
    const int line = r < 2 ? r : r + 1;
    if (r == 2) grid->addWidget(label2, 2, 0);
    row.check = new QCheckBox(s.checkCaption, this);
    row.check->setObjectName(s.check);
    row.check->setChecked(true);
    grid->addWidget(row.check, line, 0);
    grid->addWidget(toolkit::PlainLabel("low", this), line, 1);
    row.low = new QLineEdit("50", this);
    row.low->setObjectName(s.low);
    row.low->setFixedWidth(40);
    grid->addWidget(row.low, line, 2);
    row.lowUpDown = new UpDown(row.low, 0, s.upDownMax, 50, this);
    row.lowUpDown->setObjectName(QByteArray("UpDown") + s.low);
    grid->addWidget(row.lowUpDown, line, 3);
    grid->addWidget(toolkit::PlainLabel("high", this), line, 4);
    row.high = new QLineEdit("65", this);
    row.high->setObjectName(s.high);
    row.high->setFixedWidth(40);
    grid->addWidget(row.high, line, 5);
    row.highUpDown = new UpDown(row.high, 0, s.upDownMax, 65, this);
    row.highUpDown->setObjectName(QByteArray("UpDown") + s.high);
    grid->addWidget(row.highUpDown, line, 6);
    row.range = new QCheckBox(s.rangeCaption, this);
    row.range->setObjectName(s.range);
    row.range->setChecked(true);
    toolkit::SetPlainToolTip(row.range, "If Unchecked, the low value is used as a fixed value");
    grid->addWidget(row.range, line, 7);
  }

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch();
  ButtonOK = new QPushButton("OK", this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setFont(Bold(ButtonOK->font()));
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setFont(Bold(ButtonCancel->font()));
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  // Cancel closes without reading any row, so no table and no widget changes.
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The main window refreshes the report's morale and experience columns once this dialog returns
// Accepted, whatever ApplyRatings did.
void TFormLeaderRandom::ButtonOKClick() {
  ApplyRatings();
  accept();
}

bool TFormLeaderRandom::ApplyRatings() {
  // Held to 0 through 99, the range of UpDown2.
  int nation = toolkit::WholeNumberOr(EditNatOne->text(), 0);
  if (nation < 0) nation = 0;
  if (nation > 99) nation = 99;

  // Each Setting starts off, so an unticked row leaves its tables as they are.
  Setting settings[kRatings];
  for (int r = 0; r < kRatings; ++r) {
    Row& row = Rows[r];
    if (!row.check->isChecked()) continue;
    const QString name = kSpecs[r].messageName;
    // The ratings are bytes: a value past 255 would wrap to another one.
    const auto read = [&](QLineEdit* edit, const char* which) -> std::optional<int> {
      const std::optional<int> v = toolkit::ParseWholeNumber(edit->text());
      if (!v) {
        toolkit::TheDesktop().ShowMessage(this, toolkit::MessageKind::Plain,
                                          name + " " + which + " Value is not an integer");
        return std::nullopt;
      }
      // Only the byte range is checked here, not the rating's own limit: Draw applies that limit
      // when it writes.
      if (*v < 0 || *v > 255) {
        toolkit::TheDesktop().ShowMessage(
            this, toolkit::MessageKind::Plain,
            name + " " + which + " Value is out of range (0 to 255)");
        return std::nullopt;
      }
      return v;
    };
    // A failure here or at the high value returns before any table is written. Earlier rows may
    // already have had their range box unticked or their high box rewritten.
    const std::optional<int> low = read(row.low, "Min");
    if (!low) return false;
    Setting& s = settings[r];
    s.on = true;
    s.low = *low;
    if (row.range->isChecked()) {
      const std::optional<int> high = read(row.high, "Max");
      if (!high) return false;
      // A range needs high strictly above low. For example, low 70 with high 65, or 60 with 60,
      // falls through and uses 70 or 60 as a fixed value.
      if (*high > *low) {
        s.width = *high - *low;
        continue;
      }
      // The dialog then shows that this row was applied as fixed.
      row.range->setChecked(false);
    }
    // Reached for every fixed row. The high box then repeats the low value the row used.
    row.high->setText(row.low->text());
  }

  // Nation 0 only checks the rows; no unit or leader is changed.
  if (nation == 0) return true;
  // Each matching unit or leader draws its own random value, so two units of the same nation can
  // get different ratings.
  for (UnitRecord& u : gUnit) {
    if (!u.inUse || u.nation != nation) continue;
    // Unit morale is held to 95 and experience to 140.
    if (settings[kMorale].on) u.morale = Draw(settings[kMorale], 95);
    if (settings[kExperience].on) u.experience = Draw(settings[kExperience], 140);
  }
  // Rally is held to 100. The three command ratings are held only by their byte range.
  if (settings[kRally].on)
    for (LeaderRecord& l : gLeader)
      if (l.inUse && l.nation == nation) l.rally = Draw(settings[kRally], 100);
  if (settings[kInfCommand].on)
    for (LeaderRecord& l : gLeader)
      if (l.inUse && l.nation == nation) l.infantryCommand = Draw(settings[kInfCommand], -1);
  if (settings[kArtCommand].on)
    for (LeaderRecord& l : gLeader)
      if (l.inUse && l.nation == nation) l.artilleryCommand = Draw(settings[kArtCommand], -1);
  if (settings[kArmCommand].on)
    for (LeaderRecord& l : gLeader)
      if (l.inUse && l.nation == nation) l.armourCommand = Draw(settings[kArmCommand], -1);
  return true;
}
