// The files of a scenario slot: the container the game's SavePath names,
// and beside it the title (".cmt") and the briefing (".txt"). Existing
// files are found without regard to case, as the game finds them; files
// this tool creates take the game's own lower-case names.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace scenwright {

constexpr int kScenarioSlots = 1000;

// Relative to the current folder, in the canonical case:
// "scenarios/tqscn007.dat", and with the extension replaced (".cmt",
// ".txt"; the extension is given in lower case).
std::string SlotContainerPath(int slot);
std::string SlotCompanionPath(int slot, const char* extension);

// Every file on disk that the canonical path names when case is ignored
// (normally none or one), folder names resolved the same way.
std::vector<std::string> SlotFileVariants(const std::string& canonicalPath);
bool SlotFileExists(const std::string& canonicalPath);
// Removes every variant; false when one of them could not be removed.
// True when there was nothing to remove.
bool RemoveSlotFile(const std::string& canonicalPath);

// The slot's row text for the lists: its title up to the first line end,
// or the slot number and " - UNUSED - " for a slot without a title.
QString SlotCaption(int slot);
// Every slot's caption, as SlotCaption gives it, in slot order. The
// scenarios folder is read once for all of them: a slot whose title file is
// not there is free without a look-up of its own, since a look-up that
// ignores case reads the whole folder.
std::vector<QString> SlotCaptions();

}  // namespace scenwright
