#include "flow/long_campaign.h"

#include "flow/later_parts.h"

void LongCampaignLoop() { NotAvailableYet("The long campaign"); }
