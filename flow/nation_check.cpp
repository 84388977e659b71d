/*
 * Checks whether each player's nation can buy forces: an order-of-battle file of the expected
 * size, and a formation in service at the scenario date. PlayersCanBuy collects every player's
 * reason into one popup notice.
 */
#include "flow/nation_check.h"

#include <cstring>
#include <span>

#include "flow/campaign_form.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

// True only for a nation from 1 to 99 whose file under game data/oobs has exactly the expected
// size.
bool HasOobFile(int nation) {
  if (nation < 1 || nation > 99) return false;
  const std::string path = "game data/oobs/" + OobFileName(nation);
  return DataFileSize(path.c_str()) == static_cast<int>(kOobFileSize);
}

// Empty when the nation can buy; otherwise the reason: no readable order of battle, or no
// formation of this nation with type 3 or below whose date window holds the scenario date.
std::string NothingToBuy(int nation) {
  const std::string name = NationName(static_cast<int16_t>(nation));
  // The buffer goes back to the nation it held: screens read it without
  // loading it again.
  const int16_t held = gOobBufferNation;
  std::string why;
  if (!LoadOobFile(nation)) {
    why = name + " has no order of battle (" +
          (gOobLoadError[0] ? std::string(gOobLoadError) : OobFileName(nation) + " cannot be read") + ").";
  } else {
    const std::span<const uint8_t> image{gOobBuffer, kOobFileSize};
    bool any = false;
    // Row 0 is skipped, and the scan stops at the first formation in service.
    for (int f = 1; f < kOobFormationEntries && !any; ++f) {
      const auto b = [&](size_t column) { return OobByte(image, column, f); };
      if (b(kOobFormationNation) != nation || b(kOobFormationType) > 3) continue;
      any = InDateWindow(b(kOobFormationFromMonth), b(kOobFormationFromYear), b(kOobFormationToMonth),
                         b(kOobFormationToYear));
    }
    if (!any) why = name + " has no forces in service in " + CampaignDateText(gScenario.month, gScenario.year) + ".";
  }
  // Reloads only when a nation was held and the buffer now holds another one.
  if (held >= 0 && held != gOobBufferNation) LoadOobFile(held);
  return why;
}

// Checks every player, so one notice lists them all as "Player N: reason" lines, with the advice
// after them.
bool PlayersCanBuy(std::span<const int> nations, const char* advice) {
  std::string why;
  for (size_t p = 0; p < nations.size(); ++p) {
    const std::string reason = NothingToBuy(nations[p]);
    if (!reason.empty()) why += "Player " + std::to_string(p + 1) + ": " + reason + "\n";
  }
  if (why.empty()) return true;
  ShowSetupNotice(why + advice);
  return false;
}

void ShowSetupNotice(const std::string& text) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  int lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  // For example, two reason lines plus one advice line count 3 lines, giving 16 + 36 + 12 = 64.
  const int height = 16 + 12 * lines + 12;
  const int popup = OpenPopupPane(100 + dx, 200 + dy, 540 + dx, 200 + dy + height);
  if (popup < 0) return;
  VfxWipePane(gPane[popup], 12);
  const int kept = gCurrentPane;
  gCurrentPane = popup;
  SetMessageInk(11);
  size_t start = 0;
  for (int line = 0; start <= text.size(); ++line) {
    const size_t end = text.find('\n', start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    PrintCentred(0, 8 + 12 * line, 440, 20 + 12 * line, "%s", part.c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  PrintCentred(0, height - 16, 440, height - 4, "%s", "(press a key)");
  SetMessageInk(10);
  gCurrentPane = kept;
  PresentScreen();
  ResetMouseButtons();
  // The pending key is cleared before and after the wait, so an earlier key cannot skip the notice
  // and the dismissing key does not reach the caller.
  gPendingKey = 0;
  WaitForInput();
  gPendingKey = 0;
  ResetMouseButtons();
  ClosePopupPane(popup);
}
