/*
 * Keeps each unit's suppression and the status that follows from it. AddSuppression adds an
 * amount, may halve it on morale draws, clamps the total to 0..99 and maps it to Routed,
 * Retreating, Pinned or Ready through thresholds that grow with morale. SuppressIfReady passes
 * only Ready units on to it, and both skip any unit that Affected rejects. The two pauses pace
 * battle messages from the message-delay preference.
 */
#include "battle/suppression.h"

#include "world/class_tables.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/settings.h"
#include "world/units.h"

namespace {

constexpr uint8_t kGliderClass = 47;

bool Affected(int16_t unit) {
  if (!InUnitRange(unit)) return false;
  const UnitRecord& u = gUnit[unit];
  return u.status < STATUS_ABANDONED && u.reinforceTurn == 0;
}

}  // namespace

void AddSuppression(int16_t unit, int16_t amount) {
  if (!Affected(unit)) return;
  UnitRecord& u = gUnit[unit];
  const bool had = u.suppression > 0;
  if (ClassIsFixedWing(u.unitClass)) {
    // Fixed-wing aircraft never build suppression: a shaken one keeps 1, an unshaken one keeps 0,
    // and its status is left as it was.
    u.suppression = had ? 1 : 0;
    RecordEvent(REC_UNIT, {unit});
    return;
  }
  const int morale = u.morale;
  int a = amount;
  // The draw comes first whatever the amount: the sequence of draws is part
  // of the rule.
  if (RandomBelow(300) < morale && a > 1 && a < 99 && u.status <= STATUS_RETREATING) a /= 2;
  if (u.status == STATUS_PINNED && (a == 2 || a == 3) && RandomBelow(100) <= morale) a /= 2;

  int s = u.suppression + a;
  // Recovery never clears a shaken unit in one call: a total at or below 0 becomes 1 if the unit
  // had any suppression, so 5 with amount -10 ends at 1.
  if (s <= 0) s = had ? 1 : 0;
  if (s > 99) s = 99;

  uint8_t status = STATUS_READY;
  if (u.unitClass != kGliderClass) {
    // Thresholds scale with morale; at morale 60 the unit routs above 30, retreats above 19 and is
    // pinned above 6, so a total of 20 gives Retreating.
    if (s > (5 * morale + 5) / 10) {
      status = STATUS_ROUTED;
    } else if (s > (3 * morale + 10) / 10) {
      status = STATUS_RETREATING;
    } else if (s > (morale + 5) / 10) {
      status = STATUS_PINNED;
      // Pinned men on foot go to ground where they are; vehicles, aircraft
      // and horses keep the distance they covered.
      if (!u.motorised && !u.aircraft && !ClassIn(u.unitClass, {3, 49, 150, 187, 188})) u.hexesMoved = 0;
    }
  }
  // With the morale preference off every unit stays Ready and its rally state is cleared, but the
  // suppression total is still stored.
  if (gPref[PREF_MORALE] == 0) {
    status = STATUS_READY;
    u.rallyState = 0;
  }
  u.status = status;
  u.suppression = static_cast<uint8_t>(s);
  RecordEvent(REC_UNIT, {unit});
}

void SuppressIfReady(int16_t unit, int16_t amount) {
  if (!Affected(unit)) return;
  if (gUnit[unit].status == STATUS_READY) AddSuppression(unit, amount);
}

void MessagePause() {
  int t = 500;
  switch (gPref[PREF_DELAY]) {
    case 0: t = 250; break;
    case 1: t = 500; break;
    case 2: t = 750; break;
    case 3: t = 1000; break;
    case 4: t = 1250; break;
    default: break;
  }
  t += gDelayAdjust;
  // The floor holds whatever the adjustment is; preference 0 with an adjustment of -300 gives -50,
  // which waits 20.
  if (t < 20) t = 20;
  Delay(static_cast<uint32_t>(t));
}

void InterruptiblePause(int16_t n) {
  // Preference 0 waits a single step whatever n is; n 3 at preference 2 waits 7 steps.
  const uint16_t steps = static_cast<uint16_t>(n * gPref[PREF_DELAY] + 1);
  DelayOrInput(steps);
}
