#include "battle/smoke.h"

// stand-in: the full rule comes with smoke
void AddSmoke(int, int, int) {}

// stand-in: the full rule comes with smoke
void FireSmoke(int, int, int, int) {}

// stand-in: the full rule comes with smoke
void FireAtHex(int, int, int, int) {}
