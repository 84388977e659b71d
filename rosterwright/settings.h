// The editor's settings file "RWHXM.ini" in its program folder: hints, the
// transparent colour, and the nation and unit class names every page and
// list shows. Read once at start-up, never written; every key has a default.
#pragma once
#include <string>

#include "rosterwright/hints.h"

inline constexpr char kEditorSettingsName[] = "RWHXM.ini";
inline constexpr char kNoIniFileName[] = "*NO INI FILE!*";

struct EditorSettings {
  int transparentColour = 240;  // 0..255
  HintSettings hints{true, 500};
};

// Reads the file at `path` (matched without regard to case) and fills
// gIniNationNames and gUnitClassNames. A missing file gives every default.
EditorSettings ReadEditorSettings(const std::string& path);
// Reads gExeDir's settings file and applies it: gTransparentColour, the
// application's hints and the name tables.
void readinifile();
