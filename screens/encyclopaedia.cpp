#include "screens/encyclopaedia.h"

void EncyclopaediaScreen() {
  // nothing shown yet
}
