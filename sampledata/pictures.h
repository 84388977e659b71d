// Whole-screen pictures: the title scene, the panel backdrops of the list
// and information screens and the battle screen's frame.
#pragma once
#include "sampledata/canvas.h"

namespace sampledata {

// 640 x 480: sky, hills, a hex grid on the plain, armour on the move and the
// game's name: for the title menu small in the top right corner (the rest
// is covered by its lists), else large across the top.
Canvas TitleScene(bool forTitleMenu);
// 640 x 480 backdrop with a title bar strip at (66..572, 4..20) and a dark
// screen area; tone 0 green, 1 steel blue, 2 brown, 3 dark red.
Canvas LcdBackdrop(int tone);
// The battle screen's frame: map area left black, the right panel, title
// bar and message bar framed.
Canvas BattleFrame(bool withMapArea);
// Tile for full-screen menu backgrounds.
Canvas BackgroundTile();

}  // namespace sampledata
