/*
 * Builds the paths of a scenario slot's files from the path SavePath gives, finds the files on
 * disk that match a path when case is ignored, and makes the slot captions for the lists.
 * SlotFileVariants scans the resolved folder for regular files whose names match; SlotFileExists
 * and RemoveSlotFile are built on it. SlotCaption reads a title through ReadScenarioComment into
 * the shared gScenarioTitle buffer and cuts it at the first line end. SlotCaptions reads the
 * folder once and calls SlotCaption only for slots whose title file appears there.
 */
#include "scenwright/slot_files.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "formats/winpath.h"
#include "save/save_container.h"
#include "screens/slot_screens.h"

namespace fs = std::filesystem;

namespace scenwright {

std::string SlotContainerPath(int slot) {
  char path[kSavePathSize] = {};
  SavePath(path, SAVE_SCENARIO, slot, 0);
  return path;
}

// Cuts from the last dot, so "scenarios/tqscn007.dat" with ".txt" gives "scenarios/tqscn007.txt".
std::string SlotCompanionPath(int slot, const char* extension) {
  std::string path = SlotContainerPath(slot);
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos) path.erase(dot);
  return path + extension;
}

std::vector<std::string> SlotFileVariants(const std::string& canonicalPath) {
  std::vector<std::string> found;
  const fs::path canonical(canonicalPath);
  const std::string folder = canonical.parent_path().string();
  const std::string name = canonical.filename().string();
  // An empty folder part means the current folder; otherwise the folder goes through ResolvePath
  // before it is scanned.
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(ResolvePath(folder));
  std::error_code ec;
  // A directory error ends the scan and keeps what was found so far; a folder that cannot be
  // opened gives an empty list.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!SameIgnoringCase(it->path().filename().string(), name)) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    // Without a folder part, the bare name is returned, so a relative path gives relative results.
    found.push_back(folder.empty() ? it->path().filename().string() : it->path().string());
  }
  return found;
}

bool SlotFileExists(const std::string& canonicalPath) {
  return !SlotFileVariants(canonicalPath).empty();
}

bool RemoveSlotFile(const std::string& canonicalPath) {
  bool removed = true;
  for (const std::string& path : SlotFileVariants(canonicalPath)) {
    std::error_code ec;
    // A false return (nothing removed) or an error marks failure, but the loop still tries the
    // other variants.
    if (!fs::remove(path, ec) || ec) removed = false;
  }
  return removed;
}

namespace {

QString FreeSlotCaption(int slot) { return QString::number(slot) + " - UNUSED - "; }

std::string Lowered(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

QString SlotCaption(int slot) {
  ReadScenarioComment(slot);
  char text[260] = {};
  std::memcpy(text, gScenarioTitle, sizeof gScenarioTitle);
  // Only the first line of a title is shown; a line end at the very start
  // stays as it is.
  for (int i = 1; i < 259 && text[i] != 0; ++i)
    if (text[i] == '\r' || text[i] == '\n') text[i] = 0;
  // A title that is empty, or is cut to nothing, counts as a free slot; a line end at index 0 is
  // not cut, so that title is not empty.
  if (text[0] == 0) return FreeSlotCaption(slot);
  return QString::fromLatin1(text);
}

std::vector<QString> SlotCaptions() {
  // Slot 0's title path gives the folder that every slot's title shares.
  const fs::path folder = fs::path(SlotCompanionPath(0, ".cmt")).parent_path();
  std::unordered_set<std::string> names;  // in lower case
  std::error_code ec;
  for (fs::directory_iterator it(ResolvePath(folder.string()), ec), end; !ec && it != end;
       it.increment(ec))
    names.insert(Lowered(it->path().filename().string()));
  std::vector<QString> captions;
  captions.reserve(kScenarioSlots);
  for (int slot = 0; slot < kScenarioSlots; ++slot) {
    const std::string title = fs::path(SlotCompanionPath(slot, ".cmt")).filename().string();
    // A match in any case goes through SlotCaption, which reads the title itself.
    if (names.count(Lowered(title))) {
      captions.push_back(SlotCaption(slot));
    } else {
      // The title buffer ends as reading each slot in turn leaves it.
      std::memset(gScenarioTitle, 0, sizeof gScenarioTitle);
      captions.push_back(FreeSlotCaption(slot));
    }
  }
  return captions;
}

}  // namespace scenwright
