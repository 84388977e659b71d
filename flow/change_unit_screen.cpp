#include "flow/change_unit_screen.h"

#include "flow/later_parts.h"

void ChangeUnitScreen(int16_t) { NotAvailableYet("The change unit menu"); }
