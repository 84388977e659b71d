// The game's resources at start-up and shut-down: the memory pool and the
// recorder decision, the resource cache, fonts, interface shapes, palette,
// preferences, terrain shapes, leader names and rank titles.
#pragma once

void InitGameResources();
void ShutdownResources();
