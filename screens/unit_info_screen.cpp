#include "screens/unit_info_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/oob_entry.h"
#include "ui/kept_layout.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "ui/text_file.h"
#include "ui/toolkit.h"
#include "world/class_tables.h"


namespace {

constexpr int kAircraftKind = 7;
constexpr int kLabelX = 50, kValueX = 180;
// The sheet is taller than the page in one column: the armour goes to a
// second column, under the picture, and the unit's text below it.
constexpr int kRightColumnX = 224;
constexpr int kPictureX = 430, kPictureTop = 140, kPictureHeight = 80;
constexpr int kTextBoxLeft = 220, kTextBoxTop = 250, kTextBoxRight = 590;
constexpr int kExitLineX = 35, kExitLineY = 445;
// Between the last line of the unit's text and the exit line.
constexpr int kExitLineGap = 5;

bool AirStrikeClass(int c) { return ClassIn(static_cast<uint8_t>(c), {44, 62, 214, 215, 223, 253}); }
bool AirAndAirDefenceClass(int c) {
  return AirStrikeClass(c) || ClassIn(static_cast<uint8_t>(c), {8, 16, 22, 29, 30, 47, 50, 53, 60, 61, 128, 181,
                                                                 203, 204, 205, 221, 222});
}
bool ObserverClass(int c) { return ClassIn(static_cast<uint8_t>(c), {57, 63, 204, 229, 243}); }

// What a weapon class adds to its load-out row; none for the others.
const char* WeaponNote(int weaponClass) {
  switch (weaponClass) {
    case 4: return "AAA";
    case 12: return "SAM";
    case 13: return "ATGM";
    case 14: return "BOMBLETS";
    case 15: return "MINELETS";
    case 16: return "ARM";
    case 17: return "PGM";
    case 19: return "AUTOCANNON";
    case 20: return "TA-ATGM";
    case 21: return "DC-ATGM";
    case 22: return "DC-HEAT";
    default: return nullptr;
  }
}

// A label and its value on one line of the column that starts at left; the
// line's ink, when it has one of its own, gives way to ink 10 after it.
template <typename... Args>
void LineFrom(int left, const char* label, const char* format, Args... args) {
  const int y = gTextY;
  PrintAt(left, y, "%s", label);
  PrintAt(left + kValueX - kLabelX, y, format, args...);
}
template <typename... Args>
void Line(const char* label, const char* format, Args... args) {
  LineFrom(kLabelX, label, format, args...);
}
template <typename... Args>
void InkLine(int ink, const char* label, const char* format, Args... args) {
  SetMessageInk(ink);
  Line(label, format, args...);
  SetMessageInk(10);
}

void WeaponTable(const OobEntry& e) {
  SetMessageInk(10);
  PrintAt(kLabelX, gTextY, "Weapon\n");
  SetMessageInk(14);
  PrintAt(kValueX, gTextY, " ACC      KILL    PEN     HEAT    APCR    RANGE   WARHEAD \n");
  SetMessageInk(10);
  for (int slot = 0; slot < 4; ++slot) {
    const int w = e.Weapon(slot);
    const int y = gTextY;
    if (w == 0) {
      PrintAt(kLabelX, y, "  -  \n");
      continue;
    }
    const OobWeapon wp{w};
    PrintAt(kLabelX, y, "%.15s ", wp.Name().c_str());
    PrintAt(184, y, "%3d ", wp.Byte(kOobWeaponAccuracy));
    PrintAt(240, y, "%3d:%-3d ", wp.Byte(kOobWeaponKill, 0), wp.Byte(kOobWeaponKill, 1));
    const int apPen = wp.Byte(kOobWeaponPenetration, 1);
    if (apPen >= 222)
      PrintAt(292, y, "%3d:0 ", wp.Byte(kOobWeaponPenetration, 0));
    else
      PrintAt(292, y, "%3d:%-3d ", wp.Byte(kOobWeaponPenetration, 0), apPen);
    PrintAt(368, y, "%2d ", wp.Byte(kOobWeaponHeatPenetration));
    PrintAt(428, y, "%2d ", wp.Byte(kOobWeaponSabotPenetration));
    PrintAt(468, y, "%3d:%-3d ", wp.Byte(kOobWeaponRange), wp.Byte(kOobWeaponSabotRange));
    PrintAt(540, y, "%3d ", wp.Byte(kOobWeaponWarhead));
    PrintAtCursor("\n");
  }
}

void AmmoTable(const OobEntry& e, int cls) {
  PrintAt(kLabelX, gTextY, "\n");
  PrintAt(kLabelX, gTextY, "Ammo loadout:\n\n");
  SetMessageInk(14);
  if (AirStrikeClass(cls))
    PrintAt(kLabelX, gTextY, "Weapon            HE  #Guns\n");
  else
    PrintAt(kLabelX, gTextY, "Weapon            HE   AP  SABOT HEAT   NOTES\n");
  SetMessageInk(10);
  for (int slot = 0; slot < 4; ++slot) {
    const int w = e.Weapon(slot);
    const int y = gTextY;
    if (w == 0) {
      PrintAt(kLabelX, y, "  -  \n");
      continue;
    }
    const OobWeapon wp{w};
    const std::string name = wp.Name();
    const char* note = WeaponNote(wp.Byte(kOobWeaponClass));
    const int he = e.HeRounds(slot), ap = e.ApRounds(slot);
    if (slot == 0 && cls != 44) {
      const int sabot = e.Byte(kOobUnitSabotRounds), heat = e.Byte(kOobUnitHeatRounds);
      if (note)
        PrintAt(kLabelX, y, "%-15.15s  %3d  %3d  %3d   %3d    %s", name.c_str(), he, ap, sabot, heat, note);
      else
        PrintAt(kLabelX, y, "%-15.15s  %3d  %3d  %3d   %3d ", name.c_str(), he, ap, sabot, heat);
    } else if (note) {
      PrintAt(kLabelX, y, "%-15.15s  %3d  %3d               %s", name.c_str(), he, ap, note);
    } else {
      PrintAt(kLabelX, y, "%-15.15s  %3d  %3d", name.c_str(), he, ap);
    }
    PrintAtCursor("\n");
  }
}

// The armour lines from (left, top), laid out as they would be from x 50;
// returns where the line after them starts (top when there are none).
int ArmourBlock(const OobEntry& e, int cls, int kind, int left, int top) {
  const auto at = [left](int x) { return left + x - kLabelX; };
  SetTextCursor(left, top);
  SetMessageInk(10);
  if (kind == kAircraftKind) {
    LineFrom(left, "Durability", " %2d \n", e.Byte(kOobUnitArmour, 0));
    LineFrom(left, "Armour", " %2d \n\n", e.Byte(kOobUnitArmour, 1));
    return gTextY;
  }
  if (kind <= 1 && cls != 0) return top;
  SetMessageInk(14);
  PrintAt(at(224), top, "F   S   R   T \n\n");
  SetMessageInk(10);
  const auto steel = [&](int k) { return e.Byte(kOobUnitArmour, k); };
  const auto heat = [&](int k) { return e.Byte(kOobUnitArmour, 7 + k); };
  int y = gTextY;
  PrintAt(left, y, "Armour Hull (Steel)");
  PrintAt(at(204), y, " %3d %3d %3d \n", steel(0), steel(1), steel(2));
  y = gTextY;
  PrintAt(left, y, "Armour Turret (Steel)");
  PrintAt(at(204), y, " %3d %3d %3d %3d \n\n", steel(3), steel(4), steel(5), steel(6));
  y = gTextY;
  PrintAt(left, y, "Armour Hull (HEAT)");
  PrintAt(at(204), y, " %3d %3d %3d \n", heat(0), heat(1), heat(2));
  y = gTextY;
  PrintAt(left, y, "Armour Turret (HEAT)");
  PrintAt(at(204), y, " %3d %3d %3d %3d \n\n", heat(3), heat(4), heat(5), heat(6));
  // Reactive armour above 10 is the advanced kind, of strength value - 10.
  int era[7];
  char mark[7];
  for (int k = 0; k < 7; ++k) {
    const int v = e.Byte(kOobUnitEra, k);
    mark[k] = v > 10 ? 'A' : ' ';
    era[k] = v > 10 ? v - 10 : v;
  }
  y = gTextY;
  PrintAt(left, y, "Armour Hull (ERA)");
  PrintAt(at(210), y, " %c%-2d %c%-2d %c%-2d \n", mark[0], era[0], mark[1], era[1], mark[2], era[2]);
  y = gTextY;
  PrintAt(left, y, "Armour Turret (ERA)");
  PrintAt(at(210), y, " %c%-2d %c%-2d %c%-2d %c%-2d \n", mark[3], era[3], mark[4], era[4], mark[5], era[5],
          mark[6], era[6]);
  PrintAt(left, gTextY, " (A=ADVANCED ERA)\n\n");
  return gTextY;
}

void ElectronicLine(const OobEntry& e, int cls, int kind) {
  const int ew = e.Byte(kOobUnitEw);
  if (AirAndAirDefenceClass(cls)) {
    Line("EW", "%3d\n", ew);
  } else if (ew == 15) {
    // Satellite-guided artillery fire control means something only to an
    // observer.
    if (ObserverClass(cls)) InkLine(14, "GPS Arty F/C", "%3d\n", ew);
  } else if (kind > 0 && ew >= 1 && ew <= 4) {
    static const char* const kLabels[5] = {"", "ARENA Shots", "ARENA Shots", "VIRSS Shots", "VIRSS Shots"};
    static const char* const kShots[5] = {"", "  1\n", "  2\n", "  1\n", "  2\n"};
    InkLine(14, kLabels[ew], "%s", kShots[ew]);
  } else {
    Line(kind > 0 ? "EW" : "EW ", "%3d\n", ew);
  }
  SetMessageInk(10);
}

void RatingsColumn(const OobEntry& e, int cls, int kind) {
  const int smoke = e.Byte(kOobUnitSmokeDischargers);
  if (smoke > 0) PrintAt(kLabelX, gTextY, "Smoke Discharger shots %d \n\n", smoke);
  if (kind != kAircraftKind) Line("Survivability ", "%3d\n\n", e.Byte(kOobUnitSurvivability));

  const int speed = e.Byte(kOobUnitSpeed);
  const int swim = e.Byte(kOobUnitSwimSpeed);
  if (swim > 0) {
    // The second texts lead with blanks, and the font's background is
    // transparent: both halves of the line stay visible.
    const int y = gTextY;
    PrintAt(kLabelX, y, "Speed :         ");
    SetMessageInk(118);
    PrintAt(kLabelX, y, "        Amphibious");
    SetMessageInk(10);
    PrintAt(kValueX, y, "%3d:  ", speed);
    SetMessageInk(118);
    PrintAt(kValueX, y, "    %d\n", swim);
    SetMessageInk(10);
  } else {
    Line("Speed", "%3d\n", speed);
  }
  Line("Men ", "%3d\n\n", e.Byte(kOobUnitCrew));
  Line("Rate of Fire ", "%3d\n", e.Byte(kOobUnitRateOfFire));
  ElectronicLine(e, cls, kind);

  const int vision = e.Byte(kOobUnitVision);
  if (vision < 40)
    Line("Vision", "%3d\n", vision);
  else
    InkLine(vision < 50 ? 14 : 13, "TI/GSR", "%3d\n", vision);
  if (kind > 0 && cls != 44 && cls != 223) Line("Stabiliser ", "%3d\n", e.Byte(kOobUnitStabiliser));
  const int fireControl = e.Byte(kOobUnitFireControl);
  if (fireControl > 99)
    InkLine(14, "AA Radar F/C", "%3d\n", fireControl);
  else
    Line("Fire Control ", "%3d\n", fireControl);
  const int rangeFinder = e.Byte(kOobUnitRangeFinder);
  if (rangeFinder >= 20)
    InkLine(14, ObserverClass(cls) ? "Artillery Laser R/F" : "Laser Range Finder", "%3d\n", rangeFinder);
  else
    Line("Range Finder", "%3d\n", rangeFinder);
  if (!AirStrikeClass(cls)) {
    Line("Lift Capacity ", "%3d\n", e.Byte(kOobUnitCarry));
    Line("Load Cost ", "%3d\n", e.Byte(kOobUnitWeight));
  }
  Line("Size ", "%3d\n", e.Byte(kOobUnitSize));
  Line("Cost (at exp=70)", "%3d\n", e.Word(kOobUnitCost));
  PrintAt(kLabelX, gTextY, "\n");
  SetMessageInk(13);
}

void ComposePage(int16_t unit, int16_t nation, bool last, int ox, int oy) {
  ClearActiveMenus();
  gTextFixedWidth = 1;
  if (!last) {
    ResetMouseButtons();
    ClearHelpTexts();
    gHoverInfoOn = 0;
  }
  ShowGraphicsFile("biglcd.shp");
  SetFont(gFont1);
  gTextBackground = -1;
  gCurrentPane = 5;
  SetMessageInk(243);
  PrintAt(kExitLineX, kExitLineY, "(Click on this screen or press any key to exit)\n");

  // Entry 0 holds no unit, and numbers past the unit columns hold none
  // either: such a page shows only how to leave it.
  const OobEntry e{unit};
  if (!e.Valid()) return;
  const int cls = e.Class();
  const int kind = gClassMoveKind[static_cast<uint8_t>(cls)];

  SetMessageInk(118);
  SetFont(gTqFont1);
  PrintAt(kLabelX, 50, "%.15s \n", e.Name().c_str());
  SetMessageInk(14);
  SetFont(gFont1);
  PrintAt(kLabelX, gTextY, "%s\n\n", UnitClassName(cls).c_str());

  WeaponTable(e);
  // The picture stands below the weapon table, whose rows reach across it.
  const int pictureTop = std::max(kPictureTop, gTextY + 2);
  AmmoTable(e, cls);
  PrintAt(kLabelX, gTextY, "\n");
  RatingsColumn(e, cls, kind);
  const int armourTop = pictureTop + kPictureHeight + FontHeight(gFont);
  const int textTop = std::max(kTextBoxTop, ArmourBlock(e, cls, kind, kRightColumnX, armourTop));
  SetMessageInk(13);

  if (!last) return;
  char path[64];
  std::snprintf(path, sizeof path, "game data/text/et%-.3d%-.3d.txt", nation, unit);
  ShowPortraitAt(e.Word(kOobUnitPicture), ox + kPictureX, oy + pictureTop);
  // The picture and the text box make pane 6 current; the page is pane 5's.
  ShowTextFile(path, ox + kTextBoxLeft, oy + textTop, ox + kTextBoxRight, oy + kExitLineY - kExitLineGap, 0, 0);
  gCurrentPane = 5;
}

}  // namespace

void DrawUnitInfoPage(int16_t unit, int16_t nation) {
  int ox = 0, oy = 0;
  SetStandardPanes(&ox, &oy);
  // The page is composed and presented four times; only the last one adds
  // the picture and the text.
  for (int pass = 0; pass < 4; ++pass) {
    ComposePage(unit, nation, pass == 3, ox, oy);
    PumpAndPresentPane(5);
  }
}

void ShowUnitInfoScreen(int16_t unit, int16_t nation) {
  const KeptButtonLayout keptLayout;
  gMouseButtonSeen = 0;
  DisableColourCycling();
  bool drawn = false;
  for (;;) {
    SalServeMessages();
    if (!drawn) {
      DrawUnitInfoPage(unit, nation);
      drawn = true;
    }
    if (gPendingKey != 0 || gMouseButtonSeen > 0) break;
    WaitingForInput();
    PresentScreen();
    SalSleep(50);
  }
  // The key or click that ended the screen closes it and nothing else:
  // left pending it would act on the screen below as well.
  gPendingKey = 0;
  ResetMouseButtons();
  PlayClickSound();
  gHoverInfoOn = 1;
  gTextFixedWidth = 0;
  ClearActiveMenus();
}
