// Playing a user campaign node by node.
#pragma once

void UserCampaignLoop(int campaign);
