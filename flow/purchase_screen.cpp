#include "flow/purchase_screen.h"

#include "flow/later_parts.h"

bool PurchaseScreen(int16_t) {
  NotAvailableYet("The purchase screen");
  return true;
}
