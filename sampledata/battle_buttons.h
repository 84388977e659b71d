#pragma once
#include <cstdint>
#include <vector>

namespace sampledata {

// "newbut.shp": the picture buttons of the battle, deployment and map edit
// screens, five state frames per button.
std::vector<uint8_t> BattleButtonShape();

}  // namespace sampledata
