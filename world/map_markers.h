// Marker objects the map draws for units: unit flags and target markers.
#pragma once
#include <cstdint>

// Target marker pictures.
enum : int16_t {
  MARKER_TARGET = 1800,
  MARKER_SMOKE = 1803,
  MARKER_AIR_DROP = 1816,
  MARKER_LIGHT_AIRCRAFT = 1817,
};

// Each unit's flag marker (LOC_UNIT_FLAGS + unit) on its unit's hex while the
// unit is in use, on the map, not carried and not off-map; the others off the
// map. A flag shows its unit's nation (NationPicture kind 2); side 1's flags
// show the shared-nation flag when both sides are of one nation.
void UpdateUnitFlagMarkers();
// Markers on the target hexes of the current side's fire missions, and the
// current side's reference points shown.
void ShowTargetMarkers();
// Every target marker off the map, the current side's reference points
// hidden.
void HideTargetMarkers();
// One unit's target marker on hex x, y, hidden from the other side; off the
// map when x < 1 or y < 1.
void PlaceTargetMarker(int unit, int x, int y);
// The picture of a unit's target marker for its class and order.
int16_t TargetMarkerPicture(int unit);
