// The campaign fields of the scenario header that a campaign set-up form
// writes, read at once so a test compares them field by field.
#pragma once

#include "world/scenario.h"

namespace flowtest {

struct CampaignFormHeader {
  int battles, difficulty, nations[4], start[2], end[2], step, remainder, region, month, year;
};

inline CampaignFormHeader ReadCampaignFormHeader() {
  CampaignFormHeader h{};
  h.battles = gScenario.campaignBattles;
  h.difficulty = gScenario.difficulty;
  for (int i = 0; i < 4; ++i) h.nations[i] = gScenario.campaignNations[i];
  for (int i = 0; i < 2; ++i) {
    h.start[i] = gScenario.campaignStart[i];
    h.end[i] = gScenario.campaignEnd[i];
  }
  h.step = gScenario.dateStep;
  h.remainder = gScenario.dateRemainder;
  h.region = gScenario.campaignRegion;
  h.month = gScenario.month;
  h.year = gScenario.year;
  return h;
}

}  // namespace flowtest
