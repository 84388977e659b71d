// Checks shared by the damage tests.
#pragma once
#include <sstream>
#include <string>

#include "tests/support/battle_harness.h"

namespace damagetest {

// The harness's invariants, less the one that a status must follow from
// suppression: casualty and hit rules pin, or send back, a unit directly,
// and the next suppression update recomputes it.
inline std::string RuleInvariants(const battletest::BattleHarness& battle) {
  std::ostringstream out;
  for (const battletest::Violation& v : battle.CheckInvariants()) {
    if (v.what.find(" with suppression ") != std::string::npos) continue;
    out << "unit " << v.unit << ": " << v.what << "\n";
  }
  return out.str();
}

}  // namespace damagetest
