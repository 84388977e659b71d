// The pick-list dialog and the paste buffers with their dialog.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstring>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/paste_buffers.h"
#include "rosterwright/paster_dialog.h"
#include "rosterwright/pick_list.h"
#include "tests/rosterwright/editor_fixture.h"

namespace rwtest {
namespace {

// Zeroes the whole field, then copies at most kOobNameLength characters, so the last byte stays a
// terminator even for an overlong name.
void SetName(char (&to)[kOobNameLength + 1], const char* name) {
  std::memset(to, 0, sizeof to);
  std::strncpy(to, name, kOobNameLength);
}

class Lists : public ::testing::Test {
 protected:
  // Resets the shared records, gives every nation and class a numbered name, sets the edited
  // formation type to 2 and initialises the paste buffers, so each test starts from the same
  // globals; desktop_ answers the message boxes.
  void SetUp() override {
    gObatData = OobFileData{};
    for (int n = 1; n <= 99; ++n) gIniNationNames[n] = "Nation " + std::to_string(n);
    for (int c = 0; c < 256; ++c) gUnitClassNames[c] = "Class " + std::to_string(c);
    gCurrentFormationType = 2;
    InitPasteBuffers();
  }
  toolkit::ScriptedDesktop desktop_;
  toolkit::DesktopOverride use_{&desktop_};
};

TEST_F(Lists, PickListLinesNumberEveryEntryWithItsText) {
  SetName(gOobUnits[7].name, "Rifle Sqd");
  SetName(gOobUnits[123].name, "T-55");
  SetName(gOobWeapons[12].name, "7.62mm MG");
  struct Case {
    int kind;
    size_t count;
    size_t line;
    const char* text;
  };
  // Each case gives a list kind, its length, one line number and that line's text. Units and
  // weapons pad their numbers to three digits and every other kind to two, so class 100 shows
  // three digits and class 5 shows "05". An empty name still gets its number and dash.
  const Case cases[] = {
      {kPickUnit, 1000, 0, "000 - NO UNIT"},
      {kPickUnit, 1000, 7, "007 - Rifle Sqd"},
      {kPickUnit, 1000, 123, "123 - T-55"},
      {kPickUnit, 1000, 8, "008 - "},
      {kPickNation, 100, 0, "00 - Unknown"},
      {kPickNation, 100, 99, "99 - Nation 99"},
      {kPickUnitClass, 256, 100, "100 - Class 100"},
      {kPickUnitClass, 256, 5, "05 - Class 5"},
      {kPickMoveClass, 10, 1, "01 - UNKNOWN"},
      {kPickMoveClass, 10, 7, "07 - Ship"},
      {kPickFormationType, 5, 4, "04 - Naval"},
      {kPickUnitWeapon, 250, 0, "000 - NO WEAPON IN SLOT"},
      {kPickUnitWeapon, 250, 12, "012 - 7.62mm MG"},
      {kPickWeaponClass, 23, 22, "22 - Multi-Charge HEAT"},
      {kPickPurchasePage, 11, 10, "10 - Battalion HQ."},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = PickListLines(c.kind);
    ASSERT_EQ(lines.size(), c.count) << c.kind;
    EXPECT_EQ(lines[c.line], c.text) << c.kind;
  }
  EXPECT_STREQ(PickListCaption(kPickFormationType), "Pick List : Formation Type");
  // Kind 9 gives an empty list rather than failing.
  EXPECT_TRUE(PickListLines(9).empty());
}

TEST_F(Lists, FormationListOffersOnlyWhatMayStandInASlot) {
  SetName(gOobFormations[1].name, "Section A");
  SetName(gOobFormations[2].name, "Platoon B");
  SetName(gOobFormations[3].name, "Company C");
  gOobFormations[1].type = 0;
  gOobFormations[2].type = 1;
  gOobFormations[3].type = 2;
  struct Case {
    int editedType;
    const char* line1;
    const char* line2;
    const char* line3;
  };
  const Case cases[] = {
      {2, "001 - Section A", "002 - Platoon B", "003 - XX INVALID CHOICE XX"},
      {3, "001 - Section A", "002 - XX INVALID CHOICE XX", "003 - XX INVALID CHOICE XX"},
  };
  for (const Case& c : cases) {
    gCurrentFormationType = c.editedType;
    const std::vector<std::string> lines = PickListLines(kPickFormation);
    EXPECT_EQ(lines[0], "000 - NO UNIT");
    EXPECT_EQ(lines[1], c.line1);
    EXPECT_EQ(lines[2], c.line2);
    EXPECT_EQ(lines[3], c.line3);
  }
}

TEST_F(Lists, PickFromListAnswersTheLineCancelOrZeroForAnInvalidChoice) {
  gOobFormations[3].type = 2;  // a company: never a sub-formation
  SetName(gOobFormations[3].name, "Company C");
  SetName(gOobFormations[4].name, "Section D");
  TPickForm pick;
  struct Case {
    int kind;
    int row;  // -1: no line selected
    bool ok;
    int expected;
  };
  // OK returns the selected row and Cancel returns -2. OK with no row selected returns -1, and OK
  // on a formation marked invalid returns 0, the same as picking row 0.
  const Case cases[] = {
      {kPickNation, 7, true, 7},    {kPickNation, 7, false, -2},    {kPickFormation, 3, true, 0},
      {kPickFormation, 4, true, 4}, {kPickFormation, 3, false, -2}, {kPickUnit, -1, true, -1},
      {kPickUnit, 0, true, 0},
  };
  for (const Case& c : cases) {
    // PickFromList runs the dialog's own event loop, so each case's clicks are queued on a
    // zero-delay timer that fires only once that loop is running.
    QTimer::singleShot(0, &pick, [&] {
      EXPECT_EQ(pick.ListBox1()->currentRow(), 0);  // the first line is selected on show
      pick.ListBox1()->setCurrentRow(c.row);
      (c.ok ? pick.OKBtn() : pick.CancelBtn())->click();
    });
    EXPECT_EQ(pick.PickFromList(c.kind), c.expected) << c.kind << " " << c.row;
    EXPECT_EQ(pick.windowTitle(), PickListCaption(c.kind));
  }
}

TEST_F(Lists, PasteBufferLinesShowSlotNameSourceAndNation) {
  // Names are padded to a fixed column. A nation up to 99 shows as two digits in brackets followed
  // by its name, while 100 shows "[100]" and "Unknown". An unused slot shows "*Unused*" and dots
  // whatever nation it holds.
  EXPECT_EQ(PasteBufferLine(5, "Rifle Sqd", true, 12), "005: Rifle Sqd        [12]  Nation 12");
  EXPECT_EQ(PasteBufferLine(5, "ABCDEFGHIJKLMNO", true, 7), "005: ABCDEFGHIJKLMNO  [07]  Nation 7");
  EXPECT_EQ(PasteBufferLine(999, "Kept", false, 100), "999: *Unused*         [..]  ...");
  EXPECT_EQ(PasteBufferLine(1, "Text file", true, 100), "001: Text file        [100]  Unknown");
}

TEST_F(Lists, PasteDialogCopiesAndPastesSlotsAndWholeBuffers) {
  TPasterDlg dlg;
  gCurrentNation = 12;
  // Copy mode, OK on line 5.
  SetName(gXferUnit.record.name, "Rifle Sqd");
  gXferUnit.record.keptByte2 = 9;
  gXferUnit.sourceNation = 12;
  // The mode passed to InitUnitPaster sets both the status text and what OK does with the selected
  // slot; in copy mode OK stores the transfer record, with its source nation, in that slot.
  dlg.InitUnitPaster(kCopyToBuffer);
  EXPECT_EQ(dlg.LabelStatus()->text(), "Select unit buffer to COPY to");
  ASSERT_EQ(dlg.ListBox1()->count(), 999);
  // Row 4 is slot 5, because the list starts at slot 1.
  dlg.ListBox1()->setCurrentRow(4);
  dlg.OKbtnClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(gUnitPaste[5].inUse, 1);
  EXPECT_EQ(gUnitPaste[5].sourceNation, 12);
  EXPECT_EQ(gUnitPaste[5].record.keptByte2, 9);
  dlg.InitUnitPaster(kPasteFromBuffer);
  EXPECT_EQ(dlg.LabelStatus()->text(), "Select unit buffer to PASTE from");
  EXPECT_EQ(dlg.ListBox1()->item(4)->text(), "005: Rifle Sqd        [12]  Nation 12");

  // Paste mode, OK on a free slot: the transfer record keeps what it held.
  SetName(gXferUnit.record.name, "Held");
  // Row 6 is slot 7, which is still free, so pasting from it leaves the transfer record as it was.
  dlg.ListBox1()->setCurrentRow(6);
  dlg.OKbtnClick();
  EXPECT_STREQ(gXferUnit.record.name, "Held");
  dlg.ListBox1()->setCurrentRow(4);
  dlg.OKbtnClick();
  EXPECT_STREQ(gXferUnit.record.name, "Rifle Sqd");

  // Copy mode, All: named weapons in use, the others free; slots above 249 kept.
  for (int n = 1; n <= 40; ++n) SetName(gOobWeapons[n].name, ("W" + std::to_string(n)).c_str());
  SetName(gWeaponPaste[300].record.name, "Beyond");
  gWeaponPaste[300].inUse = 1;
  dlg.InitWeaponPaster(kCopyToBuffer);
  EXPECT_EQ(dlg.LabelStatus()->text(), "Select weapon buffer  to COPY to");
  // All in copy mode marks a slot in use only when its weapon has a name, but stamps the current
  // nation on every slot it fills, including the free ones.
  dlg.CopyAllBtnClick();
  EXPECT_EQ(dlg.result(), kPasterAll);
  EXPECT_EQ(gWeaponPaste[40].inUse, 1);
  EXPECT_EQ(gWeaponPaste[41].inUse, 0);
  EXPECT_EQ(gWeaponPaste[41].sourceNation, 12);
  EXPECT_EQ(gWeaponPaste[300].inUse, 1);

  // Clear (Yes), then All in paste mode: the records are the ones the slots
  // held before Clear.
  desktop_.AnswerMessage(toolkit::kButtonYes);
  dlg.BitBtnclrPasteClick();
  EXPECT_EQ(dlg.result(), kPasterCleared);
  EXPECT_EQ(desktop_.calls().back().caption, "Clear All?");
  EXPECT_EQ(gWeaponPaste[40].inUse, 0);
  EXPECT_EQ(gWeaponPaste[40].sourceNation, kPasteNoSource);
  // Wiping the weapons shows that the later paste restores them from records that Clear left in
  // the slots, even though it marked those slots free.
  for (int n = 1; n <= 40; ++n) gOobWeapons[n] = OobWeaponRecord{};
  dlg.InitWeaponPaster(kPasteFromBuffer);
  desktop_.AnswerMessage(toolkit::kButtonYes);  // every slot is free now
  dlg.CopyAllBtnClick();
  EXPECT_STREQ(gOobWeapons[40].name, "W40");

  // Clear answered No keeps the buffers; the dialog still closes.
  gUnitPaste[5].inUse = 1;
  // Clear returns kPasterCleared whichever way the question is answered.
  desktop_.AnswerMessage(toolkit::kButtonNo);
  dlg.BitBtnclrPasteClick();
  EXPECT_EQ(dlg.result(), kPasterCleared);
  EXPECT_EQ(gUnitPaste[5].inUse, 1);

  // The formation set-up unticks both options.
  dlg.CheckBoxPasteArmour()->click();
  EXPECT_TRUE(gPasteArmourOnly);
  // Setting up the formation paster clears the armour-only global as well as its box.
  dlg.InitFormationPaster(kPasteFromBuffer);
  EXPECT_FALSE(dlg.CheckBoxPasteArmour()->isChecked());
  EXPECT_FALSE(gPasteArmourOnly);
  EXPECT_EQ(dlg.LabelStatus()->text(), "Select formation buffer  to PASTE from");
}

TEST_F(Lists, PasteAllFromAnEmptyBufferAsksBeforeEmptyingEveryWeapon) {
  TPasterDlg dlg;
  // Assigning a value-initialised buffer first means no slot carries an in-use flag from an
  // earlier test.
  PasteBuffer<OobWeaponRecord> fresh{};
  gWeaponPaste = fresh;
  InitPasteBuffers();
  SetName(gOobWeapons[1].name, "Gun");
  gOobWeapons[249].range = 5;
  dlg.InitWeaponPaster(kPasteFromBuffer);
  // A buffer with every slot free asks before pasting, since the paste would empty each weapon
  // record. No rejects the dialog and changes nothing, while Yes empties them up to slot 249.
  desktop_.AnswerMessage(toolkit::kButtonNo);
  dlg.CopyAllBtnClick();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(desktop_.calls().back().caption, "Paste All?");
  EXPECT_STREQ(gOobWeapons[1].name, "Gun");

  desktop_.AnswerMessage(toolkit::kButtonYes);
  dlg.CopyAllBtnClick();
  EXPECT_EQ(dlg.result(), kPasterAll);
  EXPECT_EQ(gOobWeapons[1].name[0], '\0');
  EXPECT_EQ(gOobWeapons[249].range, 0);

  // A buffer with a slot in use pastes without a question.
  gWeaponPaste[3].inUse = 1;
  desktop_.ClearCalls();
  dlg.CopyAllBtnClick();
  EXPECT_TRUE(desktop_.calls().empty());
}

}  // namespace
}  // namespace rwtest
