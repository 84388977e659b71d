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

// Each class whose role its name makes plain sits in the category the
// rules read for that role, whatever its movement kind: towed guns and
// mortars move on foot but are guns (category 3), self-propelled guns,
// mortars and rocket launchers are combat vehicles (category 1), and squads
// on bicycles or motorcycles move on wheels but are infantry (category 4).
TEST(ClassLists, EachClassSitsInTheCategoryItsNameSays) {
  struct Case {
    int unitClass;
    const char* name;
    int category;
  };
  const Case cases[] = {
      {5, "Mortar", 3},
      {6, "Anti-Tank Gun", 3},
      {7, "Infantry Gun", 3},
      {8, "Flak", 3},
      {9, "Field Gun", 3},
      {16, "Infantry Gun", 3},
      {151, "Rocket Launcher", 3},
      {152, "Heavy Mortar", 3},
      {153, "Light Mortar", 3},
      {154, "Howitzer", 3},
      {157, "Light AT Gun", 3},
      {158, "Heavy AT Gun", 3},
      {173, "Para Mortar Team", 3},
      {184, "Airborne Field Howitzer", 3},
      {196, "Pack Howitzer", 3},
      {200, "Mortar", 3},
      {201, "Mortar", 3},
      {202, "Mortar", 3},
      {236, "Guerrilla Rocket", 3},
      {252, "Field Gun", 3},
      {255, "Mortar", 3},
      {21, "SP-Artillery", 1},
      {38, "SP-Mortar", 1},
      {130, "SP Howitzer", 1},
      {133, "Light SP Mortar", 1},
      {137, "SP Rocket Launcher", 1},
      {139, "Self Propelled Gun", 1},
      {1, "Infantry", 4},
      {40, "Heavy Infantry", 4},
      {49, "Motorcycle", 4},
      {172, "Bicycle Squad", 4},
      {179, "Hvy Bicycle Squad", 4},
      {187, "Motorcycle(Light Inf)", 4},
      {188, "Motorcycle(Heavy Inf)", 4},
      {54, "Crew", 5},
      {55, "HQ", 5},
      {63, "Forward Observer", 5},
      {26, "Utility Vehicle", 6},
      {27, "Medium Truck", 6},
      {24, "Halftrack", 2},
      {13, "Medium Tank", 1},
      {10, "Off-Map Artillery", 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gClassCategory[static_cast<size_t>(c.unitClass)], c.category)
        << "class " << c.unitClass << " \"" << c.name << "\"";
}

}  // namespace
