#include "world/unit_pictures.h"

// stand-in: the full rule comes with the battle screens
int16_t NationPicture(int nation, int kind) {
  (void)nation;
  (void)kind;
  return 0;
}

// stand-in: the full rule comes with the battle screens
void UpdateDdTanks() {
  // nothing to swap yet
}
