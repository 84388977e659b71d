// The formation of a name in a nation's order of battle that is in service
// at the battle date (gScenario's month and year); 0 when there is none.
#pragma once

#include <string>

#include "formats/oob.h"
#include "world/random.h"
#include "world/units.h"

namespace battletest {

inline int FormationInService(int nation, const std::string& name) {
  const uint8_t* image = LoadOobFile(nation);
  if (!image) return 0;
  for (int f = 1; f < kOobFormationEntries; ++f) {
    if (OobName({image, kOobFileSize}, kOobFormationName, f) != name) continue;
    const auto b = [&](size_t column) { return OobByte({image, kOobFileSize}, column, f); };
    if (InDateWindow(b(kOobFormationFromMonth), b(kOobFormationFromYear), b(kOobFormationToMonth),
                     b(kOobFormationToYear)))
      return f;
  }
  return 0;
}

}  // namespace battletest
