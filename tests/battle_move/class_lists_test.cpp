// The shared class lists at the edges of their ranges.
#include <gtest/gtest.h>

#include "world/class_tables.h"

namespace {

TEST(ClassLists, RangesAndMembers) {
  struct Case {
    const char* list;
    bool (*test)(uint8_t);
    int unitClass;
    bool member;
  };
  const Case cases[] = {
      {"ski", ClassIsSki, 161, false},          {"ski", ClassIsSki, 162, true},
      {"ski", ClassIsSki, 169, true},           {"ski", ClassIsSki, 170, false},
      {"commando", ClassIsCommando, 82, false}, {"commando", ClassIsCommando, 83, true},
      {"commando", ClassIsCommando, 88, true},  {"commando", ClassIsCommando, 89, false},
      {"commando", ClassIsCommando, 114, true}, {"commando", ClassIsCommando, 245, false},
      {"commando", ClassIsCommando, 250, true}, {"commando", ClassIsCommando, 251, false},
      {"aircraft", ClassIsAircraft, 47, true},  {"aircraft", ClassIsAircraft, 53, true},
      {"aircraft", ClassIsAircraft, 216, false}, {"fixed wing", ClassIsFixedWing, 47, false},
      {"fixed wing", ClassIsFixedWing, 53, false}, {"fixed wing", ClassIsFixedWing, 61, true},
      {"strike", ClassIsStrikeAircraft, 50, false}, {"strike", ClassIsStrikeAircraft, 215, true},
      {"engineer", ClassIsEngineer, 20, true},  {"engineer", ClassIsEngineer, 21, false},
      {"motorcycle", ClassIsMotorcycle, 109, true}, {"motorcycle", ClassIsMotorcycle, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.test(static_cast<uint8_t>(c.unitClass)), c.member) << c.list << " " << c.unitClass;
  // Every aircraft class moves as an aircraft, and every fixed-wing one is an aircraft.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(ClassIsAircraft(static_cast<uint8_t>(c)), gClassMoveKind[c] == 7) << c;
    if (ClassIsFixedWing(static_cast<uint8_t>(c))) {
      EXPECT_TRUE(ClassIsAircraft(static_cast<uint8_t>(c))) << c;
    }
  }
}

}  // namespace
