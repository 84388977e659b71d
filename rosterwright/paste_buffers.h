// Paste buffers: three buffers of 999 slots (weapons, units, formations)
// that live for the whole run, so records travel between files.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "formats/oob.h"

inline constexpr int kPasteSlots = 999;
// Source nation of a slot emptied at start-up or by Clear.
inline constexpr int32_t kPasteNoSource = 100;

template <typename Record>
struct PasteSlot {
  Record record;
  int32_t sourceNation;  // 1..99 the file copied from, 99 also a text file, 100 emptied
  uint8_t inUse;         // 0 free, 1 in use
};
using WeaponPasteSlot = PasteSlot<OobWeaponRecord>;
using UnitPasteSlot = PasteSlot<OobUnitRecord>;
using FormationPasteSlot = PasteSlot<OobFormationRecord>;

// Indexed by slot number; index 0 is unused.
template <typename Record>
using PasteBuffer = std::array<PasteSlot<Record>, kPasteSlots + 1>;
extern PasteBuffer<OobWeaponRecord> gWeaponPaste;
extern PasteBuffer<OobUnitRecord> gUnitPaste;
extern PasteBuffer<OobFormationRecord> gFormationPaste;

// What a page hands to the paste dialog and gets back from it.
extern WeaponPasteSlot gXferWeapon;
extern UnitPasteSlot gXferUnit;
extern FormationPasteSlot gXferFormation;

// Options of single pastes, kept for the page's paste command.
extern bool gPasteArmourOnly;
extern bool gPasteAsTargetNation;

// Every slot of the three buffers free, source nation 100; the records the
// slots hold stay.
void InitPasteBuffers();

// Emptying a slot touches only its flag and source nation.
template <typename Record>
void FreePasteSlot(PasteSlot<Record>& slot) {
  slot.inUse = 0;
  slot.sourceNation = kPasteNoSource;
}

// The list line of slot n: "005: " + name or "*Unused*" padded to 16, then
// " [12] " or " [..] ", a blank, and the source nation's name or "...".
std::string PasteBufferLine(int n, const char* name, bool inUse, int32_t sourceNation);
