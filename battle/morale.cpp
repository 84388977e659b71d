#include "battle/morale.h"

// stand-in: the full rule comes with morale
void RecoverSuppression(int) {}
// stand-in: the full rule comes with morale
void SurrenderCheck(int) {}
// stand-in: the full rule comes with morale
void RetreatAndRout(int) {}
