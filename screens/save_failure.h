// The one way a failed save is shown to the player, whatever was being
// saved (a game, a turn file, a map, a scenario, a campaign link) and
// whoever saved it (a save list, a quick or automatic save, an editor's
// exit): a box in the middle of the screen with what was not saved and the
// reason, which stays until the player dismisses it. A save that fails
// never looks like one that worked.
#pragma once

// `headline` says what was not saved ("Map NOT saved"); `reason` is why,
// and when null the reason the last SaveContainer or slot title write left
// in gContainerError. Waits for a key or a click, then closes the box and
// puts back what it covered: the screen under it is seen again as it was.
void ShowSaveFailure(const char* headline, const char* reason = nullptr);

// The box itself, for any failure the player must read before going on (a
// file that would not load as well): the headline, the reason wrapped below
// it and "Press a key to continue".
void ShowFailureBox(const char* headline, const char* reason);

// A question in the same box: `question` wrapped below the headline and
// "Y/N" under it, never cut. True when the answer is Y; any other key is
// no. What the box covered is put back.
bool AskInBox(const char* headline, const char* question);
