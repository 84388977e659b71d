// The SDL2 back end: a resizable window showing the 8-bit frame through the
// palette, scaled to the window with its shape kept; SDL's mouse, keyboard
// and quit events become the layer's input.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/cursor_file.h"
#include "platform/present_convert.h"
#include "platform/sal_backend.h"
#include "platform/sal_sdl_testing.h"

namespace {

// Taken off the usable display height in FullScreenArea.
constexpr int kTitleBarHeight = 23;
// The frame size until SetMode gives one, and the starting rectangle for the display-size queries.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// SDL keycodes below 128 are the characters the keys type, so most of them go through
// VirtualKeyForCharacter. The control keys in this range are mapped here by hand. A result of 0
// means PollInput sends no WM_KEYDOWN.
int VirtualKeyForSdlKey(SDL_Keycode key) {
  if (key >= 0 && key < 128) {
    switch (key) {
      case SDLK_RETURN: return VK_RETURN;
      case SDLK_ESCAPE: return VK_ESCAPE;
      case SDLK_BACKSPACE: return VK_BACK;
      case SDLK_TAB: return VK_TAB;
      case SDLK_DELETE: return VK_DELETE;
      default: return VirtualKeyForCharacter(key);
    }
  }
  // SDL's F1 to F12 codes run in one unbroken block, so an offset gives the key: F5 gives VK_F1 +
  // 4.
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + (key - SDLK_KP_1);  // VK_NUMPAD1..
  switch (key) {
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_INSERT: return 45;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    default: return 0;
  }
}

// The characters Windows sends for keys that SDL types no text for.
int CharacterForSdlKey(const SDL_Keysym& key) {
  // These keys produce no SDL_TEXTINPUT, so their characters come from here instead.
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: break;
  }
  // Ctrl with a letter gives the matching control character 1 to 26: Ctrl+C gives 'c' - 'a' + 1 =
  // 3. Printable keys return 0, so they are never sent twice alongside SDL_TEXTINPUT.
  if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z) return key.sym - SDLK_a + 1;
  return 0;
}

// Typed text arrives as UTF-8; the game takes single-byte characters, and
// everything up to 255 is the same in Latin-1 and the Windows code page
// for the letters a player types.
void SendText(const char* text) {
  // Decodes UTF-8 by hand. The lead byte gives the first payload bits and the number of
  // continuation bytes to follow.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t code;
    int extra;
    if (*p < 0x80) {
      code = *p;
      extra = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      code = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      code = *p & 0x0F;
      extra = 2;
    } else {
      code = *p & 0x07;
      extra = 3;
    }
    ++p;
    // Only continuation bytes are consumed. If one is missing, extra stays above 0 and the
    // character is dropped. Example: C3 A9 gives 3, then 3 << 6 | 0x29 = 233, which is sent.
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = code << 6 | (*p & 0x3F);
    // Control characters and DEL are left out because they arrive through CharacterForSdlKey. Code
    // points above 255 cannot fit one byte and are dropped.
    if (extra == 0 && code >= 32 && code <= 255 && code != 127) SalInputChar(static_cast<int>(code));
  }
}

SDL_Surface* SurfaceFor(const IconImage& image) {
  // The surface uses the icon's own pixel buffer, 4 bytes a pixel, so the image must outlive the
  // surface. Both callers free the surface before the image goes out of scope.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.argb.data()), image.width,
                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

class SdlBackend;
// The back end that the SalSdlPush test calls reach. The destructor clears it only if no later
// back end has taken its place.
SdlBackend* gRunning = nullptr;

class SdlBackend : public SalBackend, public DisplayBackend {
 public:
  SdlBackend() { gRunning = this; }
  ~SdlBackend() override {
    if (gRunning == this) gRunning = nullptr;
  }
  SDL_Window* window() const { return window_; }

  bool IsHeadless() const override { return false; }
  // Only Shift and Control are tracked, through SDL's modifier state; any other key reads as not
  // held.
  bool KeyHeld(int virtualKey) override {
    const SDL_Keymod mods = SDL_GetModState();
    switch (virtualKey) {
      case VK_SHIFT: return (mods & KMOD_SHIFT) != 0;
      case VK_CONTROL: return (mods & KMOD_CTRL) != 0;
      default: break;
    }
    return false;
  }

  bool Start() override { return true; }

  // The window opens at the frame size that SetMode last recorded, and fills the desktop unless
  // SetMode asked for a window. If the renderer fails, the window is destroyed as well, so window_
  // stays null and PushEvent refuses events.
  bool CreateMainWindow(const SalWindowClass& windowClass) override {
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!windowed_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(windowClass.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               frameWidth_, frameHeight_, flags);
    if (!window_) {
      SDL_Log("Cannot open the window: %s", SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      SDL_Log("Cannot draw in the window: %s", SDL_GetError());
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      return false;
    }
    IconImage icon;
    // The icon is optional: if it cannot be loaded, the window keeps SDL's default icon.
    if (LoadIconImage(windowClass.iconFile.c_str(), 32, &icon)) {
      if (SDL_Surface* surface = SurfaceFor(icon)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
      }
    }
    // Typed characters arrive only as SDL_TEXTINPUT while text input is on. The first Render
    // paints the window black before any frame exists.
    SDL_StartTextInput();
    Render();
    return true;
  }

  void PollInput() override {
    SDL_Event event;
    // Drains every pending event in one call.
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_MOUSEMOTION: {
          int x, y;
          ToFrame(event.motion.x, event.motion.y, &x, &y);
          SalInputMouseMove(x, y);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                             : event.button.button == SDL_BUTTON_RIGHT  ? 1
                             : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                        : -1;
          // Any other mouse button is ignored.
          if (button < 0) break;
          int x, y;
          ToFrame(event.button.x, event.button.y, &x, &y);
          // A double click is two presses: each reaches the game as a press.
          SalInputMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, x, y);
          break;
        }
        case SDL_KEYDOWN: {
          // Windows sends keys pressed with the left Alt as system keys,
          // which never reach the game's window procedure.
          if (event.key.keysym.mod & KMOD_LALT) break;
          const int virtualKey = VirtualKeyForSdlKey(event.key.keysym.sym);
          if (virtualKey) SalInputKeyDown(virtualKey);
          const int character = CharacterForSdlKey(event.key.keysym);
          // One key press may give both WM_KEYDOWN and WM_CHAR, in that order, as the script's
          // "key" event does.
          if (character) SalInputChar(character);
          break;
        }
        case SDL_TEXTINPUT:
          SendText(event.text.text);
          break;
        case SDL_WINDOWEVENT:
          // The window is otherwise redrawn only by Present, so the last frame is drawn again when
          // the window is uncovered or resized.
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Render();
          break;
        case SDL_QUIT:
          SalInputClose();
          break;
        default:
          break;
      }
    }
  }

  int MessageBox(const char* caption, const char* text, unsigned flags) override {
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    // Bits 0xF0 of the flags choose the icon, and bits 0xF choose the buttons.
    if ((flags & 0xF0) == MB_ICONERROR) kind = SDL_MESSAGEBOX_ERROR;
    if ((flags & 0xF0) == MB_ICONWARNING) kind = SDL_MESSAGEBOX_WARNING;
    if ((flags & 0xF) != MB_YESNO) {
      // If SDL cannot show the box, the text is still logged, and the answer is IDOK either way.
      if (SDL_ShowSimpleMessageBox(kind, caption ? caption : "", text ? text : "", window_) != 0)
        SDL_Log("%s: %s", caption ? caption : "", text ? text : "");
      return IDOK;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    const SDL_MessageBoxData data = {kind, window_, caption ? caption : "", text ? text : "", 2, buttons,
                                     nullptr};
    int answer = IDYES;
    // A yes/no box that cannot be shown gives its unattended default answer. Any answer other than
    // IDNO counts as yes.
    if (SDL_ShowMessageBox(&data, &answer) != 0) return SalUnattendedAnswer(flags);
    return answer == IDNO ? IDNO : IDYES;
  }

  void ScreenSize(int* width, int* height) override {
    SDL_Rect r{0, 0, kDefaultWidth, kDefaultHeight};
    // Asks about the display that holds the window, or display 0 before the window exists.
    SDL_GetDisplayBounds(DisplayIndex(), &r);
    *width = r.w;
    *height = r.h;
  }

  void FullScreenArea(int* width, int* height) override {
    SDL_Rect r{0, 0, kDefaultWidth, kDefaultHeight + kTitleBarHeight};
    // Usable bounds leave out the task bar, and the full bounds stand in when they cannot be read.
    // Example: usable 1920 by 1040 gives 1920 by 1017.
    if (SDL_GetDisplayUsableBounds(DisplayIndex(), &r) != 0) SDL_GetDisplayBounds(DisplayIndex(), &r);
    *width = r.w;
    *height = r.h - kTitleBarHeight;
  }

  void* MakeCursor(const IconImage* image) override {
    if (!image) return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    SDL_Surface* surface = SurfaceFor(*image);
    // Returns null if the image cannot be wrapped in a surface.
    if (!surface) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image->hotX, image->hotY);
    SDL_FreeSurface(surface);
    return cursor;
  }

  void FreeCursor(void* native) override {
    // If the cursor being freed is on screen, SDL is switched to its default cursor first, so it
    // never keeps a freed one.
    if (native == current_) {
      SDL_SetCursor(SDL_GetDefaultCursor());
      current_ = nullptr;
    }
    SDL_FreeCursor(static_cast<SDL_Cursor*>(native));
  }

  void ShowCursor(bool visible, void* native) override {
    // Hiding the cursor leaves current_ as it was.
    if (!visible) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    current_ = static_cast<SDL_Cursor*>(native);
    SDL_SetCursor(current_ ? current_ : SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
  }

  DisplayBackend* Display() override { return this; }

  void Shutdown() override {
    // Objects are destroyed texture first, then renderer, then window. Quitting video balances the
    // SDL_InitSubSystem call in MakeSdlBackend.
    SDL_StopTextInput();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // DisplayBackend
  void SetMode(int width, int height, bool windowed) override {
    // Sizes of zero or less are ignored. The size is recorded even before there is a window, so
    // CreateMainWindow opens at it.
    if (width <= 0 || height <= 0) return;
    frameWidth_ = width;
    frameHeight_ = height;
    windowed_ = windowed;
    if (!window_) return;
    if (windowed) {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, width, height);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    Render();
  }

  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    if (!renderer_ || !pixels || width <= 0 || height <= 0) return;
    // The streaming texture is made again only when the frame size changes.
    if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                   height);
      // On failure texture_ stays null, so the next Present tries again.
      if (!texture_) return;
      textureWidth_ = width;
      textureHeight_ = height;
    }
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0) return;
    // The 8-bit frame's source pitch is its width. It is converted through the palette into the
    // locked ARGB texture, and then drawn.
    ConvertFrameToArgb(pixels, width, height, width, palette, target, pitch);
    SDL_UnlockTexture(texture_);
    Render();
  }

 private:
  int DisplayIndex() const {
    const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    // A negative index signals an error and falls back to display 0.
    return index < 0 ? 0 : index;
  }

  // Maps window coordinates to frame pixels through the same FitFrame fit that Render uses. It
  // takes the texture's size once a frame has been shown, and the SetMode size before that.
  void ToFrame(int windowX, int windowY, int* x, int* y) const {
    int width = frameWidth_, height = frameHeight_;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
    const int frameWidth = texture_ ? textureWidth_ : frameWidth_;
    const int frameHeight = texture_ ? textureHeight_ : frameHeight_;
    OutputToFrame(windowX, windowY, FitFrame(frameWidth, frameHeight, width, height), frameWidth, frameHeight,
                  x, y);
  }

  // The frame is scaled into the fitted rectangle, and the rest of the output is cleared to black.
  void Render() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
      int width = 0, height = 0;
      SDL_GetRendererOutputSize(renderer_, &width, &height);
      const FitRect fit = FitFrame(textureWidth_, textureHeight_, width, height);
      const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
      SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* current_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  int frameWidth_ = kDefaultWidth, frameHeight_ = kDefaultHeight;
  bool windowed_ = true;
};

// Refuses events until the window exists. Each event is stamped with the current time, and true
// means SDL queued it.
bool PushEvent(SDL_Event* event) {
  if (!gRunning || !gRunning->window()) return false;
  event->common.timestamp = SDL_GetTicks();
  return SDL_PushEvent(event) == 1;
}

}  // namespace

// For tests: modifiers bit 1 is left Ctrl and bit 2 is left Alt, so a test can check that left-Alt
// keys are dropped. An optional text follows as SDL_TEXTINPUT, cut to SDL's buffer: ("a", "a", 0)
// gives WM_KEYDOWN 'A' and then WM_CHAR 'a'.
bool SalSdlPushKey(const char* keyName, const char* text, int modifiers) {
  const SDL_Keycode key = SDL_GetKeyFromName(keyName ? keyName : "");
  if (key == SDLK_UNKNOWN) return false;
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = static_cast<Uint16>(((modifiers & 1) ? KMOD_LCTRL : 0) | ((modifiers & 2) ? KMOD_LALT : 0));
  if (!PushEvent(&event)) return false;
  if (!text) return true;
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
  return PushEvent(&typed);
}

// The clicks count is stored, but PollInput ignores it: every press is a plain press.
bool SalSdlPushMouseButton(int button, bool down, int clicks, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = static_cast<Uint8>(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = static_cast<Uint8>(clicks);
  event.button.x = x;
  event.button.y = y;
  return PushEvent(&event);
}

bool SalSdlPushMouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return PushEvent(&event);
}

// PollInput turns SDL_QUIT into SalInputClose, as the window's close button does.
bool SalSdlPushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return PushEvent(&event);
}

// Here bit 1 is Shift and bit 2 is Ctrl, unlike SalSdlPushKey. The state set here is what KeyHeld
// reads.
bool SalSdlSetModifiers(int modifiers) {
  if (!gRunning) return false;
  int mods = KMOD_NONE;
  if (modifiers & 1) mods |= KMOD_LSHIFT;
  if (modifiers & 2) mods |= KMOD_LCTRL;
  SDL_SetModState(static_cast<SDL_Keymod>(mods));
  return true;
}

// True only when the window really took exactly the size asked for.
bool SalSdlResizeWindow(int width, int height) {
  if (!gRunning || !gRunning->window()) return false;
  SDL_SetWindowSize(gRunning->window(), width, height);
  int w = 0, h = 0;
  SDL_GetWindowSize(gRunning->window(), &w, &h);
  return w == width && h == height;
}

std::unique_ptr<SalBackend> MakeSdlBackend() {
  // Video is initialised before the back end is built, so a null result means no SDL display and
  // the caller must use another back end.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SDL_Log("SDL cannot open a display: %s", SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlBackend>();
}
