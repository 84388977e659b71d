#include "battle/casualties.h"

// stand-in: the full rule comes with casualties
void InflictCasualties(int16_t target, int16_t strength, int16_t kill, int16_t hits, int16_t firer) {
  (void)target;
  (void)strength;
  (void)kill;
  (void)hits;
  (void)firer;
}

// stand-in: the full rule comes with casualties
void ShockNearbyFriends(int16_t unit) { (void)unit; }
