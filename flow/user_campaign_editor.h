// The user campaign editor: the node table of a campaign of linked scenarios.
#pragma once

void UserCampaignEditor(int slot);
