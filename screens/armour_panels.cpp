/*
 * Draws the armour panels and pictures of the game's screens. Armour comes either from a row of
 * the loaded order-of-battle file (DrawTypeArmourTall and DrawTypeArmourWide, through TypeRow) or
 * from a unit record (DrawUnitArmourWide). Each value is turned into an effective thickness for
 * its slope and printed at fixed offsets around the hull and turret sprites. Turret values take a
 * colour table chosen by the top armour. Sprites come from icon files fetched through the cache.
 * The picture functions define pane 6 at a place and load an .lbm picture onto it;
 * ShowPortraitFramed also frames it on pane 5.
 */
#include "screens/armour_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "world/class_tables.h"
#include "battle/penetration.h"
#include "runtime/data_paths.h"
#include "world/icon_sprites.h"
#include "world/map_objects.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "save/recorder.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "formats/oob.h"

// Top-left corner that ShowPortraitBox places the portrait at.
int16_t gPortraitBoxX, gPortraitBoxY;

namespace {

constexpr int kAircraftMoveKind = 7;
constexpr int32_t kReducedScale = 40960;  // 0.625
constexpr int kPortraitWidth = 160, kPortraitHeight = 80;
// The quick-info box's picture box is larger than the picture itself.
constexpr int kUnitPictureWidth = 180, kUnitPictureHeight = 100;
constexpr int kFrameColour = 14;
constexpr int kAdvancedCell = 11;

// Faces of the order-of-battle armour columns and of the slopes.
enum Face : int { kHullFront, kHullSide, kHullRear, kTurretFront, kTurretSide, kTurretRear, kTop };

// Effective thickness of armour t at slope s degrees, as the penetration
// rules see it; the panels show at most the 16-bit armour range.
int SlopedFace(int t, int s) { return static_cast<int>(std::min<int32_t>(SlopedArmour(t, s), 32767)); }

// The current pane, or null when gCurrentPane is outside 0..29.
const VfxPane* PanelPane() { return gCurrentPane >= 0 && gCurrentPane < 30 ? gPane[gCurrentPane] : nullptr; }

// Turret and top values stand out unless the vehicle has no top armour.
const uint8_t* TurretTable(int top) { return top != 0 ? gTextColours[0] : gTextColours[3]; }

// Sprite n: frame n % 100 + 1 of icon file n / 100. None when the file is
// not to be had from the cache or lacks the frame.
const void* SpriteShape(int sprite, int* frame) {
  // For example, sprite 1234 is frame 35 of icon file 12.
  if (sprite < 0) return nullptr;
  const int file = sprite / 100;
  if (file >= kIconFiles) return nullptr;
  // An icon file not yet held is fetched first; if the fetch fails, there is no shape.
  if (!gIconCells[file] && !AdhFetch(gIconGroup, file)) return nullptr;
  const void* shape = gIconCells[file];
  *frame = sprite % 100 + 1;
  // The frame must be below the frame count, so frame 35 needs at least 36 frames.
  if (!shape || *frame >= VfxShapeFrameCount(shape)) return nullptr;
  return shape;
}

bool DrawSprite(int sprite, int x, int y, bool reduced) {
  int frame = 0;
  const void* shape = SpriteShape(sprite, &frame);
  if (!shape) return false;
  // Reduced drawing scales both axes by kReducedScale around the given point.
  if (reduced)
    VfxDrawShapeTransformed(PanelPane(), shape, frame, x, y, nullptr, 0, kReducedScale, kReducedScale, 0);
  else
    DrawShapeFrame(PanelPane(), shape, frame, x, y);
  return true;
}

// The two sprites of an icon number; none for a number the table lacks
// (icon numbers come from files).
void IconSprites(int icon, int* hull, int* turret) {
  *hull = *turret = -1;
  // Both stay -1, which DrawSprite rejects, so an unknown icon draws nothing.
  if (icon < 0 || icon >= kIconCount) return;
  *hull = gIconSprites[icon][0];
  *turret = gIconSprites[icon][1];
}

// Hull, then turret; a vehicle without a turret sprite shows its hull again,
// reduced, where the turret would be. False when a sprite could not be
// drawn (the rest of the drawing is then left out).
bool DrawHullAndTurret(int hull, int turret, int hx, int hy, int tx, int ty, bool reducedHull,
                       bool reducedTurret, bool reducedStandIn) {
  if (!DrawSprite(hull, hx, hy, reducedHull)) return false;
  if (turret < 0) return DrawSprite(hull, tx, ty, reducedStandIn);
  return DrawSprite(turret, tx, ty, reducedTurret);
}

// One row of the order-of-battle image; Sloped combines the thickness and slope of the same face.
struct TypeRow {
  std::span<const uint8_t> image;
  int row;
  int Byte(size_t column, int index = 0) const { return OobByte(image, column, row, index); }
  int Word(size_t column) const { return OobWord(image, column, row); }
  int Steel(Face f) const { return Byte(kOobUnitArmour, f); }
  int Slope(Face f) const { return Byte(kOobUnitSlopes, f); }
  int Sloped(Face f) const { return SlopedFace(Steel(f), Slope(f)); }
  int Icon() const { return SeasonalIcon(Word(kOobUnitIcon), Word(kOobUnitWinterIcon), Word(kOobUnitDesertIcon)); }
  // The class byte indexes gClassMoveKind; one move kind marks aircraft.
  bool Aircraft() const { return gClassMoveKind[static_cast<size_t>(Byte(kOobUnitClass))] == kAircraftMoveKind; }
};

// Views the whole loaded file, so row may be any row OobByte and OobWord accept.
TypeRow LoadedRow(int row) { return TypeRow{std::span<const uint8_t>(gOobBuffer, kOobFileSize), row}; }

void PrintValue(int x, int y, int value) { PrintAt(x, y, "%d", value); }

void PrintTurretValue(int x, int y, int value, const uint8_t* table) { PrintAtColoured(x, y, table, "%d", value); }

// The slope of each armour location of a unit: hull front, hull sides,
// hull rear, turret front, turret sides, turret rear; the top has none.
int LocationSlope(const UnitRecord& u, int location) {
  // Maps each location to its slope: locations 1 and 2 share slope 1, and 5 and 6 share slope 4.
  // Location 8 (the top) and anything outside 0..7 get 0.
  static const int kFace[8] = {0, 1, 1, 2, 3, 4, 4, 5};
  return location >= 0 && location < 8 ? u.faceSlope[kFace[location]] : 0;
}

// False when the picture file is missing or is no picture.
bool ShowPictureOnPane6(int picture) {
  char path[64];
  // The number is padded to five digits, so 42 names "pm00042.lbm".
  std::snprintf(path, sizeof path, "game data/pictures/pm%5.5d.lbm", picture);
  void* image = LoadImageFile(path, ImageKind::Picture, nullptr);
  if (!image) return false;
  VfxDrawPicture(gPane[6], image);
  // The image is freed as soon as it is drawn; nothing keeps it.
  PoolFree(image);
  return true;
}

}  // namespace

int SeasonalIcon(int summer, int winter, int desert) {
  const int season = gScenario.season;
  const int ground = gScenario.groundType;
  int icon = summer;
  // Season 2 takes winter unless the ground type is 3; season 0, or season 1 on ground 0, takes
  // desert; anything else keeps summer.
  if (season == 2 && ground != 3)
    icon = winter;
  else if (season == 0 || (season == 1 && ground == 0))
    icon = desert;
  // A zero seasonal icon falls back to summer: season 2, ground 1, winter 0 gives the summer icon.
  return icon == 0 ? summer : icon;
}

void DrawTypeArmourTall(int x, int y, int row) {
  const TypeRow t = LoadedRow(row);
  const int icon = t.Icon();
  const bool aircraft = t.Aircraft();
  if (gInEncyclopaedia) PrintAt(x + 42, y + 150, "Icon %d    ", icon);
  if (aircraft) {
    // Aircraft show one value in brackets: hull-side thickness at the hull-front slope.
    PrintAt(x + 115, y + 87, "( %d )", SlopedFace(t.Steel(kHullSide), t.Slope(kHullFront)));
  } else {
    const uint8_t* table = TurretTable(t.Steel(kTop));
    PrintValue(x + 85, y + 87, t.Sloped(kHullFront));
    PrintValue(x + 41, y + 70, t.Sloped(kHullSide));
    PrintValue(x + 41, y + 104, t.Sloped(kHullSide));
    PrintValue(x, y + 87, t.Sloped(kHullRear));
    PrintTurretValue(x + 85, y + 17, t.Sloped(kTurretFront), table);
    PrintTurretValue(x + 41, y, t.Sloped(kTurretSide), table);
    PrintTurretValue(x + 41, y + 34, t.Sloped(kTurretSide), table);
    PrintTurretValue(x, y + 17, t.Sloped(kTurretRear), table);
  }
  PrintValue(x + 100, y + 87, t.Sloped(kHullFront));

  int hull, turret;
  IconSprites(icon, &hull, &turret);
  // Sprites are drawn at full size only in the encyclopaedia.
  const bool reduced = !gInEncyclopaedia;
  if (aircraft) {
    if (!DrawSprite(hull, x + 45, y + 91, reduced)) return;
    DrawSprite(turret, x + 45, y + 21, reduced);
    return;
  }
  DrawHullAndTurret(hull, turret, x + 45, y + 91, x + 45, y + 21, false, false, reduced);
}

void DrawTypeArmourWide(int x, int y, int row) {
  const TypeRow t = LoadedRow(row);
  const int icon = t.Icon();
  if (gInEncyclopaedia) PrintAt(x + 80, y + 50, "Icon %d    ", icon);
  const uint8_t* table = TurretTable(t.Steel(kTop));
  PrintValue(x + 75, y + 12, t.Sloped(kHullFront));
  PrintValue(x + 41, y - 5, t.Sloped(kHullSide));
  PrintValue(x + 41, y + 39, t.Sloped(kHullSide));
  PrintValue(x, y + 17, t.Sloped(kHullRear));
  PrintTurretValue(x + 195, y + 12, t.Sloped(kTurretFront), table);
  PrintTurretValue(x + 154, y - 5, t.Sloped(kTurretSide), table);
  PrintTurretValue(x + 154, y + 39, t.Sloped(kTurretSide), table);
  PrintTurretValue(x + 120, y + 18, t.Sloped(kTurretRear), table);

  int hull, turret;
  IconSprites(icon, &hull, &turret);
  // Hull on the left, turret 110 pixels to the right; a missing turret is always stood in for by a
  // reduced hull.
  DrawHullAndTurret(hull, turret, x + 45, y + 21, x + 155, y + 21, false, false, true);
}

void DrawUnitArmourWide(int x, int y, int unit, int spritesFromMap, int kind) {
  // An out-of-range unit draws nothing.
  if (unit < 0 || unit >= kMaxUnits) return;
  const UnitRecord& u = gUnit[unit];
  int hull, turret;
  // A nonzero spritesFromMap takes sprite numbers straight from gLoc, skipping the icon table and
  // the season.
  if (spritesFromMap) {
    hull = gLoc[unit].icon;
    turret = gLoc[unit].turretIcon;
  } else {
    IconSprites(SeasonalIcon(u.icon, u.winterIcon, u.desertIcon), &hull, &turret);
  }
  const bool flying = u.aircraft != 0;
  // Aircraft are drawn reduced; if a sprite fails, no values are printed.
  if (!DrawHullAndTurret(hull, turret, x + 45, y + 24, x + 155, y + 24, flying, flying, true)) return;

  struct Place {
    int location, dx, dy;
    bool turret;
  };
  // Four hull places, then four turret places: each gives the location row of armour or era and
  // the offset from x, y.
  static const Place kPlaces[8] = {
      {0, 85, 20, false},  {2, 41, 0, false},   {1, 41, 39, false},  {3, 0, 20, false},
      {4, 195, 20, true},  {6, 154, 0, true},   {5, 154, 39, true},  {7, 125, 20, true},
  };
  // Any other kind draws only the sprites.
  if (kind == kArmourSteel || kind == kArmourHeat) {
    // Row 8 of the armour table is the top; it is printed without slope.
    const int column = kind == kArmourSteel ? AMMO_AP : AMMO_HEAT;
    const int top = u.armour[8][column];
    const uint8_t* table = TurretTable(top);
    for (const Place& p : kPlaces) {
      const int value = SlopedFace(u.armour[p.location][column], LocationSlope(u, p.location));
      if (p.turret)
        PrintTurretValue(x + p.dx, y + p.dy, value, table);
      else
        PrintValue(x + p.dx, y + p.dy, value);
    }
    PrintAtColoured(x + 174, y + 49, table, "Top %d", top);
  } else if (kind == kArmourReactive) {
    const int top = u.era[8];
    const uint8_t* table = TurretTable(top);
    for (const Place& p : kPlaces) {
      const int v = u.era[p.location];
      const int slope = LocationSlope(u, p.location);
      const uint8_t* ink = p.turret ? table : gTextColours[0];
      // Values from kAdvancedCell up are advanced cells: 10 is subtracted and "A" is shown, so 13
      // prints "A" with the sloped thickness of 3.
      if (v < kAdvancedCell)
        PrintAtColoured(x + p.dx, y + p.dy, ink, "%d", SlopedFace(v, slope));
      else
        PrintAtColoured(x + p.dx, y + p.dy, ink, "A %d", SlopedFace(v - 10, slope));
    }
    if (top < kAdvancedCell)
      PrintAtColoured(x + 174, y + 49, table, "Top %d", top);
    else
      PrintAtColoured(x + 174, y + 49, table, "Top A %d", top - 10);
    PrintAt(x, y + 49, "A = ADVANCED ERA");
  }
}

void ShowPortraitFramed(int picture, int x0, int y0, int x1, int y1) {
  if (picture < 1) return;
  int dx, dy;
  CentringOffsets(&dx, &dy);
  // A negative x0 selects the default 160 by 80 box at (300, 160), shifted by the centring
  // offsets; the other three corners given are then ignored.
  if (x0 < 0) {
    x0 = 300 + dx;
    y0 = 160 + dy;
    x1 = 460 + dx;
    y1 = 240 + dy;
  }
  DefinePane(6, x0, y0, x1, y1);
  // The frame is drawn only when the picture was.
  if (!ShowPictureOnPane6(picture)) return;
  const VfxPane* frame = gPane[5];
  // The frame goes on pane 5 in coordinates without the centring offsets.
  const int left = x0 - dx, top = y0 - dy, right = x1 - dx, bottom = y1 - dy;
  VfxDrawLine(frame, left, top, right, top, 0, kFrameColour);
  VfxDrawLine(frame, right, top, right, bottom, 0, kFrameColour);
  VfxDrawLine(frame, right, bottom, left, bottom, 0, kFrameColour);
  VfxDrawLine(frame, left, bottom, left, top, 0, kFrameColour);
}

void ShowPortraitBox(int picture) { ShowPortraitAt(picture, gPortraitBoxX, gPortraitBoxY); }

void ShowPortraitAt(int picture, int x, int y) {
  if (picture < 1) return;
  DefinePane(6, x, y, x + kPortraitWidth, y + kPortraitHeight);
  ShowPictureOnPane6(picture);
}

void ShowUnitPicture(int picture, int x, int y) {
  if (picture < 1) return;
  // This box is larger than the portrait box, 180 by 100.
  DefinePane(6, x, y, x + kUnitPictureWidth, y + kUnitPictureHeight);
  ShowPictureOnPane6(picture);
}

void ShowGraphicsFile(const char* name) {
  if (!name) return;
  char path[300];
  const int n = std::snprintf(path, sizeof path, "%s%s", "game data/graphics/", name);
  // An encoding error or a name too long for the buffer draws nothing.
  if (n < 0 || n >= static_cast<int>(sizeof path)) return;
  void* shape = LoadImageFile(path, ImageKind::Shape, nullptr);
  if (!shape) return;
  // Frame 0 is drawn at pane 5's origin, and the shape is freed right after.
  DrawShapeFrame(gPane[5], shape, 0, 0, 0);
  PoolFree(shape);
}

