/*
 * Reads the editor's settings file into an EditorSettings value and the two global name tables;
 * readinifile then passes the colour and hints on to the running editor. Every table entry in the
 * ranges below is written on each read, with the placeholder text for a key the file lacks.
 */
#include "rosterwright/settings.h"

#include <algorithm>

#include "formats/ini_profile.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "rosterwright/editor_state.h"

EditorSettings ReadEditorSettings(const std::string& path) {
  const char* file = path.c_str();
  EditorSettings s;
  s.transparentColour =
      std::clamp(IniGetInt("Rosterwright", "TransparentColour", 240, file), 0, 255);
  if (IniGetInt("Rosterwright", "Hints", 1, file) == 1) {
    // Bounded so that the pause in milliseconds cannot overflow.
    const int units = std::clamp(IniGetInt("Rosterwright", "HintDelay", 1, file), 0, 1000000);
    // HintDelay counts half-seconds: 3 gives a pause of 1500 ms.
    s.hints = {true, units * 500};
  } else {
    s.hints = {false, 500};
  }
  // Nation keys start at obat1; entry 0 of gIniNationNames is not set here.
  for (int n = 1; n <= 99; ++n) {
    const std::string key = "obat" + std::to_string(n);
    gIniNationNames[n] = IniGetString("NationNames", key.c_str(), kNoIniFileName, file);
  }
  for (int n = 0; n <= 255; ++n) {
    const std::string key = "UnitClass" + std::to_string(n);
    gUnitClassNames[n] = IniGetString("UnitClassNames", key.c_str(), kNoIniFileName, file);
  }
  return s;
}

void readinifile() {
  const EditorSettings s = ReadEditorSettings(JoinWinPath(gExeDir, kEditorSettingsName));
  gTransparentColour = s.transparentColour;
  SetApplicationHints(s.hints);
}
