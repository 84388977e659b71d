/*
 * Describes the edit fields of the weapon, unit and formation pages as tables: each entry has an
 * edit's object name, a label, a text length, lower and upper bounds and a getter and setter on
 * one member of the record. The FIELD macro turns a member path into the two lambdas, so one table
 * drives both reading a record into ints and writing ints back. Each table is a function-local
 * static built on first call and returned by reference, so later calls reuse it.
 */
#include "rosterwright/record_fields.h"

#include <type_traits>

// A field of a record: read as int, stored cast to the field's own width
// (a nation up to 999 keeps its low byte, a picture up to 99999 its low 16
// bits, a modifier its signed byte).
#define FIELD(Rec, edit, label, len, low, high, field)                                   \
  RecordField<Rec> {                                                                     \
    edit, label, len, low, high, [](const Rec& r) { return static_cast<int>(r.field); }, \
        [](Rec& r, int v) {                                                              \
          r.field = static_cast<std::remove_reference_t<decltype(r.field)>>(v);          \
        }                                                                                \
  }

// Twelve weapon fields, each three characters long and bounded to 0..255.
const std::vector<RecordField<OobWeaponRecord>>& WeaponFields() {
  using R = OobWeaponRecord;
  // C++ initialises a function-local static once, on the first call, even when several threads
  // call at once.
  static const std::vector<RecordField<R>> fields = {
      FIELD(R, "WeaponClassEdit", "Weapon Class", 3, 0, 255, weaponClass),
      FIELD(R, "WeaponSizeEdit", "Weapon Size", 3, 0, 255, size),
      FIELD(R, "WarheadSizeEdit", "Warhead Size", 3, 0, 255, warhead),
      FIELD(R, "WeaponHEPenEdit", "HE Penetration", 3, 0, 255, hePenetration),
      FIELD(R, "WeaponHEKillEdit", "HE Kill", 3, 0, 255, heKill),
      FIELD(R, "WeaponAPPenEdit", "AP Penetration", 3, 0, 255, apPenetration),
      FIELD(R, "WeaponAPKillEdit", "AP Kill", 3, 0, 255, apKill),
      FIELD(R, "WeaponSabotPenEdit", "Sabot Penetration", 3, 0, 255, sabotPenetration),
      FIELD(R, "WeaponsabotrangeEdit", "Sabot Range", 3, 0, 255, sabotRange),
      FIELD(R, "WeaponHEATPenEdit", "HEAT Penetration", 3, 0, 255, heatPenetration),
      FIELD(R, "WeaponRangeEdit", "Weapon Range", 3, 0, 255, range),
      FIELD(R, "WeaponAccuracyEdit", "Accuracy", 3, 0, 255, accuracy),
  };
  return fields;
}

// The unit table's bounds match the rest of the editor: weapon slots 0..249 fit the Unit Weapon
// pick list, whose last entry is 249, and the LBM entry takes 0..99999 in nine characters, as its
// edit does.
const std::vector<RecordField<OobUnitRecord>>& UnitFields() {
  using R = OobUnitRecord;
  // Ammunition alternates HE and AP per slot, so slot s uses rounds[2s-2] for HE and rounds[2s-1]
  // for AP: weapon 3 HE is rounds[4]. Steel, HEAT and reactive armour each use indices 0..6 in the
  // order HF, HS, HR, TF, TS, TR, Top. Years run 0..120, and months 1..12, so a month of 0 falls
  // outside its bounds.
  static const std::vector<RecordField<R>> fields = {
      FIELD(R, "UnitNationEdit", "Nation", 2, 0, 999, nation),
      FIELD(R, "UnitClassEdit", "Unit Class", 3, 0, 255, unitClass),
      FIELD(R, "UnitMCEdit", "Move Class", 2, 0, 255, moveClass),
      FIELD(R, "UnitYrAvailEdit", "Avaiable From", 3, 0, 120, firstYear),
      FIELD(R, "UnitYrUnavailEdit", "Until", 3, 0, 120, lastYear),
      FIELD(R, "UnitCostEdit", "Cost", 3, 0, 999, cost),
      FIELD(R, "UnitCrewEdit", "Crew", 3, 0, 255, crew),
      FIELD(R, "UnitSizeEdit", "Size", 2, 0, 255, size),
      FIELD(R, "UnitCarryEdit", "Carry", 3, 0, 255, carry),
      FIELD(R, "UnitWeightEdit", "Weight", 3, 0, 255, weight),
      FIELD(R, "UnitLBMEdit", "LBM", 9, 0, 99999, picture),
      FIELD(R, "UnitSpeedEdit", "Speed", 3, 0, 255, speed),
      FIELD(R, "UnitSwimEdit", "Swim", 3, 0, 255, swimSpeed),
      FIELD(R, "UnitEWEdit", "EW", 2, 0, 255, ew),
      FIELD(R, "UnitRadioEdit", "Radio", 2, 0, 255, radio),
      FIELD(R, "UnitVisionEdit", "Vision", 3, 0, 255, vision),
      FIELD(R, "UnitIconEdit", "Icon", 5, 0, 99999, icon),
      FIELD(R, "UnitWinterIconEdit", "Winter Icon", 5, 0, 99999, winterIcon),
      FIELD(R, "UnitDesertIconEdit", "Desert Icon", 5, 0, 99999, desertIcon),
      FIELD(R, "UnitFCEdit", "Fire control", 3, 0, 255, fireControl),
      FIELD(R, "UnitROFEdit", "ROF", 2, 0, 255, rateOfFire),
      FIELD(R, "UnitSDEdit", "Smoke Dischargers", 2, 0, 255, smokeDischargers),
      FIELD(R, "UnitRFEdit", "Range Finder", 3, 0, 255, rangeFinder),
      FIELD(R, "UnitStabiliserEdit", "Stabiliser", 3, 0, 255, stabiliser),
      FIELD(R, "UnitSabotAmmoEdit", "Sabot", 3, 0, 255, sabotRounds),
      FIELD(R, "UnitHEATAmmoEdit", "HEAT", 3, 0, 255, heatRounds),
      FIELD(R, "UnitSurviveEdit", "Survivability", 3, 0, 255, survivability),
      FIELD(R, "UnitWpn1Edit", "Weapon 1", 3, 0, 249, weapons[0]),
      FIELD(R, "UnitWpn2Edit", "Weapon 2", 3, 0, 249, weapons[1]),
      FIELD(R, "UnitWpn3Edit", "Weapon 3", 3, 0, 249, weapons[2]),
      FIELD(R, "UnitWpn4Edit", "Weapon 4", 3, 0, 249, weapons[3]),
      FIELD(R, "UnitWpn1HEAmmoEdit", "HE", 3, 0, 255, rounds[0]),
      FIELD(R, "UnitWpn1APAmmoEdit", "AP", 3, 0, 255, rounds[1]),
      FIELD(R, "UnitWpn2HEAmmoEdit", "HE", 3, 0, 255, rounds[2]),
      FIELD(R, "UnitWpn2APAmmoEdit", "AP", 3, 0, 255, rounds[3]),
      FIELD(R, "UnitWpn3HEAmmoEdit", "HE", 3, 0, 255, rounds[4]),
      FIELD(R, "UnitWpn3APAmmoEdit", "AP", 3, 0, 255, rounds[5]),
      FIELD(R, "UnitWpn4HEAmmoEdit", "HE", 3, 0, 255, rounds[6]),
      FIELD(R, "UnitWpn4APAmmoEdit", "AP", 3, 0, 255, rounds[7]),
      FIELD(R, "UnitSteelHFEdit", "Steel HF", 3, 0, 255, steelArmour[0]),
      FIELD(R, "UnitSteelHSEdit", "Steel HS", 3, 0, 255, steelArmour[1]),
      FIELD(R, "UnitSteelHREdit", "Steel HR", 3, 0, 255, steelArmour[2]),
      FIELD(R, "UnitSteelTFEdit", "Steel TF", 3, 0, 255, steelArmour[3]),
      FIELD(R, "UnitSteelTSEdit", "Steel TS", 3, 0, 255, steelArmour[4]),
      FIELD(R, "UnitSteelTREdit", "Steel TR", 3, 0, 255, steelArmour[5]),
      FIELD(R, "UnitSteelTopEdit", "Steel Top", 3, 0, 255, steelArmour[6]),
      FIELD(R, "UnitHEATHFEdit", "HEAT HF", 3, 0, 255, heatArmour[0]),
      FIELD(R, "UnitHEATHSEdit", "HEAT HS", 3, 0, 255, heatArmour[1]),
      FIELD(R, "UNITHEATHREdit", "HEAT HR", 3, 0, 255, heatArmour[2]),
      FIELD(R, "UnitHEATTFEdit", "HEAT TF", 3, 0, 255, heatArmour[3]),
      FIELD(R, "UNITHEATTSEdit", "HEAT TS", 3, 0, 255, heatArmour[4]),
      FIELD(R, "UnitHEATTREdit", "HEAT TR", 3, 0, 255, heatArmour[5]),
      FIELD(R, "UnitHEATTopEdit", "HEAT Top", 3, 0, 255, heatArmour[6]),
      FIELD(R, "UnitERAHFEdit", "Reactive HF", 3, 0, 255, era[0]),
      FIELD(R, "UnitERAHSEdit", "Reactive HS", 3, 0, 255, era[1]),
      FIELD(R, "UnitERAHREdit", "Reactive HR", 3, 0, 255, era[2]),
      FIELD(R, "UnitERATFEdit", "Reactive TF", 3, 0, 255, era[3]),
      FIELD(R, "UnitERATSEdit", "Reactive TS", 3, 0, 255, era[4]),
      FIELD(R, "UnitERATREdit", "Reactive TR", 3, 0, 255, era[5]),
      FIELD(R, "UnitERATopEdit", "Reactive Top", 3, 0, 255, era[6]),
      FIELD(R, "UnitMonthAvailEdit", "Month", 3, 1, 12, firstMonth),
      FIELD(R, "UnitMonthUnAvailEdit", "Month", 3, 1, 12, lastMonth),
      FIELD(R, "UnitSoundByteEdit", "Sound", 3, 0, 255, unitSound),
      FIELD(R, "UnitWPNSound1Edit", "Sound", 3, 0, 255, weaponSounds[0]),
      FIELD(R, "UnitWPNSound2Edit", "Sound", 3, 0, 255, weaponSounds[1]),
      FIELD(R, "UnitWPNSound3Edit", "Sound", 3, 0, 255, weaponSounds[2]),
      FIELD(R, "UnitWPNSound4Edit", "Sound", 3, 0, 255, weaponSounds[3]),
  };
  return fields;
}

// Formation fields, with ten slots that each hold a number from 0 to 1999.
const std::vector<RecordField<OobFormationRecord>>& FormationFields() {
  using R = OobFormationRecord;
  // The experience and morale modifiers are the only fields here with negative bounds, -25..25,
  // stored through the cast into their own member type.
  static const std::vector<RecordField<R>> fields = {
      FIELD(R, "FormNationEdit", "Nation", 2, 0, 255, nation),
      FIELD(R, "FormAvailEdit", "Available from", 3, 0, 120, fromYear),
      FIELD(R, "FormMonthAvailEdit", "Month", 3, 1, 12, fromMonth),
      FIELD(R, "FormUntilEdit", "Until", 3, 0, 120, toYear),
      FIELD(R, "FormMonthUnAvailEdit", "Month", 3, 1, 12, toMonth),
      FIELD(R, "FormPageEdit", "Purchase screen", 2, 0, 255, purchasePage),
      FIELD(R, "FormTypeEdit", "Formation Type", 2, 0, 255, type),
      FIELD(R, "FormExpModEdit", "Experience Modifier", 3, -25, 25, experienceModifier),
      FIELD(R, "FormMoraleModEdit", "Morale Modifier", 3, -25, 25, moraleModifier),
      FIELD(R, "FormSlot1Edit", "Unit 1", 4, 0, 1999, slots[0]),
      FIELD(R, "FormSlot2Edit", "Unit/Formation 2", 4, 0, 1999, slots[1]),
      FIELD(R, "FormSlot3Edit", "Unit/Formation 3", 4, 0, 1999, slots[2]),
      FIELD(R, "FormSlot4Edit", "Unit/Formation 4", 4, 0, 1999, slots[3]),
      FIELD(R, "FormSlot5Edit", "Unit/Formation 5", 4, 0, 1999, slots[4]),
      FIELD(R, "FormSlot6Edit", "Unit/Formation 6", 4, 0, 1999, slots[5]),
      FIELD(R, "FormSlot7Edit", "Unit/Formation 7", 4, 0, 1999, slots[6]),
      FIELD(R, "FormSlot8Edit", "Unit/Formation 8", 4, 0, 1999, slots[7]),
      FIELD(R, "FormSlot9Edit", "Unit/Formation 9", 4, 0, 1999, slots[8]),
      FIELD(R, "FormSlot10Edit", "Unit/Formation 10", 4, 0, 1999, slots[9]),
  };
  return fields;
}
