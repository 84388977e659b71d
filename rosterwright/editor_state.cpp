/*
 * Defines the editor's shared globals with their starting values and works out the folders it
 * uses. ProgramFolderOf and GameFolderOf turn the program path and the current folder into a game
 * folder. SetDataFolders then derives the three data folders from that game folder.
 */
#include "rosterwright/editor_state.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "formats/winpath.h"

namespace fs = std::filesystem;

bool gObatLoaded = false;
int16_t gCurrentNation = 0;
int gCurrentPage = kPageLoadSave;
int16_t gCurrentWeapon = 1;
int16_t gCurrentUnit = 1;
int16_t gCurrentFormation = 1;
int gCurrentFormationType = 0;
int32_t gTransparentColour = 240;

std::string gExeDir;
std::string gGameDir;
std::string gOobsDir;
std::string gGraphicsDir;
std::string gPicturesDir;

namespace {

bool IsEditorFolderName(const std::string& name) {
  static const char kName[] = "rosterwright";
  // The length is checked first, then each character is lowered and compared. So "RosterWright"
  // matches and "rosterwright2" does not.
  if (name.size() != sizeof kName - 1) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != kName[i]) return false;
  }
  return true;
}

}  // namespace

std::string ProgramFolderOf(const std::string& programPath) {
  std::error_code ec;
  fs::path real = fs::canonical(programPath, ec);
  // When links cannot be resolved (for example, the path does not exist), the absolute path is
  // used unresolved.
  if (ec) real = fs::absolute(programPath, ec);
  std::string folder = real.parent_path().string();
  // Example: "/opt/rw/editor" gives "/opt/rw/". A root parent "/" already ends with a separator
  // and is kept as is.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string GameFolderOf(const std::string& currentFolder) {
  const fs::path current(currentFolder);
  fs::path game;
  for (const fs::path& part : current) {
    // Example: "/games/hex/rosterwright/bin" gives "/games/hex". When the name is the very first
    // part, nothing lies in front of it, and the current folder is returned.
    if (IsEditorFolderName(part.string())) return game.empty() ? currentFolder : game.string();
    game /= part;
  }
  return currentFolder;
}

void SetDataFolders(const std::string& gameFolder) {
  gGameDir = gameFolder;
  gPicturesDir = ResolvePath(JoinWinPath(gameFolder, "game data\\pictures"));
  gGraphicsDir = ResolvePath(JoinWinPath(gameFolder, "game data\\graphics"));
  gOobsDir = ResolvePath(JoinWinPath(gameFolder, "game data\\oobs"));
}
