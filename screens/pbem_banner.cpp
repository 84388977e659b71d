/*
 * Shows the turn-file security banner in the message bar: a fixed line in basic mode, else each
 * player's load, quit and fail counts. The banner then holds for two seconds or until a key is
 * pressed.
 */
#include "screens/pbem_banner.h"

#include <string>

#include "formats/oob_texts.h"
#include "platform/vfx.h"
#include "save/pbem_verify.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/scenario.h"

// Each password is a character string; a non-empty first character marks it set.
bool IsEmailGame() { return gEmail.password[0][0] != 0 || gEmail.password[1][0] != 0; }

void PbemSecurityBanner(uint8_t wait) {
  if (!IsEmailGame()) return;
  constexpr int kMessageBar = 3;
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
  gTextBackground = -1;
  gCurrentPane = kMessageBar;
  if (gPBEMMode == kBasicPbemSecurity) {
    PrintAt(5, 5, "Basic PBEM Security Mode");
  } else {
    const std::string first = NationName(gScenario.nation[0]);
    const std::string second = NationName(gScenario.nation[1]);
    PrintAt(5, 5, "Player 1 (%s): Loads: %3.3d, Quits: %3.3d Fails: %3.3d", first.c_str(),
            gPbemWork.loads[0], gPbemWork.quits[0], gPbemWork.fails[0]);
    PrintAt(5, 25, "Player 2 (%s): : Loads: %3.3d, Quits: %3.3d Fails: %3.3d", second.c_str(),
            gPbemWork.loads[1], gPbemWork.quits[1], gPbemWork.fails[1]);
  }
  if (wait == 1) {
    PrintAt(320, 15, "Press any key to continue game...");
    PumpAndPresent();
    WaitForInput();
    // The key that ended the wait is dropped so the screen below does not act on it.
    gPendingKey = 0;
  } else {
    PumpAndPresent();
    Delay(2000);
  }
}
