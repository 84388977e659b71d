#include "flow/title_menu.h"

int16_t gTitleMenuMode;
uint8_t gTitleMenuFlags[2];
