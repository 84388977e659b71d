#include "screens/build_menu.h"

void BuildMenu() {
  // nothing shown yet
}
