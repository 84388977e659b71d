// The links between the records of a loaded file: each damage below is one
// a file can bring, and each is found and named by its record.
#include "save/loaded_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A small battle: four live units of two sides in one formation each, their
// leaders, and unit 2 riding on unit 1.
struct Tables {
  // Sized to the full table so that any index the checks accept names a real record, even though
  // only the first four units are live.
  std::vector<UnitRecord> units = std::vector<UnitRecord>(kMaxUnits);
  std::vector<FormationRecord> forms = std::vector<FormationRecord>(kMaxFormations);
  std::vector<LeaderRecord> leaders = std::vector<LeaderRecord>(kMaxUnits);
  std::vector<MapObject> objects = std::vector<MapObject>(kMapObjectCount);
  ScenarioHeader scenario{};

  // Builds a battle that passes every check, with several values set at the very edge of what is
  // accepted, so each case below needs only one damaged field to fail.
  Tables() {
    // Records not in use hold anything: the checks never look at them
    // except through a chain.
    std::memset(units.data(), 0xA5, units.size() * sizeof(UnitRecord));
    // The fill leaves unused records with nonzero bytes, which the case of a passenger chain
    // running into unit 700 depends on for the unit number it reports.
    std::memset(leaders.data(), 0xA5, leaders.size() * sizeof(LeaderRecord));
    // Cleared after the fill, so unused records are marked out of use while every other byte keeps
    // the fill.
    for (UnitRecord& u : units) u.inUse = 0;
    for (LeaderRecord& l : leaders) l.inUse = 0;
    // n / 2 puts units 0 and 1 on side 0 in formation 0 and units 2 and 3 on side 1 in formation
    // 1, and each unit n gets leader n.
    for (int n = 0; n < 4; ++n) {
      UnitRecord u{};
      u.inUse = 1;
      u.side = static_cast<uint8_t>(n / 2);
      u.formation = static_cast<uint16_t>(n / 2);
      u.leader = static_cast<int16_t>(n);
      // Every link starts at -1, meaning none, so the only links the checks follow are the carrier
      // pair set after the loop.
      u.passenger = u.carriedBy = u.crewVehicle = u.carrierPartner = u.spotter = -1;
      u.order = ORDER_NONE;
      u.typeSlot = static_cast<int16_t>(n);
      for (int w = 0; w < 4; ++w) u.weaponSlot[w] = -1;
      // Nation 12 with entry 999, and weapon entry 249, pass, while 1000, nation 100 and 250 fail
      // below, so these sit on the highest accepted values.
      u.nation = 12;
      u.oobEntry = 999;
      u.weaponEntry[0] = 249;
      units[n] = u;
      // Unit 3 at -1,-1 and the rest at 159,199 pass, while 160,199 and -1,-2 fail below, so both
      // are edge positions.
      objects[n].x = static_cast<int16_t>(n == 3 ? -1 : 159);
      objects[n].y = static_cast<int16_t>(n == 3 ? -1 : 199);
      LeaderRecord l{};
      l.inUse = 1;
      l.unit = static_cast<int16_t>(n);
      // Nation 99 and rank 10 are the highest accepted: 100 and 11 fail below.
      l.nation = 99;
      l.rank = 10;
      leaders[n] = l;
    }
    // Unit 2 rides on unit 1, linked from both ends, which gives the loop and chain cases below a
    // chain to break.
    units[1].passenger = 2;
    units[2].carriedBy = 1;
    units[3].status = STATUS_BURNING;  // the last status there is
    // An attack order on the corner hex 159,199 passes; moving the target to x 160 fails.
    units[0].order = ORDER_ATTACK_HEX;
    units[0].targetX = 159;
    units[0].targetY = 199;
    for (int f = 0; f < 2; ++f) {
      FormationRecord r{};
      r.inUse = 1;
      r.side = static_cast<int16_t>(f);
      // Formation 0 and the last formation number are both ends of the accepted range.
      r.number = static_cast<int16_t>(f == 0 ? 0 : kMaxFormations - 1);
      // Superior headquarters, commander and headquarters unit all name unit 0 for formation 0 and
      // unit 2 for formation 1, each a live unit of that side.
      r.superiorHq = r.commander = r.hqUnit = static_cast<int16_t>(2 * f);
      r.kind = static_cast<uint8_t>(3 * f);  // a platoon and a battle group
      forms[f] = r;
    }
    forms[5].side = 7;  // not in use: never read
    // Mission 3 of side 1 is the top of 0..3; mission 4 and 255 fail below.
    scenario.nation[0] = 12;
    scenario.nation[1] = 99;
    scenario.mission[1] = 3;
  }
  // Returns an empty string when the tables pass and otherwise the message the check wrote into
  // the 120-character buffer.
  std::string Check() {
    char why[120] = "";
    const LoadedTables t{units.data(), forms.data(), leaders.data(), objects.data(), &scenario};
    return CheckLoadedLinks(t, why, sizeof why) ? "" : why;
  }
};

TEST(LoadedLinks, ASoundBattlePasses) {
  Tables t;
  EXPECT_EQ(t.Check(), "");
  // Only the 0xFFFF bit pattern is accepted as no formation: 65534 fails below.
  t.units[3].formation = 0xFFFF;  // -1 in the unsigned word: no formation
  EXPECT_EQ(t.Check(), "");
}

TEST(LoadedLinks, EveryBrokenLinkIsFoundAndNamed) {
  const struct {
    const char* message;
    std::function<void(Tables&)> damage;
  } cases[] = {
      {"unit 2: carrier -31355 is no unit", [](Tables& t) { t.units[2].carriedBy = -31355; }},
      {"unit 1: passenger 1000 is no unit", [](Tables& t) { t.units[1].passenger = 1000; }},
      {"unit 0: leader -2 is no unit", [](Tables& t) { t.units[0].leader = -2; }},
      {"unit 3: crew link 4000 is no unit", [](Tables& t) { t.units[3].crewVehicle = 4000; }},
      {"unit 3: partner -9 is no unit", [](Tables& t) { t.units[3].carrierPartner = -9; }},
      {"unit 0: spotter 1000 is no unit", [](Tables& t) { t.units[0].spotter = 1000; }},
      {"unit 2: side 2 is neither side", [](Tables& t) { t.units[2].side = 2; }},
      {"unit 1: status 211 lies outside 0..6", [](Tables& t) { t.units[1].status = 211; }},
      {"unit 3: status 7 lies outside 0..6", [](Tables& t) { t.units[3].status = 7; }},
      {"unit 1: formation 400 is no formation", [](Tables& t) { t.units[1].formation = 400; }},
      {"unit 1: formation 65534 is no formation", [](Tables& t) { t.units[1].formation = 65534; }},
      {"unit 0: order 1000 is neither", [](Tables& t) { t.units[0].order = 1000; }},
      {"unit 0: order -5 is neither", [](Tables& t) { t.units[0].order = -5; }},
      {"unit 0: target hex 160,199 lies outside", [](Tables& t) { t.units[0].targetX = 160; }},
      {"unit 1: unit type slot 300 is no slot", [](Tables& t) { t.units[1].typeSlot = 300; }},
      {"unit 2: weapon 3's slot 500 is no slot", [](Tables& t) { t.units[2].weaponSlot[2] = 500; }},
      {"unit 2: weapon 1's slot -2 is no slot", [](Tables& t) { t.units[2].weaponSlot[0] = -2; }},
      {"unit 3: order-of-battle entry 1000 of nation 12", [](Tables& t) { t.units[3].oobEntry = 1000; }},
      {"unit 3: order-of-battle entry 999 of nation 100", [](Tables& t) { t.units[3].nation = 100; }},
      {"unit 1: weapon 4's entry 0 of nation 255", [](Tables& t) { t.units[1].weaponNation[3] = 255; }},
      {"unit 1: weapon 1's entry 250 of nation 0", [](Tables& t) { t.units[1].weaponEntry[0] = 250; }},
      {"unit 1: map position 160,199 lies outside",
       [](Tables& t) { t.objects[1].x = 160; }},
      {"unit 3: map position -1,-2 lies outside", [](Tables& t) { t.objects[3].y = -2; }},
      // Chains: a carrier carried by its own passenger, a passenger chain
      // that comes back on itself, and a chain that runs into a record not
      // in use holding garbage.
      {"unit 1: its carriers run in a loop", [](Tables& t) { t.units[1].carriedBy = 2; }},
      {"unit 1: its passengers run in a loop", [](Tables& t) { t.units[2].passenger = 1; }},
      {"unit 1: a passenger further down names unit -23131",
       [](Tables& t) { t.units[2].passenger = 700; }},
      {"formation 1: side 2 is neither side", [](Tables& t) { t.forms[1].side = 2; }},
      {"formation 0: number 400 lies outside", [](Tables& t) { t.forms[0].number = 400; }},
      {"formation 1: kind 4 lies outside 0..3", [](Tables& t) { t.forms[1].kind = 4; }},
      {"formation 1: superior headquarters -31355 is no unit",
       [](Tables& t) { t.forms[1].superiorHq = -31355; }},
      {"formation 0: commander 1000 is no unit", [](Tables& t) { t.forms[0].commander = 1000; }},
      {"formation 1: headquarters unit -3 is no unit", [](Tables& t) { t.forms[1].hqUnit = -3; }},
      {"leader 2: unit 1000 is no unit", [](Tables& t) { t.leaders[2].unit = 1000; }},
      {"leader 3: nation 100 is no nation", [](Tables& t) { t.leaders[3].nation = 100; }},
      {"leader 0: rank 11 lies outside 0..10", [](Tables& t) { t.leaders[0].rank = 11; }},
      {"scenario: nation 100 of side 1 is no nation", [](Tables& t) { t.scenario.nation[1] = 100; }},
      {"scenario: mission 4 of side 0 lies outside 0..3", [](Tables& t) { t.scenario.mission[0] = 4; }},
      {"scenario: mission 255 of side 1 lies outside 0..3", [](Tables& t) { t.scenario.mission[1] = 255; }},
  };
  // Each case damages a fresh battle, so the message can only come from its one damaged field.
  for (const auto& c : cases) {
    Tables t;
    c.damage(t);
    const std::string why = t.Check();
    // rfind at position 0 tests that the message begins with the expected text, so the check may
    // append more after it.
    EXPECT_EQ(why.rfind(c.message, 0), 0u) << "expected \"" << c.message << "\", got \"" << why << '"';
  }
}

// The first bad record is the one named, units before formations before
// leaders.
TEST(LoadedLinks, TheFirstBadRecordIsNamed) {
  Tables t;
  t.leaders[0].unit = 5000;
  t.forms[1].commander = 5000;
  t.units[3].passenger = 5000;
  // Four records are damaged; unit 2 is named because units are checked in index order ahead of
  // formations and leaders.
  t.units[2].spotter = 6000;
  EXPECT_EQ(t.Check(), "unit 2: spotter 6000 is no unit");
}

// The computer's tables and the map's terrain: a sound battle has empty or
// in-map way points and priority hexes, terrain classes of the table and at
// most six edge tiles a hex.
struct MapTables {
  // Every way point coordinate starts at -1, which the check accepts as empty; a y of -7 fails
  // below.
  std::vector<int16_t> way = std::vector<int16_t>(kMaxFormations * kWayPointsPerFormation * 2, -1);
  std::vector<uint8_t> control = std::vector<uint8_t>(kMaxFormations, 0);
  // Entries with a first field of 0 pass even at hex 222,222, off the map.
  std::vector<PriorityPoint> priority = std::vector<PriorityPoint>(2 * kPriorityPoints, PriorityPoint{0, 0, 222, 222});
  std::vector<int16_t> terrain = std::vector<int16_t>(kMapColumns * kMapRows, 2);
  std::vector<EdgeRecord> edges = std::vector<EdgeRecord>(kMapColumns * kMapRows);

  MapTables() {
    way[0] = 159;
    way[1] = 199;
    control[3] = 1;
    priority[kPriorityPoints + 2] = PriorityPoint{1, 1, 0, 0};
    // Hex(0, 5) is index 5, so this fills the six edge tiles of hex 0,5 exactly; a count of 7
    // fails.
    edges[5].count = kEdgeTilesPerHex;
    for (int i = 0; i < kEdgeTilesPerHex; ++i) edges[5].tiles[i] = static_cast<int16_t>(250 + i);
  }
  // Flattens formation f, point k and coordinate c the way the reinterpret cast in Check lays the
  // table out.
  int16_t& Way(int f, int k, int c) { return way[(f * kWayPointsPerFormation + k) * 2 + c]; }
  // Column-major: x selects a run of kMapRows entries and y the entry within it.
  static size_t Hex(int x, int y) { return static_cast<size_t>(x) * kMapRows + y; }
  std::string Check() {
    // The unit, formation, leader, object and scenario tables stay null, and the sound map still
    // passes, so only the computer's tables and the terrain are under test here.
    LoadedTables t{nullptr, nullptr, nullptr, nullptr, nullptr};
    t.wayPoints = reinterpret_cast<const int16_t(*)[kWayPointsPerFormation][2]>(way.data());
    t.formationControl = control.data();
    t.priority = reinterpret_cast<const PriorityPoint(*)[kPriorityPoints]>(priority.data());
    t.terrainIds = reinterpret_cast<const MapLayer*>(terrain.data());
    // Read as columns of kMapRows records, which is the layout Hex assumes.
    t.edges = reinterpret_cast<const EdgeRecord(*)[kMapRows]>(edges.data());
    char why[120] = "";
    return CheckLoadedLinks(t, why, sizeof why) ? "" : why;
  }
};

TEST(LoadedLinks, TheComputersTablesAndTheMapsTileNumbersAreCheckedToo) {
  EXPECT_EQ(MapTables().Check(), "");
  const struct {
    const char* message;
    std::function<void(MapTables&)> damage;
  } cases[] = {
      {"formation 7: way point 3 at 160,5 lies outside the map", [](MapTables& t) {
         t.Way(7, 3, 0) = 160;
         t.Way(7, 3, 1) = 5;
       }},
      {"formation 399: way point 124 at -1,-7 lies outside the map", [](MapTables& t) { t.Way(399, 124, 1) = -7; }},
      {"formation 2: computer control 9 is neither 0 nor 1", [](MapTables& t) { t.control[2] = 9; }},
      {"side 1: priority hex 4 at 3,200 lies outside the map",
       [](MapTables& t) { t.priority[kPriorityPoints + 4] = PriorityPoint{1, 0, 3, 200}; }},
      {"side 0: priority hex 0 at -2,0 lies outside the map",
       [](MapTables& t) { t.priority[0] = PriorityPoint{1, 0, -2, 0}; }},
      {"hex 10,10: terrain class 550 is no class", [](MapTables& t) { t.terrain[MapTables::Hex(10, 10)] = 550; }},
      {"hex 10,11: terrain class -1 is no class", [](MapTables& t) { t.terrain[MapTables::Hex(10, 11)] = -1; }},
      {"hex 0,5: 7 edge tiles where 6 fit", [](MapTables& t) { t.edges[5].count = 7; }},
  };
  for (const auto& c : cases) {
    MapTables t;
    c.damage(t);
    // Here the whole message must match, not just its start.
    EXPECT_EQ(t.Check(), c.message);
  }
  // A priority hex not in use may hold anything.
  MapTables unused;
  // Entry 1 of side 0 is out of use, so x -500 and y 999 pass.
  unused.priority[1] = PriorityPoint{0, 0, -500, 999};
  EXPECT_EQ(unused.Check(), "");
}

}  // namespace
