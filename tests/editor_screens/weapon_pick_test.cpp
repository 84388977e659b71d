// The weapon pick list and a weapon change through the unit data editor;
// the copy of a unit's hardware to the others of its type, the armour copy
// and the reactive-armour limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "screens/unit_editor.h"
#include "tests/editor_screens/editor_fixture.h"
#include "ui/text.h"

namespace editortest {
namespace {

using battletest::ByValue;

// kFirstWeapon + s opens weapon slot s; kClone opens the question that copies the hardware to
// units of the same type.
enum : int { kFirstWeapon = 3, kClone = 30, kExit = 24 };

// Entry number, name, weapon class and warhead; Dud is the one weapon with warhead 0, and entries
// 120 and 230 lie past the first page's start.
const std::vector<OobWeapon> kWeapons = {
    {1, "Gun A", 1, 5},        {2, "Big Battery", 10, 5},  {3, "Minelet MRL", 15, 5}, {4, "Dud", 3, 0},
    {5, "Howitzer", 7, 5},     {6, "Field Piece", 6, 4},   {120, "Page Two Gun", 1, 5},
    {230, "Page Three Gun", 1, 5},
};

class WeaponPickTest : public EditorFixture {
 protected:
  bool Listed(int entry, const char* name) const {
    char line[32];
    // Rebuilds the list's line: entry right-aligned in three places, at most 15 characters of
    // name, and a trailing space.
    std::snprintf(line, sizeof line, "%3d. %.15s ", entry, name);
    return harness->PrintedContains(line);
  }
  void Run(int unit) {
    harness->ThenKey(kEscape);
    UnitEditorScreen(static_cast<int16_t>(unit));
    ExpectScriptRan();
  }
  // The weapon number typed into its empty prompt, once the list before it
  // has been shown.
  void Pick(const std::string& typed) {
    // One frame for the list to be shown before the answer is queued.
    Pause();
    if (typed == "ESC") {
      Escape();
      return;
    }
    harness->ThenType(typed).ThenKey(kEnter);
    Pause();
  }
};

TEST_F(WeaponPickTest, EachClassSeesTheWeaponsItMayCarryPageByPage) {
  LoadWeapons(kWeapons);
  struct Case {
    int unitClass, page;
    std::vector<int> shown, hidden;
  };
  // Pages count listed weapons, not entry numbers, so with only a few weapons loaded a tank's
  // first page still reaches entry 230.
  const Case cases[] = {
      {12, 1, {1, 5, 6, 120, 230}, {2, 3, 4}},  // a tank: no off-map guns, no minelets, no dud
      {10, 1, {2, 5, 6}, {1, 3, 4, 120}},       // off-map artillery: class 6 and up only
      {155, 1, {2, 6}, {1}},
      {156, 1, {2}, {1}},
      {210, 1, {1, 3, 5}, {2, 4}},              // the minelet layers
      {211, 1, {3}, {2}},
      {12, 2, {120, 230}, {1, 5}},
      {12, 3, {230}, {1, 120}},
      {12, 7, {1}, {}},                          // a page that is none shows page 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.unitClass) + " page " + std::to_string(c.page));
    harness->ClearPrinted();
    ShowWeaponPickList(c.unitClass, c.page);
    const int start = c.page == 2 ? 100 : c.page == 3 ? 200 : 1;
    EXPECT_TRUE(harness->PrintedContains("Showing up to 120 weapons starting at " + std::to_string(start)));
    EXPECT_TRUE(harness->PrintedContains("Enter -1,-2 or -3 to change List Start, 0 for no weapon"));
    for (const OobWeapon& w : kWeapons) {
      const bool shown = std::find(c.shown.begin(), c.shown.end(), w.entry) != c.shown.end();
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), w.entry) != c.hidden.end();
      if (shown) {
        EXPECT_TRUE(Listed(w.entry, w.name)) << w.name;
      }
      if (hidden) {
        EXPECT_FALSE(Listed(w.entry, w.name)) << w.name;
      }
    }
  }
  // Fixed-width text must be off again once the list is shown.
  EXPECT_EQ(gTextFixedWidth, 0);
}

TEST_F(WeaponPickTest, TheListStopsAfter120InThreeColumns) {
  std::vector<OobWeapon> many;
  // Static storage for the names that the OobWeapon entries point to.
  static char names[200][16];
  for (int w = 1; w <= 200; ++w) {
    std::snprintf(names[w - 1], sizeof names[w - 1], "W%d", w);
    // Every weapon is class 1 with warhead 5, which a tank (class 12) may take, so only the
    // 120-weapon cap limits the list.
    many.push_back({w, names[w - 1], 1, 5});
  }
  LoadWeapons(many);
  ShowWeaponPickList(12, 1);
  EXPECT_FALSE(harness->SaveFrame("weapon_pick_640x480.png").empty());
  int count = 0;
  for (const auto& p : harness->Printed()) {
    if (p.text.find(". W") == std::string::npos) continue;
    ++count;
    // std::stoi skips leading spaces and reads the entry number at the start of the line.
    const int n = std::stoi(p.text);
    // 40 rows per column, columns 170 pixels apart and rows 8 pixels apart: entry 41 goes to (240,
    // 70) and entry 120 to (410, 382).
    EXPECT_EQ(p.x, 70 + 170 * ((n - 1) / 40)) << n;
    EXPECT_EQ(p.y, 70 + 8 * ((n - 1) % 40)) << n;
  }
  EXPECT_EQ(count, 120);
  EXPECT_TRUE(Listed(120, "W120"));
  EXPECT_FALSE(Listed(121, "W121"));

  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  // Page 2 at 1024x768, for the second picture only.
  ShowWeaponPickList(12, 2);
  EXPECT_FALSE(harness->SaveFrame("weapon_pick_1024x768.png").empty());
}

TEST_F(WeaponPickTest, APickFillsTheSlotAfterAPageChangeAndAsksItsAmmunition) {
  LoadWeapons(kWeapons);
  Start();
  Choose(kFirstWeapon + 1);  // weapon 2
  // "-2" moves the list to start 100 and shows it again; "5" then picks Howitzer, and the two
  // answers fill its two ammunition counts.
  Pick("-2");
  Pick("5");
  Answers({"12", "7"});
  Run(tank_);
  const UnitRecord& u = gUnit[tank_];
  const int slot = u.weaponSlot[1];
  ASSERT_GE(slot, 0);
  // The slot key joins nation and entry: 5 * 1000 + 5 = 5005.
  EXPECT_EQ(ByValue(gWeaponSlots[slot].key), kNation * 1000 + 5);
  EXPECT_STREQ(gWeaponSlots[slot].name, "Howitzer");
  EXPECT_EQ(u.weaponNation[1], kNation);
  EXPECT_EQ(u.weaponEntry[1], 5);
  EXPECT_EQ(u.weaponActive[1], 1);
  EXPECT_EQ(u.ammo[1][0], 12);
  EXPECT_EQ(u.ammo[1][1], 7);
  // The prefix "...starting at 1" also matches "...starting at 100", so 2 means one heading of
  // each.
  EXPECT_EQ(CountPrinted("Showing up to 120 weapons starting at 1"), 2) << "page 1, then page 100";
  EXPECT_EQ(CountPrinted("Showing up to 120 weapons starting at 100"), 1);
  EXPECT_FALSE(harness->PrintedContains("Smoke Ammo : ")) << "smoke and the other rounds are slot 0's";
  EXPECT_TRUE(harness->PrintedContains("Howitzer "));
}

TEST_F(WeaponPickTest, TheFirstSlotAlsoAsksSmokeSabotAndHeatRounds) {
  LoadWeapons(kWeapons);
  Start();
  Choose(kFirstWeapon);
  Pick("1");
  // Answers in order: ammo 0 and 1, smoke rounds (300 clamps to 255), smoke dischargers, ammo 2,
  // and Escape for the HEAT rounds in ammo 3.
  Answers({"10", "20", "300", "4", "5", "ESC"});
  // Set after the script is queued but before it plays, as the script only runs inside Run.
  gUnit[tank_].ammo[0][3] = 9;
  Run(tank_);
  const UnitRecord& u = gUnit[tank_];
  EXPECT_EQ(u.weaponEntry[0], 1);
  EXPECT_EQ(u.ammo[0][0], 10);
  EXPECT_EQ(u.ammo[0][1], 20);
  EXPECT_EQ(u.smokeAmmo, 255) << "not 44";
  EXPECT_EQ(u.smokeDischargers, 4);
  EXPECT_EQ(u.ammo[0][2], 5);
  EXPECT_EQ(u.ammo[0][3], 9) << "Escape keeps the HEAT rounds";
}

TEST_F(WeaponPickTest, NumbersPastTheOrderOfBattleAreAskedAgainAndNoneEmptiesTheSlotEscapeKeepsIt) {
  LoadWeapons(kWeapons);
  struct Case {
    std::vector<std::string> typed;
    int entry;  // 0: emptied, -1: kept as it was
  };
  const Case cases[] = {
      {{"300", "1"}, 1},     // 300 would have been kept as entry 44
      {{"250", "500", "6"}, 6},
      {{"0"}, 0},
      {{"ESC"}, -1},
      {{"-7"}, 0},
      {{"-3", "ESC"}, -1},
      // An empty answer, or one that is no number, is no 0: the slot keeps
      // its weapon.
      {{""}, -1},
      {{"abc"}, -1},
      {{"-2", ""}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.front());
    UnitRecord& u = gUnit[tank_];
    // Slot 17 with entry 99 marks the weapon that must survive a kept answer.
    u.weaponSlot[2] = 17;
    u.weaponActive[2] = 1;
    u.weaponEntry[2] = 99;
    harness->ClearPrinted();
    Start();
    Choose(kFirstWeapon + 2);
    for (const std::string& t : c.typed) Pick(t);
    // A successful pick asks two ammunition prompts next; both are escaped.
    if (c.entry > 0) Answers({"ESC", "ESC"});
    Run(tank_);
    // Each typed answer follows one showing of the list, so a rejected number or a page change
    // shows the list again: "250", "500", "6" prints it three times.
    EXPECT_EQ(CountPrinted("Showing up to 120 weapons"), static_cast<int>(c.typed.size()));
    if (c.entry == 0) {
      EXPECT_EQ(ByValue(u.weaponSlot[2]), -1);
      EXPECT_EQ(u.weaponActive[2], 0);
    } else if (c.entry < 0) {
      EXPECT_EQ(ByValue(u.weaponSlot[2]), 17);
      EXPECT_EQ(u.weaponActive[2], 1);
      EXPECT_EQ(u.weaponEntry[2], 99);
    } else {
      EXPECT_EQ(u.weaponEntry[2], c.entry);
      ASSERT_GE(ByValue(u.weaponSlot[2]), 0);
      EXPECT_EQ(ByValue(gWeaponSlots[u.weaponSlot[2]].key), kNation * 1000 + c.entry);
    }
  }
}

class SameTypeTest : public WeaponPickTest {
 protected:
  void SetUp() override {
    WeaponPickTest::SetUp();
    if (IsSkipped()) return;
    // twin_ shares tank_'s side and type slot 3; the others differ from it in one way each: side
    // 1, type slot 4, or taken out of use.
    twin_ = Unit(0, maptest::kTankClass, 22, 20, 1, 2);
    otherSide_ = Unit(1, maptest::kTankClass, 41, 40, 200, 1);
    otherType_ = Unit(0, maptest::kTankClass, 23, 20, 1, 3);
    unused_ = Unit(0, maptest::kTankClass, 24, 20, 1, 4);
    for (int u : {twin_, otherSide_, otherType_, unused_}) {
      UnitRecord& r = gUnit[u];
      r.typeSlot = 3;
      r.experience = 55;
      r.morale = 66;
      r.damage = 7;
      r.leader = static_cast<int16_t>(u);
      for (int s = 0; s < 4; ++s) r.weaponSlot[s] = -1;
    }
    gUnit[otherType_].typeSlot = 4;
    gUnit[unused_].inUse = 0;
    // Hardware values on tank_ that no other unit has, so a copy is plain to see.
    UnitRecord& s = gUnit[tank_];
    s.speed = 33;
    s.men = 9;
    s.unitClass = 13;
    s.weaponSlot[0] = 12;
    s.weaponNation[0] = kNation;
    s.weaponEntry[0] = 5;
    s.ammo[0][0] = 40;
    std::memset(s.armour, 77, sizeof s.armour);
    std::memset(s.era, 4, sizeof s.era);
  }
  std::vector<uint8_t> Record(int u) const {
    // Raw bytes of the whole record, to show that a unit which must not take the copy is unchanged
    // byte for byte.
    const auto* p = reinterpret_cast<const uint8_t*>(&gUnit[u]);
    return {p, p + sizeof(UnitRecord)};
  }
  void ExpectCopiedTo(int u) const {
    const UnitRecord& t = gUnit[u];
    // Hardware, name and the edited flag come from tank_; experience, morale, damage, leader,
    // formation and member stay the twin's own.
    EXPECT_EQ(t.edited, 1);
    EXPECT_EQ(t.speed, 33);
    EXPECT_EQ(t.men, 9);
    EXPECT_EQ(t.unitClass, 13);
    EXPECT_EQ(ByValue(t.weaponSlot[0]), 12);
    EXPECT_EQ(t.weaponEntry[0], 5);
    EXPECT_EQ(t.weaponActive[0], 1);
    EXPECT_EQ(t.ammo[0][0], 40);
    EXPECT_EQ(t.armour[8][3], 77);
    EXPECT_EQ(t.era[6], 4);
    EXPECT_STREQ(t.name, "Old Tank");
    EXPECT_EQ(t.experience, 55);
    EXPECT_EQ(t.morale, 66);
    EXPECT_EQ(ByValue(t.damage), 7);
    EXPECT_EQ(ByValue(t.leader), u);
    EXPECT_EQ(ByValue(t.formation), 1);
    EXPECT_EQ(t.member, 2);
  }
  int twin_ = -1, otherSide_ = -1, otherType_ = -1, unused_ = -1;
};

TEST_F(SameTypeTest, OnlyUnitsInUseOfTheSameSideAndTypeTakeTheHardware) {
  const auto side = Record(otherSide_), type = Record(otherType_), unused = Record(unused_);
  // The HQ shares side and use with tank_, so its different type slot is what keeps it out.
  gUnit[hq_].typeSlot = 9;
  const auto hqBefore = Record(hq_);
  ApplyToSameTypeUnits(static_cast<int16_t>(tank_));
  ExpectCopiedTo(twin_);
  EXPECT_EQ(Record(otherSide_), side);
  EXPECT_EQ(Record(otherType_), type);
  EXPECT_EQ(Record(unused_), unused);
  EXPECT_EQ(Record(hq_), hqBefore);
}

TEST_F(SameTypeTest, UnitsWithNoTypeShareNothing) {
  // Type slot -1 on both units: units without a type are not matched with each other.
  gUnit[tank_].typeSlot = -1;
  gUnit[twin_].typeSlot = -1;
  const auto twin = Record(twin_);
  ApplyToSameTypeUnits(static_cast<int16_t>(tank_));
  EXPECT_EQ(Record(twin_), twin);
  // Ids outside the unit table are passed too; the test only expects these calls to return.
  ApplyToSameTypeUnits(-1);
  ApplyToSameTypeUnits(kMaxUnits);
}

TEST_F(SameTypeTest, CloneCopiesOnlyWhenAnsweredYes) {
  struct Case {
    const char* answer;
    bool copied;
  };
  // A click answers nothing: the question waits on for its key.
  for (const Case& c : {Case{"Y", true}, Case{"n", false}, Case{"click, then y", true}}) {
    SCOPED_TRACE(c.answer);
    // Twin speed 1 and edited 0 are reset each round so a refused copy shows as unchanged.
    gUnit[twin_].speed = 1;
    gUnit[twin_].edited = 0;
    Start();
    Choose(kClone);
    Pause();  // the question is shown before the answer is awaited
    if (std::string(c.answer) == "click, then y")
      harness->ThenClick(5, 5).ThenKey('y');
    else
      harness->ThenKey(c.answer[0]);
    Pause();
    Run(tank_);
    EXPECT_TRUE(harness->PrintedContains("Update all unit hardware to these values Y/N? "));
    if (c.copied) {
      ExpectCopiedTo(twin_);
    } else {
      EXPECT_EQ(gUnit[twin_].speed, 1);
      EXPECT_EQ(gUnit[twin_].edited, 0);
    }
  }
}

TEST_F(SameTypeTest, TheArmourCopyTakesEveryFaceButNotFromItself) {
  std::memset(gUnit[twin_].armour, 1, sizeof gUnit[twin_].armour);
  std::memset(gUnit[twin_].era, 2, sizeof gUnit[twin_].era);
  // The first argument receives the armour of the second.
  CopyUnitArmour(static_cast<int16_t>(twin_), static_cast<int16_t>(tank_));
  EXPECT_EQ(std::memcmp(gUnit[twin_].armour, gUnit[tank_].armour, sizeof gUnit[twin_].armour), 0);
  EXPECT_EQ(std::memcmp(gUnit[twin_].era, gUnit[tank_].era, sizeof gUnit[twin_].era), 0);
  // twin_'s speed is never set here, and it must still read 0 after the copy.
  EXPECT_EQ(gUnit[twin_].speed, 0) << "nothing but armour";

  const auto self = Record(tank_);
  // Copying a unit onto itself, or from or to an id outside the table, must leave tank_ byte for
  // byte as it was.
  CopyUnitArmour(static_cast<int16_t>(tank_), static_cast<int16_t>(tank_));
  CopyUnitArmour(static_cast<int16_t>(tank_), -1);
  CopyUnitArmour(kMaxUnits, static_cast<int16_t>(tank_));
  EXPECT_EQ(Record(tank_), self);
}

TEST(ClampEraBlocks, KeepsZeroToTwenty) {
  const struct {
    int in, out;
  } cases[] = {{-3, 0}, {0, 0}, {7, 7}, {20, 20}, {21, 20}, {25, 20}, {-100000, 0}, {100000, 20}};
  // Negative input gives 0 and anything above 20 gives 20, even at -100000 and 100000.
  for (const auto& c : cases) EXPECT_EQ(ClampEraBlocks(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace editortest
