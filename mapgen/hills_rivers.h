// The relief and water passes of the map generator: hills with their
// ridges, low ridges, rough walks and terraces; streams with their pools,
// forks and banks; the course of a north-south wide river; and the pass that
// widens every stream into a river. Each draws from the shared generator in
// a fixed order, so the same seed gives the same relief.
#pragma once
#include <cstdint>

void RaiseHills(int16_t hills, int16_t maxLevel, int16_t base);
void RaiseLowRidges(int16_t hills);
void ScatterRough(int16_t hills);
void TerraceHills(int16_t hills);
void LayStreams(int16_t streams);
// -1 when a leg of the river runs off the map.
int LayWideRiverCourse();
// width 1..10; width 1 leaves a strip of marsh and no wide river.
void WidenRiver(int16_t width);

// The stream classes of the season: marsh P, pool and grass Q, rough R.
struct StreamClasses {
  int marsh, grass, rough;
};
StreamClasses SeasonStreamClasses();
