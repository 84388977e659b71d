// Writes the sample data set into the folder named on the command line.
// The output depends on nothing but this program: no clock, no unseeded
// random numbers, a fixed order of writing.
#include <cstdio>
#include <cstring>

#include "sampledata/generate.h"
#include "sampledata/output.h"

// With --headless-battle the folder is the one ./run plays its headless
// battle in: the same data with the battle's own preferences.
int main(int argc, char** argv) {
  const bool headlessBattle = argc == 3 && std::strcmp(argv[1], "--headless-battle") == 0;
  if (argc != 2 && !headlessBattle) {
    std::fprintf(stderr, "usage: %s [--headless-battle] OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  sampledata::Output out(argv[argc - 1]);
  sampledata::GenerateAll(out, headlessBattle);
  for (const std::string& e : out.errors()) std::fprintf(stderr, "hexmarch_sampledata: %s\n", e.c_str());
  return out.ok() ? 0 : 1;
}
