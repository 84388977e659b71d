// The long campaign: a chain of generated battles for one player against the computer.
#pragma once

void LongCampaignLoop();
