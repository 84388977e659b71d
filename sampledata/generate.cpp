/*
 * Builds the whole sample data set through one Output. It first creates the empty folders that the
 * game and tools write into. It then calls every writer in a fixed order. Only the preferences
 * writer receives headlessBattle, so the two data sets differ in that file alone.
 */
#include "sampledata/generate.h"

#include "sampledata/costfiles.h"
#include "sampledata/fonts.h"
#include "sampledata/headless_script.h"
#include "sampledata/icons.h"
#include "sampledata/interface.h"
#include "sampledata/launcher.h"
#include "sampledata/oob.h"
#include "sampledata/old_campaign.h"
#include "sampledata/oobtexts.h"
#include "sampledata/output.h"
#include "sampledata/palette.h"
#include "sampledata/picklists.h"
#include "sampledata/settings.h"
#include "sampledata/sounds.h"
#include "sampledata/splash.h"
#include "sampledata/terrain.h"
#include "sampledata/texts.h"
#include "sampledata/unitpictures.h"
#include "sampledata/winicons.h"

namespace sampledata {

void GenerateAll(Output& out, bool headlessBattle) {
  // Folders the game and the tools write into, created empty.
  for (const char* folder : {"saved games", "scenarios", "maps",
                             "campaigns", "PBEM Games", "Tournaments"})
    out.MakeFolder(folder);
  WritePalette(out);
  WriteFonts(out);
  WriteInterfaceShapes(out);
  WriteTerrainTiles(out);
  WriteIcons(out);
  WriteUnitPictures(out);
  // headlessBattle reaches no other writer, so every other file is the same in both folders.
  WriteSettingsFiles(out, headlessBattle);
  WriteHeadlessScript(out);
  WriteNationTexts(out);
  WriteHelpTexts(out);
  WriteEndQuotes(out);
  WriteSounds(out);
  WriteWindowsIcons(out);
  WriteSplash(out);
  WriteOobFiles(out);
  WriteCostFiles(out);
  WriteOobTexts(out);
  WritePickLists(out);
  WriteLauncherFiles(out);
  WriteOldCampaign(out);
}

}  // namespace sampledata
