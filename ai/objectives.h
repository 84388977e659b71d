// Victory objectives of a generated battle.
#pragma once

// Resets the 21 objectives and both sides' priority lists.
// stand-in: the objectives are laid anew with the computer opponent's rules
void PlaceVictoryObjectives();
