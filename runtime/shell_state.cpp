/*
 * Defines the shell's globals and keeps the start's report of stopped file changes as a text and a
 * LeftBehind record. The text setter clears the record. The record setter stores the record and
 * derives the text from it with DescribeLeftBehind, so the text always matches the last record
 * given, or else the record is empty.
 */
#include "runtime/shell_state.h"

#include <utility>

char gGameFolder[260];
uint8_t gComStarted = 0;
int gFullScreenAreaWidth = 0, gFullScreenAreaHeight = 0;
int gFrameWidth = 0;
int gRequestedWidth = 640, gRequestedHeight = 480;
int gMainWindow = 0;
SalCursor gCursorArrow = 0, gCursorGunsight = 0, gCursorHourglass = 0;
uintptr_t gIdleTimer = 0;
int gSystemLayerDown = 0;

namespace {

std::string gStoppedChangesFound;
LeftBehind gStoppedChangesLeftBehind;

}  // namespace

const std::string& StoppedChangesFound() { return gStoppedChangesFound; }

void SetStoppedChangesFound(std::string text) {
  gStoppedChangesFound = std::move(text);
  gStoppedChangesLeftBehind = LeftBehind{};
}

void SetStoppedChangesFound(const LeftBehind& found) {
  gStoppedChangesFound = DescribeLeftBehind(found);
  gStoppedChangesLeftBehind = found;
}

const LeftBehind& StoppedChangesLeftBehind() { return gStoppedChangesLeftBehind; }
