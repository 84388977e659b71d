#pragma once

namespace sampledata {

class Output;

// Every file and folder of the data set, in a fixed order. The folder of
// the headless battle differs only in its preferences file.
void GenerateAll(Output& out, bool headlessBattle = false);

}  // namespace sampledata
