#include "ai/objectives.h"

#include "save/save_blocks.h"
#include "world/scenario.h"

void PlaceVictoryObjectives() {
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = kObjectiveUnset;
    gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveOwner[i] = 2;
  }
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < kPriorityPoints; ++k)
      gPri[side][k] = PriorityPoint{0, 0, kObjectiveUnset, kObjectiveUnset};
}
