// Runs game screens headless for tests. The harness lays out the standard
// 640 x 480 panes, gives the text routines a small font and colour tables,
// and stands in for the display: every presented frame is kept (and can be
// saved as a PNG) and is the moment the scripted "player" acts.
//
// Input goes through the same globals the window procedure writes: a mouse
// move sets gMouseX/gMouseY, a button press calls OnMouseButton, a key sets
// gPendingKey (arrow keys also raise their scroll counter). Scripted steps
// run one per presented frame, each once the previous key or click has been
// taken; waits run on the virtual clock, so a test takes no real time.
//
// A screen still running long after its script has ended is fed Escape on
// every frame so the test ends; GaveUp() then reports it.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/vfx.h"

namespace screentest {

struct PrintedText {
  int pane;  // index into gPane, -1 for a pane of no slot
  int x, y;
  std::string text;
};

class ScreenHarness : public DisplayBackend {
 public:
  ScreenHarness();
  ~ScreenHarness() override;
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  // Back to the state a new harness starts from (system layer, toolkit,
  // panes, blank windows, palette, text tables and font, no script, nothing
  // printed or presented), keeping the three screen windows' pixel buffers:
  // making them anew is what costs a harness its time, so a table of many
  // cases resets instead of building a harness per case.
  void Reset();

  // The harness's font: line height 10; "W" 8 pixels wide, "i" and "." 2,
  // every other character 6. Glyph pixels use value 9 (the ink).
  static constexpr int kLineHeight = 10;
  static constexpr int kWideWidth = 8;
  static constexpr int kNarrowWidth = 2;
  static constexpr int kGlyphWidth = 6;
  const void* font() const { return font_.data(); }

  // Input at once, between screen passes. Coordinates are window pixels.
  void MoveMouse(int x, int y);
  void Click(int x, int y);
  void RightClick(int x, int y);
  void Key(int key);         // a character (WM_CHAR)
  void VirtualKey(int key);  // a key press (WM_KEYDOWN): arrows raise a scroll counter
  // Through the centre of the first button with that id in the active
  // menus; false when there is none.
  bool MoveToButton(int id);
  bool ClickButton(int id);

  // Scripted input for a screen that runs its own loop.
  ScreenHarness& ThenMove(int x, int y);
  ScreenHarness& ThenMoveToButton(int id);
  ScreenHarness& ThenClick(int x, int y);
  ScreenHarness& ThenRightClick(int x, int y);
  // Runs the code at that frame, for input that depends on what the screen
  // did before it (a click on a hex wherever the view has moved).
  ScreenHarness& ThenCall(std::function<void()> step);
  ScreenHarness& ThenClickButton(int id);
  ScreenHarness& ThenKey(int key);
  ScreenHarness& ThenType(std::string_view text);  // one key per character
  ScreenHarness& ThenVirtualKey(int key);
  bool ScriptDone() const { return script_.empty(); }
  bool GaveUp() const { return gaveUp_; }
  // For a screen that Escape does not leave: the keys fed in turn instead.
  void SetGiveUpKeys(std::string keys) { giveUpKeys_ = std::move(keys); }
  // Steps that named a button that was not there.
  const std::vector<std::string>& Errors() const { return errors_; }

  int FramesPresented() const { return frames_; }

  // Text drawn through the text primitive since the start or the last clear.
  const std::vector<PrintedText>& Printed() const { return printed_; }
  bool PrintedContains(std::string_view text) const;
  void ClearPrinted() { printed_.clear(); }

  // Pixel of the drawing window.
  int PixelAt(int x, int y) const;
  // Saves the last presented frame (the drawing window when none was
  // presented) below the artefacts folder; returns its path, empty on failure.
  std::filesystem::path SaveFrame(const std::string& fileName) const;

  // DisplayBackend
  void SetMode(int width, int height, bool windowed) override;
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override;

 private:
  enum class Kind { kMove, kMoveToButton, kClick, kRightClick, kCall, kClickButton, kKey, kVirtualKey };
  struct Step {
    Kind kind;
    int a, b;
  };
  // Takes over the display, the palette, the text tables, the font and the
  // text capture, as every new or reset harness does.
  void Attach();
  void RunStep(const Step& step);
  bool ButtonCentre(int id, int* x, int* y) const;
  static void CaptureText(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text);

  std::vector<uint8_t> font_;
  std::deque<Step> script_;
  std::vector<std::string> errors_;
  std::vector<PrintedText> printed_;
  std::vector<uint8_t> frame_;
  uint8_t framePalette_[768] = {};
  int frameWidth_ = 0, frameHeight_ = 0;
  int frames_ = 0;
  int stalled_ = 0;
  int idle_ = 0;
  bool gaveUp_ = false;
  std::string giveUpKeys_;
  std::vector<std::function<void()>> calls_;
  size_t giveUpNext_ = 0;
  const void* keptFont_ = nullptr;
};

// The standard screen (640 wide: 640 x 480) or the large one (1024 x 768)
// requested, its panes laid out and made.
void UseScreenSize(int width);

}  // namespace screentest
