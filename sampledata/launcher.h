// What the launcher needs of the data set: its four page pictures, the
// order-of-battle editor's settings file (the launcher's nation names), and
// the sets of order-of-battle files its set manager installs.
#pragma once
#include <string>

namespace sampledata {

class Output;

// "rosterwright/RWHXM.ini": editor options, names of nations 1..99 and of
// unit classes 0..255.
std::string EditorSettingsText();
// The name the editor's settings give nation n (1..99).
std::string SampleNationName(int nation);
// "game data/pictures/interface/MCPPic*.jpg", the editor's settings file,
// the default set "game data/oobs/default oobs" and two custom sets below
// "game data/oobs/custom oobs".
void WriteLauncherFiles(Output& out);

}  // namespace sampledata
