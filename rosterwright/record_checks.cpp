// What a commit checks before it stores a unit or a formation.
#include "rosterwright/main_window.h"

// The weapon rules of a unit's four slots are not enforced yet: every unit
// may be stored.
bool TSDIAppForm::UnitWeaponsAllowed() { return true; }
