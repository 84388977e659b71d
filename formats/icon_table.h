// The unit icon table: for each icon number 0..4697 a hull and a turret
// shape number (negative: none). Shape number s is directory entry
// s % 100 + 1 of the icon file "Icon%.4d.shp" numbered s / 100; the game
// reads the same numbers as its icon sprites.
//
// The table follows one rule, which the data set's icon files are drawn to:
// icon i shows kind i % 24 in colour scheme (i / 24) % 6. Vehicle kinds
// take two shapes in icon file 20 + scheme (entries 2k and 2k + 1); the
// foot kinds take a figure shape of the figure files 10..13 (figure set
// scheme % 4) and have no turret. A few icons are fixed rows of their own
// (kFixedIconRows) whose shapes lie in other files; the data set draws
// each as the rule's picture of that icon.
#pragma once
#include <array>
#include <cstdint>

constexpr int kIconShapeEntries = 4698;
// gIconShapes[icon][0] hull, [1] turret.
extern const std::array<std::array<int16_t, 2>, kIconShapeEntries> gIconShapes;

struct FixedIconRow {
  int icon;
  int16_t hull;
  int16_t turret;
};
inline constexpr FixedIconRow kFixedIconRows[] = {
    {0, 0, 1},          {1, 2, 3},          {4, 8, -1},          {23, 700, -1},
    {400, 6500, -1},    {1200, 7704, 7705}, {3200, 5800, 6976},  {4697, 12297, -1},
};
// The shape the rule alone gives an icon (-1: none).
int IconRuleShape(int icon, bool turret);

enum IconKind : int {
  kIconMainTank,
  kIconLightTank,
  kIconTrackedApc,
  kIconIfv,
  kIconWheeledApc,
  kIconArmouredCar,
  kIconSpGun,
  kIconTowedGun,
  kIconMortar,
  kIconAntiAir,
  kIconTruck,
  kIconJeep,
  kIconHelicopter,
  kIconJet,
  kIconPropAircraft,
  kIconAtgmCarrier,
  kIconRocketLauncher,
  kIconEngineerVehicle,
  kIconBoat,
  kIconBunker,
  kIconInfantry,     // figures: a full squad
  kIconMachineGun,   // figures: machine-gun team
  kIconAntiTank,     // figures: anti-tank team
  kIconCavalry,      // figures: mounted
  kIconKindCount
};

// Colour schemes: 0 olive, 1 green, 2 grey, 3 sand, 4 winter white, 5 brown.
constexpr int kIconSchemeCount = 6;
constexpr int kIconVehicleFileBase = 20;

// The smallest icon number that shows a kind in a scheme.
constexpr int IconNumber(int kind, int scheme) { return scheme * kIconKindCount + kind; }
bool IconKindHasTurret(int kind);
