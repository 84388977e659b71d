// Regional location pickers: a battle-location row, a place name and an
// urbanisation minimum for the regions many nation pairs share (Germany,
// eastern France, Russia, the Balkans, the Iran-Iraq war month by month),
// a chooser among the desert rows, the small routines that reset and set
// the location presets, and a map query for a road hex in a column.
#pragma once
#include <cstdint>
#include <initializer_list>

// Puts the presets to their neutral values (the grass kinds stay) and
// gives -1, the "no row yet" of the location choice.
int ResetLocationPresets();
// Arid ground from April to August, savannah otherwise; temperate, summer.
void SetAridBySeason();
// Savannah from May to August; nothing in other months.
void SetSavannahInSummer();
// A chance outside 0..100 stores 0.
void SetRailwayChance(int16_t percent);
// One of the desert rows; arid ground unless keepArid.
int PickDesertRow(uint8_t keepArid);

// Years are years since 1900; the month argument is not used. After 1991 a
// battle with Russia (11) is fought on the Russian picker's ground.
int PickNorthGermanyLocation(int year, int month, int nation0, int nation1);
int PickSouthGermanyLocation(int year, int month, int nation0, int nation1);
int PickGermanyLocation(int year, int month, int nation0, int nation1);
int PickFranceLocation(int year, int month, int nation0, int nation1);
int PickRussiaLocation(int year, int month, int nation0, int nation1);
int PickBalkansLocation();
// 0, with nothing changed, outside September 1980 to July 1988.
int PickIranIraqLocation();

// A row of the column that carries a road, paved road or bridge, later
// ones favoured; -1 when none (or the column is off the map).
int16_t RandomRoadRowInColumn(int16_t column);

// Shared by the pickers and the location choice.
namespace locdraw {
int D99();                    // fresh RandomBelow (99)
int D100();                   // fresh RandomBelow (100)
int Roll();                   // fresh RollDie (100)
void Urban(int urban);        // urbanisation minimum
void Name(const char* name);  // name override; "" clears it
// A sequential row draw: the row starts as the first entry's; each later
// entry replaces it when a fresh d99 exceeds its threshold (and sets its
// urbanisation, when it gives one).
struct RowStep {
  int16_t row;
  int16_t above;
  int16_t urban = -1;
};
int Rows(std::initializer_list<RowStep> steps);
}  // namespace locdraw
