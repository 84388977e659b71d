#include "battle/close_assault.h"

// stand-in: the full rule comes with close assault
void CloseAssault(int, int, int) {}
