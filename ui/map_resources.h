// The map's zoom levels, the terrain shapes built for each zoom from the
// zoom-4 tiles (written to the data folder so later runs load them), the
// map state of a new battle and the icons of a unit's map object.
#pragma once

void SetZoomLevel(int level);
// Fits the map view to the size of a pane.
void ViewFitPane(int pane);
void ResetMapState();
void AssignUnitIcon(int side, int unit);
bool BuildTerrainShape(int tile);
// Every tile at every zoom but the natural one, when the settings ask for it.
void BuildAllTerrainShapes();
