// Writes the sample data set into the folder named on the command line.
// The output depends on nothing but this program: no clock, no unseeded
// random numbers, a fixed order of writing.
#include <cstdio>

#include "sampledata/generate.h"
#include "sampledata/output.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  sampledata::Output out(argv[1]);
  sampledata::GenerateAll(out);
  for (const std::string& e : out.errors()) std::fprintf(stderr, "hexmarch_sampledata: %s\n", e.c_str());
  return out.ok() ? 0 : 1;
}
