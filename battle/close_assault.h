// Close assault between adjacent units.
#pragma once

void CloseAssault(int attacker, int defender, int noFallbackFire);
