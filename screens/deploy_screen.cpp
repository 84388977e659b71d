#include "screens/deploy_screen.h"

void DeployScreen(int16_t) {
  // nothing shown yet
}

void GetNewHqScreen(int16_t) {
  // nothing shown yet
}
