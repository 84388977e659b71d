// Change unit data: the unit and type lists of a side, the problem filters,
// and replacing ticked units by a type of the side's order of battle with
// the cost booked.
#include "scenwright/change_unit_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "tests/scenwright_dialogs/dialog_fixture.h"
#include "world/random.h"
#include "world/unit_creation.h"

namespace scentest {
namespace {

struct TypeSpec {
  int entry;
  const char* name;
  int unitClass;
  int firstYear, firstMonth, lastYear, lastMonth;
  int cost;
  int nation = kNation;
};

class ChangeUnitData : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    keptClasses_ = gUnitClassNames;
    gUnitClassNames[2] = "Recon";
    gUnitClassNames[3] = "APC";
    gUnitClassNames[5] = "Tank";
    // Battle date 6/1985.
    const TypeSpec types[] = {
        {1, "Leopard", 5, 80, 1, 90, 12, 120},
        {2, "Marder", 3, 85, 3, 95, 12, 90},
        {3, "Too New", 3, 85, 9, 95, 12, 90},    // first seen later that year
        {4, "Retired", 3, 70, 1, 85, 5, 90},     // gone the month before
        {5, "Last Month", 2, 70, 1, 85, 6, 60},  // still there in the battle month
        {6, "Foreign", 3, 80, 1, 90, 12, 90, 13},
        {7, "Old", 5, 60, 1, 70, 12, 90},
    };
    auto file = std::make_unique<OobFileData>();  // value-initialised: all zeros
    std::snprintf(file->weapons[1].name, sizeof file->weapons[1].name, "L7 Gun");
    file->weapons[1].weaponClass = 1;
    for (const TypeSpec& t : types) {
      OobUnitRecord& u = file->units[t.entry];
      std::snprintf(u.name, sizeof u.name, "%s", t.name);
      u.unitClass = static_cast<uint8_t>(t.unitClass);
      u.nation = static_cast<uint8_t>(t.nation);
      u.firstYear = static_cast<uint8_t>(t.firstYear);
      u.firstMonth = static_cast<uint8_t>(t.firstMonth);
      u.lastYear = static_cast<uint8_t>(t.lastYear);
      u.lastMonth = static_cast<uint8_t>(t.lastMonth);
      u.cost = static_cast<uint16_t>(t.cost);
      u.crew = 4;
      u.weapons[0] = 1;
      u.speed = 10;
    }
    std::string error;
    OwnDataFile("oobs", OobFileName(kNation));
    ASSERT_TRUE(WriteOobFile("game data/oobs/" + OobFileName(kNation), *file, &error)) << error;
    gUnit[1].member = 1;
    gUnit[2].member = 2;
    gUnit[1].experience = 75;
    gUnit[1].unitClass = 5;
    gUnit[2].unitClass = 3;
    gUnit[1].oobEntry = 1;
    gSpent = 1000;
    gMoney = 5000;
    gEditorMode = 0;
    RandomSeed(99);
    d_ = window_->FormCUD;
  }
  void TearDown() override {
    gUnitClassNames = keptClasses_;
    DialogTest::TearDown();
  }
  QStringList Types() const {
    QStringList rows;
    for (int r = 0; r < d_->ListBoxTargetTypes->count(); ++r)
      rows << d_->ListBoxTargetTypes->item(r)->text();
    return rows;
  }
  QString UnitRow(int u) const { return d_->CheckListBoxUnit->item(u)->text(); }
  void Tick(int u) { d_->CheckListBoxUnit->item(u)->setCheckState(Qt::Checked); }

  UnitClassArray keptClasses_;
  TFormCUD* d_ = nullptr;
};

TEST_F(ChangeUnitData, ListsTheSidesUnitsAndTheTypesOfTheBattleDate) {
  d_->FillLists(0);
  ASSERT_EQ(d_->CheckListBoxUnit->count(), 1000);
  EXPECT_EQ(UnitRow(1), "001 - A1 - Tank Two - OOB index: 001 Class: 005 Tank");
  EXPECT_EQ(UnitRow(10), "010 -Enemy Unit-");
  EXPECT_EQ(UnitRow(11), "011 ---");
  // By class, then by index; nothing out of date or of another nation.
  EXPECT_EQ(Types(), QStringList({"Last Month  - Class: 002 Recon", "Marder  - Class: 003 APC",
                                  "Leopard  - Class: 005 Tank"}));
  EXPECT_EQ(gTargetTypeRows[1], 2);
  EXPECT_EQ(d_->ListBoxTargetTypes->currentRow(), 0);
  EXPECT_EQ(d_->CheckListBoxUnit->currentRow(), 0);
  // The editor flag is put back once the lists are made.
  EXPECT_EQ(gEditorMode, 0);

  d_->ListBoxTargetTypes->setCurrentRow(2);
  d_->ListBoxTargetTypesClick();
  EXPECT_EQ(d_->LabelName->text(), "Leopard");
  EXPECT_EQ(d_->Labelclass->text(), "Class: 005 Tank");
  EXPECT_EQ(d_->Labelcrew->text(), "Men : 4");
  EXPECT_EQ(d_->LabelCost->text(), "Cost @70: 120");
  EXPECT_EQ(d_->LabelOOBSlot->text(), "OOB Slot: 1");
  EXPECT_EQ(d_->Labelweapon[0]->text(), "L7 Gun");
  EXPECT_EQ(d_->Labelweapon[1]->text(), " ---");

  // A unit's weapon number from the file that names no weapon shows none.
  gUnit[1].weaponSlot[0] = 0;
  gUnit[1].weaponSlot[1] = 4000;
  gUnit[1].cost = 321;
  std::snprintf(gWeaponSlots[0].name, sizeof gWeaponSlots[0].name, "Rifle");
  d_->CheckListBoxUnit->setCurrentRow(1);
  d_->CheckListBoxUnitClick();
  EXPECT_EQ(d_->LabelName1->text(), "Tank Two");
  EXPECT_EQ(d_->Labelcrew1->text(), "Men : 4");
  EXPECT_EQ(d_->LabelCost1->text(), "Cost @70: 321");
  EXPECT_EQ(d_->Labelweapon1a[0]->text(), "Rifle");
  EXPECT_EQ(d_->Labelweapon1a[1]->text(), " ---");
  d_->CheckListBoxUnit->setCurrentRow(11);
  d_->CheckListBoxUnitClick();
  EXPECT_EQ(d_->LabelName1->text(), "Inactive");
  EXPECT_EQ(d_->Labelcrew1->text(), " --- ");
}

TEST_F(ChangeUnitData, ProblemFilters) {
  scendlg::SetCell(Report(), 3, window_->ReportColumn("Problem?"), "Yes - Wpn ");
  d_->CheckBoxShowOnlyProblemClasses->setChecked(true);
  d_->CheckBoxShowOnlyProblemClassesClick();
  EXPECT_TRUE(d_->CheckBoxShowProblemUnits->isChecked());
  EXPECT_EQ(UnitRow(0), "000 -Non Problem Unit-");
  EXPECT_EQ(UnitRow(2), "002 - A2 - Tank Three - OOB index: 000 Class: 003 APC");
  EXPECT_EQ(UnitRow(10), "010 -Enemy Unit-");
  EXPECT_EQ(Types(), QStringList({"Marder  - Class: 003 APC"}));
  EXPECT_EQ(gProblemClasses[3], 1);

  // Without the unit filter no class is marked: no type is offered, and OK
  // replaces nothing.
  d_->CheckBoxShowProblemUnits->setChecked(false);
  d_->CheckBoxShowProblemUnitsClick();
  EXPECT_TRUE(Types().isEmpty());
  Tick(1);
  d_->BitBtnOKClick();
  EXPECT_STREQ(gUnit[1].name, "Tank Two");
  EXPECT_EQ(gSpent, 1000);
}

TEST_F(ChangeUnitData, ReplacesTickedUnitsAndBooksTheCost) {
  d_->FillLists(0);
  d_->ListBoxTargetTypes->setCurrentRow(1);  // Marder
  d_->CheckListBoxUnit->setCurrentRow(2);
  gUnit[1].damage = 3;
  Tick(1);
  Tick(10);  // the other side's unit
  Tick(11);  // no unit
  d_->BitBtnOKClick();
  const int cost = PurchaseCost(90, 0, 0, 0);
  ASSERT_GT(cost, 0);
  const UnitRecord u = gUnit[1];
  EXPECT_STREQ(u.name, "Marder");
  EXPECT_EQ(int{u.oobEntry}, 2);
  EXPECT_EQ(u.unitClass, 3);
  EXPECT_EQ(u.experience, 75);
  EXPECT_EQ(u.morale, 60);
  EXPECT_EQ(int{u.damage}, 0);
  EXPECT_EQ(int{u.cost}, cost);
  EXPECT_EQ(gSpent, 1000 + cost);
  EXPECT_EQ(gMoney, 5000 - cost);
  EXPECT_STREQ(gUnit[10].name, "Enemy Gun");
  EXPECT_EQ(gUnit[11].inUse, 0);
  EXPECT_EQ(gEditorMode, 0);
  // The lists are rebuilt: the new unit shows, no tick is left, the row
  // that was selected stays selected.
  EXPECT_EQ(UnitRow(1), "001 - A1 - Marder - OOB index: 002 Class: 003 APC");
  for (int r = 0; r < 1000; ++r) {
    if (d_->CheckListBoxUnit->item(r)->checkState() != Qt::Unchecked) ADD_FAILURE() << r;
  }
  EXPECT_EQ(d_->CheckListBoxUnit->currentRow(), 2);
  EXPECT_EQ(d_->LabelName1->text(), "Tank Three");

  // Keeping the names; a total past what the counter holds stops there.
  gSpent = 65500;
  d_->CheckBoxKeepUnitNames->setChecked(true);
  d_->ListBoxTargetTypes->setCurrentRow(2);  // Leopard
  Tick(2);
  d_->BitBtnOKClick();
  EXPECT_STREQ(gUnit[2].name, "Tank Three");
  EXPECT_EQ(int{gUnit[2].oobEntry}, 1);
  EXPECT_EQ(gSpent, 65535);
  EXPECT_EQ(gMoney, 5000 - cost - PurchaseCost(120, 0, 0, 0));
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

// A type that cannot be had leaves the unit as it was and costs nothing.
TEST_F(ChangeUnitData, AUnitWhoseNewTypeCannotBeHadStaysAsItWas) {
  d_->FillLists(0);
  d_->ListBoxTargetTypes->setCurrentRow(1);
  for (int s = 0; s < kTypeSlotCount; ++s) {
    gTypeSlots[s].inUse = 1;
    gTypeSlots[s].key = 99000 + s;
  }
  const UnitRecord before = gUnit[1];
  Tick(1);
  d_->BitBtnOKClick();
  EXPECT_EQ(std::memcmp(&gUnit[1], &before, sizeof before), 0);
  EXPECT_EQ(gSpent, 1000);
  EXPECT_EQ(gMoney, 5000);
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList("The new unit type could not be had; these units were left as they were: 1"));
}

// A file that offers every one of its 1000 entries at the battle date has a
// row for each.
TEST_F(ChangeUnitData, HoldsARowForEveryTypeOfANation) {
  std::memset(gOobBuffer, 0, kOobFileSize);
  for (int j = 0; j < 1000; ++j) {
    gOobBuffer[kOobUnitNation + j] = kNation;
    gOobBuffer[kOobUnitClass + j] = 3;
    gOobBuffer[kOobUnitFirstYear + j] = 80;
    gOobBuffer[kOobUnitLastYear + j] = 90;
  }
  gOobBufferNation = kNation;
  d_->FillLists(0);
  ASSERT_EQ(d_->ListBoxTargetTypes->count(), 1000);
  EXPECT_EQ(gTargetTypeRows[0], 0);
  EXPECT_EQ(gTargetTypeRows[999], 999);
  d_->ListBoxTargetTypes->setCurrentRow(999);
  d_->ListBoxTargetTypesClick();
  EXPECT_EQ(d_->LabelOOBSlot->text(), "OOB Slot: 999");
}

}  // namespace
}  // namespace scentest
