#include "screens/objective_editor.h"

void ObjectiveEditorScreen() {
  // nothing shown yet
}
