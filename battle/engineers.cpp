#include "battle/engineers.h"

// stand-in: the full rule comes with mines, wire and dragon's teeth
void MinefieldEntry(int x, int y, int16_t unit) {
  (void)x;
  (void)y;
  (void)unit;
}
