// A small battlefield for tests of the battle rules. The harness clears
// every table the rules read, lays out an open map (default 24 x 24 hexes,
// every hex plain ground with a base tile, the outer ring off the map as
// always), sets the preferences to their defaults, seeds the one random
// generator, and gives the tests builders for terrain, weapon slots, units
// and formations. Tests then write any field they care about directly.
//
// The presentation is quiet: the headless screen harness stands in for the
// display, the live-display flag is off (every delay and message pause
// returns at once), animation is off, and every text the rules print is
// kept as a message line. Nothing feeds keys or clicks.
//
// CheckInvariants() lists what a rule must never leave behind: call it (or
// EXPECT_BATTLE_INVARIANTS) after every action of a test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/map_objects.h"
#include "world/units.h"
#include "world/map_data.h"

namespace screentest {
class ScreenHarness;
}

namespace battletest {

constexpr int kDefaultMapWidth = 24;
constexpr int kDefaultMapHeight = 24;
constexpr uint32_t kDefaultSeed = 12345;
// The base tile every fixture hex gets (any non-zero tile: the rules only
// ask whether a hex has one).
constexpr int16_t kFixtureBaseTile = 1 * 250 + 31;

// Some classes by what they are, for readable fixtures.
enum FixtureClass : uint8_t {
  kClassRifles = 1,          // foot infantry
  kClassCavalry = 3,         // foot, kept out of wire
  kClassMortar = 9,          // towed gun: crewed, loads as kind 1
  kClassTank = 12,           // tracked
  kClassHalftrack = 24,      // tracked carrier
  kClassTruck = 26,          // wheeled transport
  kClassAmphibian = 33,      // amphibious carrier
  kClassLandingBarge = 41,   // boat
  kClassAssaultBoat = 42,    // assault boat
  kClassGlider = 47,         // aircraft that is always Ready
  kClassLightAircraft = 50,  // fixed-wing aircraft
  kClassHelicopter = 53,     // transport helicopter
  kClassAmmoCarrier = 56,    // wheeled
  kClassCommando = 83,       // foot, crosses wire lightly
  kClassSki = 162,           // foot on skis
};

// One hex of the fixture map as a test wants it.
struct HexSpec {
  uint32_t flags = 0;     // HEX_* terrain bits
  int16_t height = 0;     // -1 shallow water, -2 and below deep water
  int16_t terrainId = 0;  // gTerId
  int16_t obstacle = 0;
};

// Whether a Ready, Pinned, Retreating or Routed status must be what the
// suppression thresholds make of it. Rules that pin or send back a unit
// directly (a harmless hit buttoning a crew up, a panic, a flight) leave it
// apart from them until the next suppression update recomputes it; their
// tests check everything else.
enum class StatusCheck : uint8_t { kFollowsSuppression, kMayBeSetDirectly };

struct Violation {
  int unit;  // -1 when the table as a whole is wrong
  std::string what;
};

class BattleHarness {
 public:
  explicit BattleHarness(int width = kDefaultMapWidth, int height = kDefaultMapHeight,
                         uint32_t seed = kDefaultSeed);
  ~BattleHarness();
  BattleHarness(const BattleHarness&) = delete;
  BattleHarness& operator=(const BattleHarness&) = delete;

  // The state a new harness of this size and seed starts from, every table
  // and global cleared as the constructor clears them, the screen harness
  // reset in place: what a case of a table or a seeded trial starts from.
  void Reset(int width = kDefaultMapWidth, int height = kDefaultMapHeight,
             uint32_t seed = kDefaultSeed);

  // --- The map ---
  int Width() const;
  int Height() const;
  HexRecord& Hex(int x, int y);
  // Replaces the hex's terrain (flags, height, terrain id, obstacle).
  void SetHex(int x, int y, const HexSpec& spec);
  // Adds terrain bits to what the hex has.
  void AddFlags(int x, int y, uint32_t flags);
  // The same spec over a rectangle, ends included.
  void FillHexes(int x0, int y0, int x1, int y1, const HexSpec& spec);
  // A hex without a base tile: no map there.
  void RemoveBaseTile(int x, int y);
  void SetWire(int x, int y, uint8_t value = 1);
  void SetDragonsTeeth(int x, int y, uint8_t value = 1);
  // A minefield; detected or not.
  void SetMines(int x, int y, uint8_t strength, bool detected);

  // --- Random numbers ---
  void Seed(uint32_t seed);

  // --- Weapons ---
  // A weapon slot in use (first free slot) with the name and class; every
  // other field 0 for the test to fill. -1 when the table is full.
  int16_t AddWeapon(const char* name, uint8_t weaponClass);
  WeaponSlot& Weapon(int16_t slot);

  // --- Formations and units ---
  // A formation in use of the side; the harness makes one per side on
  // demand (DefaultFormation) for units added without one.
  int16_t AddFormation(int side);
  int16_t DefaultFormation(int side);
  // A live unit of the class on hex (x, y) (negative: left off the map) in
  // the lowest free record, with ordinary values: 8 men, speed 10, morale
  // and experience 60, Ready, no weapons, no passengers, movement kind and
  // the aircraft, vehicle and crew flags from its class, not hidden;
  // fixed-wing aircraft fly high (flight state 2). The unit count follows.
  // -1 when every record is taken.
  int16_t AddUnit(int side, uint8_t unitClass, int x, int y, int16_t formation = -1);
  UnitRecord& Unit(int16_t unit);
  // Puts weapon slot `slot` into the unit's weapon place 0..3, with rounds.
  void GiveWeapon(int16_t unit, int place, int16_t slot, uint8_t heRounds = 20,
                  uint8_t apRounds = 0);
  void Place(int16_t unit, int x, int y);
  void TakeOffMap(int16_t unit);
  // The passenger rides in the carrier as the loading rules leave it: off
  // the map, hidden, at the head of the carrier's chain.
  void Board(int16_t carrier, int16_t passenger);
  // Keeps every unit's record and map object, so that each seeded try of a
  // table row starts from the same units.
  void SaveUnits();
  // Puts them back: the records, each unit where it stood, hidden and at the
  // altitude it had. Units added since the save are gone again.
  void RestoreUnits();

  // --- Quiet presentation ---
  // Every text printed since the start or the last ClearMessages, in order.
  std::vector<std::string> Messages() const;
  bool MessagesContain(std::string_view text) const;
  // How many of those texts hold `text`.
  int CountMessages(std::string_view text) const;
  void ClearMessages();
  screentest::ScreenHarness& Screen();

  // --- Invariants ---
  std::vector<Violation> CheckInvariants(
      StatusCheck status = StatusCheck::kFollowsSuppression) const;
  // All violations, one a line; empty when there are none.
  std::string InvariantReport(StatusCheck status = StatusCheck::kFollowsSuppression) const;

 private:
  // Everything but the screen harness: tables, map, scenario, preferences,
  // quiet input and the random generator.
  void Prepare(int width, int height, uint32_t seed);

  std::unique_ptr<screentest::ScreenHarness> screen_;
  int16_t defaultFormation_[2] = {-1, -1};
  std::vector<UnitRecord> savedUnits_;
  std::vector<MapObject> savedObjects_;
};

// A packed field read by value for gtest's macros, which bind references,
// and a reference to a packed field is undefined behaviour:
// EXPECT_EQ(ByValue(gLoc[u].x), 5).
template <typename T>
constexpr T ByValue(T value) {
  return value;
}

// The status AddSuppression gives a unit of this morale and suppression
// (before the morale preference is applied): 0 Ready .. 3 Routed.
int ExpectedStatus(uint8_t morale, uint8_t suppression);

// A gtest fixture with a fresh harness per test.
class BattleTest : public ::testing::Test {
 protected:
  // Starts the battle from scratch: a harness of the default size, made on
  // the first call and reset in place after that. A fixture whose table or
  // trial loop calls SetUp() again gets the same start each time, at the
  // cost of a reset rather than of a new screen.
  void SetUp() override {
    if (battle)
      battle->Reset();
    else
      battle = std::make_unique<BattleHarness>();
  }
  void TearDown() override { battle.reset(); }
  // The default harness again for the next case of a table; a fixture's own
  // SetUp is not rerun.
  void Fresh() {
    if (battle)
      battle->Reset();
    else
      battle = std::make_unique<BattleHarness>();
  }
  std::unique_ptr<BattleHarness> battle;
};

// Two sides that face each other across the map: side 0 goes home to the west
// edge, side 1 to the east, and weapon slot 0 holds a dummy, so the fixture's
// own weapons start at slot 1.
class FacingSidesTest : public BattleTest {
 protected:
  void SetUp() override;
};

}  // namespace battletest

#define EXPECT_BATTLE_INVARIANTS(harness) EXPECT_EQ((harness).InvariantReport(), "")
