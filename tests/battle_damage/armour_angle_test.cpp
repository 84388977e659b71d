#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "battle/penetration.h"
#include "world/units.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;

TEST(SlopedArmour, TableOfAngles) {
  struct Case {
    int t, angle;
    int32_t expected;
    int tolerance;
  };
  const Case cases[] = {
      {100, 0, 100, 0},    {100, 30, 115, 0},   {100, 45, 141, 0},    {100, 60, 200, 0},
      {100, -45, 141, 0},  {100, 89, 5730, 2},  {0, 60, 0, 0},        {1000, 45, 1414, 1},
      // A right angle and beyond count as the steepest slope there is.
      {100, 90, 5730, 2},  {100, 92, 5730, 2},  {100, 180, 5730, 2},  {100, -135, 5730, 2},
      // Tenths of the thickest armour at the steepest slope stay positive
      // and far beyond the 16-bit range, as wide values.
      {2550, 90, 146110, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " angle " << c.angle);
    EXPECT_NEAR(SlopedArmour(c.t, c.angle), c.expected, c.tolerance);
  }
}

TEST(SlopedArmour, NeverThinnerThanTheSteelAndNeverNegative) {
  for (int angle = -360; angle <= 360; ++angle) {
    for (int t : {1, 17, 255, 2550}) {
      const int32_t v = SlopedArmour(t, angle);
      ASSERT_GE(v, t) << "t " << t << " angle " << angle;
      ASSERT_LE(v, SlopedArmour(t, 89)) << "t " << t << " angle " << angle;
    }
  }
}

// Target facing east at (10, 10); the firer stands on the given hex.
TEST_F(BattleTest, ImpactAngleByFaceBandAndFirer) {
  struct Case {
    int fx, fy;
    uint8_t firerClass;
    int16_t face, band;
    int16_t expected;
  };
  const Case cases[] = {
      {14, 10, battletest::kClassTank, 0, 0, 0},      // head on, front
      {14, 10, battletest::kClassTank, 1, 0, 90},     // the side plate seen edge-on
      {14, 10, battletest::kClassTank, 2, 0, 180},    // the rear, from the front
      {6, 10, battletest::kClassTank, 2, 0, 0},       // from behind, rear
      {6, 10, battletest::kClassTank, 0, 0, 180},
      {14, 10, battletest::kClassTank, 4, 0, 0},      // a face-4 hit keeps the facing plus 360
      {14, 10, battletest::kClassTank, 0, 1, 90},     // turret turned south
      {14, 10, battletest::kClassTank, 0, 2, 70},     // top hits
      {14, 10, 44, 0, 2, 30},                         // a fighter-bomber's top hit
  };
  const int16_t target = battle->AddUnit(1, battletest::kClassTank, 10, 10);
  battle->Unit(target).hullBearing = 0;
  battle->Unit(target).turretBearing = 90;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "firer (" << c.fx << "," << c.fy << ") face " << c.face << " band "
                                    << c.band);
    const int16_t firer = battle->AddUnit(0, c.firerClass, c.fx, c.fy);
    EXPECT_EQ(ImpactAngle(target, firer, c.face, c.band), c.expected);
    battle->Unit(firer).inUse = 0;
    battle->TakeOffMap(firer);
  }
}

// The damage counter and the photograph number are signed 16-bit words of
// the saved unit record.
TEST(UnitRecordFields, DamageAndPictureAreSigned16Bit) {
  static_assert(std::is_same_v<decltype(UnitRecord::damage), int16_t>);
  static_assert(std::is_same_v<decltype(UnitRecord::picture), int16_t>);
  static_assert(offsetof(UnitRecord, damage) == 122);
  static_assert(offsetof(UnitRecord, picture) == 146);
  UnitRecord r{};
  const uint8_t bytes[2] = {0xFF, 0xFF};
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + 122, bytes, 2);
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + 146, bytes, 2);
  EXPECT_EQ(+r.damage, -1);
  EXPECT_EQ(+r.picture, -1);
}

}  // namespace
