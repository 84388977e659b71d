#include "scenwright/slot_files.h"

#include <cstring>
#include <filesystem>
#include <system_error>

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
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(ResolvePath(folder));
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!SameIgnoringCase(it->path().filename().string(), name)) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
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
    if (!fs::remove(path, ec) || ec) removed = false;
  }
  return removed;
}

QString SlotCaption(int slot) {
  ReadScenarioComment(slot);
  char text[260] = {};
  std::memcpy(text, gScenarioTitle, sizeof gScenarioTitle);
  // Only the first line of a title is shown; a line end at the very start
  // stays as it is.
  for (int i = 1; i < 259 && text[i] != 0; ++i)
    if (text[i] == '\r' || text[i] == '\n') text[i] = 0;
  if (text[0] == 0) return QString::number(slot) + " - UNUSED - ";
  return QString::fromLatin1(text);
}

}  // namespace scenwright
