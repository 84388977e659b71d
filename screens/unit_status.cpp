/*
 * Builds the status text that unit read-outs print, in one shared 130-character buffer, and shows
 * one-line unit messages. Each text function clears the buffer and picks a word from the unit's
 * status, carriage and motor flags. It then adds extras through Append, which writes after the
 * text already there and stops once the buffer is full.
 */
#include "screens/unit_status.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle/suppression.h"
#include "platform/vfx.h"
#include "runtime/resources.h"
#include "screens/unit_info_panel.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/scenario.h"
#include "world/units.h"

const char* const gStatusWords[10] = {"Ready",       "Pinned",    "Retreating",        "Routed",
                                      "Abandoned",   "Destroyed", "Destroyed-Burning", "Buttoned",
                                      "Immobilised", "Passenger"};

namespace {

constexpr int kStatusTextSize = 130;
char gStatusText[kStatusTextSize];

constexpr uint8_t kAreaSamClass = 16;
constexpr uint8_t kAmmoCarrierClass = 56;

void Append(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Append(const char* format, ...) {
  const size_t used = std::strlen(gStatusText);
  // Once 129 characters are in use nothing more is added; otherwise vsnprintf cuts the addition to
  // the space left.
  if (used + 1 >= sizeof gStatusText) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(gStatusText + used, sizeof gStatusText - used, format, args);
  va_end(args);
}

const char* StatusWord(int status) {
  // Statuses outside 0..6 print as ?.
  return status >= 0 && status <= 6 ? gStatusWords[status] : "?";
}

}  // namespace

const char* UnitStatusText(int unit, int withSpeed) {
  gStatusText[0] = 0;
  if (unit < 0 || unit >= kMaxUnits) return gStatusText;
  UnitRecord& u = gUnit[unit];
  const int status = u.status;
  // The checks run in order. A carried unit is always Passenger, and a pinned motorised one is
  // Buttoned. The plain status word covers any unit that is retreating or worse, has no motor, or
  // can move on land or water.
  if (u.carriedBy >= 0) {
    Append("%s", gStatusWords[9]);
  } else if (status == STATUS_PINNED && u.motorised) {
    Append("%s", gStatusWords[7]);
  } else if (status >= STATUS_RETREATING || !u.motorised || u.speed != 0 || u.swim != 0) {
    Append("%s", StatusWord(status));
  } else {
    // A Ready vehicle that can move neither on land nor in water. The two
    // classes that are built without a motor stay Ready unless their type
    // could move once.
    bool immobilised = true;
    if (u.unitClass == kAreaSamClass || u.unitClass == kAmmoCarrierClass) {
      const int slot = u.typeSlot;
      // For these two classes, Immobilised needs a valid type slot whose type has a nonzero speed.
      immobilised = slot >= 0 && slot < kTypeSlotCount && gTypeSlots[slot].speed != 0;
    }
    if (immobilised) {
      Append("%s", gStatusWords[8]);
      u.hexesMoved = 0;
    } else {
      Append("%s", gStatusWords[0]);
    }
  }
  if (u.dugIn == 1 && u.carriedBy < 0 && status < STATUS_DESTROYED && u.offMap == 0)
    Append(",Dug In");
  if (u.auxiliary != 0 && (gEditorMode == 1 || gScenario.turn == 0))
    Append(u.auxiliary == 1 ? " [Aux]" : " [Fix]");
  if (u.reinforceTurn != 0) {
    if (gEditorMode == 1) {
      Append(",Reinforce turn %d at %d:%d %d%%", u.reinforceTurn, u.arrivalX, u.arrivalY,
             u.arrivalChance);
    } else {
      // Outside the editor this replaces all the text so far with "Reinforce N "; only the speed
      // can still follow it.
      std::snprintf(gStatusText, sizeof gStatusText, "Reinforce %d ", u.reinforceTurn);
    }
  }
  if (withSpeed == 1 && u.hexesMoved != 0)
    Append(", moving at %d mph", (u.hexesMoved * 9800 + 2640) / 5280);
  return gStatusText;
}

const char* UnitStatusWord(int16_t unit, uint8_t mark) {
  gStatusText[0] = 0;
  if (unit < 0 || unit >= kMaxUnits) return gStatusText;
  UnitRecord& u = gUnit[unit];
  const int status = u.status;
  if (u.carriedBy >= 0) {
    Append("%s", gStatusWords[9]);
  } else if (status == STATUS_PINNED && u.motorised) {
    Append("%s", gStatusWords[7]);
  } else if (status < STATUS_RETREATING && u.motorised && u.speed == 0 && u.swim == 0) {
    Append("%s", gStatusWords[8]);
    u.hexesMoved = 0;
  } else {
    Append("%s", StatusWord(status));
  }
  // %.2d pads to two digits, so turn 5 reads ,R[05]; a turn of zero or below adds nothing.
  if (mark == 1 && u.reinforceTurn > 0) Append(",R[%.2d]", u.reinforceTurn);
  return gStatusText;
}

uint8_t IsSkiClass(int16_t unit) {
  if (unit < 0 || unit >= kMaxUnits) return 0;
  const int c = gUnit[unit].unitClass;
  return c >= 162 && c <= 169 ? 1 : 0;
}

void UnitMessage(int unit, const char* format, ...) {
  char text[504];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  constexpr int kMessageBar = 3;
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
  gCurrentPane = kMessageBar;
  PrintAt(16, 12, "%s", text);
  PumpAndPresent();
  MessagePause();
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
  UnitInfoPanel(unit, 1);
}
