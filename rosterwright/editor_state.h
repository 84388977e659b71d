// State the editor's main window shares with its pages, dialogs and
// commands: what is loaded, which record each page shows, and the folders
// the editor works in.
#pragma once
#include <cstdint>
#include <string>

// gCurrentPage: the page in front.
enum EditorPage : int {
  kPageWeapons = 1,
  kPageUnits = 2,
  kPageFormations = 3,
  kPageLoadSave = 4,
  kPageInfo = 5,
};

extern bool gObatLoaded;
extern int16_t gCurrentNation;  // 1..99, the number of the loaded file
extern int gCurrentPage;
extern int16_t gCurrentWeapon;     // 1..249
extern int16_t gCurrentUnit;       // 1..999
extern int16_t gCurrentFormation;  // 1..999
// Type of the formation on the Formations page as last shown or picked.
extern int gCurrentFormationType;
// Palette index drawn as transparent in unit icons, 0..255.
extern int32_t gTransparentColour;

// Folders, each a native path. gExeDir ends with a separator; the others
// do not. gOobsDir follows the folder list of the Load/Save page.
extern std::string gExeDir;
extern std::string gGameDir;
extern std::string gOobsDir;
extern std::string gGraphicsDir;
extern std::string gPicturesDir;

// The real folder of the running program (links followed), with a
// trailing separator.
std::string ProgramFolderOf(const std::string& programPath);
// The game folder for a current folder: the part in front of the first
// folder named "rosterwright" (in any case), so the editor finds its data
// whether it starts in the game folder or in its own folder below it; the
// current folder itself when no such folder is on the path.
std::string GameFolderOf(const std::string& currentFolder);
// Sets gGameDir and the three data folders below it, each name matched
// without regard to case.
void SetDataFolders(const std::string& gameFolder);
