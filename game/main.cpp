// Hexmarch's entry: picks the system layer's back end from the command line
// and hands over to the game's shell.
#include <cstring>

#include "app/shell.h"
#include "platform/sal.h"

int main(int argc, char** argv) {
  SalConfig config = SalConfigFromCommandLine(argc, argv);
  // --fast: a headless run waits on a virtual clock, so pauses meant for a
  // person watching take no time and the input script's times count in
  // that clock.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--fast") == 0 && config.headless) config.virtualClock = true;
  SalConfigure(config);
  return GameWinMain(nullptr, nullptr, argc > 1 ? argv[1] : "", 1);
}
