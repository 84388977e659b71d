/*
 * Shows a centred popup saying a part is not available, for a second or until a key or click.
 */
#include "flow/later_parts.h"

#include <cstdio>

#include "ui/panes.h"
#include "ui/text.h"
#include "ui/waits.h"
#include "platform/vfx.h"

void NotAvailableYet(const char* what) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  const int popup = OpenPopupPane(170 + dx, 220 + dy, 470 + dx, 240 + dy);
  if (popup < 0) return;
  VfxWipePane(gPane[popup], 15);
  // Printing goes to the current pane, so it is switched to the popup and put back afterwards.
  const int kept = gCurrentPane;
  gCurrentPane = popup;
  PrintCentred(1, 1, 298, 18, "%s is not available yet", what);
  gCurrentPane = kept;
  PresentScreen();
  DelayOrInput(1000);
  ClosePopupPane(popup);
}
