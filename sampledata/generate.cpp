#include "sampledata/generate.h"

#include "sampledata/fonts.h"
#include "sampledata/icons.h"
#include "sampledata/interface.h"
#include "sampledata/output.h"
#include "sampledata/palette.h"
#include "sampledata/terrain.h"

namespace sampledata {

void GenerateAll(Output& out) {
  out.MakeFolder("game data");
  WritePalette(out);
  WriteFonts(out);
  WriteInterfaceShapes(out);
  WriteTerrainTiles(out);
  WriteIcons(out);
}

}  // namespace sampledata
