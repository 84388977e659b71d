/*
 * Prints the data page of one order-of-battle unit type at the hover page origin. The layout is
 * full while gEncyclopaediaMode is set and compact otherwise. EncyclopaediaUnitPage lays out the
 * heading, one row per weapon slot, the value lines, the cost and, on the full page, the
 * availability dates, then draws the armour panel. In the compact layout the AircraftPageClass
 * classes go to AircraftTypePage instead. Several PrintAt calls share the row read from gTextY,
 * and only one whose format ends in a newline moves to the next row, so the order of prints on a
 * row matters.
 */
#include "screens/encyclopaedia_pages.h"

#include <string>

#include "formats/oob_texts.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/oob_entry.h"
#include "ui/text.h"
#include "world/class_tables.h"
#include "world/unit_creation.h"

namespace {

// Fixed-wing types whose compact page is the aircraft page.
bool AircraftPageClass(int c) { return ClassIn(static_cast<uint8_t>(c), {44, 50, 60, 61, 214, 215, 223}); }
// Aircraft whose weapons carry a count of bombs or rockets, not rounds.
bool CountClass(int c) { return ClassIn(static_cast<uint8_t>(c), {44, 62, 214, 215, 223, 253}); }
// Aircraft and air defence: their electronic-warfare value is a rating.
bool AlwaysEwClass(int c) {
  return ClassIn(static_cast<uint8_t>(c), {8, 16, 22, 29, 30, 44, 47, 50, 53, 60, 61, 62, 128, 181, 203, 204, 205,
                                           214, 215, 221, 222, 223, 253});
}
bool ObserverClass(int c) { return ClassIn(static_cast<uint8_t>(c), {57, 63, 204, 229, 243}); }
bool HelicopterClass(int c) { return ClassIn(static_cast<uint8_t>(c), {53, 203, 204, 205, 221, 222}); }
// Fixed wings and gliders: the tall panel in the full layout.
bool FlyingPanelClass(int c) {
  return ClassIn(static_cast<uint8_t>(c), {44, 47, 50, 60, 61, 62, 214, 215, 223, 253});
}

const char* const kMonths[13] = {"",     "Jan",  "Feb",  "March", "April", "May", "June",
                                 "July", "Aug",  "Sept", "Oct",   "Nov",   "Dec"};

int X() { return gHoverPageX; }
int Y() { return gHoverPageY; }

// The label and the value of one line of the page.
template <typename... Args>
void ValueLine(const char* label, const char* format, Args... args) {
  // The row is read once so that label and value share a line; the value format carries the
  // newline, or leaves the line open as VisionItem does.
  const int y = gTextY;
  PrintAt(X() + 10, y, "%s", label);
  PrintAt(X() + 120, y, format, args...);
}

// The vision line leaves the line open: the electronic-warfare item of the
// compact page follows on it.
void VisionItem(int vision) {
  // Under 40 prints as plain vision; 40 to 49 prints as TI/GSR in ink 14, 50 and up in ink 13.
  if (vision < 40) {
    ValueLine("Vision", " %3d", vision);
    return;
  }
  SetMessageInk(vision < 50 ? 14 : 13);
  ValueLine("TI/GSR", " %3d", vision);
  SetMessageInk(10);
}

}  // namespace

void EncyclopaediaUnitPage(int16_t entry, int16_t side, uint8_t fromPurchase) {
  const OobEntry e{entry};
  if (!e.Valid()) return;
  const bool full = gEncyclopaediaMode != 0;
  const int cls = e.Class();
  // A move kind of 0 later keeps the ARENA and VIRSS lines off the compact page and, for any class
  // but 0, skips the armour panel.
  const int kind = gClassMoveKind[static_cast<uint8_t>(cls)];
  if (!full && AircraftPageClass(cls)) {
    AircraftTypePage(entry);
    return;
  }
  const int x = X(), y = Y();
  const std::string name = e.Name();
  const std::string className = UnitClassName(cls);

  // Heading: name, class, the weapon headings and the ammunition columns.
  const int margin = full ? 10 : 2;
  SetFont(gTqFont1);
  SetMessageInk(118);
  PrintAt(x + margin, y + (full ? 1 : 13), "%.15s     \n", name.c_str());
  SetFont(gTqFont4);
  SetMessageInk(14);
  PrintAt(x + margin, y + (full ? 13 : 25), "%s     \n", className.c_str());
  SetFont(gFont1);
  SetMessageInk(10);
  // The compact heading sits lower: name and class 12 pixels down, weapons and column headers 15.
  const int weaponsY = y + (full ? 25 : 40);
  PrintAt(x + margin, weaponsY, "WEAPONS\n\n");
  SetMessageInk(14);
  // Both prints start at weaponsY, so the second, in ink 14, lays the longer heading with AMMO
  // over the first.
  PrintAt(x + margin, weaponsY, "WEAPONS                   AMMO\n\n");
  // Header ink is 10 for a full page from purchase, 13 for other full pages and 241 for the
  // compact page.
  SetMessageInk(full ? (fromPurchase ? 10 : 13) : 241);
  PrintAt(x + (full ? 10 : 8), y + (full ? 35 : 50), "                    HE   AP  SABOT HEAT\n\n");
  SetMessageInk(10);

  // One row per weapon slot.
  const bool counted = CountClass(cls);
  for (int slot = 0; slot < 4; ++slot) {
    const int w = e.Weapon(slot);
    const int he = e.HeRounds(slot), ap = e.ApRounds(slot);
    const int row = gTextY;
    // Counted classes show the AP count when above 0, else the HE count, with HE in brackets after
    // an AP count: AP 4 and HE 20 print "x 4 (20)", AP 0 and HE 6 print "x 6".
    if (counted) {
      if (w == 0) {
        PrintAt(x + 20, row, "  -   \n");
        continue;
      }
      PrintAt(x + 10, row, "%.15s ", OobWeapon{w}.Name().c_str());
      PrintAt(x + 130, row, "x %d ", ap > 0 ? ap : he);
      if (ap > 0)
        PrintAt(x + 150, row, "(%d) \n", he);
      else
        PrintAtCursor("\n ");
      continue;
    }
    if (w == 0) {
      PrintAt(x + 10, row, "  -  \n");
      continue;
    }
    PrintAt(x + 10, row, "%.15s ", OobWeapon{w}.Name().c_str());
    PrintAt(x + 105, row, " %d ", he);
    PrintAt(x + 130, row, " %d", ap);
    // Sabot and heat are unit bytes, not per slot, so only the first row shows them.
    if (slot == 0) {
      PrintAt(x + 162, row, " %d", e.Byte(kOobUnitSabotRounds));
      PrintAt(x + 192, row, " %d \n", e.Byte(kOobUnitHeatRounds));
    } else {
      PrintAtCursor("\n");
    }
  }
  PrintAtCursor("\n");

  // The value lines.
  const int speed = e.Byte(kOobUnitSpeed);
  const int swim = e.Byte(kOobUnitSwimSpeed);
  // Label and values each take two prints on one row: land speed before the colon, swim speed
  // after it.
  if (swim > 0) {
    const int row = gTextY;
    PrintAt(x + 10, row, "Speed");
    PrintAt(x + 10, row, "      : Amphibious");
    PrintAt(x + 120, row, "  %d:  ", speed);
    PrintAt(x + 120, row, "     %d\n", swim);
  } else {
    ValueLine("Speed", " %3d\n", speed);
  }
  ValueLine("Carry capacity", " %3d \n", e.Byte(kOobUnitCarry));
  ValueLine("Men ", " %3d \n", e.Byte(kOobUnitCrew));
  const int fireControl = e.Byte(kOobUnitFireControl);
  // Ink returns to 10 so the following lines keep the normal colour.
  if (fireControl > 99) {
    SetMessageInk(14);
    ValueLine("AA Radar F/C", " %3d \n", fireControl);
    SetMessageInk(10);
  } else {
    ValueLine("Fire Control ", " %3d \n", fireControl);
  }
  ValueLine("Size ", " %3d \n", e.Byte(kOobUnitSize));
  VisionItem(e.Byte(kOobUnitVision));

  // Electronic warfare, on the vision line.
  if (full) {
    PrintAtCursor("\n");
  } else {
    const int ew = e.Byte(kOobUnitEw);
    const int row = gTextY;
    // Checked in order: these classes show the raw number; otherwise 1 to 4 on a unit with a move
    // kind gives a shot label, e.g. 3 gives "VIRSS Shots 1"; 15 is text for observer classes and a
    // bare line end for others; any other value prints as a number.
    if (AlwaysEwClass(cls)) {
      PrintAt(x + 150, row, "EW%3d\n", ew);
    } else if (ew >= 1 && ew <= 4 && kind != 0) {
      static const char* const kShots[5] = {"", "ARENA Shots 1\n", "ARENA Shots 2\n", "VIRSS Shots 1\n",
                                            "VIRSS Shots 2\n"};
      SetMessageInk(14);
      PrintAt(x + 150, row, "%s", kShots[ew]);
    } else if (ew == 15) {
      if (ObserverClass(cls)) {
        SetMessageInk(14);
        PrintAt(x + 150, row, "GPS Arty F/C\n");
      } else {
        // No electronic line, but the vision line still ends here so that
        // the cost does not print over it.
        PrintAtCursor("\n");
      }
    } else {
      PrintAt(x + 150, row, "EW%3d\n", ew);
    }
    SetMessageInk(10);
  }

  // Cost: the file's, or what the side would pay.
  const int fileCost = e.Word(kOobUnitCost);
  int cost = fileCost;
  // The full page prices with no morale or experience change, the compact page with gFormMoraleMod
  // and gFormExpMod. Any other side shows the file's cost.
  if (side == 0 || side == 1)
    cost = full ? PurchaseCost(fileCost, side, 0, 0) : PurchaseCost(fileCost, side, gFormMoraleMod, gFormExpMod);
  ValueLine("Cost ", " %3d \n\n", cost);

  // Availability.
  const int fromMonth = e.Byte(kOobUnitFirstMonth), toMonth = e.Byte(kOobUnitLastMonth);
  // Requiring both months 1 to 12 also keeps kMonths indexing inside its 13 entries.
  if (full && fromMonth >= 1 && fromMonth <= 12 && toMonth >= 1 && toMonth <= 12) {
    int fromYear = e.Byte(kOobUnitFirstYear);
    const int toYear = e.Byte(kOobUnitLastYear);
    if (fromYear == 0) fromYear = 10;
    const char* from = kMonths[fromMonth];
    const char* to = kMonths[toMonth];
    SetMessageInk(242);
    const int row = gTextY;
    // Years below 100 count from 1900, 100 and up from 2000 in two digits: 85 and 103 print "1985
    // to 2003". A first year of 0 prints as 1910.
    if (fromYear < 100 && toYear < 100)
      PrintAt(x + 10, row, "Available %s 19%d to %s 19%d", from, fromYear, to, toYear);
    else if (fromYear < 100)
      PrintAt(x + 10, row, "Available %s 19%d to %s 20%.2d", from, fromYear, to, toYear - 100);
    else if (toYear >= 100)
      PrintAt(x + 10, row, "Available %s 20%.2d to %s 20%.2d", from, fromYear - 100, to, toYear - 100);
    else
      PrintAt(x + 10, row, "Available %s 20%.2d to %s 19%d", from, fromYear - 100, to, toYear);
  }

  // The icon and its armour.
  SetMessageInk(14);
  // All text is already printed; only the armour panel is skipped.
  if (kind == 0 && cls != 0) return;
  if (full) {
    if (FlyingPanelClass(cls))
      DrawTypeArmourTall(x + 40, 180, entry);
    else if (HelicopterClass(cls))
      DrawTypeArmourTall(x + 40, 225, entry);
    else
      DrawTypeArmourWide(x + 7, gTextY + 20, entry);
  } else {
    if (ClassIn(static_cast<uint8_t>(cls), {44, 47, 50, 60, 61, 214, 215, 223}))
      DrawTypeArmourWide(x + 40, 100, entry);
    else if (cls == 62 || cls == 253)
      DrawTypeArmourTall(x + 40, 320, entry);
    else if (HelicopterClass(cls))
      DrawTypeArmourWide(x + 15, gTextY, entry);
    else
      DrawTypeArmourWide(x, gTextY + 5, entry);
  }
}

// Same heading as the compact unit page but at offsets 18, 29 and 40, with no ammo column headers;
// the cost is always the file's.
void AircraftTypePage(int16_t entry) {
  const OobEntry e{entry};
  if (!e.Valid()) return;
  const bool full = gEncyclopaediaMode != 0;
  const int x = X(), y = Y();
  const int cls = e.Class();
  SetFont(gTqFont1);
  SetMessageInk(118);
  PrintAt(x + 10, y + 18, "%.15s     \n", e.Name().c_str());
  SetFont(gTqFont4);
  SetMessageInk(14);
  PrintAt(x + 10, y + 29, "%s     \n", UnitClassName(cls).c_str());
  SetFont(gFont1);
  SetMessageInk(10);
  PrintAt(x + 10, y + 40, "WEAPONS\n\n");

  for (int slot = 0; slot < 4; ++slot) {
    const int w = e.Weapon(slot);
    const int row = gTextY;
    if (w == 0) {
      PrintAt(x + 20, row, "  -                  \n");
      continue;
    }
    const int he = e.HeRounds(slot), ap = e.ApRounds(slot);
    PrintAt(x + 10, row, "%.15s ", OobWeapon{w}.Name().c_str());
    PrintAt(x + 130, row, "x %d ", ap > 0 ? ap : he);
    // The "ammo" figure is the HE count, shown only on the compact page after an AP count.
    if (!full && ap > 0)
      PrintAt(x + 164, row, "ammo %d \n", he);
    else
      PrintAtCursor("\n");
  }
  PrintAtCursor("\n");
  ValueLine("Speed ", " %3d \n", e.Byte(kOobUnitSpeed));
  ValueLine("Fire Control ", " %3d \n", e.Byte(kOobUnitFireControl));
  ValueLine("Size ", " %3d \n", e.Byte(kOobUnitSize));
  ValueLine("Cost ", " %3d \n", e.Word(kOobUnitCost));
  if (!full) {
    ValueLine("Carry capacity", " %3d \n", e.Byte(kOobUnitCarry));
    // VisionItem leaves the line open, so the EW number lands on the vision row.
    VisionItem(e.Byte(kOobUnitVision));
    PrintAt(x + 150, gTextY, "EW%3d\n", e.Byte(kOobUnitEw));
  }
  DrawTypeArmourTall(x + 20, 330, entry);
}
