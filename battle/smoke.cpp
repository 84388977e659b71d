#include "battle/smoke.h"

#include "mapgen/map_data.h"

// stand-in: the full rule comes with smoke
void AddSmoke(int x, int y, int amount) {
  if (!InMapStorage(x, y) || amount <= 0) return;
  HexRecord& hex = gBlock[x][y];
  if (hex.smoke > 100) return;  // a burning hex keeps its fire
  const int total = hex.smoke + amount;
  hex.smoke = static_cast<uint8_t>(total > 100 ? 100 : total);
}

// stand-in: the full rule comes with smoke
void FireSmoke(int, int, int, int) {}

// stand-in: the full rule comes with smoke
void FireAtHex(int, int, int, int) {}

// stand-in: the full rule comes with smoke
void SmokeTowardsEnemy(int16_t unit, int16_t enemy) {
  (void)unit;
  (void)enemy;
}

// stand-in: the full rule comes with smoke
void FireSmokeDischargers(int16_t unit) { (void)unit; }
