// Game resources loaded at start-up: pool and recorder decision, fonts and
// text colour tables, interface shapes, palette, colour tables of the
// graphics library, zoom levels, leader names and rank titles, built
// terrain shapes.
#pragma once
#include <cstdint>

extern int gPoolRequest;
extern uint8_t gRecorderAvailable;

extern const void* gFont1;
extern const void* gFont2;
extern const void* gTqFont4;
extern const void* gDefaultFont;
extern const void* gTqFont6;
extern const void* gTqFont1;
extern const void* gTqFont7;
extern const void* gTqFont8;

extern uint8_t gTextColours[6][256];
// Colour tables by button state: 0 normal, 1 hover, 2 pressed, 3 hover and
// pressed, 4 inert.
extern uint8_t* gStateColours[5];

extern const void* gMouseShape;
extern uint8_t gPalette[768];
extern uint8_t gShadeColours[256];
extern uint8_t gShadowColours[256];

extern int16_t gZoom;
extern int gZoomScale;
extern int16_t gScrollStep;

extern char gLeaderNames[100][100][16];
extern char gRankTitles[99][11][9];

void InitGameResources();
void ShutdownResources();
void SetZoomLevel(int level);
void ViewFitPane(int pane);
void ResetMapState();
void AssignUnitIcon(int side, int unit);
bool BuildTerrainShape(int tile);
void BuildAllTerrainShapes();
void ApplyPalette();
void ResetTextColours();
