#include "screens/unit_editor.h"

void UnitEditorScreen(int16_t) {
  // nothing shown yet
}
