// Icon search and replace over the units, and the ratings dialog's fixed
// and random morale, experience and leader ratings.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <set>

#include "scenwright/icon_search.h"
#include "scenwright/leader_ratings.h"
#include "tests/scenwright_dialogs/dialog_fixture.h"
#include "world/random.h"

namespace scentest {
namespace {

using IconSearch = DialogTest;
using Ratings = DialogTest;

// Writes all three icon fields of one unit. An icon above 32767, such as 40000, is stored in the
// int16_t fields with its sign bit set, and the search is expected to print it back as 40000.
void SetIcons(int u, int icon, int desert, int winter) {
  gUnit[u].icon = static_cast<int16_t>(icon);
  gUnit[u].desertIcon = static_cast<int16_t>(desert);
  gUnit[u].winterIcon = static_cast<int16_t>(winter);
}

// QString::split on empty text gives one empty string, so an empty memo is turned into an empty
// list and "no results" compares as QStringList().
QStringList Lines(const QPlainTextEdit* memo) {
  QStringList lines = memo->toPlainText().split('\n');
  if (lines == QStringList{""}) lines.clear();
  return lines;
}

// Unit 3 (icons 1, 1, 1) has no 12. Unit 5 copies unit 10's three 12s but is out of use. So the
// expected list is units 0, 1, 2 and 10, in index order, each matching through a different field.
TEST_F(IconSearch, ListsUnitsWithTheIconInAnyOfItsThree) {
  SetIcons(0, 12, 5, 0);
  SetIcons(1, 40000, 12, 7);
  SetIcons(2, 3, 4, 12);
  SetIcons(3, 1, 1, 1);
  SetIcons(10, 12, 12, 12);
  gUnit[5] = gUnit[10];
  gUnit[5].inUse = 0;  // not in use: never listed
  TFormSearchIcon* d = window_->FormSearchIcon;
  d->FormShow();
  // Showing the form resets the find field to 0.
  EXPECT_EQ(d->EditFindIcon->text(), "0");
  d->EditFindIcon->setText("12");
  d->BitBtnGoClick();
  EXPECT_EQ(Lines(d->Memo1),
            QStringList({"000 - Tank One  - i12 d5 w0 -", "001 - Tank Two  - i40000 d12 w7 -",
                         "002 - Tank Three  - i3 d4 w12 -", "010 - Enemy Gun  - i12 d12 w12 -"}));
  // Text that is no number searches icon 0 and says so; icon 0 is any
  // unit with an icon 0.
  d->EditFindIcon->setText("abc");
  // The text is rewritten to 0, and only unit 0, whose winter icon is 0, is listed.
  d->BitBtnGoClick();
  EXPECT_EQ(d->EditFindIcon->text(), "0");
  EXPECT_EQ(Lines(d->Memo1), QStringList({"000 - Tank One  - i12 d5 w0 -"}));
  d->EditFindIcon->setText("40000");
  d->BitBtnGoClick();
  EXPECT_EQ(Lines(d->Memo1), QStringList({"001 - Tank Two  - i40000 d12 w7 -"}));
  // A number no icon can hold is refused, not searched as another icon.
  d->EditFindIcon->setText("65548");
  // 65548 is 65536 + 12, so keeping only the low 16 bits would list the 12s again. The message,
  // and the memo still holding the 40000 result, show the search was refused instead.
  d->BitBtnGoClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList("Icon 65548 is out of range (0 to 65535)."));
  EXPECT_EQ(Lines(d->Memo1), QStringList({"001 - Tank Two  - i40000 d12 w7 -"}));
}

// Only desert is ticked. Unit 0's 12 is its standard icon and unit 2's second 12 is winter, so
// both stay. Units 1 and 2 each have a desert 12, which gives "Changed 2".
TEST_F(IconSearch, ReplacesOnlyTheTickedKindsAndCountsChangedUnits) {
  SetIcons(0, 12, 5, 0);
  SetIcons(1, 8, 12, 7);
  SetIcons(2, 3, 12, 12);
  TFormSearchIcon* d = window_->FormSearchIcon;
  d->EditTargetIcon->setText("12");
  d->EditNewIcon->setText("34");
  d->CheckBoxIcon->setChecked(false);
  d->CheckBoxWinter->setChecked(false);
  // The OK answer is queued before the click because the confirmation box is asked during
  // BitBtnReplaceClick.
  desktop_.AnswerMessage(toolkit::kButtonOk);
  d->BitBtnReplaceClick();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].text, "Replace instances of 12\nwith 34 ?");
  EXPECT_EQ(desktop_.calls()[0].caption, "Confirm");
  EXPECT_EQ(desktop_.calls()[0].buttons, toolkit::kButtonOk | toolkit::kButtonCancel);
  // The memo lists each changed unit with its icons after the change, then the count.
  EXPECT_EQ(Lines(d->Memo1), QStringList({"001 - Tank Two  - i8 d34 w7 -",
                                          "002 - Tank Three  - i3 d34 w12 -", "Changed 2"}));
  EXPECT_EQ(int{gUnit[0].icon}, 12);  // standard icon alone: neither changed nor listed
  EXPECT_EQ(int{gUnit[2].winterIcon}, 12);
  // A report row is the unit index plus one (unit 2 on row 3). Row 1's Icon* cell stays empty
  // because unit 0's standard icon was not changed.
  EXPECT_EQ(scendlg::CellText(Report(), 3, window_->ReportColumn("Desert Icon*")), "34");
  EXPECT_EQ(scendlg::CellText(Report(), 1, window_->ReportColumn("Icon*")), "");

  // All three kinds, to an icon above 32767.
  d->CheckBoxIcon->setChecked(true);
  d->CheckBoxWinter->setChecked(true);
  d->EditNewIcon->setText("50000");
  desktop_.AnswerMessage(toolkit::kButtonOk);
  d->BitBtnReplaceClick();
  // The value is read through uint16_t because 50000 sits in an int16_t field.
  EXPECT_EQ(static_cast<uint16_t>(gUnit[0].icon), 50000);
  EXPECT_EQ(static_cast<uint16_t>(gUnit[2].winterIcon), 50000);
  EXPECT_EQ(Lines(d->Memo1).last(), "Changed 2");
  EXPECT_EQ(scendlg::CellText(Report(), 1, window_->ReportColumn("Icon*")), "50000");

  // Cancel leaves memo and units alone; letters count as 0.
  SetIcons(3, 0, 0, 9);
  d->EditTargetIcon->setText("zero");
  d->EditNewIcon->setText("9");
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  d->BitBtnReplaceClick();
  EXPECT_EQ(d->EditTargetIcon->text(), "0");
  EXPECT_EQ(Lines(d->Memo1).last(), "Changed 2");
  EXPECT_EQ(int{gUnit[3].icon}, 0);
  EXPECT_EQ(desktop_.calls().back().text, "Replace instances of 0\nwith 9 ?");

  // An icon number past 16 bits is refused before anything is asked.
  desktop_.ClearCalls();
  d->EditNewIcon->setText("70000");
  d->BitBtnReplaceClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList("Icon 70000 is out of range (0 to 65535)."));
  EXPECT_EQ(int{gUnit[3].icon}, 0);
}

// One ticked row of the ratings dialog: which rating, its min and max texts, and whether its range
// box is ticked.
struct RatingRow {
  TFormLeaderRandom::Rating rating;
  const char* low;
  const char* high;
  bool range;
};

// Every row is unticked first, so rows ticked by an earlier call in the same test are not applied.
// Rows not named keep their old texts.
void SetRatings(TFormLeaderRandom* d, const char* nation, std::initializer_list<RatingRow> rows) {
  d->EditNatOne->setText(nation);
  for (auto& row : d->Rows) row.check->setChecked(false);
  for (const RatingRow& r : rows) {
    auto& row = d->Rows[r.rating];
    row.check->setChecked(true);
    row.low->setText(r.low);
    row.high->setText(r.high);
    row.range->setChecked(r.range);
  }
}

TEST_F(Ratings, RandomValuesStayInTheirRangesForAFixedSeed) {
  for (int u = 20; u < 80; ++u) MakeUnit(u, 0, 0, "Rifles");
  TFormLeaderRandom* d = window_->FormLeaderRandom;
  SetRatings(d, "12",
             {{TFormLeaderRandom::kMorale, "50", "65", true},
              {TFormLeaderRandom::kExperience, "90", "99", true},
              {TFormLeaderRandom::kRally, "70", "60", true},
              {TFormLeaderRandom::kInfCommand, "200", "250", true},
              {TFormLeaderRandom::kArtCommand, "150", "150", true},
              {TFormLeaderRandom::kArmCommand, "33", "40", false}});
  RandomSeed(4321);
  ASSERT_TRUE(d->ApplyRatings());
  std::set<int> morale, infantry;
  for (int u = 0; u < 80; ++u) {
    if (!gUnit[u].inUse || gUnit[u].nation != kNation) continue;
    const UnitRecord unit = gUnit[u];
    const LeaderRecord leader = gLeader[u];
    morale.insert(unit.morale);
    infantry.insert(leader.infantryCommand);
    // The max is exclusive: morale 50..65 gives 50 to 64, experience 90..99 gives 90 to 98, and
    // infantry 200..250 gives 200 to 249. Rally 70..60 (max below min) gives 70, art 150..150
    // gives 150, and unticked range armour gives its min 33.
    EXPECT_GE(unit.morale, 50);
    EXPECT_LE(unit.morale, 64);
    EXPECT_GE(unit.experience, 90);
    EXPECT_LE(unit.experience, 98);
    EXPECT_EQ(leader.rally, 70);
    EXPECT_GE(leader.infantryCommand, 200);
    EXPECT_LE(leader.infantryCommand, 249);
    EXPECT_EQ(leader.artilleryCommand, 150);
    EXPECT_EQ(leader.armourCommand, 33);
  }
  EXPECT_GT(morale.size(), 5u);  // a range, not one value
  EXPECT_GT(infantry.size(), 5u);
  // The other nation is untouched.
  EXPECT_EQ(gUnit[10].morale, 60);
  EXPECT_EQ(gLeader[10].rally, 50);
  // A range that is empty becomes a fixed value, and stays so.
  EXPECT_EQ(d->Rows[TFormLeaderRandom::kRally].high->text(), "70");
  EXPECT_FALSE(d->Rows[TFormLeaderRandom::kRally].range->isChecked());
  EXPECT_EQ(d->Rows[TFormLeaderRandom::kArmCommand].high->text(), "33");
  EXPECT_TRUE(d->Rows[TFormLeaderRandom::kMorale].range->isChecked());

  // The same seed gives the same ratings.
  const UnitRecord first = gUnit[42];
  const LeaderRecord firstLeader = gLeader[42];
  // The same seed reproduces unit 42's values only if ApplyRatings draws from the seeded generator
  // in the same order each time.
  RandomSeed(4321);
  ASSERT_TRUE(d->ApplyRatings());
  EXPECT_EQ(gUnit[42].morale, first.morale);
  EXPECT_EQ(gLeader[42].infantryCommand, firstLeader.infantryCommand);
}

// Morale 90..99 lands in 90 to 95 and reaches 95. Fixed experience 150 comes out as 140, and rally
// 120..130 as 100: caps of 95, 140 and 100, while the experience row's text stays 150.
TEST_F(Ratings, LimitsOfMoraleAndExperience) {
  for (int u = 20; u < 60; ++u) MakeUnit(u, 0, 0, "Rifles");
  TFormLeaderRandom* d = window_->FormLeaderRandom;
  SetRatings(d, "12",
             {{TFormLeaderRandom::kMorale, "90", "99", true},
              {TFormLeaderRandom::kExperience, "150", "160", false},
              {TFormLeaderRandom::kRally, "120", "130", true}});
  RandomSeed(7);
  ASSERT_TRUE(d->ApplyRatings());
  bool capped = false;
  for (int u = 0; u < 60; ++u) {
    if (!gUnit[u].inUse || gUnit[u].side != 0) continue;
    EXPECT_GE(gUnit[u].morale, 90);
    EXPECT_LE(gUnit[u].morale, 95);
    capped = capped || gUnit[u].morale == 95;
    EXPECT_EQ(gUnit[u].experience, 140);
    EXPECT_EQ(gLeader[u].rally, 100);
  }
  EXPECT_TRUE(capped);
  EXPECT_EQ(d->Rows[TFormLeaderRandom::kExperience].high->text(), "150");
}

// Unit 0 must keep its fixture values (armour command 0, morale 60, experience 70) even though
// armour 77 is ticked first. Every row is therefore expected to be checked before any is written.
TEST_F(Ratings, BadValuesChangeNothing) {
  struct Case {
    TFormLeaderRandom::Rating rating;
    const char* low;
    const char* high;
    const char* message;
  };
  const Case cases[] = {
      {TFormLeaderRandom::kMorale, "abc", "60", "Morale Min Value is not an integer"},
      {TFormLeaderRandom::kRally, "50", "x1", "Rally Max Value is not an integer"},
      // A byte cannot hold these: refused rather than wrapped round.
      {TFormLeaderRandom::kInfCommand, "300", "310", "InfCommand Min Value is out of range (0 to 255)"},
      {TFormLeaderRandom::kArtCommand, "250", "300", "ArtCommand Max Value is out of range (0 to 255)"},
      {TFormLeaderRandom::kExperience, "-5", "10", "Experience Min Value is out of range (0 to 255)"},
  };
  TFormLeaderRandom* d = window_->FormLeaderRandom;
  for (const Case& c : cases) {
    // Failures are labelled with the case's expected message.
    SCOPED_TRACE(c.message);
    // A good rating ticked before the bad one is not applied either.
    SetRatings(d, "12", {{TFormLeaderRandom::kArmCommand, "77", "77", false},
                         {c.rating, c.low, c.high, true}});
    // Clearing per case keeps each message list to that case's one box.
    desktop_.ClearCalls();
    EXPECT_FALSE(d->ApplyRatings());
    EXPECT_EQ(desktop_.MessageTexts(), QStringList(c.message));
    EXPECT_EQ(gLeader[0].armourCommand, 0);
    EXPECT_EQ(gUnit[0].morale, 60);
    EXPECT_EQ(gUnit[0].experience, 70);
  }
  // OK closes the dialog with OK after a message too.
  SetRatings(d, "12", {{TFormLeaderRandom::kMorale, "?", "1", true}});
  // Min "?" is not an integer, yet OK still accepts the dialog after showing the message.
  d->ButtonOKClick();
  EXPECT_EQ(d->result(), QDialog::Accepted);

  // Nation 0 (or text that is none) changes nothing.
  desktop_.ClearCalls();
  // "nation" is no number and counts as nation 0. ApplyRatings returns true, shows no message, and
  // morale stays 60.
  SetRatings(d, "nation", {{TFormLeaderRandom::kMorale, "20", "20", false}});
  EXPECT_TRUE(d->ApplyRatings());
  EXPECT_EQ(gUnit[0].morale, 60);
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

}  // namespace
}  // namespace scentest
