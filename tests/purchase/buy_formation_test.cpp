// Expanding formation types into unit types and buying them.
#include <map>
#include <string>

#include "tests/purchase/purchase_fixture.h"

namespace {

void Slot(OobImage& img, int f, int s, uint16_t v) {
  img.Byte(kOobFormationSlotsColumn, f, static_cast<uint8_t>(v & 0xFF), 2 * s);
  img.Byte(kOobFormationSlotsColumn, f, static_cast<uint8_t>(v >> 8), 2 * s + 1);
}

void Unit(OobImage& img, int k, const char* name, uint8_t cls, uint8_t from, uint8_t to, uint16_t cost,
          uint8_t radio = 50, uint8_t toMonth = 12) {
  img.Name(kOobUnitName, k, name);
  img.Byte(kOobUnitClass, k, cls);
  img.Byte(kOobUnitNation, k, 7);
  img.Byte(kOobUnitFirstYear, k, from);
  img.Byte(kOobUnitLastYear, k, to);
  img.Byte(kOobUnitFirstMonth, k, 1);
  img.Byte(kOobUnitLastMonth, k, toMonth);
  img.Word(kOobUnitCost, k, cost);
  img.Byte(kOobUnitRadio, k, radio);
  img.Byte(kOobUnitCrew, k, 3);
}

void Formation(OobImage& img, int f, const char* name, uint8_t type, std::initializer_list<uint16_t> slots) {
  img.Name(kOobFormationName, f, name);
  img.Byte(kOobFormationNation, f, 7);
  img.Byte(kOobFormationType, f, type);
  img.Byte(kOobFormationFromYear, f, 40);
  img.Byte(kOobFormationFromMonth, f, 1);
  img.Byte(kOobFormationToYear, f, 120);
  img.Byte(kOobFormationToMonth, f, 12);
  int s = 0;
  for (uint16_t v : slots) Slot(img, f, s++, v);
}

// Nation 7, battle in June 1980.
OobImage RuleOob() {
  OobImage img;
  Unit(img, 1, "Old Tank", 12, 70, 80, 100, 50, 3);  // leaves service in March 1980
  Unit(img, 2, "New Tank", 12, 75, 90, 120);
  Unit(img, 3, "Special Tank", 12, 70, 90, 50, 53);  // X3
  Unit(img, 4, "Rifles", 1, 40, 120, 10);
  Unit(img, 5, "Gold Tank", 13, 40, 120, 65000);
  Formation(img, 1, "Tank Plt", 1, {1, 1, 1});
  Formation(img, 2, "Special Plt", 1, {3});
  Formation(img, 3, "Rifle Sect", 0, {4, 4});
  Formation(img, 4, "Rifle Plt", 1, {4, 4, 4});
  Formation(img, 5, "Company", 2, {4, 1003, 1004, 1006, 3500});  // 6 is a company
  Formation(img, 6, "Other Co", 2, {4});
  Formation(img, 7, "2nd Rate", 3, {4, 1003, 1004});
  Formation(img, 8, "Nested Plt", 1, {4, 1003});
  Formation(img, 9, "Gappy Sect", 0, {4, 0, 4});
  Formation(img, 10, "Gap Company", 2, {1009});
  Formation(img, 11, "Gold Sect", 0, {5, 5});
  Formation(img, 12, "Bn HQ", 5, {4, 1, 1});
  Formation(img, 13, "Past Plt", 1, {4});
  img.Byte(kOobFormationToYear, 13, 79);
  return img;
}

class BuyTest : public PurchaseTest {
 protected:
  void UseRuleOob() {
    UseOwnOob(7, RuleOob());
    gScenario.nation[0] = 7;
  }
  static std::vector<int> Units() {
    std::vector<int> v;
    for (const BuyEntry& e : gBuyList) {
      if (e.group || e.unit || e.formation) v.push_back(e.unit);
    }
    return v;
  }
  static std::vector<int> Groups(int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(gBuyList[i].group);
    return v;
  }
};

TEST_F(BuyTest, TankCompanyBuysAsACommandedBattleGroup) {
  const int company = FormationNamed(0, "Tank Company");
  const int platoon = FormationNamed(0, "Tank Platoon");
  ASSERT_NE(company, 0);
  // One tank and three platoons of four: thirteen Battle Tanks.
  EXPECT_EQ(ExpandFormationType(company, 0), 13 * kBattleTankPrice);
  EXPECT_EQ(Groups(13), (std::vector<int>{0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
  const std::map<int, int> firsts = {{0, company}, {1, platoon}, {5, platoon}, {9, platoon}};
  for (int i = 0; i < 13; ++i) {
    const auto it = firsts.find(i);
    EXPECT_EQ(gBuyList[i].formation, it == firsts.end() ? 0 : it->second) << i;
    EXPECT_EQ(OobClass(gBuyList[i].unit), 59);
    EXPECT_EQ(OobCost(gBuyList[i].unit), 84);
  }
  BuyFormation(0, company);
  EXPECT_EQ(UnitsOfSide(0), 13);
  EXPECT_EQ(FormationsOfSide(0), 4);
  EXPECT_EQ(gSpent, 13 * kBattleTankPrice);
  EXPECT_EQ(ForceValue(0), 13 * kBattleTankPrice);
  for (int u = 0; u < 13; ++u) {
    EXPECT_EQ(ByValue(gUnit[u].cost), kBattleTankPrice);
    EXPECT_STREQ(gUnit[u].name, "Battle Tank");
    EXPECT_EQ(gUnit[u].member, u);  // numbered over the whole purchase
    EXPECT_EQ(ByValue(gUnit[u].formation), u == 0 ? 0 : (u - 1) / 4 + 1);
    EXPECT_EQ(gLeader[u].inUse, 1);
  }
  // The side's first purchase: its commander heads the battle group.
  EXPECT_EQ(gLeader[0].rank, 8);
  EXPECT_EQ(gForm[0].kind, 3);
  EXPECT_STREQ(gForm[0].name, "Tank Company");
  EXPECT_EQ(ByValue(gForm[0].commander), 0);
  for (int f = 1; f <= 3; ++f) {
    const FormationRecord& form = gForm[f];
    const int16_t hq = static_cast<int16_t>(1 + (f - 1) * 4);
    EXPECT_STREQ(form.name, "Tank Platoon");
    EXPECT_EQ(ByValue(form.hqUnit), hq);
    EXPECT_EQ(ByValue(form.commander), hq);
    EXPECT_EQ(ByValue(form.superiorHq), 0);
    EXPECT_EQ(ByValue(form.oobType), platoon);
    EXPECT_EQ(ByValue(form.linkState), 12);
    EXPECT_EQ(ByValue(form.commandWord), 10);
    EXPECT_EQ(ByValue(form.boughtWord), 99);
    EXPECT_EQ(form.holdTurn, 99);
    EXPECT_EQ(form.kind, 0);
    EXPECT_TRUE(gLeader[hq].rank == 4 || gLeader[hq].rank == 5) << +gLeader[hq].rank;
    EXPECT_EQ(gWay[f][0][0], -1);
    EXPECT_EQ(gWay[f][124][1], -1);
    EXPECT_STREQ(FormationLetter(static_cast<int16_t>(f)), std::string(1, static_cast<char>('A' + f)).c_str());
  }

  // A second company: its commander is a captain or major under the side's
  // first unit.
  BuyFormation(0, company);  // the list still holds the same expansion
  EXPECT_EQ(UnitsOfSide(0), 26);
  EXPECT_TRUE(gLeader[13].rank == 6 || gLeader[13].rank == 7) << +gLeader[13].rank;
  EXPECT_EQ(gForm[4].kind, 1);
  EXPECT_EQ(ByValue(gForm[4].superiorHq), 0);
  EXPECT_EQ(ByValue(gForm[5].superiorHq), 13);
  EXPECT_EQ(gSpent, 26 * kBattleTankPrice);
}

TEST_F(BuyTest, EveryFormationTypeOfTheSampleFile) {
  ASSERT_NE(LoadOobFile(kUs), nullptr);
  int inService = 0, outOfService = 0;
  for (int f = 1; f < kOobFormationEntries; ++f) {
    ASSERT_NE(LoadOobFile(kUs), nullptr);
    if (OobName({gOobBuffer, kOobFileSize}, kOobFormationName, f).empty()) continue;
    ResetTables();
    const int32_t price = ExpandFormationType(f, 0);
    int32_t sum = 0, entries = 0;
    for (const BuyEntry& e : gBuyList) {
      if (e.unit == 0) continue;
      ++entries;
      sum += PurchaseCost(OobCost(e.unit), 0, 0, 0);
      const int from = OobByte({gOobBuffer, kOobFileSize}, kOobUnitFirstYear, e.unit);
      const int to = OobByte({gOobBuffer, kOobFileSize}, kOobUnitLastYear, e.unit);
      EXPECT_TRUE(from <= 80 && to >= 80) << "formation " << f << " unit " << e.unit;
    }
    EXPECT_EQ(price, sum) << f;
    BuyFormation(0, f);
    if (entries == 0) {
      ++outOfService;
      EXPECT_EQ(price, 0);
      EXPECT_EQ(UnitsOfSide(0), 0) << f;
      EXPECT_EQ(FormationsOfSide(0), 0) << f;  // the record taken is given back
      continue;
    }
    ++inService;
    EXPECT_EQ(UnitsOfSide(0), entries) << f;
    EXPECT_EQ(gSpent, sum) << f;
    EXPECT_EQ(ForceValue(0), sum) << f;
    for (int u = 0; u < entries; ++u) {
      EXPECT_EQ(ByValue(gUnit[u].cost), PurchaseCost(OobCost(gUnit[u].oobEntry), 0, 0, 0));
      EXPECT_EQ(ByValue(gUnit[u].leader), u);
      EXPECT_NE(gLeader[u].name[0], 0);
    }
    EXPECT_STREQ(gForm[0].name, OobName({gOobBuffer, kOobFileSize}, kOobFormationName, f).c_str());
  }
  EXPECT_GT(inService, 10);
  EXPECT_GT(outOfService, 10);
}

TEST_F(BuyTest, SampleFormationShapes) {
  const int hq = FormationNamed(0, "Battalion HQ");
  EXPECT_EQ(ExpandFormationType(hq, 0), kHqSectionPrice);  // the HQ Section alone, not its jeep
  EXPECT_EQ(Units().size(), 1u);
  BuyFormation(0, hq);
  EXPECT_EQ(gLeader[0].rank, 8);

  // A section's commander is a sergeant.
  const int section = FormationNamed(0, "Rifle Section");
  ExpandFormationType(section, 0);
  BuyFormation(0, section);
  EXPECT_EQ(gLeader[1].rank, 3);
  EXPECT_EQ(ByValue(gForm[1].superiorHq), 0);

  // The mortar named after the company's platoons joins the last platoon's
  // group; the platoons' repeated rifle squads share one type.
  const int company = FormationNamed(0, "Rifle Company");
  ExpandFormationType(company, 0);
  EXPECT_EQ(Groups(17), (std::vector<int>{0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(gBuyList[2].unit, gBuyList[3].unit);
  EXPECT_EQ(gBuyList[2].unit, gBuyList[8].unit);
  EXPECT_EQ(gBuyList[17].unit, 0);
}

TEST_F(BuyTest, ServiceDatesAndPurchaseRules) {
  UseRuleOob();
  // The template left service in March; its successor of the class is taken,
  // never the X3 type.
  ExpandFormationType(1, 0);
  EXPECT_EQ(Units(), (std::vector<int>{2, 2, 2}));
  // The X3 type is bought where a formation names it.
  ExpandFormationType(2, 0);
  EXPECT_EQ(Units(), (std::vector<int>{3}));
  // Bn HQ: the first slot only.
  ExpandFormationType(12, 0);
  EXPECT_EQ(Units(), (std::vector<int>{4}));
  // Out of service: nothing.
  EXPECT_EQ(ExpandFormationType(13, 0), 0);
  EXPECT_TRUE(Units().empty());
  BuyFormation(0, 13);
  EXPECT_EQ(UnitsOfSide(0), 0);
  EXPECT_EQ(FormationsOfSide(0), 0);
}

TEST_F(BuyTest, SubFormationsByFormationType) {
  UseRuleOob();
  // A company takes sections and platoons, not another company; the slot
  // naming formation 2500 (past the file) is passed over with a note.
  ExpandFormationType(5, 0);
  EXPECT_EQ(Units(), (std::vector<int>{4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(Groups(6), (std::vector<int>{0, 1, 1, 2, 2, 2}));
  EXPECT_NE(std::string(gPurchaseNote).find("2500"), std::string::npos) << gPurchaseNote;
  BuyFormation(0, 5);
  EXPECT_EQ(UnitsOfSide(0), 6);
  EXPECT_EQ(FormationsOfSide(0), 3);
  // A second-rate company takes sections only.
  ExpandFormationType(7, 0);
  EXPECT_EQ(Units(), (std::vector<int>{4, 4, 4}));
  EXPECT_STREQ(gPurchaseNote, "");
  // A platoon takes no sub-formation at all.
  ExpandFormationType(8, 0);
  EXPECT_EQ(Units(), (std::vector<int>{4}));
}

TEST_F(BuyTest, BadEntriesAreSkippedAndThePurchaseGoesOn) {
  UseRuleOob();
  // The section's members are its first two slots, one of them empty: that
  // member names no unit and is skipped.
  ExpandFormationType(10, 0);
  EXPECT_EQ(Units(), (std::vector<int>{4, 0}));
  EXPECT_NE(gPurchaseNote[0], 0);
  BuyFormation(0, 10);
  EXPECT_EQ(UnitsOfSide(0), 1);
  // Formation numbers outside the file.
  EXPECT_EQ(ExpandFormationType(0, 0), 0);
  EXPECT_EQ(ExpandFormationType(1000, 0), 0);
  EXPECT_EQ(ExpandFormationType(-3, 0), 0);
  EXPECT_EQ(ExpandFormationType(1, 5), 0);
  BuyFormation(0, 1000);
  BuyFormation(7, 1);
  EXPECT_EQ(UnitsOfSide(0), 1);
  // A nation without a file.
  gScenario.nation[0] = 55;
  EXPECT_EQ(ExpandFormationType(1, 0), 0);
  EXPECT_NE(gPurchaseNote[0], 0);
}

TEST_F(BuyTest, PointsAreComparedAndSummedWide) {
  UseRuleOob();
  // Two tanks of 65000 (58662 each at this quality): the list's total
  // passes 16 bits, and after the first the second does not fit, though a
  // 16-bit sum would wrap below the allowance and let it in.
  const int32_t price = ExpandFormationType(11, 0);
  EXPECT_EQ(PurchaseCost(65000, 0, 0, 0), 58662);
  EXPECT_EQ(price, 2 * 58662);
  gAllowed = 65535;
  BuyFormation(0, 11);
  EXPECT_EQ(UnitsOfSide(0), 1);
  EXPECT_EQ(gSpent, 58662);
  EXPECT_EQ(ByValue(gUnit[0].cost), 58662);

  // The same at the very top of the allowance.
  gSpent = 65530;
  ExpandFormationType(3, 0);
  BuyFormation(0, 3);
  EXPECT_EQ(UnitsOfSide(0), 1);
  EXPECT_EQ(gSpent, 65530);

  // A purchase that runs out of points part way buys what fits.
  gSpent = 0;
  gAllowed = 2 * PurchaseCost(10, 0, 0, 0);
  ExpandFormationType(4, 0);
  BuyFormation(0, 4);
  EXPECT_EQ(UnitsOfSide(0), 3);
  EXPECT_EQ(gSpent, gAllowed);
}

TEST_F(BuyTest, UnitLimits) {
  UseRuleOob();
  // In a campaign a side at 200 units may buy once more; at 201 not.
  gCamp = 1;
  for (int i = 0; i < 200; ++i) LiveUnit(0);
  ExpandFormationType(3, 0);
  BuyFormation(0, 3);
  EXPECT_EQ(RecountUnits(0), 201);
  BuyFormation(0, 3);
  EXPECT_EQ(RecountUnits(0), 201);

  // An attacking side on a beach with more than 350 units starts nothing.
  ResetTables();
  gScenario.nation[0] = 7;
  gBeach = 1;
  gScenario.mission[0] = 0;
  for (int i = 0; i < 351; ++i) LiveUnit(0);
  ExpandFormationType(3, 0);
  BuyFormation(0, 3);
  EXPECT_EQ(RecountUnits(0), 351);
  EXPECT_EQ(FormationsOfSide(0), 0);
  gScenario.mission[0] = 3;  // a defender may
  BuyFormation(0, 3);
  EXPECT_EQ(RecountUnits(0), 353);
}

TEST_F(BuyTest, AirStrikesCountDown) {
  const int strike = FormationNamed(0, "Air Strike");
  ASSERT_NE(strike, 0);
  gAirControl[0] = 1;
  Buy(0, FormationNamed(0, "Battalion HQ"));
  Buy(0, strike);
  EXPECT_EQ(gAirControl[0], 0);
  EXPECT_EQ(UnitsOfSide(0), 2);
  Buy(0, strike);  // none left: still bought, the count stays at 0
  EXPECT_EQ(gAirControl[0], 0);
  EXPECT_EQ(UnitsOfSide(0), 3);
}

TEST_F(BuyTest, TheTemplateUsuallyWinsTheDuel) {
  // In 1987 the Battle Tank (the platoon's template) and the Main Tank are
  // both in service; the cheaper, favoured template wins most expansions.
  gScenario.year = 87;
  ASSERT_NE(LoadOobFile(kUs), nullptr);
  int platoon = 0;
  for (int f = 1; f < kOobFormationEntries && !platoon; ++f) {
    if (OobName({gOobBuffer, kOobFileSize}, kOobFormationName, f) == "Tank Platoon" &&
        OobByte({gOobBuffer, kOobFileSize}, kOobFormationToYear, f) == 89) {
      platoon = f;
    }
  }
  ASSERT_NE(platoon, 0);
  const int templ = OobWord({gOobBuffer, kOobFileSize}, kOobFormationSlotsColumn, platoon, 0);
  int kept = 0, other = 0;
  for (int i = 0; i < 200; ++i) {
    ExpandFormationType(platoon, 0);
    for (int m = 1; m < 4; ++m) ASSERT_EQ(gBuyList[m].unit, gBuyList[0].unit);
    (gBuyList[0].unit == templ ? kept : other) += 1;
  }
  EXPECT_GT(kept, 150);
  EXPECT_GT(other, 0);
}

TEST_F(BuyTest, AvailabilityTablesAndRepresentative) {
  BuildAvailableUnitTables(0);
  int battleTank = 0, mainTank = 0;
  for (int k = 1; k < kOobUnitEntries; ++k) {
    const std::string name = OobName({gOobBuffer, kOobFileSize}, kOobUnitName, k);
    if (name == "Battle Tank") battleTank = k;
    if (name == "Main Tank") mainTank = k;
  }
  EXPECT_EQ(gUnitAvailable[battleTank], 1);
  EXPECT_EQ(gUnitAvailable[mainTank], 0);
  EXPECT_EQ(gClassCheapest[59], battleTank);
  EXPECT_EQ(RepresentativeUnit(FormationNamed(0, "Tank Company")), battleTank);
  EXPECT_EQ(RepresentativeUnit(0), 0);
  EXPECT_EQ(RepresentativeUnit(4000), 0);
}

}  // namespace
