#include "sampledata/headless_script.h"

#include <string>

namespace sampledata {
namespace {

void Line(std::string& t, int& time, int step, const std::string& event) {
  t += std::to_string(time) + " " + event + "\n";
  time += step;
}

}  // namespace

// Coordinates are those of the 640 x 480 screen. Times count on the
// game's virtual clock (--fast): a screen that waits for the player moves
// that clock straight on to the next event, so the times order the events
// rather than pace them. The preferences come from the run's own folder
// (a 40 by 40 map, no animations), never from clicks that toggle them.
std::string HeadlessBattleScriptText() {
  std::string t;
  t += "# A whole battle, the computer against itself, on a small generated map.\n";
  t += "# The run's own preferences file sets the map size and turns the animations\n";
  t += "# off.\n";
  t += "# The title menu: BATTLE.\n";
  int time = 800;
  Line(t, time, 700, "click 100 390");
  t += "# The set-up screen: the computer also plays, buys and deploys player 1.\n";
  Line(t, time, 400, "click 20 214");
  Line(t, time, 400, "click 20 232");
  Line(t, time, 400, "click 20 250");
  t += "# Two decades back (fewer points), then CONTINUE.\n";
  Line(t, time, 400, "click 440 337");
  Line(t, time, 400, "click 440 337");
  Line(t, time, 1000, "click 510 427");
  t += "# The battle runs by itself and takes no input: the next events come only\n";
  t += "# once it has ended and the report waits. Escape is the report's Continue,\n";
  t += "# then Go On under the closing text, then EXIT on the title menu.\n";
  time = kHeadlessBattleEndTime;
  Line(t, time, 500, "key Escape");
  Line(t, time, 500, "click 168 430");
  Line(t, time, 500, "click 500 424");
  return t;
}

void WriteHeadlessScript(Output& out) { out.WriteText(kHeadlessScriptFile, HeadlessBattleScriptText()); }

}  // namespace sampledata
