// Unit and leader creation, troop quality and prices.
#include <algorithm>
#include <set>
#include <string>

#include "tests/purchase/purchase_fixture.h"

namespace {

// A small order of battle for nation 7 with the units the cases need.
OobImage SmallOob() {
  OobImage img;
  const auto unit = [&](int k, const char* name, uint8_t cls, uint8_t from, uint8_t to, uint16_t cost) {
    img.Name(kOobUnitName, k, name);
    img.Byte(kOobUnitClass, k, cls);
    img.Byte(kOobUnitNation, k, 7);
    img.Byte(kOobUnitFirstYear, k, from);
    img.Byte(kOobUnitLastYear, k, to);
    img.Byte(kOobUnitFirstMonth, k, 1);
    img.Byte(kOobUnitLastMonth, k, 12);
    img.Word(kOobUnitCost, k, cost);
    img.Byte(kOobUnitCrew, k, 3);
  };
  unit(1, "Bunker", 0, 40, 120, 30);
  unit(2, "Rifles", 1, 40, 120, 10);
  unit(3, "Tank", 12, 40, 120, 100);
  img.Byte(kOobUnitArmour, 3, 8, 1);  // side armour: not a soft target
  unit(4, "Strike Jet", 44, 40, 120, 200);
  const auto slot = [&](int f, int s, uint16_t v) {
    img.Byte(kOobFormationSlotsColumn, f, static_cast<uint8_t>(v & 0xFF), 2 * s);
    img.Byte(kOobFormationSlotsColumn, f, static_cast<uint8_t>(v >> 8), 2 * s + 1);
  };
  img.Name(kOobFormationName, 1, "Air Group");
  img.Byte(kOobFormationType, 1, 0);
  slot(1, 4, 4);  // only the fifth slot is filled
  img.Name(kOobFormationName, 2, "Wing");
  img.Byte(kOobFormationType, 2, 2);
  slot(2, 0, 1001);
  slot(2, 1, 2);
  return img;
}

TEST_F(PurchaseTest, ScaleCostByQualityBands) {
  const struct {
    int morale, experience, cost, want;
  } cases[] = {
      // The worked cases.
      {70, 70, 100, 100}, {75, 75, 100, 105}, {60, 60, 10, 8}, {85, 80, 25, 29},
      {40, 10, 50, 11}, {95, 140, 100, 192},
      // Band edges: experience 10 | 11, 134 | 135; morale 79 | 80, 40 | 41.
      {70, 70, 0, 1}, {70, 10, 1000, 333}, {70, 11, 1000, 400}, {70, 134, 1000, 1600},
      {70, 135, 1000, 1666}, {79, 70, 100, 100}, {80, 70, 100, 105}, {40, 70, 100, 66},
      {41, 70, 100, 75},
      // 89 and 90 keep the 1.05 of the band below; 91 takes 1.15.
      {89, 70, 100, 105}, {90, 70, 100, 105}, {91, 70, 100, 115},
      // A scaled value under 1 is raised to 1 before the morale factor.
      {40, 10, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleCostByQuality(c.morale, c.experience, c.cost), c.want)
        << "morale " << c.morale << " experience " << c.experience << " cost " << c.cost;
  }
}

TEST_F(PurchaseTest, YearClassesAndQualityRows) {
  const struct {
    int year, yearClass;
  } years[] = {{0, 0}, {38, 0}, {39, 1}, {44, 6}, {45, 7}, {49, 7}, {50, 8}, {69, 9},
               {70, 10}, {89, 11}, {90, 12}, {120, 12}, {255, 12}};
  for (const auto& y : years) {
    gScenario.year = static_cast<uint8_t>(y.year);
    EXPECT_EQ(YearClass(), y.yearClass) << y.year;
  }
  // The rows every nation's values are measured against.
  EXPECT_EQ(gBaseExperience[12 * kYearClasses + 12], 80);
  EXPECT_EQ(gBaseMorale[11 * kYearClasses + 7], 70);
  EXPECT_EQ(gBaseMorale[44 * kYearClasses + 6], 0);
  EXPECT_EQ(gBaseMorale[44 * kYearClasses + 7], 60);
  for (int n = 0; n < 100; ++n) {
    for (int c = 0; c < kYearClasses; ++c) {
      const int e = gBaseExperience[n * kYearClasses + c], m = gBaseMorale[n * kYearClasses + c];
      EXPECT_TRUE(e >= 25 && e <= 80) << n << "/" << c;
      if (n >= 44 && c <= 6) {
        EXPECT_EQ(m, 0) << n << "/" << c;
      } else {
        EXPECT_TRUE(m >= 25 && m <= 80) << n << "/" << c;
      }
    }
  }
}

TEST_F(PurchaseTest, PurchaseCostFollowsNationYearOrTroopQuality) {
  // Nation 12 in 1980: experience 75 (x1.05), morale 70 (no factor).
  EXPECT_EQ(PurchaseCost(220, 0, 0, 0), 231);
  EXPECT_EQ(PurchaseCost(25, 0, 0, 0), 27);  // rounded away from the base cost
  EXPECT_EQ(PurchaseCost(0, 0, 0, 0), 1);
  EXPECT_EQ(PurchaseCost(100, 0, 10, 0), 111);   // morale 80 as well: 105 x 1.05
  EXPECT_EQ(PurchaseCost(100, 0, 0, -20), 80);   // experience 55
  EXPECT_EQ(BaseExperience(0), 75);
  EXPECT_EQ(BaseMorale(0), 70);

  // Switched off, the price depends only on the side's troop quality.
  gPref[PREF_COUNTRY_EXP] = 0;
  gPref[PREF_TROOP_QUAL0] = 60;
  const int price = PurchaseCost(200, 0, 0, 0);
  EXPECT_EQ(price, 180);
  gScenario.nation[0] = 11;
  gScenario.year = 50;
  EXPECT_EQ(PurchaseCost(200, 0, 0, 0), price);
  EXPECT_EQ(BaseExperience(0), 60);

  // A nation code outside the tables falls back to the troop quality
  // rather than reading past them.
  gPref[PREF_COUNTRY_EXP] = 1;
  gScenario.nation[0] = 200;
  EXPECT_EQ(PurchaseCost(200, 0, 0, 0), 162);  // experience and morale 60
  EXPECT_EQ(BaseMorale(0), 60);
}

TEST_F(PurchaseTest, LeaderNamesDoNotRepeatWhileTheListLasts) {
  std::set<std::string> names;
  for (int16_t u = 0; u < 60; ++u) {
    ASSERT_EQ(CreateLeader(0, COMMAND_INFANTRY, 2, u), u);
    names.insert(gLeader[u].name);
    EXPECT_EQ(std::string(gLeader[u].name).rfind("N12-", 0), 0u) << gLeader[u].name;
  }
  EXPECT_EQ(names.size(), 60u);
  int flags = 0;
  for (int k = 0; k < 100; ++k) flags += gNameUsed[kUs * 100 + k];
  EXPECT_EQ(flags, 60);

  // With every name out the draw still ends, on one of the nation's names.
  std::memset(gNameUsed + kUs * 100, 1, 100);
  PickLeaderName(0, 70);
  EXPECT_EQ(std::string(gLeader[70].name).rfind("N12-", 0), 0u);

  // Nation 99 has names but no flags; a code past the tables has neither.
  gScenario.nation[0] = 99;
  std::memset(gNameUsed, 0, sizeof gNameUsed);
  PickLeaderName(0, 71);
  EXPECT_EQ(std::string(gLeader[71].name).rfind("N99-", 0), 0u);
  for (uint8_t flag : gNameUsed) ASSERT_EQ(flag, 0);
  gScenario.nation[0] = 140;
  EXPECT_EQ(CreateLeader(0, COMMAND_ARMOUR, 2, 72), 72);
  EXPECT_STREQ(gLeader[72].name, "");
  EXPECT_EQ(CreateLeader(0, COMMAND_ARMOUR, 2, 1000), -1);
  EXPECT_EQ(CreateLeader(0, COMMAND_ARMOUR, 2, -1), -1);
}

TEST_F(PurchaseTest, LeaderRatingsFromTheQualityTables) {
  // Nation 12, 1980: experience 75 gives a primary rating of 70 and others
  // of 17, each moved by RandomBelow(20) - RandomBelow(10).
  for (int16_t u = 0; u < 40; ++u) {
    CreateLeader(0, COMMAND_ARMOUR, 2, u);
    const LeaderRecord& l = gLeader[u];
    EXPECT_TRUE(l.armourCommand >= 61 && l.armourCommand <= 89) << +l.armourCommand;
    EXPECT_TRUE(l.infantryCommand >= 8 && l.infantryCommand <= 36) << +l.infantryCommand;
    EXPECT_TRUE(l.artilleryCommand >= 8 && l.artilleryCommand <= 36);
    // Rally from morale 70: (0..69 + 5) / 2 + 37 + (-5..5).
    EXPECT_TRUE(l.rally >= 34 && l.rally <= 79) << +l.rally;
    EXPECT_EQ(l.rank, 2);
    EXPECT_EQ(l.nation, kUs);
    EXPECT_EQ(l.inUse, 1);
    EXPECT_EQ(ByValue(l.kills), 0);
  }
  CreateLeader(0, 3, 2, 50);  // above 2: every rating primary
  EXPECT_GE(gLeader[50].infantryCommand, 61);
  EXPECT_GE(gLeader[50].artilleryCommand, 61);
}

TEST_F(PurchaseTest, LeaderRatingsOfPoorTroopsStopAtZero) {
  // Troop quality 0 without the national tables: primary 0 - 10 and the
  // others -2, moved by at most -9: every rating would wrap to 240 and more.
  gPref[PREF_COUNTRY_EXP] = 0;
  gPref[PREF_TROOP_QUAL0] = 0;
  int lowest = 255;
  for (int16_t u = 0; u < 60; ++u) {
    CreateLeader(0, COMMAND_ARMOUR, 2, u);
    const LeaderRecord& l = gLeader[u];
    EXPECT_LE(l.armourCommand, 9) << u;
    EXPECT_LE(l.infantryCommand, 17) << u;
    EXPECT_LE(l.artilleryCommand, 17) << u;
    EXPECT_LE(l.rally, 10) << u;
    lowest = std::min<int>(lowest, l.armourCommand);
  }
  EXPECT_EQ(lowest, 0) << "some draws land below 0 and are held there";
}

TEST_F(PurchaseTest, CreatedUnitsTakeTypeQualityAndLeaderGrade) {
  const struct {
    const char* name;
    int rank;  // 0: 2 or 3 by RollDie
  } cases[] = {{"Rifle Squad", 2}, {"Forward Observe", 4}, {"SP Howitzer", 3},
               {"Field Howitzer", 3}, {"Battle Tank", 0}, {"Fighter-Bomber", 4}};
  ASSERT_NE(LoadOobFile(kUs), nullptr);
  for (const auto& c : cases) {
    int type = 0;
    for (int k = 1; k < kOobUnitEntries && !type; ++k) {
      if (OobName({gOobBuffer, kOobFileSize}, kOobUnitName, k) == c.name &&
          OobByte({gOobBuffer, kOobFileSize}, kOobUnitLastYear, k) >= 80 &&
          OobByte({gOobBuffer, kOobFileSize}, kOobUnitFirstYear, k) <= 80) {
        type = k;
      }
    }
    ASSERT_NE(type, 0) << c.name;
    const int16_t u = AllocUnitSlot(0);
    ASSERT_TRUE(CreateUnit(u, static_cast<int16_t>(type), 0, 1)) << c.name;
    const UnitRecord& r = gUnit[u];
    EXPECT_STREQ(r.name, c.name);
    EXPECT_EQ(r.unitClass, OobClass(type));
    EXPECT_EQ(r.inUse, 1);
    EXPECT_EQ(r.flagNation, kUs);
    EXPECT_EQ(ByValue(r.oobEntry), type);
    EXPECT_EQ(ByValue(r.carrierPartner), -1);
    EXPECT_GE(ByValue(r.typeSlot), 0);
    EXPECT_NE(ByValue(r.icon), 0);
    // Experience 75 and morale 70 moved by at most 9 either way.
    EXPECT_TRUE(r.experience >= 66 && r.experience <= 84) << +r.experience;
    EXPECT_TRUE(r.morale >= 61 && r.morale <= 79) << +r.morale;
    ASSERT_EQ(ByValue(r.leader), u);
    EXPECT_EQ(ByValue(gLeader[u].unit), u);
    if (c.rank) {
      EXPECT_EQ(gLeader[u].rank, c.rank) << c.name;
    } else {
      EXPECT_TRUE(gLeader[u].rank == 2 || gLeader[u].rank == 3) << c.name;
    }
    EXPECT_EQ(r.coreUnit, 0);
  }
  EXPECT_EQ(RecountUnits(0), 6);
}

TEST_F(PurchaseTest, MoraleCapAndFortifications) {
  UseOwnOob(7, SmallOob());
  gScenario.nation[0] = 7;
  gFormMoraleMod = 40;  // any draw passes 95
  const int16_t bunker = AllocUnitSlot(0);
  ASSERT_TRUE(CreateUnit(bunker, 1, 0, 0));
  EXPECT_EQ(gUnit[bunker].morale, 125);  // capped at 95, then 30 more
  EXPECT_EQ(ByValue(gUnit[bunker].leader), -1);
  const int16_t rifles = AllocUnitSlot(0);
  ASSERT_TRUE(CreateUnit(rifles, 2, 0, 0));
  EXPECT_EQ(gUnit[rifles].morale, 95);
}

TEST_F(PurchaseTest, TheQualityOfUnitsOfVeryPoorOrVeryGoodTroopsStopsAtTheFieldsLimits) {
  UseOwnOob(7, SmallOob());
  gScenario.nation[0] = 7;
  gPref[PREF_COUNTRY_EXP] = 0;
  const struct Case {
    int16_t quality;
    int8_t modifier;
    int lowExperience, highExperience, lowMorale, highMorale;
  } cases[] = {
      // 5 - 25 and a draw of -9..9: below zero, held at 0.
      {5, -25, 0, 0, 0, 0},
      // 250 + 25 and the draw: past the byte, held at 255; morale at 95.
      {250, 25, 255, 255, 95, 95},
      // Ordinary troops move freely.
      {60, 0, 51, 69, 51, 69},
  };
  for (const Case& c : cases) {
    gPref[PREF_TROOP_QUAL0] = c.quality;
    gFormExpMod = c.modifier;
    gFormMoraleMod = c.modifier;
    for (int i = 0; i < 40; ++i) {
      const int16_t u = AllocUnitSlot(0);
      ASSERT_GE(u, 0);
      ASSERT_TRUE(CreateUnit(u, 2, 0, 0));
      EXPECT_GE(gUnit[u].experience, c.lowExperience) << c.quality;
      EXPECT_LE(gUnit[u].experience, c.highExperience) << c.quality;
      EXPECT_GE(gUnit[u].morale, c.lowMorale) << c.quality;
      EXPECT_LE(gUnit[u].morale, c.highMorale) << c.quality;
      FreeUnitSlot(u);
    }
  }
  gFormExpMod = gFormMoraleMod = 0;
}

TEST_F(PurchaseTest, CapturedUnitsTakeTheHomeNationsQualityAndNames) {
  UseOwnOob(7, SmallOob());
  gScenario.nation[0] = 7;
  gHomeNation[0] = kUs;
  gCapturedMode = 1;
  const int16_t u = AllocUnitSlot(0);
  ASSERT_TRUE(CreateUnit(u, 3, 0, 1));
  EXPECT_EQ(gUnit[u].nation, 7);  // the equipment's order of battle
  EXPECT_EQ(gUnit[u].flagNation, kUs);
  EXPECT_EQ(gLeader[u].nation, kUs);
  EXPECT_EQ(std::string(gLeader[u].name).rfind("N12-", 0), 0u);
  EXPECT_STREQ(gUnit[u].name, "Tank");

  // Allied: the ally's own everything.
  gCapturedMode = 0;
  const int16_t v = AllocUnitSlot(0);
  ASSERT_TRUE(CreateUnit(v, 3, 0, 1));
  EXPECT_EQ(gUnit[v].flagNation, 7);
  EXPECT_EQ(std::string(gLeader[v].name).rfind("N7-", 0), 0u);
}

TEST_F(PurchaseTest, CampaignCoreFlagSparesAircraftAndBoats) {
  UseOwnOob(7, SmallOob());
  gScenario.nation[0] = 7;
  gCamp = 1;
  const int16_t tank = AllocUnitSlot(0);
  ASSERT_TRUE(CreateUnit(tank, 3, 0, 1));
  const int16_t jet = AllocUnitSlot(0);
  ASSERT_TRUE(CreateUnit(jet, 4, 0, 1));
  const int16_t bunker = AllocUnitSlot(0);
  ASSERT_TRUE(CreateUnit(bunker, 1, 0, 1));
  EXPECT_EQ(gUnit[tank].coreUnit, 1);
  EXPECT_EQ(gUnit[jet].coreUnit, 0);
  EXPECT_EQ(gUnit[bunker].coreUnit, 0);
  EXPECT_EQ(gLeader[jet].rank, 4);
}

TEST_F(PurchaseTest, AUnitWithoutItsTypeTakesNoClassFromIt) {
  UseOwnOob(7, SmallOob());
  gScenario.nation[0] = 7;
  const int16_t u = AllocUnitSlot(0);
  EXPECT_FALSE(CreateUnit(u, 1500, 0, 1));  // outside the file's unit table
  EXPECT_EQ(gUnit[u].unitClass, 0);
  EXPECT_EQ(ByValue(gUnit[u].typeSlot), -1);
  gScenario.nation[0] = 150;  // no such nation
  const int16_t v = AllocUnitSlot(0);
  EXPECT_FALSE(CreateUnit(v, 3, 0, 1));
  EXPECT_FALSE(CreateUnit(-1, 3, 0, 1));
  EXPECT_FALSE(CreateUnit(v, 3, 2, 1));
}

TEST_F(PurchaseTest, ClassTestsAndFormationScans) {
  const struct {
    int cls;
    bool helicopter, aircraft, strike;
  } classes[] = {{53, true, true, false},  {203, true, true, true},  {204, true, true, false},
                 {44, false, true, true},  {47, false, true, false}, {50, false, true, true},
                 {61, false, true, false}, {253, false, true, true}, {12, false, false, false},
                 {0, false, false, false}, {255, false, false, false}};
  for (const auto& c : classes) {
    const auto cls = static_cast<uint8_t>(c.cls);
    EXPECT_EQ(IsHelicopterClass(cls), c.helicopter) << c.cls;
    EXPECT_EQ(IsAircraftClass(cls), c.aircraft) << c.cls;
    EXPECT_EQ(IsStrikeAircraftClass(cls), c.strike) << c.cls;
  }
  UseOwnOob(7, SmallOob());
  ASSERT_NE(LoadOobFile(7), nullptr);
  // The jet sits in the fifth slot after four empty ones.
  EXPECT_TRUE(FormationHasStrikeAircraft(1, false));
  EXPECT_TRUE(FormationHasAircraft(1));
  EXPECT_FALSE(FormationHasHelicopter(1));
  // Through a sub-formation only when sub-formations are looked into.
  EXPECT_TRUE(FormationHasStrikeAircraft(2, false));
  EXPECT_FALSE(FormationHasStrikeAircraft(2, true));
  EXPECT_FALSE(FormationHasStrikeAircraft(0, false));
  EXPECT_FALSE(FormationHasStrikeAircraft(5000, false));
}

}  // namespace
