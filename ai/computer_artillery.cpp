#include "ai/computer_artillery.h"

// stand-in: the full rule comes with the computer opponent's artillery
void ComputerBombardHex(int x, int y, int chance, int side) {
  (void)x;
  (void)y;
  (void)chance;
  (void)side;
}
