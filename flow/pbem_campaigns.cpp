#include "flow/pbem_campaigns.h"

#include "flow/later_parts.h"

void PbemCampaignsMenu() { NotAvailableYet("The PBEM campaign menu"); }
