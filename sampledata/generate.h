#pragma once

namespace sampledata {

class Output;

// Every file and folder of the data set, in a fixed order.
void GenerateAll(Output& out);

}  // namespace sampledata
