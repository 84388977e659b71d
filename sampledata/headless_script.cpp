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
// game's clock; the run waits on a virtual clock (--fast), so they order the
// events rather than pace them.
std::string HeadlessBattleScriptText() {
  std::string t;
  t += "# A whole battle, the computer against itself, on a small generated map.\n";
  t += "# The title menu: BATTLE.\n";
  int time = 800;
  Line(t, time, 700, "click 100 390");
  t += "# The set-up screen: the computer also plays, buys and deploys player 1.\n";
  Line(t, time, 400, "click 20 214");
  Line(t, time, 400, "click 20 232");
  Line(t, time, 400, "click 20 250");
  t += "# PREFERENCES: the map down to its least size, then up to 40 by 40; the\n";
  t += "# battle points of player 1 typed as nothing (the date decides them);\n";
  t += "# animations off (./run puts the player's preferences back afterwards).\n";
  Line(t, time, 800, "click 60 427");
  for (int i = 0; i < 14; ++i) Line(t, time, 300, "click 575 346");
  for (int i = 0; i < 2; ++i) Line(t, time, 300, "click 575 333");
  for (int i = 0; i < 18; ++i) Line(t, time, 300, "click 415 346");
  for (int i = 0; i < 2; ++i) Line(t, time, 300, "click 415 333");
  Line(t, time, 500, "click 406 265");
  Line(t, time, 500, "key Escape");
  Line(t, time, 500, "click 85 299");
  Line(t, time, 500, "click 525 424");
  t += "# Back on the set-up screen: two decades back (fewer points), then CONTINUE.\n";
  Line(t, time, 400, "click 440 337");
  Line(t, time, 400, "click 440 337");
  Line(t, time, 1000, "click 510 427");
  t += "# The battle runs by itself. Escape leaves the battle report and its closing\n";
  t += "# text; the click is EXIT on the title menu and lands on nothing before.\n";
  for (int i = 0; i < 3000; ++i) {
    Line(t, time, 500, "key Escape");
    Line(t, time, 500, "click 500 430");
  }
  return t;
}

void WriteHeadlessScript(Output& out) { out.WriteText(kHeadlessScriptFile, HeadlessBattleScriptText()); }

}  // namespace sampledata
