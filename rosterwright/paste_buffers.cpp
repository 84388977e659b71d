/*
 * Defines the three paste buffers, their transfer slots and the two single-paste options, and
 * builds the text of each buffer line for the paste dialog. InitPasteBuffers frees slots
 * 1..kPasteSlots, leaving slot 0 and every stored record untouched.
 */
#include "rosterwright/paste_buffers.h"

#include <cstdio>

#include "formats/oob_texts.h"

PasteBuffer<OobWeaponRecord> gWeaponPaste{};
PasteBuffer<OobUnitRecord> gUnitPaste{};
PasteBuffer<OobFormationRecord> gFormationPaste{};
WeaponPasteSlot gXferWeapon{};
UnitPasteSlot gXferUnit{};
FormationPasteSlot gXferFormation{};
bool gPasteArmourOnly = false;
bool gPasteAsTargetNation = false;

void InitPasteBuffers() {
  for (int n = 1; n <= kPasteSlots; ++n) {
    FreePasteSlot(gWeaponPaste[n]);
    FreePasteSlot(gUnitPaste[n]);
    FreePasteSlot(gFormationPaste[n]);
  }
}

std::string PasteBufferLine(int n, const char* name, bool inUse, int32_t sourceNation) {
  char number[16];
  // %.3d pads to three digits, so slot 5 gives "005: ".
  std::snprintf(number, sizeof number, "%.3d: ", n);
  std::string line = number;
  std::string shown = inUse ? std::string(name) : std::string("*Unused*");
  // Names of 16 characters or more are kept whole, so their line runs wider than the others.
  if (shown.size() < 16) shown.append(16 - shown.size(), ' ');
  line += shown;
  if (inUse) {
    char source[24];
    std::snprintf(source, sizeof source, " [%.2d] ", static_cast<int>(sourceNation));
    line += source;
  } else {
    line += " [..] ";
  }
  line += " ";
  // A source outside 1..99 has no nation name; keep a wide value from
  // wrapping onto one.
  const int16_t nation =
      sourceNation >= 1 && sourceNation <= 99 ? static_cast<int16_t>(sourceNation) : 0;
  line += inUse ? NationName(nation) : std::string("...");
  return line;
}
