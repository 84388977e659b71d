#include "ui/waits.h"

#include "platform/sal.h"
#include "ui/panes.h"
#include "ui/toolkit.h"

void Delay(uint32_t milliseconds) {
  if (!gLiveDisplay) return;
  const uint32_t start = SalTickCount();
  while (SalTickCount() - start < milliseconds) {
    SalServeMessages();
    PollButtons(0);
    // Yield the processor between passes; a millisecond keeps input live.
    SalSleep(1);
  }
  RecordDelay(milliseconds);
}

void DelayOrInput(uint32_t milliseconds) {
  if (!gLiveDisplay) return;
  const uint32_t start = SalTickCount();
  ResetMouseButtons();
  gPendingKey = 0;
  while (gPendingKey == 0 && !gMouseLeft && !gMouseRight && SalTickCount() - start < milliseconds) {
    PollButtons(0);
    SalServeMessages();
    PresentScreen();
    SalSleep(5);
  }
  gPendingKey = 0;
}

void WaitForInput(const char* screen) {
  gPendingKey = 0;
  gMouseLeft = 0;
  gMouseRight = 0;
  do {
    WaitingForInput(screen);
    SalServeMessages();
    SalSleep(10);
    PresentScreen();
  } while (gPendingKey == 0 && !gMouseLeft && !gMouseRight);
  ResetMouseButtons();
  if (gClickHook) gClickHook();
}

int WaitForKeyLowered(const char* screen) {
  // A question is answered by its keys: a click, which has no button of the
  // question to choose, answers nothing (it used to read as "no"). It is
  // forgotten whole, so that the screen beneath does not take it either
  // once the question has gone.
  int key = 0;
  while (key == 0) {
    WaitForInput(screen);
    key = gPendingKey;
    gPendingKey = 0;
    gClickPending = 0;
  }
  if (key >= 'A' && key <= 'Z') key += 32;
  return key;
}
