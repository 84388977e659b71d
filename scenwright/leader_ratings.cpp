#include "scenwright/leader_ratings.h"

#include "scenwright/main_window.h"

TFormLeaderRandom::TFormLeaderRandom(TFormScenutilMain* main) : QDialog(main), main_(main) {}
