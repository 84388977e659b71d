#include "battle/suppression.h"

#include "core/units.h"

// stand-in: the full rule comes with suppression and message pauses
void AddSuppression(int16_t unit, int16_t amount) {
  if (unit < 0 || unit >= gUnitCount) return;
  UnitRecord& u = gUnit[unit];
  if (u.status >= STATUS_ABANDONED) return;
  int s = u.suppression + amount;
  if (s < 0) s = 0;
  if (s > 99) s = 99;
  u.suppression = static_cast<uint8_t>(s);
}

// stand-in: the full rule comes with suppression and message pauses
void SuppressIfReady(int16_t unit, int16_t amount) {
  if (unit < 0 || unit >= gUnitCount) return;
  if (gUnit[unit].status == STATUS_READY) AddSuppression(unit, amount);
}

// stand-in: the full rule comes with suppression and message pauses
void MessagePause() {}
