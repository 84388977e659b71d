#include "flow/scenario_editor.h"

#include "flow/later_parts.h"

void ScenarioEditorSetup() { NotAvailableYet("The scenario editor"); }
