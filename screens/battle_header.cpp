#include "screens/battle_header.h"

#include "runtime/resources.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/scenario.h"

void DrawBattleHeader() {
  SetFont(gTqFont4);
  SetMessageInk(13);
  const int16_t background = gTextBackground;
  gCurrentPane = 3;
  if (gEditorMode == 1) {
    char name[sizeof gScenario.locationName];
    for (size_t i = 0; i < sizeof name; ++i) name[i] = gScenario.locationName[i];
    name[sizeof name - 1] = 0;
    PrintAt(2, 24, "Location: %.30s", name);
  } else {
    // An ended battle counts one turn past its length (99 once it is over
    // by a side's choice); the review of its map shows the last turn there
    // was, never one beyond the length.
    int turn = gScenario.turn;
    if (gScenario.gameLength > 0 && turn > gScenario.gameLength) turn = gScenario.gameLength;
    PrintAt(450, 4, " Turn %d ", turn);
  }
  PrintAt(450, 14, " Visibility %d ", gScenario.visibility);
  PrintAt(450, 24, " Length %d ", gScenario.gameLength);
  gTextBackground = background;
  SetMessageInk(10);
}
