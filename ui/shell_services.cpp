/*
 * Thin wrappers over the system layer for an error box, the mouse cursor and re-applying the
 * system options.
 */
#include "ui/shell_services.h"

#include "platform/sal.h"
#include "runtime/shell_state.h"
#include "ui/colour_cycle.h"

void ShowErrorBox(const char* caption, const char* text) {
  const bool wasCycling = gColourCycling != 0;
  if (wasCycling) DisableColourCycling();
  SalMessageBox(caption, text, MB_OK | MB_ICONERROR);
  if (wasCycling) EnableColourCycling();
}

void SetMouseCursor(int kind) {
  switch (kind) {
    case 0: SalSetCursor(gCursorArrow); break;
    case 1: SalSetCursor(gCursorGunsight); break;
    case 2: SalSetCursor(gCursorHourglass); break;
    default: break;
  }
}

void ApplySystemOptions() { SalApplyOptions(); }
