// Armour panels: a vehicle's icon (hull and turret sprites) with the armour
// of every face printed around it, for a unit type of the loaded
// order-of-battle file or for a unit in battle. Also the portrait pictures
// of the picture pane, whole-screen graphics files and the message bar
// wipe.
//
// Panel text and sprites go to the current pane (gCurrentPane); positions
// are pixels from the panel's origin x, y.
#pragma once
#include <cstdint>

// Where ShowPortraitBox puts a portrait; set by the screens that show one.
extern int16_t gPortraitBoxX, gPortraitBoxY;

// Panel kinds of DrawUnitArmourWide.
enum : int { kArmourSteel = 0, kArmourHeat = 1, kArmourReactive = 2 };

// Row r of the order-of-battle image in gOobBuffer. Tall: turret above the
// hull; wide: hull left, turret right.
void DrawTypeArmourTall(int x, int y, int row);
void DrawTypeArmourWide(int x, int y, int row);
// spritesFromMap: the sprites of the unit's map object, else those of its
// seasonal icon.
void DrawUnitArmourWide(int x, int y, int unit, int spritesFromMap, int kind);

// Picture n is "game data/pictures/pm%5.5d.lbm"; numbers below 1 show
// nothing, and so does a missing file. Framed: with x0 negative the
// rectangle (300, 160)-(460, 240) of the centred 640 x 480 layout.
void ShowPortraitFramed(int picture, int x0, int y0, int x1, int y1);
void ShowPortraitBox(int picture);
void ShowPortraitAt(int picture, int x, int y);
// A unit's picture (game data/pictures/pm<5 digits>.lbm) in a 180 x 100 box
// whose top left is (x, y) on the screen; nothing for a number below 1 or a
// missing or malformed file.
void ShowUnitPicture(int picture, int x, int y);
// Frame 0 of "game data/graphics/" + name at the top-left of pane 5.
void ShowGraphicsFile(const char* name);

// The seasonal icon: winter on a winter map that is not jungle, desert on a
// desert map or a summer map of desert ground, else summer; the summer icon
// stands in for a seasonal icon of 0.
int SeasonalIcon(int summer, int winter, int desert);
