// Hexmarch's entry: picks the system layer's back end from the command line
// and hands over to the game's shell.
#include "app/shell.h"
#include "platform/sal.h"

int main(int argc, char** argv) {
  SalConfigure(SalConfigFromCommandLine(argc, argv));
  return GameWinMain(nullptr, nullptr, argc > 1 ? argv[1] : "", 1);
}
