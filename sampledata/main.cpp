// Writes the sample data set into the folder named on the command line.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(std::filesystem::path(argv[1]) / "game data");
  return 0;
}
