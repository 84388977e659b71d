// The scenario editor's victory objective screen: the 21 objectives placed
// on the map of the deployment screen, their point values and owners, or
// all of them cleared and set at once.
#pragma once
#include <cstdint>

// Runs on the map view until "q" or Escape.
void ObjectiveEditorScreen();
