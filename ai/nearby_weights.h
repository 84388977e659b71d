// NearbyUnitWeight answered from a grid: the counted units are sorted once
// into blocks of hexes, so that a planner asking for the weight around many
// targets looks only at the units near each instead of at every unit. The
// answers are NearbyUnitWeight's own, as long as no unit moves, changes
// side, status or class, or leaves play between Build and the last Weight.
#pragma once
#include <cstdint>
#include <vector>

class NearbyWeightGrid {
 public:
  // Sorts the units counted for an asking unit of record side `side`.
  void Build(int side);
  // NearbyUnitWeight(unit, target, mode) for an asking unit of that side.
  int16_t Weight(int unit, int target, int mode) const;

 private:
  static constexpr int kBlock = 8;
  // Units up to 7 columns past the last map column still reach it.
  static constexpr int kBlockColumns = (160 + 7) / kBlock + 1;
  static constexpr int kBlockRows = (200 + 6) / kBlock + 1;
  struct Spot {
    int16_t x;
    int16_t y;
  };
  int side_ = -1;
  // Per mode: the block starts (counting sort) and the units' hexes.
  std::vector<int> start_[2];
  std::vector<Spot> spots_[2];
};
