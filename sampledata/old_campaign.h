#pragma once

namespace sampledata {

class Output;

// "dos campaigns/UCAMP005.DAT": one campaign record of the old DOS layout
// (136,909 bytes) for the campaign utility to convert.
void WriteOldCampaign(Output& out);

}  // namespace sampledata
