// The main of every test program of the game: the hooks the higher floors
// install at start-up are installed here too, so the rules under test run
// as in the game.
#include <gtest/gtest.h>

#include "app/hooks.h"
#include "own_settings_folder.h"

int main(int argc, char** argv) {
  const OwnSettingsFolder settings;
  testing::InitGoogleTest(&argc, argv);
  InstallGameHooks();
  return RUN_ALL_TESTS();
}
