// The battle harness itself: the fixture it builds, its quiet presentation
// and the invariant checker, which must catch each kind of broken table.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sal.h"
#include "platform/vfx.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/text.h"
#include "tests/support/battle_harness.h"
#include "tests/support/battle_state.h"
#include "tests/support/screen_harness.h"

namespace battletest {
namespace {

// A default harness gives a map of the default size whose tiles all have a base terrain. Just past
// the right edge there is none, the blocks carry no flags, presentation and animation are off,
// morale is at its default, there are no units and no invariant fails.
TEST_F(BattleTest, BuildsAnOpenQuietField) {
  EXPECT_EQ(gMaxX, kDefaultMapWidth);
  EXPECT_EQ(gMaxY, kDefaultMapHeight);
  EXPECT_NE(gTerrain[5][5], 0);
  EXPECT_EQ(gTerrain[kDefaultMapWidth][5], 0) << "no base tile beyond the map";
  EXPECT_EQ(ByValue(gBlock[5][5].flags), 0u);
  EXPECT_EQ(gLiveDisplay, 0);
  EXPECT_EQ(gPref[PREF_ANIMATION], 0);
  EXPECT_EQ(gPref[PREF_MORALE], FindPrefKey(PREF_MORALE)->defaultValue);
  EXPECT_EQ(gUnitCount, 0);
  EXPECT_EQ(battle->InvariantReport(), "");
}

TEST_F(BattleTest, UnitsAreLiveAndPlaced) {
  // AddUnit numbers units from 0 in order; (-1, -1) adds the unit off the map.
  const int16_t tank = battle->AddUnit(1, kClassTank, 7, 8);
  const int16_t rifles = battle->AddUnit(0, kClassRifles, -1, -1);
  ASSERT_EQ(tank, 0);
  ASSERT_EQ(rifles, 1);
  EXPECT_EQ(gUnitCount, 2);
  EXPECT_EQ(ByValue(gLoc[tank].x), 7);
  EXPECT_EQ(ByValue(gLoc[tank].y), 8);
  EXPECT_EQ(ByValue(gLoc[rifles].x), -1);
  EXPECT_EQ(battle->Unit(tank).moveClass, 3);
  EXPECT_EQ(battle->Unit(tank).motorised, 1);
  EXPECT_EQ(battle->Unit(rifles).motorised, 0);
  // Each added unit gets a formation, on the side it was added for.
  EXPECT_GE(ByValue(battle->Unit(tank).formation), 0);
  EXPECT_EQ(ByValue(gForm[battle->Unit(tank).formation].side), 1);
  // AddWeapon returns the weapon's index, which GiveWeapon then puts in slot 0 of the tank.
  const int16_t gun = battle->AddWeapon("75mm", 6);
  battle->GiveWeapon(tank, 0, gun, 30, 10);
  EXPECT_EQ(+battle->Unit(tank).weaponSlot[0], gun);
  EXPECT_EQ(battle->Weapon(gun).weaponClass, 6);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Seeding again with the same value restarts the draws, so the first draw repeats.
TEST_F(BattleTest, SameSeedSameDraws) {
  battle->Seed(99);
  const int first = RandomBelow(1000);
  battle->Seed(99);
  EXPECT_EQ(RandomBelow(1000), first);
}

TEST_F(BattleTest, KeepsPrintedTextAsMessageLines) {
  // "%.15s" keeps the first 15 characters of the name, so the captured line reads "Unit 0
  // DESTROYED ".
  PrintAt(10, 4, "%.15s DESTROYED ", "Unit 0");
  EXPECT_TRUE(battle->MessagesContain("Unit 0 DESTROYED "));
  ASSERT_EQ(battle->Messages().size(), 1u);
  battle->ClearMessages();
  EXPECT_TRUE(battle->Messages().empty());
}

// RestoreUnits brings back each unit's record, place, hidden flag and altitude from SaveUnits. The
// tank's men go back to 3, and a unit added after the save is taken out of use and off the map.
TEST_F(BattleTest, RestoreUnitsPutsBackTheSavedUnitsAndDropsLaterOnes) {
  const int16_t tank = battle->AddUnit(0, kClassTank, 5, 5);
  gLoc[tank].hidden = 1;
  battle->SaveUnits();
  battle->Unit(tank).men = 0;
  battle->Place(tank, 8, 8);
  gLoc[tank].hidden = 0;
  gLoc[tank].altitude = 3;
  const int16_t later = battle->AddUnit(1, kClassRifles, 9, 9);
  battle->RestoreUnits();
  EXPECT_EQ(battle->Unit(tank).men, 3);
  EXPECT_EQ(ByValue(gLoc[tank].x), 5);
  EXPECT_EQ(ByValue(gLoc[tank].y), 5);
  EXPECT_EQ(gLoc[tank].hidden, 1);
  EXPECT_EQ(ByValue(gLoc[tank].altitude), 0);
  EXPECT_EQ(gUnit[later].inUse, 0);
  EXPECT_EQ(ByValue(gLoc[later].x), -1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Each row builds a clean truck (a) and rifles (b) on the same hex, checks the report is empty,
// breaks one table, and expects the matching text in the report.
TEST(BattleHarnessInvariants, CatchEachBrokenTable) {
  struct Case {
    const char* name;
    std::function<void(BattleHarness&, int16_t, int16_t)> breakIt;
    const char* expected;  // part of the report
  };
  const Case cases[] = {
      {"suppression above 99",
       [](BattleHarness& h, int16_t a, int16_t) { h.Unit(a).suppression = 120; },
       "suppression 120"},
      {"status against thresholds",
       [](BattleHarness& h, int16_t a, int16_t) { h.Unit(a).status = STATUS_ROUTED; },
       "expected 0"},
      {"destroyed with men",
       [](BattleHarness& h, int16_t a, int16_t) { h.Unit(a).status = STATUS_DESTROYED; },
       "destroyed with"},
      {"destroyed and hidden",
       [](BattleHarness& h, int16_t a, int16_t) {
         // Men are zeroed and the unit hidden so that only the destroyed-and-hidden rule can fire,
         // not destroyed-with-men.
         h.Unit(a).status = STATUS_DESTROYED;
         h.Unit(a).men = 0;
         gLoc[a].hidden = 1;
       },
       "destroyed and hidden"},
      {"one-sided link", [](BattleHarness& h, int16_t a, int16_t b) { h.Unit(a).passenger = b; },
       "says it is carried by"},
      {"carried on the map",
       [](BattleHarness& h, int16_t a, int16_t b) {
         // Both links agree here, so the fault left is that the passenger still stands on the map.
         h.Unit(a).passenger = b;
         h.Unit(b).carriedBy = a;
       },
       "carried but on the map"},
      {"destroyed carrier with passenger",
       [](BattleHarness& h, int16_t a, int16_t b) {
         h.Unit(a).passenger = b;
         h.Unit(b).carriedBy = a;
         // The passenger goes off the map and the carrier's men are zeroed, so only the
         // destroyed-carrier rule is left to report.
         h.TakeOffMap(b);
         h.Unit(a).status = STATUS_DESTROYED;
         h.Unit(a).men = 0;
       },
       "destroyed carrier holds passenger"},
      {"loop",
       [](BattleHarness& h, int16_t a, int16_t b) {
         // Each unit carries the other and both are off the map, so the only fault is the loop.
         h.Unit(a).passenger = b;
         h.Unit(b).carriedBy = a;
         h.Unit(b).passenger = a;
         h.Unit(a).carriedBy = b;
         h.TakeOffMap(a);
         h.TakeOffMap(b);
       },
       "passenger chain loops"},
      {"unit count", [](BattleHarness&, int16_t, int16_t) { gUnitCount = 7; },
       "unit count 7, recount 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each row, so one row's breakage never reaches the next row's clean check.
    BattleHarness h;
    const int16_t truck = h.AddUnit(0, kClassTruck, 5, 5);
    const int16_t rifles = h.AddUnit(0, kClassRifles, 5, 5);
    ASSERT_EQ(h.InvariantReport(), "");
    c.breakIt(h, truck, rifles);
    EXPECT_NE(h.InvariantReport().find(c.expected), std::string::npos) << h.InvariantReport();
  }
}

TEST(BattleHarnessInvariants, StatusFollowsTheThresholds) {
  struct Case {
    uint8_t morale, suppression;
    int status;
  };
  // Status rises with suppression, with cut points set by morale. At morale 50, 0–5 gives 0, 6–16
  // gives 1, 17–25 gives 2 and 26 and up gives 3. At morale 80 the cuts move to 9, 26 and 41.
  const Case cases[] = {{50, 5, 0}, {50, 6, 1}, {50, 16, 1}, {50, 17, 2}, {50, 25, 2}, {50, 26, 3},
                        {80, 8, 0}, {80, 9, 1}, {80, 25, 1}, {80, 26, 2}, {80, 40, 2}, {80, 41, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(ExpectedStatus(c.morale, c.suppression), c.status)
        << "morale " << int(c.morale) << " suppression " << int(c.suppression);
}

// kMayBeSetDirectly drops only the status-against-thresholds check. A suppression of 120 is still
// reported.
TEST(BattleHarnessInvariants, DirectStatusOptionSparesOnlyTheThresholdCheck) {
  BattleHarness h;
  const int16_t truck = h.AddUnit(0, kClassTruck, 5, 5);
  h.Unit(truck).status = STATUS_PINNED;
  EXPECT_NE(h.InvariantReport().find("expected 0"), std::string::npos);
  EXPECT_EQ(h.InvariantReport(StatusCheck::kMayBeSetDirectly), "");
  h.Unit(truck).suppression = 120;
  EXPECT_NE(h.InvariantReport(StatusCheck::kMayBeSetDirectly).find("suppression 120"),
            std::string::npos);
}

// A reaction function that returns 0. It is installed so the next harness has to put DecideOpFire
// back.
int16_t NoReaction(int16_t, int16_t) { return 0; }

// Whatever a test leaves in the rules' tables, the next harness starts
// from the same state as the first.
TEST(BattleHarnessReset, EachHarnessStartsFromTheSameState) {
  OpFireFilter fresh{};
  {
    BattleHarness h;
    // The filter record is read inside the first harness, before it is overwritten, as the value
    // every new harness must give.
    fresh = gOpFireFilter[3];
    const int16_t u = h.AddUnit(0, kClassTank, 5, 5);
    gLoc[u].altitude = 7;
    gLoc[LOC_WRECKS + 1].hidden = 1;
    gLosList[u][2] = 1;
    std::memset(&gOpFireFilter[3], 0x5a, sizeof(OpFireFilter));
    gViewLeft = 9;
    gViewTop = 4;
    gSpottingSuspended = 1;
    gFiredThisAction = 1;
    gReactionFire = NoReaction;
  }
  // Built only after the first harness has gone out of scope, since both use the same global
  // tables.
  BattleHarness h;
  const int16_t u = h.AddUnit(0, kClassTank, 5, 5);
  EXPECT_EQ(ByValue(gLoc[u].altitude), 0);
  EXPECT_EQ(gLoc[LOC_WRECKS + 1].hidden, 0);
  EXPECT_EQ(gLosList[u][2], 0);
  EXPECT_EQ(std::memcmp(&gOpFireFilter[3], &fresh, sizeof fresh), 0);
  EXPECT_EQ(gViewLeft, 0);
  EXPECT_EQ(gViewTop, 0);
  EXPECT_EQ(gSpottingSuspended, 0);
  EXPECT_EQ(gFiredThisAction, 0);
  EXPECT_EQ(gReactionFire, &DecideOpFire);
}

// What a harness starts from, tables and screen alike, to compare a reset
// harness with a new one.
struct StartState {
  // Each table is kept as its name and raw bytes, so a difference names the table.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tables;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;
  std::vector<int16_t> draws;
  std::vector<std::string> messages;
  int frames = 0;
  uint32_t ticks = 0;
  int windows = 0;
  bool ownFont = false;
  TextHook textHook = nullptr;
};

// Copies sizeof table bytes, so an array is kept whole.
template <typename T>
void Keep(StartState& s, const char* name, const T& table) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&table);
  s.tables.emplace_back(name, std::vector<uint8_t>(bytes, bytes + sizeof table));
}
// #table turns the expression into the name shown when bytes differ.
#define KEEP(s, table) Keep(s, #table, table)

StartState Capture(BattleHarness& h) {
  StartState s;
  KEEP(s, gUnit);
  KEEP(s, gForm);
  KEEP(s, gWeaponSlots);
  KEEP(s, gLoc);
  KEEP(s, gBlock);
  KEEP(s, gTerrain);
  KEEP(s, gTerId);
  KEEP(s, gWire);
  KEEP(s, gMine);
  KEEP(s, gLosList);
  KEEP(s, gOpFireFilter);
  KEEP(s, gPref);
  KEEP(s, gScenario);
  KEEP(s, gSideBroken);
  // The panes a harness lays out; others keep what their last user defined.
  int16_t screenPanes[8][4];
  std::memcpy(screenPanes, gPaneRect, sizeof screenPanes);
  KEEP(s, screenPanes);
  KEEP(s, gMaxX);
  KEEP(s, gMaxY);
  KEEP(s, gViewLeft);
  KEEP(s, gLiveDisplay);
  KEEP(s, gCurrentPane);
  // Windows 1 to 64 are polled and those without pixels are skipped. The pixels of all present
  // windows are joined, and their count is compared as well.
  for (int window = 1; window <= 64; ++window) {
    int width = 0, height = 0;
    const uint8_t* pixels = VfxWindowPixels(window, &width, &height);
    if (!pixels) continue;
    ++s.windows;
    s.pixels.insert(s.pixels.end(), pixels, pixels + static_cast<size_t>(width) * height);
  }
  s.palette.assign(VfxPalette(), VfxPalette() + 768);
  s.messages = h.Messages();
  s.frames = h.Screen().FramesPresented();
  s.ticks = SalTickCount();
  s.ownFont = gFont == h.Screen().font();
  s.textHook = gTextHook;
  // Eight draws show the random state. They use up the generator, so each harness is captured
  // once.
  for (int i = 0; i < 8; ++i) s.draws.push_back(RandomBelow(1000));
  return s;
}

void ExpectSameStart(const StartState& reset, const StartState& fresh) {
  // Rows are compared by position, so the table lists must be the same length first.
  ASSERT_EQ(reset.tables.size(), fresh.tables.size());
  for (size_t i = 0; i < reset.tables.size(); ++i)
    EXPECT_TRUE(reset.tables[i].second == fresh.tables[i].second) << reset.tables[i].first;
  EXPECT_EQ(reset.windows, fresh.windows);
  EXPECT_TRUE(reset.pixels == fresh.pixels) << "screen pixels differ";
  EXPECT_EQ(reset.palette, fresh.palette);
  EXPECT_EQ(reset.draws, fresh.draws);
  EXPECT_EQ(reset.messages, fresh.messages);
  EXPECT_EQ(reset.frames, fresh.frames);
  EXPECT_EQ(reset.ticks, fresh.ticks);
  // Both harnesses must have their own font in place, not just match each other.
  EXPECT_TRUE(reset.ownFont);
  EXPECT_TRUE(fresh.ownFont);
  EXPECT_EQ(reset.textHook, fresh.textHook);
}

// A harness reset in place after a test has used tables and screen starts
// exactly where a new harness of the same size and seed does.
TEST(BattleHarnessReset, AResetHarnessStartsWhereANewOneDoes) {
  struct Row {
    int width, height;
    uint32_t seed;
  } rows[] = {{kDefaultMapWidth, kDefaultMapHeight, kDefaultSeed}, {10, 14, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    StartState fresh;
    {
      // The new harness is captured and destroyed before the dirty one exists, because they share
      // global state.
      BattleHarness h(r.width, r.height, r.seed);
      fresh = Capture(h);
    }
    // Another size and seed, then changes to each kind of state that Capture reads: units,
    // weapons, hexes, wire, mines, tables, preferences, scenario, view, panes, windows, palette,
    // messages, frames and draws.
    BattleHarness h(30, 30, 99);
    const int16_t u = h.AddUnit(0, kClassTank, 5, 5);
    h.GiveWeapon(u, 0, h.AddWeapon("Gun", 1));
    h.SetHex(6, 6, {HEX_TREES, 3, 4, 2});
    h.SetWire(7, 7);
    h.SetMines(8, 8, 3, true);
    gLoc[u].altitude = 7;
    gLosList[u][2] = 1;
    std::memset(&gOpFireFilter[3], 0x5a, sizeof(OpFireFilter));
    gPref[PREF_MORALE] = 0;
    gSideBroken[1] = 1;
    gScenario.turn = 9;
    gViewLeft = 9;
    gLiveDisplay = 1;
    gCurrentPane = 2;
    h.SaveUnits();
    RandomBelow(50);
    PrintAt(4, 4, "%s", "LEFT BEHIND");
    DefinePane(12, 3, 3, 40, 40);
    DefinePane(2, 1, 1, 20, 20);
    VfxWipePane(gDrawPane, 7);
    VfxCreateWindow(32, 32);
    const uint8_t red[3] = {200, 0, 0};
    VfxSetPaletteEntry(3, red, 0);
    PumpAndPresent();
    ASSERT_GT(h.Screen().FramesPresented(), 0);
    ASSERT_TRUE(h.MessagesContain("LEFT BEHIND"));

    // After a reset in place, every captured item must equal that of the new harness built with
    // the same row.
    h.Reset(r.width, r.height, r.seed);
    ExpectSameStart(Capture(h), fresh);
    // Unit numbering starts again from 0, and adding a unit makes the default formation once more.
    EXPECT_EQ(h.AddUnit(0, kClassRifles, 3, 3), 0) << "the default formation is made again";
  }
}

}  // namespace
}  // namespace battletest
