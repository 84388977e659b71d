// The preferences screen, where a person sets the display, sound and rules
// of play kept in the preferences file; and the text colour schemes that
// any screen gives its buttons to colour their captions.
#pragma once
#include <cstdint>

#include "ui/toolkit.h"

// unlocked: 0 wherever a two-player battle is under way and keeps its rules
// of play fixed (the orders phase, the deployment, the battle keys, the
// nation pickers of the purchase), 1 elsewhere.
// mapSize: 1 in set-up, where the map's width and height may be chosen and
// take effect when the screen closes.
void PreferencesScreen(uint8_t unlocked, uint8_t mapSize);
// The preferences as the battle keys open them: no map size, and in a
// two-player battle the rules of play stay fixed.
void BattlePreferencesScreen();

// Button draw hooks: each sets the ink of the print table and of the five
// button-state tables, and the inks stay until something sets them again.
void TextColourScheme1(Button* button);
void TextColourScheme2(Button* button);
void UnitListTextColours(Button* button);
void TextColourScheme4(Button* button);
void TextColourScheme5(Button* button);
void TextColourScheme6(Button* button);
void TextColourScheme7(Button* button);
void TextColourScheme8(Button* button);
