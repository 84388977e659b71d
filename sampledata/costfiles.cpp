#include "sampledata/costfiles.h"

#include "sampledata/output.h"

namespace sampledata {

std::string CostSettingsText() { return "[Options]\r\nDebugText=1\r\nFileMode=1\r\n"; }

std::string ScaleSetText(int lines, int badLine) {
  std::string text;
  for (int c = 0; c < lines; ++c) {
    // Foot units a little dearer per point than vehicles, so a loaded set
    // visibly changes the costs.
    const int scale = c >= 1 && c <= 3 ? 30 : 40;
    text += (c == badLine ? std::string("4O") : std::to_string(scale)) + "\r\n";
  }
  return text;
}

void WriteCostFiles(Output& out) {
  out.WriteText("game data/oobs/costwright.INI", CostSettingsText());
  out.WriteText("game data/oobs/Standard.sss", ScaleSetText(256, -1));
  out.WriteText("game data/oobs/Short.sss", ScaleSetText(200, -1));
  out.WriteText("game data/oobs/BadToken.sss", ScaleSetText(256, 17));
}

}  // namespace sampledata
