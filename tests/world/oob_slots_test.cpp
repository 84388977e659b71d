/*
 * Builds nation 7's order-of-battle file byte by byte and checks how it fills shared slots and
 * unit records. AcquireUnitType and AcquireWeapon find or fill a slot keyed nation * 1000 + entry
 * (7 and 12 give 7012), loading the file through LoadOobFile, which checks its size and names the
 * file in gOobLoadError on failure. InitUnitFromType copies a type into a unit and takes its
 * weapon slots, and FreeUnitSlot gives slots up once their last unit is freed. SlotsInUse counts
 * occupied type and weapon slots, so each failure can be shown to fill nothing.
 */
#include <cstring>
#include <string>

#include "world/units.h"
#include "tests/world/oob_fixture.h"

namespace {

constexpr int kNation = 7;
// Unit entries of the test file; the weapons are entries 3 and 4.
constexpr int kTank = 12, kRifles = 13, kBadWeapon = 14, kTruck = 15, kGun = 16;

OobImage TestNation() {
  OobImage o;
  o.Name(kOobWeaponName, 3, "Gun 75mm");
  o.Byte(kOobWeaponClass, 3, 5);
  o.Byte(kOobWeaponKeptByte, 3, 77);
  o.Byte(kOobWeaponSize, 3, 1);
  o.Byte(kOobWeaponWarhead, 3, 5);
  // Penetration bytes 0 and 1 are read directly; the slot's bytes 2 and 3 come from the sabot
  // (120) and HEAT (140) columns.
  o.Byte(kOobWeaponPenetration, 3, 10, 0);
  o.Byte(kOobWeaponPenetration, 3, 90, 1);
  o.Byte(kOobWeaponKill, 3, 12, 0);
  o.Byte(kOobWeaponKill, 3, 14, 1);
  o.Byte(kOobWeaponAccuracy, 3, 50);
  o.Byte(kOobWeaponRange, 3, 30);
  o.Byte(kOobWeaponSabotRange, 3, 20);
  o.Byte(kOobWeaponSabotPenetration, 3, 120);
  o.Byte(kOobWeaponHeatPenetration, 3, 140);
  o.Name(kOobWeaponName, 4, "MG");
  o.Byte(kOobWeaponClass, 4, 1);
  o.Byte(kOobWeaponWarhead, 4, 1);
  o.Byte(kOobWeaponRange, 4, 10);

  o.Name(kOobUnitName, kTank, "Panzer Test");
  o.Byte(kOobUnitClass, kTank, 12);
  o.Word(kOobUnitIcon, kTank, 321);
  o.Word(kOobUnitWinterIcon, kTank, 322);
  o.Byte(kOobUnitSize, kTank, 4);
  o.Byte(kOobUnitCrew, kTank, 5);
  o.Byte(kOobUnitWeapons, kTank, 3, 0);
  o.Byte(kOobUnitWeapons, kTank, 4, 1);
  o.Byte(kOobUnitRounds, kTank, 20, 0);
  o.Byte(kOobUnitRounds, kTank, 30, 1);
  o.Byte(kOobUnitRounds, kTank, 40, 2);
  o.Byte(kOobUnitSpeed, kTank, 18);
  const uint8_t steel[7] = {80, 40, 20, 60, 35, 15, 10};
  // Seven steel values; the eighth byte is a HEAT value for the hull front alone, so the unit's
  // front reads 80, 80, 80, 120.
  for (int i = 0; i < 7; ++i) o.Byte(kOobUnitArmour, kTank, steel[i], i);
  o.Byte(kOobUnitArmour, kTank, 120, 7);  // HEAT of the hull front only
  o.Byte(kOobUnitEra, kTank, 5, 0);
  // File era byte 3 lands in the unit's era index 4.
  o.Byte(kOobUnitEra, kTank, 3, 3);
  o.Byte(kOobUnitSlopes, kTank, 60, 0);
  o.Byte(kOobUnitRadio, kTank, 90);
  o.Word(kOobUnitCost, kTank, 150);
  o.Byte(kOobUnitNation, kTank, kNation);
  o.Word(kOobUnitPicture, kTank, 4321);
  o.Byte(kOobUnitVision, kTank, 30);
  o.Byte(kOobUnitFireControl, kTank, 40);
  o.Byte(kOobUnitSabotRounds, kTank, 6);
  o.Byte(kOobUnitHeatRounds, kTank, 4);
  o.Byte(kOobUnitRateOfFire, kTank, 3);
  o.Byte(kOobUnitRangeFinder, kTank, 21);
  o.Byte(kOobUnitSurvivability, kTank, 9);
  o.Byte(kOobUnitWeight, kTank, 50);
  o.Byte(kOobUnitSmokeDischargers, kTank, 2);
  o.Byte(kOobUnitSound, kTank, 8);
  o.Byte(kOobUnitWeaponSounds, kTank, 11, 0);

  o.Name(kOobUnitName, kRifles, "Rifles");
  o.Byte(kOobUnitClass, kRifles, 83);
  o.Byte(kOobUnitCrew, kRifles, 9);
  o.Byte(kOobUnitWeapons, kRifles, 4, 0);
  o.Byte(kOobUnitSmokeDischargers, kRifles, 3);  // never kept for infantry

  o.Name(kOobUnitName, kBadWeapon, "Bad Weapon");
  o.Byte(kOobUnitClass, kBadWeapon, 12);
  o.Byte(kOobUnitWeapons, kBadWeapon, 3, 0);
  // 251 lies outside the weapon table, so this unit ends up with only one weapon slot.
  o.Byte(kOobUnitWeapons, kBadWeapon, 251, 1);

  o.Name(kOobUnitName, kTruck, "Truck");
  o.Byte(kOobUnitClass, kTruck, 26);
  // Move class byte 4 becomes the unit's moveClass 3.
  o.Byte(kOobUnitMoveClass, kTruck, 4);

  o.Name(kOobUnitName, kGun, "Howitzer");
  o.Byte(kOobUnitClass, kGun, 5);
  o.Byte(kOobUnitWeapons, kGun, 3, 0);
  return o;
}

class OobSlots : public OobTablesTest {
 protected:
  void SetUp() override {
    OobTablesTest::SetUp();
    WriteOob(kNation, TestNation());
  }

  int16_t Unit(int entry, int side = 0, uint8_t member = 1) {
    const int16_t u = LiveUnit(side);
    gUnit[u].nation = kNation;
    gUnit[u].oobEntry = static_cast<uint16_t>(entry);
    gUnit[u].member = member;
    InitUnitFromType(u, 1, 1);
    return u;
  }

  static int SlotsInUse() {
    int n = 0;
    for (const UnitTypeSlot& s : gTypeSlots) n += s.inUse;
    for (const WeaponSlot& s : gWeaponSlots) n += s.inUse;
    return n;
  }
};

TEST_F(OobSlots, GeneratedFileLoadsIntoTypeAndWeaponSlots) {
  // The first free type slot is 0; the call also leaves the file buffered, which gOobBufferNation
  // records.
  const int16_t slot = AcquireUnitType(-1, kNation, kTank);
  ASSERT_EQ(slot, 0);
  const UnitTypeSlot& t = gTypeSlots[slot];
  EXPECT_EQ(+t.inUse, 1);
  EXPECT_EQ(+t.key, 7012);
  EXPECT_STREQ(t.name, "Panzer Test");
  EXPECT_EQ(+t.unitClass, 12);
  EXPECT_EQ(+t.icon, 321);
  EXPECT_EQ(+t.winterIcon, 322);
  EXPECT_EQ(+t.weapons[0], 3);
  EXPECT_EQ(+t.weapons[1], 4);
  EXPECT_EQ(+t.rounds[0][1], 30);
  EXPECT_EQ(+t.armour[7], 120);
  EXPECT_EQ(+t.era[3], 3);
  EXPECT_EQ(+t.slopes[0], 60);
  EXPECT_EQ(+t.cost, 150);
  EXPECT_EQ(+t.picture, 4321);
  EXPECT_EQ(+t.sabotRounds, 6);
  EXPECT_EQ(+t.smokeDischargers, 2);
  EXPECT_EQ(+t.fireSound[0], 11);
  EXPECT_EQ(gOobBufferNation, kNation);

  // Asked again, the slot is the same one, filled afresh.
  EXPECT_EQ(AcquireUnitType(-1, kNation, kTank), slot);
  // Rifles take the next slot, 1, and their smoke dischargers byte is dropped at the slot.
  EXPECT_EQ(AcquireUnitType(-1, kNation, kRifles), 1);
  EXPECT_EQ(gTypeSlots[1].smokeDischargers, 0);

  const int16_t w = AcquireWeapon(kNation, 3);
  ASSERT_GE(w, 0);
  const WeaponSlot& g = gWeaponSlots[w];
  EXPECT_EQ(+g.key, 7003);
  EXPECT_STREQ(g.name, "Gun 75mm");
  EXPECT_EQ(+g.keptByte, 77);
  const uint8_t pen[4] = {10, 90, 120, 140};
  const uint8_t kill[4] = {12, 14, 14, 5};  // sabot copies AP, HEAT is the warhead
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(+g.penetration[k], pen[k]) << k;
    EXPECT_EQ(+g.kill[k], kill[k]) << k;
  }
  EXPECT_EQ(+g.range, 30);
  EXPECT_EQ(+g.range2, 20);
  EXPECT_EQ(AcquireWeapon(kNation, 3), w);
  // TypeKey is nation * 1000 + entry: 99 * 1000 + 249 = 99249.
  EXPECT_EQ(TypeKey(99, 249), 99249);
}

TEST_F(OobSlots, MissingFileIsReportedAndFillsNothing) {
  // Nation 7's file is loaded first, so the failed load for nation 9 is seen to leave the buffer
  // on nation 7.
  ASSERT_NE(LoadOobFile(kNation), nullptr);
  EXPECT_EQ(AcquireUnitType(-1, 9, kTank), -1);
  EXPECT_NE(std::string(gOobLoadError).find("obat009.obf"), std::string::npos) << gOobLoadError;
  EXPECT_EQ(gOobBufferNation, kNation);
  EXPECT_EQ(AcquireWeapon(9, 3), -1);
  EXPECT_EQ(SlotsInUse(), 0);

  // A unit of that nation keeps what it had and no type.
  const int16_t u = LiveUnit(0);
  gUnit[u].nation = 9;
  gUnit[u].oobEntry = kTank;
  std::strcpy(gUnit[u].name, "Keep");
  // With no type slot to copy from, the unit keeps the name it had and typeSlot stays -1.
  InitUnitFromType(u, 1, 1);
  EXPECT_EQ(+gUnit[u].typeSlot, -1);
  EXPECT_STREQ(gUnit[u].name, "Keep");
  EXPECT_EQ(SlotsInUse(), 0);
}

// The reason gives the file's own size, however far it is from the one
// expected (a longer file is read only one byte past it; an 8 GB one is
// sparse and takes no room).
TEST_F(OobSlots, FileOfTheWrongSizeIsRefused) {
  const struct {
    uintmax_t size;
    const char* reason;
  } cases[] = {
      {kOobFileSize - 1000, "obat011.obf is 190080 bytes; expected 191080 bytes"},
      {0, "obat011.obf is empty; expected 191080 bytes"},
      {kOobFileSize + 1, "obat011.obf is 191081 bytes; expected 191080 bytes"},
      {8ull << 30, "obat011.obf is 8589934592 bytes; expected 191080 bytes"},
  };
  // Each case rewrites a correct file and resizes it: the expected 191080 is kOobFileSize, 191080
  // - 1000 = 190080, size zero is reported as empty, and 8 << 30 is 8589934592.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    WriteOob(11, TestNation());
    std::filesystem::resize_file(folder_.path() / "game data/oobs/obat011.obf", c.size);
    EXPECT_EQ(LoadOobFile(11), nullptr);
    EXPECT_NE(std::string(gOobLoadError).find(c.reason), std::string::npos) << gOobLoadError;
    EXPECT_EQ(AcquireUnitType(-1, 11, kTank), -1);
    EXPECT_EQ(SlotsInUse(), 0);
  }
}

TEST_F(OobSlots, NationsAndEntriesOutsideTheTablesAreRefused) {
  // Nations 100, 255 and -1 and entries 1000 and -1 are refused for units; weapons refuse nations
  // 100 and -5 and entries 250 and -1.
  const struct {
    int nation, entry;
  } units[] = {{100, 1}, {255, 1}, {-1, 1}, {kNation, 1000}, {kNation, -1}};
  for (const auto& c : units) {
    EXPECT_EQ(AcquireUnitType(-1, c.nation, c.entry), -1) << c.nation << " " << c.entry;
  }
  const struct {
    int nation, entry;
  } weapons[] = {{100, 3}, {-5, 3}, {kNation, 250}, {kNation, -1}};
  for (const auto& c : weapons) {
    EXPECT_EQ(AcquireWeapon(c.nation, c.entry), -1) << c.nation << " " << c.entry;
  }
  EXPECT_EQ(LoadOobFile(300), nullptr);
  EXPECT_EQ(SlotsInUse(), 0);
}

TEST_F(OobSlots, UnitFromTypeCarriesWeaponsRoundsArmourAndIcons) {
  const int16_t u = Unit(kTank, 0, 0);
  const UnitRecord& r = gUnit[u];
  ASSERT_GE(+r.typeSlot, 0);
  EXPECT_EQ(+gTypeSlots[r.typeSlot].key, 7012);
  ASSERT_GE(+r.weaponSlot[0], 0);
  ASSERT_GE(+r.weaponSlot[1], 0);
  EXPECT_EQ(+gWeaponSlots[r.weaponSlot[0]].key, 7003);
  EXPECT_EQ(+gWeaponSlots[r.weaponSlot[1]].key, 7004);
  // The tank has two weapon entries, so the last two weapon slots stay -1.
  EXPECT_EQ(+r.weaponSlot[2], -1);
  EXPECT_EQ(+r.weaponSlot[3], -1);
  EXPECT_EQ(+r.weaponNation[0], kNation);
  EXPECT_EQ(+r.weaponEntry[0], 3);
  EXPECT_EQ(+r.weaponEntry[1], 4);

  // Gun ammo is rounds bytes 0 and 1 followed by the sabot and HEAT counts; the MG, the second
  // weapon, gets rounds byte 2 only.
  const uint8_t gunRounds[4] = {20, 30, 6, 4};
  const uint8_t mgRounds[4] = {40, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(+r.ammo[0][k], gunRounds[k]) << k;
    EXPECT_EQ(+r.ammo[1][k], mgRounds[k]) << k;
    EXPECT_EQ(+r.weaponActive[k], 1);
  }
  // Hull front has its own HEAT value; the others fall back to steel.
  const uint8_t front[4] = {80, 80, 80, 120};
  // Turret rear and top repeat steel bytes 5 (15) and 6 (10) in all four values, so unit faces 7
  // and 8 come from file bytes 5 and 6.
  const uint8_t turretRear[4] = {15, 15, 15, 15};
  const uint8_t top[4] = {10, 10, 10, 10};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(+r.armour[0][k], front[k]);
    EXPECT_EQ(+r.armour[7][k], turretRear[k]);
    EXPECT_EQ(+r.armour[8][k], top[k]);
    EXPECT_EQ(+r.armour[1][k], +r.armour[2][k]);
  }
  EXPECT_EQ(+r.era[0], 5);
  EXPECT_EQ(+r.era[4], 3);
  EXPECT_EQ(+r.era[1], 0);

  EXPECT_EQ(+r.icon, 321);
  EXPECT_EQ(+r.winterIcon, 322);
  EXPECT_EQ(+r.desertIcon, 0);
  EXPECT_EQ(+r.picture, 4321);
  EXPECT_STREQ(r.name, "Panzer Test");
  EXPECT_EQ(+r.men, 5);
  EXPECT_EQ(+r.speed, 18);
  EXPECT_EQ(+r.size, 4);
  EXPECT_EQ(+r.cost, 150);
  // The radio byte 90 is kept only as the flag 1.
  EXPECT_EQ(+r.radio, 1);
  EXPECT_EQ(+r.fireRangeLimit, 30);
  // With no move class byte the tank still gets moveClass 3 and motorised 1.
  EXPECT_EQ(+r.moveClass, 3);
  EXPECT_EQ(+r.motorised, 1);
  EXPECT_EQ(+r.squadFlag, 1);
  EXPECT_EQ(+r.smokeDischargers, 2);
  EXPECT_EQ(+r.survivability, 9);
  EXPECT_EQ(+r.order, ORDER_NONE);
  EXPECT_EQ(+r.moveSound, 8);
  EXPECT_EQ(+r.fireSound[0], 11);
}

TEST_F(OobSlots, MovementKindComesFromTheTypeOrTheClass) {
  EXPECT_EQ(gUnit[Unit(kTruck)].moveClass, 3);  // type byte 4, whatever the class
  const int16_t gun = Unit(kGun);
  // The gun, with no move class byte, gets moveClass 0, is not motorised and is marked for fire
  // support.
  EXPECT_EQ(gUnit[gun].moveClass, 0);
  EXPECT_EQ(gUnit[gun].motorised, 0);
  EXPECT_EQ(gUnit[gun].fireSupport, 1);
}

TEST_F(OobSlots, WeaponEntryOutsideTheWeaponTableGivesNoWeapon) {
  const int16_t u = Unit(kBadWeapon);
  EXPECT_GE(+gUnit[u].weaponSlot[0], 0);
  EXPECT_EQ(+gUnit[u].weaponSlot[1], -1);
  int weapons = 0;
  for (const WeaponSlot& s : gWeaponSlots) weapons += s.inUse;
  // Weapon 3 is loaded once and 251 loads nothing, so exactly one weapon slot is occupied.
  EXPECT_EQ(weapons, 1);
}

TEST_F(OobSlots, SlotsAreSharedAndReleasedWithTheirLastUnit) {
  const int16_t a = Unit(kTank), b = Unit(kTank), rifles = Unit(kRifles);
  const int16_t type = gUnit[a].typeSlot;
  const int16_t gun = gUnit[a].weaponSlot[0], mg = gUnit[a].weaponSlot[1];
  EXPECT_EQ(+gUnit[b].typeSlot, type);
  EXPECT_EQ(+gUnit[b].weaponSlot[0], gun);
  EXPECT_EQ(+gUnit[rifles].weaponSlot[0], mg);  // same MG, other position

  // Freeing a clears its record but leaves the slots in use while b still holds them.
  FreeUnitSlot(a);
  EXPECT_EQ(gUnit[a].inUse, 0);
  EXPECT_EQ(gTypeSlots[type].inUse, 1);
  EXPECT_EQ(gWeaponSlots[gun].inUse, 1);

  FreeUnitSlot(b);
  EXPECT_EQ(gTypeSlots[type].inUse, 0);
  EXPECT_EQ(gWeaponSlots[gun].inUse, 0);
  EXPECT_EQ(gWeaponSlots[mg].inUse, 1);  // the rifles still carry it

  FreeUnitSlot(rifles);
  EXPECT_EQ(SlotsInUse(), 0);
  FreeUnitSlot(rifles);  // already free: nothing happens
  // Numbers outside the unit table are ignored as well.
  FreeUnitSlot(-1);
  FreeUnitSlot(1000);
}

TEST_F(OobSlots, FreedRecordsAreTakenAgainFreshlyReset) {
  const int16_t a = Unit(kTank), b = Unit(kTank);
  PlaceObject(a, 10, 10);
  gLoc[LOC_WRECKS + a].x = 10;
  // Freeing also sends the unit and its wreck object at LOC_WRECKS plus its number off the map,
  // and sets its stack count to zero.
  FreeUnitSlot(a);
  EXPECT_EQ(+gLoc[a].x, -1);
  EXPECT_EQ(+gLoc[LOC_WRECKS + a].x, -1);
  EXPECT_EQ(gLoc[a].stackCount, 0);

  // The lowest free record, a's, comes back reset: not in use, on the requested side, with an
  // empty name, no ammo and the link fields checked here at -1.
  const int16_t again = AllocUnitSlot(1);
  ASSERT_EQ(again, a);
  const UnitRecord& r = gUnit[again];
  EXPECT_EQ(+r.inUse, 0);
  EXPECT_EQ(+r.side, 1);
  EXPECT_EQ(+r.name[0], 0);
  EXPECT_EQ(+r.typeSlot, -1);
  EXPECT_EQ(+r.passenger, -1);
  EXPECT_EQ(+r.carriedBy, -1);
  EXPECT_EQ(+r.order, ORDER_NONE);
  EXPECT_EQ(+r.crewVehicle, -1);
  EXPECT_EQ(+r.leader, -1);
  for (size_t k = 0; k < sizeof r.reservedSlots / sizeof r.reservedSlots[0]; ++k)
    EXPECT_EQ(+r.reservedSlots[k], -1);
  EXPECT_EQ(+r.ammo[0][0], 0);
  EXPECT_NE(again, b);
}

TEST_F(OobSlots, ReloadRebuildsEmptiedSlotsFromTheFiles) {
  const int16_t u = Unit(kTank);
  gUnit[u].ammo[0][AMMO_HE] = 3;  // rounds spent in battle survive a reload
  // With the type slots filled with 0xAB bytes and no nation buffered, ReloadUnitTypes has only
  // the unit's nation and entries to go on.
  std::memset(gTypeSlots, 0xAB, sizeof gTypeSlots);
  gOobBufferNation = -1;
  ReloadUnitTypes(0);
  const UnitRecord& r = gUnit[u];
  ASSERT_GE(+r.typeSlot, 0);
  EXPECT_EQ(+gTypeSlots[r.typeSlot].key, 7012);
  EXPECT_EQ(+gWeaponSlots[r.weaponSlot[0]].key, 7003);
  EXPECT_EQ(+gWeaponSlots[r.weaponSlot[1]].key, 7004);
  EXPECT_EQ(+r.ammo[0][AMMO_HE], 3);
  // One type slot and two weapon slots make 3.
  EXPECT_EQ(SlotsInUse(), 3);
}

TEST_F(OobSlots, GunsGetMoreSmokeWhenASideDefends) {
  int lowest = 99, highest = 0;
  // Smoke ammo varies between guns, so 60 of them are made and each is freed again to find the
  // range, 5 to 11 by default.
  for (int i = 0; i < 60; ++i) {
    const int16_t u = Unit(kGun);
    lowest = std::min<int>(lowest, gUnit[u].smokeAmmo);
    highest = std::max<int>(highest, gUnit[u].smokeAmmo);
    FreeUnitSlot(u);
  }
  EXPECT_GE(lowest, 5);
  EXPECT_LE(highest, 11);

  // With mission[1] set to 3, a defending side in the test's terms, even the lowest draw is at
  // least 11.
  gScenario.mission[1] = 3;
  lowest = 99;
  for (int i = 0; i < 60; ++i) {
    const int16_t u = Unit(kGun);
    lowest = std::min<int>(lowest, gUnit[u].smokeAmmo);
    FreeUnitSlot(u);
  }
  EXPECT_GE(lowest, 11);
}

TEST_F(OobSlots, FootUnitsOfAnAttackerCrossAWideRiver) {
  // On a wide river, with mission 0 for side 0 and 3 for side 1, only side 0's rifles are
  // boat-carried and lose their squad flag; side 1's rifles and the tank are not.
  gWideRiver = 1;
  gScenario.mission[0] = 0;
  gScenario.mission[1] = 3;
  const int16_t attacker = Unit(kRifles, 0);
  const int16_t defender = Unit(kRifles, 1);
  const int16_t tank = Unit(kTank, 0);
  EXPECT_EQ(gUnit[attacker].boatCarried, 1);
  EXPECT_EQ(gUnit[attacker].squadFlag, 0);
  EXPECT_EQ(gUnit[defender].boatCarried, 0);
  EXPECT_EQ(gUnit[tank].boatCarried, 0);
  EXPECT_EQ(gUnit[tank].squadFlag, 1);
}

TEST_F(OobSlots, ScenarioEditsSurviveANewInitialisation) {
  const int16_t u = Unit(kTank);
  gScenario.scenarioBattle = 1;
  gUnit[u].edited = 1;
  gUnit[u].icon = 555;
  gUnit[u].winterIcon = 0;
  gUnit[u].cost = 99;
  gUnit[u].weaponSlot[1] = -1;  // the editor took the MG away
  // For an edited unit in a scenario battle, the edited icon, cost and removed MG are kept, a zero
  // winter icon is refilled from the type (322), and the desert icon takes the kept icon, 555; the
  // removed MG gets no HE rounds.
  InitUnitFromType(u, 0, 1);
  EXPECT_EQ(+gUnit[u].icon, 555);
  EXPECT_EQ(+gUnit[u].winterIcon, 322);
  EXPECT_EQ(+gUnit[u].desertIcon, 555);
  EXPECT_EQ(+gUnit[u].cost, 99);
  EXPECT_EQ(+gUnit[u].weaponSlot[1], -1);
  EXPECT_EQ(gUnit[u].ammo[1][AMMO_HE], 0);
}

}  // namespace
