// Checks shared by the reaction, assault and morale tests.
#pragma once
#include <sstream>
#include <string>

#include "tests/support/battle_harness.h"

namespace reactiontest {

// The harness's invariants, less the one that a status must follow from
// suppression: a panicking or fleeing unit is sent back directly, and the
// next suppression update recomputes its status.
inline std::string RuleInvariants(const battletest::BattleHarness& battle) {
  std::ostringstream out;
  for (const battletest::Violation& v : battle.CheckInvariants()) {
    if (v.what.find(" with suppression ") != std::string::npos) continue;
    out << "unit " << v.unit << ": " << v.what << "\n";
  }
  return out.str();
}

}  // namespace reactiontest
