#include "flow/user_campaign_player.h"

#include "flow/later_parts.h"

void UserCampaignLoop(int) { NotAvailableYet("The user campaign"); }
