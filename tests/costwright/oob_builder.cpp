/*
 * Builds the one order-of-battle image that the golden and window tests share, through an
 * OobBuilder that starts all zero. Fourteen weapons are defined first, then nineteen unit slots
 * refer to them by number, so a weapon must exist before a unit's slot names it. SampleImage
 * returns the finished bytes.
 */
#include "tests/costwright/oob_builder.h"

namespace costtest {

std::vector<uint8_t> SampleImage() {
  OobBuilder b;
  b.Comment("Cost test forces");
  // Fields follow WeaponSpec's order: number, name, class, accuracy, HE penetration, HE kill,
  // warhead, AP penetration, range, then the optional sabot range, sabot penetration and HEAT
  // penetration. Only Bazooka, Tank Gun 90 and ATGM give these optional fields; the others leave
  // them zero.
  b.Weapon({1, "Rifle", 1, 8, 1, 3, 1, 1, 8});
  b.Weapon({2, "LMG", 2, 6, 1, 6, 1, 1, 14});
  b.Weapon({3, "Bazooka", 2, 10, 3, 2, 3, 0, 5, 0, 0, 15});
  b.Weapon({4, "Tank Gun 90", 4, 12, 6, 8, 5, 18, 60, 40, 30, 35});
  b.Weapon({5, "Howitzer 105", 6, 6, 10, 12, 7, 6, 210});
  b.Weapon({6, "SAM", 12, 30, 2, 4, 3, 0, 180});
  b.Weapon({7, "ATGM", 13, 25, 2, 3, 4, 222, 90, 0, 0, 60});
  b.Weapon({8, "Flamethrower", 8, 5, 2, 5, 2, 0, 2});
  b.Weapon({9, "Bombs", 14, 8, 8, 15, 6, 0, 1});
  b.Weapon({10, "Cannon", 11, 10, 3, 4, 2, 4, 1});
  b.Weapon({11, "Sniper Rifle", 1, 25, 1, 2, 1, 2, 22});
  b.Weapon({12, "Mortar 81", 5, 5, 4, 7, 4, 0, 90});
  b.Weapon({13, "Rocket MRL", 6, 4, 8, 10, 6, 0, 230});
  b.Weapon({14, "AA Gun", 3, 15, 2, 4, 2, 4, 40});

  // Slot s holds the weapon number at weapons index s, and its two round counts at rounds indices
  // 2s and 2s + 1. For example, slot 2 writes rounds 4 and 5.
  auto weapon = [&](int n, int slot, int w, int he, int ap) {
    b.U(n, kOobUnitWeapons, w, slot);
    b.U(n, kOobUnitRounds, he, 2 * slot);
    b.U(n, kOobUnitRounds, ap, 2 * slot + 1);
  };
  // Every used unit gets nation 7 and a stored cost of 10 + n, so unit 5 holds 15 before any run.
  auto common = [&](int n, int crew, int speed, int nation) {
    b.U(n, kOobUnitCrew, crew);
    b.U(n, kOobUnitSpeed, speed);
    b.U(n, kOobUnitNation, nation);
    b.Cost(n, 10 + n);
  };

  b.Unit(1, "Rifle Squad", 68);  // Calcothers, infantry
  common(1, 9, 6, 7);
  weapon(1, 0, 1, 30, 0);
  weapon(1, 1, 2, 40, 0);
  weapon(1, 2, 3, 0, 8);
  b.U(1, kOobUnitRadio, 20);

  b.Unit(2, "Medium Tank", 13);
  common(2, 4, 30, 7);
  // The first list fills armour indices 0 to 6 and the second starts at index 7.
  b.Armour(2, {10, 5, 3, 8, 4, 2, 1}, {12, 5, 3, 10, 4, 2, 1});
  weapon(2, 0, 4, 30, 20);
  weapon(2, 1, 2, 60, 0);
  b.U(2, kOobUnitSabotRounds, 5);
  b.U(2, kOobUnitHeatRounds, 6);
  for (auto [column, value] : {std::pair{kOobUnitFireControl, 40}, {kOobUnitRangeFinder, 20},
                               {kOobUnitStabiliser, 2}, {kOobUnitVision, 45}, {kOobUnitSmokeDischargers, 2},
                               {kOobUnitEw, 1}, {kOobUnitRadio, 55}, {kOobUnitSurvivability, 3},
                               {kOobUnitRateOfFire, 5}})
    b.U(2, column, value);
  b.U(2, kOobUnitEra, 12, 0);
  b.U(2, kOobUnitEra, 4, 3);

  b.Unit(3, "Mortar Team", 5);
  common(3, 3, 4, 7);
  weapon(3, 0, 12, 40, 0);

  b.Unit(4, "SP SAM", 30);
  common(4, 3, 40, 7);
  weapon(4, 0, 6, 8, 0);
  b.U(4, kOobUnitFireControl, 140);
  b.U(4, kOobUnitEw, 2);

  b.Unit(5, "Field Gun", 9);
  common(5, 6, 0, 7);
  weapon(5, 0, 5, 40, 5);

  // Units 6, 7, 9, 10, 12 and 16 pass size 0 in place of the default 1.
  b.Unit(6, "Fighter-Bomber", 44, 0);
  common(6, 1, 60, 7);
  weapon(6, 0, 9, 4, 0);
  weapon(6, 1, 10, 20, 2);
  b.Armour(6, {2, 1}, {});

  b.Unit(7, "Transport", 61, 0);
  common(7, 3, 40, 7);
  b.U(7, kOobUnitCarry, 150);

  b.Unit(8, "Off-map Arty", 10);
  common(8, 6, 0, 7);
  weapon(8, 0, 13, 30, 0);
  b.U(8, kOobUnitRadio, 70);
  b.U(8, kOobUnitRateOfFire, 4);

  b.Unit(9, "Helicopter", 53, 0);
  common(9, 2, 50, 7);
  weapon(9, 0, 7, 0, 4);
  b.U(9, kOobUnitHeatRounds, 4);
  b.Armour(9, {3, 2}, {});

  b.Unit(10, "Spotter Plane", 50, 0);
  common(10, 2, 95, 7);
  b.U(10, kOobUnitVision, 30);

  b.Unit(11, "HQ", 55);
  common(11, 5, 6, 7);

  b.Unit(12, "FOO", 63, 0);
  common(12, 3, 6, 7);
  b.U(12, kOobUnitEw, 15);

  b.Unit(13, "Sniper", 45);
  common(13, 1, 6, 7);
  weapon(13, 0, 11, 20, 0);

  b.Unit(14, "Crew", 54);
  common(14, 3, 6, 7);

  b.Unit(15, "Bunker", 0);
  common(15, 4, 0, 7);
  b.Armour(15, {20, 20, 20, 20, 20, 20, 10}, {});
  weapon(15, 0, 2, 50, 0);

  b.Unit(16, "Commandos", 83, 0);
  common(16, 8, 7, 7);
  weapon(16, 0, 8, 5, 0);
  weapon(16, 1, 1, 20, 0);
  weapon(16, 2, 2, 20, 0);
  weapon(16, 3, 3, 0, 14);

  b.Unit(17, "AA Truck", 181);
  common(17, 4, 45, 7);
  weapon(17, 0, 14, 40, 10);

  // Its nation and cost bytes are still set, and the save test reads nation 7 back from the costs
  // grid.
  b.Unit(18, "   ", 13);  // blank name: an unused slot
  b.U(18, kOobUnitNation, 7);
  b.Cost(18, 77);

  b.Unit(19, "Mineclear Tank", 36);
  common(19, 4, 25, 7);
  b.Armour(19, {50, 20, 10, 40, 20, 10, 5}, {60, 20, 10, 45, 20, 10, 5});
  // Cost stores little-endian: 4321 is 0x10E1, so byte 0xE1 comes first, then 0x10.
  b.Cost(0, 4321);  // unit 0's bytes must survive a save
  return b.image();
}

}  // namespace costtest
