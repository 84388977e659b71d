#include "ui/intro.h"

#include <cstdio>
#include <string>

#include "runtime/shell_state.h"
#include "formats/winpath.h"
#include "platform/jpeg_decode.h"
#include "platform/jpeg_window.h"
#include "platform/sal.h"

int gCutscenePlaying = 0;

namespace {

constexpr uint32_t kCutsceneLimitMs = 9999;
constexpr uint32_t kRedrawMs = 100;

int gCutsceneWindow = 0;

bool CreateCutsceneWindow(void*, const char* path, const JpegImage& picture) {
  char title[600];
  std::snprintf(title, sizeof title, "%s: %s", "Cutscene Player", path);
  gCutsceneWindow = PictureWindowOpen(title, picture);
  return gCutsceneWindow != 0;
}

void ReleaseCutscenePlayer() {
  PictureWindowClose(gCutsceneWindow);
  gCutsceneWindow = 0;
}

}  // namespace

void SkipCutscene() { gCutscenePlaying = 0; }

intptr_t CutsceneWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE))
    SkipCutscene();
  return SalDefaultWindowProc(window, message, wParam, lParam);
}

bool PlayCutscene(void* instance, const char* path) {
  if (!gComStarted || !path) return false;
  JpegImage picture;
  std::string error;
  if (!JpegDecodeFile(ResolvePath(path).c_str(), &picture, &error)) {
    // The game goes on without its intro; the reason is worth a line.
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  if (!CreateCutsceneWindow(instance, path, picture)) return false;

  // The intro plays before the game's window procedure is set: until then
  // the keys of the pump are the cutscene's, and afterwards the window's
  // own class procedure takes them again.
  SalSetWindowProc(CutsceneWindowProc);
  gCutscenePlaying = 1;
  uint32_t start = SalTickCount();
  uint32_t drawn = start;
  while (gCutscenePlaying) {
    uint32_t now = SalTickCount();
    if (now - start > kCutsceneLimitMs) {
      gCutscenePlaying = 0;
      break;
    }
    if (now - drawn >= kRedrawMs) {
      PictureWindowRefresh(gCutsceneWindow);
      drawn = now;
    }
    SalSleep(5);
    SalServeMessages();
  }
  SalSetWindowProc(nullptr);
  ReleaseCutscenePlayer();
  return true;
}
