/*
 * Checks the rules the unit and formation tables keep, starting from the empty tables of
 * TablesTest. Units take slots per side, with gUnitCount following the highest live record, and
 * the walks over a side's units or formations rely on that count and on inUse. Formations get
 * numbers per side, and the repair and renumbering routines rebuild commanders, leader records and
 * member numbers from the units' formation fields. Freeing a unit must clear every link other
 * records hold to it, so a reused slot names no one.
 */
#include "world/units.h"

#include <cstring>
#include <string>

#include "world/unit_creation.h"
#include "tests/world/tables_fixture.h"

namespace {

class Units : public TablesTest {
 protected:
  // Like LiveUnit, marks the new formation in use so later allocations and walks see it.
  static int16_t Formation(int side) {
    const int16_t f = AllocFormationSlot(side);
    if (f >= 0) gForm[f].inUse = 1;
    return f;
  }
};

TEST_F(Units, ASideHoldsAtMost500Units) {
  for (int i = 0; i < kMaxUnitsPerSide; ++i) ASSERT_GE(LiveUnit(0), 0) << i;
  EXPECT_EQ(AllocUnitSlot(0), -1);
  // Side 1 still gets a slot after side 0 is full: index 500, the first one after side 0's.
  EXPECT_EQ(AllocUnitSlot(1), kMaxUnitsPerSide);
  EXPECT_EQ(RecountUnits(0), kMaxUnitsPerSide);
  // Recounting all sides and recounting side 0 agree because the side 1 slot above was never
  // marked in use.
  EXPECT_EQ(RecountUnits(-1), kMaxUnitsPerSide);
  EXPECT_EQ(gUnitCount, kMaxUnitsPerSide);
  // Side 2 gets no slot.
  EXPECT_EQ(AllocUnitSlot(2), -1);
}

TEST_F(Units, RecountFollowsTheHighestLiveRecord) {
  gUnit[3].inUse = 1;
  gUnit[40].inUse = 1;
  gUnit[40].side = 1;
  EXPECT_EQ(RecountUnits(1), 1);
  // gUnitCount is the highest live index plus one, 41 here, not the number of live units.
  EXPECT_EQ(gUnitCount, 41);
  EXPECT_EQ(RecountUnits(-1), 2);
  gUnit[40].inUse = 0;
  RecountUnits(-1);
  // Freeing record 40 shrinks the count back to 4, one past record 3.
  EXPECT_EQ(gUnitCount, 4);
}

TEST_F(Units, WalkingTheUnitsOfASide) {
  for (int u : {2, 5, 9}) gUnit[u].inUse = 1;
  gUnit[7].inUse = 1;
  gUnit[7].side = 1;
  RecountUnits(-1);
  EXPECT_EQ(FirstUnitOfSide(0), 2);
  EXPECT_EQ(FirstUnitOfSide(1), 7);
  EXPECT_EQ(NextUnitOfSide(0, 2, false), 5);
  EXPECT_EQ(NextUnitOfSide(0, 5, false), 9);
  EXPECT_EQ(NextUnitOfSide(0, 9, false), -1);
  // With wrap set the walk goes past the end back to the side's first unit.
  EXPECT_EQ(NextUnitOfSide(0, 9, true), 2);
  EXPECT_EQ(NextUnitOfSide(1, 7, true), 7);  // a lone unit finds itself
  EXPECT_EQ(NextUnitOfSide(1, 7, false), -1);
  EXPECT_EQ(NextUnitOfSide(0, -1, false), 2);
  // Index 500 lies beyond gUnitCount (10), and the walk still wraps to the side's first unit.
  EXPECT_EQ(NextUnitOfSide(1, 500, true), 7);  // a start outside the table still ends
  gUnitCount = 0;
  // With gUnitCount at 0 no record is visited, so even a wrapping walk finds nothing.
  EXPECT_EQ(NextUnitOfSide(0, 3, true), -1);
}

TEST_F(Units, UltimateCarrierFollowsTheChainToItsTop) {
  for (auto& u : gUnit) u.carriedBy = -1;
  gUnit[1].carriedBy = 2;
  gUnit[2].carriedBy = 3;
  EXPECT_EQ(UltimateCarrier(1), 3);
  EXPECT_EQ(UltimateCarrier(3), 3);
  EXPECT_EQ(UltimateCarrier(-1), -1);

  // 15 links or more, and a loop, have no top.
  for (int u = 100; u < 115; ++u) gUnit[u].carriedBy = static_cast<int16_t>(u + 1);
  // From 100 the chain needs 15 links to reach 115, one too many; from 101 it needs 14 and
  // succeeds.
  EXPECT_EQ(UltimateCarrier(100), -1);
  EXPECT_EQ(UltimateCarrier(101), 115);
  gUnit[200].carriedBy = 201;
  gUnit[201].carriedBy = 200;
  EXPECT_EQ(UltimateCarrier(200), -1);
  gUnit[300].carriedBy = 4000;
  // A carrier index outside the table also yields -1 instead of being followed.
  EXPECT_EQ(UltimateCarrier(300), -1);
}

TEST_F(Units, WhoMayCallArtillery) {
  gPref[PREF_SPOTTER] = 1;
  gScenario.mission[0] = 1;
  gScenario.mission[1] = 3;
  const int16_t hq = LiveUnit(0), member = LiveUnit(0), observer = LiveUnit(0);
  gUnit[hq].member = 0;
  gUnit[member].member = 2;
  gUnit[observer].member = 3;
  gUnit[observer].unitClass = 63;
  for (int16_t u : {hq, member, observer}) gUnit[u].radio = 1;
  // With PREF_SPOTTER on and mission 1, member 0 with a radio may call, member 2 may not, and the
  // class 63 unit may regardless of its member number.
  EXPECT_TRUE(MayCallArtillery(hq));
  EXPECT_FALSE(MayCallArtillery(member));
  EXPECT_TRUE(MayCallArtillery(observer));
  gUnit[hq].radio = 0;
  EXPECT_FALSE(MayCallArtillery(hq));  // a headquarters without a radio
  EXPECT_FALSE(MayCallArtillery(-1));
  EXPECT_FALSE(MayCallArtillery(gUnitCount));

  gScenario.mission[0] = 0;  // side 0 assaults
  // The member 2 refusal needs both the spotter preference and a mission other than 0; clearing
  // either one allows it.
  EXPECT_TRUE(MayCallArtillery(member));
  gScenario.mission[0] = 1;
  gPref[PREF_SPOTTER] = 0;
  EXPECT_TRUE(MayCallArtillery(member));
}

TEST_F(Units, CostByQualityAndPointValue) {
  const struct {
    int morale, experience, cost, want;
  } cases[] = {
      {70, 70, 100, 100}, {75, 75, 100, 105},  {60, 60, 10, 8},     {85, 80, 25, 29},
      {40, 10, 50, 11},   {95, 140, 100, 192}, {70, 70, 0, 1},      {79, 70, 100, 100},
      {80, 70, 100, 105}, {41, 70, 100, 75},   {70, 134, 100, 160}, {70, 135, 100, 167},
  };
  for (const auto& c : cases) {
    // Quality changes the cost in steps: morale 79 gives the same 100 as 70 while 80 gives 105,
    // and experience 134 gives 160 while 135 gives 167. A zero cost still gives 1.
    EXPECT_EQ(ScaleCostByQuality(c.morale, c.experience, c.cost), c.want)
        << c.morale << " " << c.experience << " " << c.cost;
  }
  const int16_t u = LiveUnit(0);
  gUnit[u].cost = 0;
  EXPECT_EQ(UnitPointValue(u), 1);
  gUnit[u].cost = 100;
  gUnit[u].morale = 75;
  gUnit[u].experience = 75;
  // The point value scales the unit's own cost by its morale and experience: 100 at 75 and 75
  // gives 105, as in the table above.
  EXPECT_EQ(UnitPointValue(u), 105);
}

TEST_F(Units, FormationsAreNumberedPerSide) {
  EXPECT_EQ(Formation(0), 0);
  EXPECT_EQ(Formation(1), 1);
  // Slot indexes are shared by both sides but numbers count per side: slots 0 and 2 of side 0 get
  // 0 and 1, slot 1 of side 1 gets 0.
  EXPECT_EQ(Formation(0), 2);
  EXPECT_EQ(+gForm[0].number, 0);
  EXPECT_EQ(+gForm[1].number, 0);
  EXPECT_EQ(+gForm[2].number, 1);
  // A new formation starts with no commander and no superior headquarters.
  EXPECT_EQ(+gForm[2].commander, -1);
  EXPECT_EQ(+gForm[2].superiorHq, -1);

  FreeFormationSlot(0);
  EXPECT_EQ(gForm[0].inUse, 0);
  EXPECT_EQ(Formation(0), 0);
  EXPECT_EQ(+gForm[0].number, 0);  // the lowest number no formation of the side holds
  EXPECT_EQ(CountFormationsOfSide(0), 2);
  // Out-of-range slot indexes are ignored.
  FreeFormationSlot(-1);
  FreeFormationSlot(kMaxFormations);
}

TEST_F(Units, ASideHoldsAtMost200Formations) {
  for (int i = 0; i < kMaxFormationsPerSide; ++i) ASSERT_GE(Formation(1), 0);
  EXPECT_EQ(AllocFormationSlot(1), -1);
  // A full side 1 does not block side 0, whose first formation takes the next slot, 200, with
  // number 0.
  EXPECT_EQ(Formation(0), kMaxFormationsPerSide);
  EXPECT_EQ(+gForm[kMaxFormationsPerSide].number, 0);
}

TEST_F(Units, FormationLetters) {
  const struct {
    int16_t number;
    const char* want;
  } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {399, "OJ"}};
  for (const auto& c : cases) {
    gForm[5].inUse = 1;
    gForm[5].number = c.number;
    // Numbers past 25 take two letters: the first is number / 26 - 1 and the second number % 26,
    // so 399 is 15 and 9, "OJ".
    EXPECT_STREQ(FormationLetter(5), c.want) << c.number;
  }
  gForm[5].inUse = 0;
  // A formation not in use, or an index out of range, gives an empty string.
  EXPECT_STREQ(FormationLetter(5), "");
  EXPECT_STREQ(FormationLetter(-1), "");
  EXPECT_STREQ(FormationLetter(400), "");
}

TEST_F(Units, FormationNeighboursWrapAtTheEnds) {
  for (int f : {3, 8, 20}) {
    gForm[f].inUse = 1;
    gForm[f].side = 0;
  }
  gForm[10].inUse = 1;
  gForm[10].side = 1;
  EXPECT_EQ(NextFormationOfSide(3, 0), 8);
  EXPECT_EQ(NextFormationOfSide(20, 0), 3);
  EXPECT_EQ(PrevFormationOfSide(8, 0), 3);
  // Going back from the side's first formation wraps to its last, 20.
  EXPECT_EQ(PrevFormationOfSide(3, 0), 20);
  // A formation that is the side's only one is its own neighbour.
  EXPECT_EQ(NextFormationOfSide(10, 1), 10);
  gForm[10].inUse = 0;
  EXPECT_EQ(NextFormationOfSide(10, 1), 10);  // none of the side: the argument
  EXPECT_EQ(PrevFormationOfSide(7, 1), 7);
}

TEST_F(Units, DetachingACommanderHandsTheFormationToASuccessor) {
  const int16_t f = Formation(0);
  const int16_t boss = LiveUnit(0), routed = LiveUnit(0), next = LiveUnit(0);
  for (int16_t u : {boss, routed, next}) gUnit[u].formation = static_cast<uint16_t>(f);
  gUnit[boss].status = STATUS_DESTROYED;
  gUnit[routed].status = STATUS_ABANDONED;
  gForm[f].commander = boss;
  gForm[f].hqUnit = boss;
  gLeader[boss].inUse = 1;
  gLeader[boss].rank = 4;
  // The destroyed boss loses its leader record, and command passes over the abandoned unit to the
  // ready one.
  DetachUnitFromFormations(boss, true);
  EXPECT_EQ(gLeader[boss].inUse, 0);
  EXPECT_EQ(gLeader[boss].rank, 0);
  EXPECT_EQ(+gForm[f].commander, next);
  // The headquarters moves along with the commander.
  EXPECT_EQ(+gForm[f].hqUnit, next);

  // A unit without a leader record commands nothing.
  DetachUnitFromFormations(next, true);
  // next has no leader record, so detaching it leaves the formation's commander unchanged.
  EXPECT_EQ(+gForm[f].commander, next);
}

TEST_F(Units, RepairingCommandLinks) {
  const int16_t a = LiveUnit(0), b = LiveUnit(0), c = LiveUnit(1);
  gUnit[c].leader = c;  // already its own leader: kept
  gLeader[c].inUse = 1;
  gLeader[c].rank = 7;
  const int16_t f0 = Formation(0), f1 = Formation(0), f2 = Formation(0), g = Formation(1);
  gForm[f1].number = gForm[f0].number;  // a repeated number
  gForm[f2].number = 9999;              // a damaged one
  gForm[f0].superiorHq = c;             // a unit of the other side
  gForm[f1].superiorHq = 700;           // a record not in use
  gForm[f2].superiorHq = b;
  gForm[g].superiorHq = -1;
  gUnit[a].formation = static_cast<uint16_t>(f0);
  gUnit[b].formation = static_cast<uint16_t>(f0);
  gForm[f0].hqUnit = b;

  // Units without a leader record get one of rank 3 pointing at themselves, while c's rank 7 is
  // kept. The repeated and damaged numbers are redone as 0, 1, 2. Superior headquarters on the
  // other side, not in use or missing are replaced by a live unit of the formation's own side: a
  // for side 0 and c, side 1's only unit, for g. The valid b is kept.
  RepairCommandLinks();

  for (int16_t u : {a, b}) {
    EXPECT_EQ(+gUnit[u].leader, u);
    EXPECT_EQ(gLeader[u].inUse, 1);
    EXPECT_EQ(+gLeader[u].unit, u);
    EXPECT_EQ(gLeader[u].rank, 3);
  }
  EXPECT_EQ(gLeader[c].rank, 7);
  EXPECT_EQ(+gForm[f0].number, 0);
  EXPECT_EQ(+gForm[f1].number, 1);
  EXPECT_EQ(+gForm[f2].number, 2);
  EXPECT_EQ(+gForm[f0].superiorHq, a);
  EXPECT_EQ(+gForm[f1].superiorHq, a);
  EXPECT_EQ(+gForm[f2].superiorHq, b);
  EXPECT_EQ(+gForm[g].superiorHq, c);
  // Members numbered from the headquarters' formation in unit order.
  EXPECT_EQ(+gForm[f0].commander, b);
  EXPECT_EQ(gUnit[a].member, 0);
  EXPECT_EQ(gUnit[b].member, 1);
}

TEST_F(Units, RenumberingGivesAFormationThatLostItsHeadquartersItsFirstMember) {
  const int16_t f = Formation(0), other = Formation(0);
  const int16_t x = LiveUnit(0), y = LiveUnit(0), z = LiveUnit(0);
  gUnit[x].formation = static_cast<uint16_t>(other);
  gUnit[y].formation = static_cast<uint16_t>(f);
  gUnit[z].formation = static_cast<uint16_t>(f);
  // x's formation field names the other formation, so f has no headquarters left among its units.
  gForm[f].hqUnit = x;  // transferred away
  gForm[other].hqUnit = x;
  RenumberFormations();
  // The first member in unit order, y, becomes both headquarters and commander.
  EXPECT_EQ(+gForm[f].hqUnit, y);
  EXPECT_EQ(+gForm[f].commander, y);
  EXPECT_EQ(+gForm[f].commandWord, 10);
  EXPECT_EQ(gUnit[y].member, 0);
  EXPECT_EQ(gUnit[z].member, 1);
  // The other formation keeps x, whose headquarters link was still valid.
  EXPECT_EQ(+gForm[other].commander, x);
}

// A carrier chain carrier -> a -> b -> c (each names the next as passenger,
// the one in front as carrier); one of them is freed. The record is free
// for the next unit made, so nothing may name it any more: the chain closes
// up behind it, and its partner and its vehicle forget it.
TEST_F(Units, FreeingARecordUndoesEveryLinkToIt) {
  const struct {
    const char* what;
    int freed;          // 0 the carrier, 1 a, 2 b, 3 c
    int chainAfter[3];  // the passenger each remaining unit of the chain names, front to back
  } cases[] = {
      {"a passenger in the middle", 2, {1, 3, -1}},
      {"the last passenger", 3, {1, 2, -1}},
      {"the first passenger", 1, {2, 3, -1}},
      {"the carrier itself", 0, {2, 3, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture runs SetUp once per test, so it is called again to give each case empty tables.
    SetUp();
    int16_t chain[4];
    // Four fresh records give the carrier and its three passengers in order, chain[0] to chain[3].
    for (int16_t& u : chain) u = LiveUnit(0);
    for (int i = 0; i < 3; ++i) {
      gUnit[chain[i]].passenger = chain[i + 1];
      gUnit[chain[i + 1]].carriedBy = chain[i];
    }
    const int16_t freed = chain[c.freed];
    const int16_t partner = LiveUnit(0), vehicle = LiveUnit(0);
    gUnit[freed].carrierPartner = partner;
    gUnit[partner].carrierPartner = freed;
    gUnit[freed].crewVehicle = vehicle;
    gUnit[vehicle].crewVehicle = freed;

    // Freeing must reach the passenger chain, the partner and the vehicle.
    FreeUnitSlot(freed);
    EXPECT_EQ(+gUnit[freed].inUse, 0);
    // Every record in the table is searched, not only those below gUnitCount, for any link still
    // naming the freed slot.
    for (int u = 0; u < kMaxUnits; ++u) {
      const UnitRecord& r = gUnit[u];
      EXPECT_NE(+r.passenger, freed) << "unit " << u;
      EXPECT_NE(+r.carriedBy, freed) << "unit " << u;
      EXPECT_NE(+r.carrierPartner, freed) << "unit " << u;
      EXPECT_NE(+r.crewVehicle, freed) << "unit " << u;
    }
    // The rest of the chain, front to back: each names the next, and the
    // next names it as its carrier.
    int16_t rest[3];
    int n = 0;
    for (const int16_t u : chain) {
      if (u != freed) rest[n++] = u;
    }
    for (int i = 0; i < 3; ++i) {
      const int next = c.chainAfter[i];
      // chainAfter holds indexes into chain, with -1 for the end; when b (index 2) is freed, a
      // names c (3) and c names no one.
      EXPECT_EQ(+gUnit[rest[i]].passenger, next < 0 ? -1 : chain[next]) << "unit " << rest[i];
      if (i > 0) {
        EXPECT_EQ(+gUnit[rest[i]].carriedBy, rest[i - 1]) << "unit " << rest[i];
      }
    }
    if (c.freed == 0) {
      // With the carrier gone the first passenger becomes the top of the chain and is carried by
      // no one.
      EXPECT_EQ(+gUnit[rest[0]].carriedBy, -1) << "without its carrier nobody carries it";
    }
  }
}

// A fresh record names nobody: partner 0 would be unit 0.
TEST_F(Units, AFreshRecordHasNoPartner) {
  // With unit 0 in use the new slot is above 0, so a partner field of 0 would point at a real
  // unit.
  gUnit[0].inUse = 1;
  const int16_t u = AllocUnitSlot(0);
  ASSERT_GT(u, 0);
  // Each link of a fresh record is -1 even though the fixture cleared the table to zeros.
  EXPECT_EQ(+gUnit[u].carrierPartner, -1);
  EXPECT_EQ(+gUnit[u].passenger, -1);
  EXPECT_EQ(+gUnit[u].carriedBy, -1);
  EXPECT_EQ(+gUnit[u].crewVehicle, -1);
}

}  // namespace
