#include "battle/line_of_sight.h"

// stand-in: the full rule comes with line of sight and spotting
void UpdateSpotting(int16_t unit, int16_t mode, int16_t reaction) {
  (void)unit;
  (void)mode;
  (void)reaction;
}
