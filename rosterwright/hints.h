// Control hints (tool tips) of the whole application: on or off, and the
// pause before one shows. Every window and dialog of the editor follows
// the one setting.
#pragma once

struct HintSettings {
  bool on = true;
  int pauseMs = 3000;
};

// Applies the setting to the running application (yellow hints).
void SetApplicationHints(const HintSettings& hints);
HintSettings ApplicationHints();
