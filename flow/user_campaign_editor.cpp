#include "flow/user_campaign_editor.h"

#include "flow/later_parts.h"

void UserCampaignEditor(int) { NotAvailableYet("The campaign editor"); }
