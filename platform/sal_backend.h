// Inside the system layer: what a back end (SDL2 or headless) provides to
// the common part in sal.cpp, and the input calls through which a back end
// hands the common part its mouse, keyboard and close events. Only
// platform/ includes this.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/display.h"
#include "platform/sal.h"

struct IconImage;

class SalBackend {
 public:
  virtual ~SalBackend() = default;
  virtual bool IsHeadless() const = 0;
  // At SalStartup; false ends the start-up with a failure.
  virtual bool Start() = 0;
  virtual bool CreateMainWindow(const SalWindowClass& windowClass) = 0;
  // Hands every input event that is due to the SalInput calls below.
  virtual void PollInput() = 0;
  virtual int MessageBox(const char* caption, const char* text, unsigned flags) = 0;
  virtual void ScreenSize(int* width, int* height) = 0;
  // The part of the screen a window may use: no task bar, no title bar.
  virtual void FullScreenArea(int* width, int* height) = 0;
  // A native cursor for the image; null image asks for the system cross.
  // May return null (headless, or the display refused it).
  virtual void* MakeCursor(const IconImage* image) = 0;
  virtual void FreeCursor(void* native) = 0;
  // Hidden, or shown as native (the display's own arrow when null).
  virtual void ShowCursor(bool visible, void* native) = 0;
  virtual DisplayBackend* Display() = 0;
  // Whether the key with this virtual-key code is down at this moment.
  virtual bool KeyHeld(int virtualKey) = 0;
  virtual void Shutdown() = 0;
  // Whether input comes from a script (headless), and the time of its next
  // event still to play; false when none is left or there is no script.
  virtual bool PlaysScript() const { return false; }
  virtual bool NextScriptedEvent(uint32_t* time) const {
    (void)time;
    return false;
  }
};

// Null when SDL cannot open its video subsystem.
std::unique_ptr<SalBackend> MakeSdlBackend();
std::unique_ptr<SalBackend> MakeHeadlessBackend();

// The screen the headless back end pretends to have (SalSetHeadlessScreen).
void SalHeadlessScreenSize(int* width, int* height);
// What a message box answers when nobody can press a button: its default.
int SalUnattendedAnswer(unsigned flags);

// Input from a back end, turned into window messages for the main window.
// Positions are in frame pixels. button: 0 left, 1 right, 2 middle.
void SalInputMouseMove(int x, int y);
void SalInputMouseButton(int button, bool down, int x, int y);
void SalInputKeyDown(int virtualKey);
void SalInputChar(int character);
void SalInputClose();

// The virtual-key code of the key that types this character on a US
// keyboard without shift (letters either case), 0 when there is none.
int VirtualKeyForCharacter(int character);
